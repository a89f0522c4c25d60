// The screens of the window a family sees, each left alone for 20 seconds once it waits for the child, in an X window
// drawn by the software rasteriser and run by the game's own loop on real clocks: how much of a core the game takes
// there, to set beside what the idle benchmark measures with no window. The X server is the one that DISPLAY named when
// the program started, or else an Xvfb started here on a free display; with neither, every screen is skipped.
#include "IdleCpu.h"
#include "TrialReady.h"
#include "engine/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/gpu/Device.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Scenes.h"
#include "support/TemporaryHome.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <sstream>

extern char** environ;

namespace WendraGame {
namespace {

/// Read before the benchmarks' home takes the display away.
const std::string givenDisplay = [] {
    const char* display = std::getenv("DISPLAY");
    return std::string(display ? display : "");
}();

struct WindowScreen {
    const char* scene;
    /// When the screen waits for the child; null for "at once".
    std::function<bool()> ready = TrialReady::TakesAnswers;
};

const std::vector<WindowScreen>& Screens() {
    static const std::vector<WindowScreen> screens = {
        {"PlayerSelector", nullptr},
        {"DeskLevelSelector", nullptr},
        {"ListLevelSelector", nullptr},
        {"BalloonGame"},
        {"ClassicGame"},
        {"LadderGame"},
    };
    return screens;
}

double LoadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = 0;
    file >> load;
    return load;
}

/// The processor time a process has had, in seconds; 0 when it cannot be read.
double CpuSecondsOf(pid_t process) {
    std::ifstream file(fmt::format("/proc/{}/stat", process));
    std::string line;
    std::getline(file, line);
    // The name in brackets may hold spaces; the fields after it do not.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string skipped;
    for (int field = 3; field < 14; field++)
        fields >> skipped;
    double user = 0;
    double system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

/// An X server with no screen of its own, 24 bit colour, for as long as the program runs.
class VirtualServer {
public:
    static VirtualServer& Instance() {
        static VirtualServer server;
        return server;
    }
    ~VirtualServer() {
        if (process <= 0) return;
        kill(process, SIGTERM);
        waitpid(process, nullptr, 0);
    }
    VirtualServer(const VirtualServer&) = delete;
    VirtualServer& operator=(const VirtualServer&) = delete;

    /// Empty when none could be started, and then `problem` says why.
    std::string display;
    std::string problem;
    pid_t process = 0;

private:
    VirtualServer() {
        if (!OnPath("Xvfb")) {
            problem = "Xvfb is not installed, and DISPLAY names no X server";
            return;
        }
        std::array<int, 2> ends{};
        if (pipe(ends.data()) != 0) {
            problem = "No pipe for Xvfb";
            return;
        }
        // Xvfb finds a free display itself and writes its number here.
        const std::string fd = std::to_string(ends[1]);
        const char* arguments[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                                   "1280x720x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int failed =
            posix_spawnp(&process, "Xvfb", &actions, nullptr, const_cast<char* const*>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (failed) {
            process = 0;
            problem = "Xvfb could not be started";
        } else {
            display = ReadDisplay(ends[0]);
            if (display.empty()) problem = "Xvfb gave no display within 20 seconds";
        }
        close(ends[0]);
    }

    static std::string ReadDisplay(int from) {
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            pollfd waiting{.fd = from, .events = POLLIN, .revents = 0};
            if (poll(&waiting, 1, 500) <= 0) continue;
            char next = 0;
            if (read(from, &next, 1) != 1) break;
            if (next == '\n') return number.empty() ? "" : ":" + number;
            number += next;
        }
        return "";
    }
};

/// What the child process sends back.
struct Outcome {
    bool opened = false;
    bool ready = false;
    int errors = 0;
    double readySeconds = 0;
    double cores = 0;
    double serverCores = -1;
    double framesPerSecond = 0;
    /// The share of frames drawn.
    double drawn = 0;
};

/// Waits for the screen to be ready and two seconds more, measures 20 seconds, and ends the run.
Routine MeasureIdle(std::function<bool()> ready, pid_t server, Outcome* outcome) {
    const double start = Time::realTime;
    co_await Until([&] { return !ready || ready() || Time::realTime - start > 60; });
    outcome->readySeconds = Time::realTime - start;
    outcome->ready = outcome->readySeconds <= 60;
    if (outcome->ready) {
        co_await RealSeconds(2);
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        const double serverStart = server > 0 ? CpuSecondsOf(server) : 0;
        const int64_t framesStart = Time::frameCount;
        const std::uint64_t drawnStart = gpu::Device::Instance().frame;
        co_await RealSeconds(20);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        outcome->cores = (ProcessCpuSeconds() - cpuStart) / seconds;
        if (server > 0) outcome->serverCores = (CpuSecondsOf(server) - serverStart) / seconds;
        const auto frames = static_cast<double>(Time::frameCount - framesStart);
        outcome->framesPerSecond = frames / seconds;
        outcome->drawn = static_cast<double>(gpu::Device::Instance().frame - drawnStart) / frames;
    }
    Engine::Quit();
}

Outcome MeasureHere(const WindowScreen& screen, const std::string& display, pid_t server) {
    const TemporaryHome home;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    Outcome outcome;
    Log::SetPrintThreshold(LogType::Error);
    const int listener = Log::AddListener([&](const LogEntry& entry) {
        outcome.errors += entry.type == LogType::Error || entry.type == LogType::Exception;
    });
    Resources::SetBaseLayers({"tests", "common"});
    try {
        Engine::Start(
            {.title = "Idle", .window = true, .drivenClocks = false, .width = 1280, .height = 720, .seed = 1});
        outcome.opened = Window::IsOpen();
        Scenes::Load(screen.scene);
        Engine::Step();
        Scheduler::Add(MeasureIdle(screen.ready, server, &outcome), nullptr);
        Scheduler::RunNewest();
        Engine::Run();
    } catch (const std::exception& failure) {
        fmt::print(stderr, "{}\n", failure.what());
    }
    Engine::Shutdown();
    Log::RemoveListener(listener);
    return outcome;
}

/// Runs the measurement in a child process; false when the child did not report.
bool MeasureApart(const WindowScreen& screen, const VirtualServer* server, Outcome& outcome) {
    std::array<int, 2> pipeEnds{};
    if (pipe(pipeEnds.data()) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(pipeEnds[0]);
        const Outcome measured =
            MeasureHere(screen, server ? server->display : givenDisplay, server ? server->process : 0);
        const bool written = write(pipeEnds[1], &measured, sizeof measured) == sizeof measured;
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    const bool received = read(pipeEnds[0], &outcome, sizeof outcome) == sizeof outcome;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void WindowIdle(benchmark::State& state, const WindowScreen& screen) {
    const VirtualServer* server = givenDisplay.empty() ? &VirtualServer::Instance() : nullptr;
    if (server && server->display.empty()) return state.SkipWithError(server->problem.c_str());
    for (auto _ : state) {
        const double loadBefore = LoadAverage();
        Outcome outcome;
        if (!MeasureApart(screen, server, outcome)) return state.SkipWithError("The screen's process failed");
        if (!outcome.opened) return state.SkipWithError("No window could be opened");
        if (!outcome.ready) return state.SkipWithError("The screen never waited for the child");
        state.counters["cores"] = outcome.cores;
        if (outcome.serverCores >= 0) state.counters["server_cores"] = outcome.serverCores;
        state.counters["fps"] = outcome.framesPerSecond;
        state.counters["drawn"] = outcome.drawn;
        state.counters["errors"] = outcome.errors;
        state.counters["ready_s"] = outcome.readySeconds;
        state.counters["load"] = (loadBefore + LoadAverage()) / 2;
    }
}

[[maybe_unused]] const bool registered = [] {
    for (const WindowScreen& screen : Screens())
        benchmark::RegisterBenchmark((std::string("Window/") + screen.scene).c_str(), [&screen](
                                                                                          benchmark::State& state) {
            WindowIdle(state, screen);
        })->Apply(IdleOptions);
    return true;
}();

}
}
