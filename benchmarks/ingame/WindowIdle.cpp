// Every screen that a child or an adult waits on (IdleScreens.h), each left alone for 20 seconds once it waits, in an X
// window drawn by the software rasteriser and run by the game's own loop on real clocks: how much of a core the game
// takes there, to set beside what the idle benchmark measures with no window. The X server is the one that DISPLAY
// named when the program started, or else an Xvfb started here on a free display; with neither, every screen is
// skipped.
#include "IdleCpu.h"
#include "IdleScreens.h"
#include "engine/Engine.h"
#include "engine/base/Bytes.h"
#include "engine/platform/Window.h"
#include "engine/render/Rendering.h"
#include "engine/render/gpu/Device.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Scenes.h"
#include "support/TemporaryHome.h"
#include "support/VirtualDisplay.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace WendraGame {
namespace {

/// Read before the benchmarks' home takes the display away.
const std::string givenDisplay = [] {
    const char* display = std::getenv("DISPLAY");
    return std::string(display ? display : "");
}();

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

/// What the child process sends back.
struct Outcome {
    bool opened = false;
    bool ready = false;
    int errors = 0;
    double readySeconds = 0;
    double cores = 0;
    /// Of them, the main thread's: the game's logic, the frame pacer's look and the drawing's own work.
    double mainCores = 0;
    double serverCores = -1;
    double framesPerSecond = 0;
    /// The share of frames drawn.
    double drawn = 0;
};

/// Where WENDRA_IDLE_PICTURES names a folder, the screen's picture at the end of its 20 seconds goes there, to see
/// what was measured.
void SavePicture(const std::string& name) {
    const char* folder = std::getenv("WENDRA_IDLE_PICTURES");
    if (!folder) return;
    std::filesystem::create_directories(folder);
    std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
        << AsText(Rendering::Screenshot().EncodePng());
}

/// Waits for the screen to be ready and two seconds more, measures 20 seconds, and ends the run.
Routine MeasureIdle(const IdleScreen& screen, pid_t server, Outcome* outcome) {
    const std::function<bool()> ready = screen.ready;
    const double start = Time::realTime;
    co_await Until([&] { return !ready || ready() || Time::realTime - start > 60; });
    outcome->readySeconds = Time::realTime - start;
    outcome->ready = outcome->readySeconds <= 60;
    if (outcome->ready) {
        co_await RealSeconds(2);
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        const double mainStart = ThreadCpuSeconds();
        const double serverStart = server > 0 ? CpuSecondsOf(server) : 0;
        const int64_t framesStart = Time::frameCount;
        const std::uint64_t drawnStart = gpu::Device::Instance().frame;
        co_await RealSeconds(20);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        outcome->cores = (ProcessCpuSeconds() - cpuStart) / seconds;
        outcome->mainCores = (ThreadCpuSeconds() - mainStart) / seconds;
        if (server > 0) outcome->serverCores = (CpuSecondsOf(server) - serverStart) / seconds;
        const auto frames = static_cast<double>(Time::frameCount - framesStart);
        outcome->framesPerSecond = frames / seconds;
        outcome->drawn = static_cast<double>(gpu::Device::Instance().frame - drawnStart) / frames;
        SavePicture(screen.Name());
    }
    Engine::Quit();
}

Outcome MeasureHere(const IdleScreen& screen, const VirtualDisplay* server) {
    const TemporaryHome home;
    if (server) {
        server->Use();
    } else {
        setenv("DISPLAY", givenDisplay.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
    Outcome outcome;
    Log::SetPrintThreshold(LogType::Error);
    const LoggedErrors errors(outcome.errors);
    Resources::SetBaseLayers({"tests", "common"});
    try {
        Engine::Start(
            {.title = "Idle", .window = true, .drivenClocks = false, .width = 1280, .height = 720, .seed = 1});
        outcome.opened = Window::IsOpen();
        if (screen.prepare) screen.prepare();
        Scenes::Load(screen.scene);
        Engine::Step();
        Scheduler::Add(MeasureIdle(screen, server ? server->process : 0, &outcome), nullptr);
        Scheduler::RunNewest();
        Engine::Run();
    } catch (const std::exception& failure) {
        fmt::print(stderr, "{}\n", failure.what());
    }
    Engine::Shutdown();
    return outcome;
}

void WindowIdle(benchmark::State& state, const IdleScreen& screen) {
    const VirtualDisplay* server = givenDisplay.empty() ? &VirtualDisplay::Instance() : nullptr;
    if (server && server->name.empty()) return state.SkipWithError(server->problem.c_str());
    MeasureEachRunApart<Outcome>(
        state, [&] { return MeasureHere(screen, server); },
        [&](const Outcome& outcome) {
            const char* problem = !outcome.opened  ? "No window could be opened"
                                  : !outcome.ready ? "The screen never waited for the child"
                                                   : nullptr;
            if (problem) {
                state.SkipWithError(problem);
                return false;
            }
            state.counters["cores"] = outcome.cores;
            state.counters["main_cores"] = outcome.mainCores;
            if (outcome.serverCores >= 0) state.counters["server_cores"] = outcome.serverCores;
            state.counters["fps"] = outcome.framesPerSecond;
            state.counters["drawn"] = outcome.drawn;
            state.counters["errors"] = outcome.errors;
            state.counters["ready_s"] = outcome.readySeconds;
            return true;
        });
}

[[maybe_unused]] const bool registered = [] {
    for (const IdleScreen& screen : IdleScreens())
        benchmark::RegisterBenchmark(("Window/" + screen.Name()).c_str(), [&screen](benchmark::State& state) {
            WindowIdle(state, screen);
        })->Apply(IdleOptions);
    return true;
}();

}
}
