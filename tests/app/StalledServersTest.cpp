// The real program against servers that answer a byte a second, or hold the request and never answer.
#include "core/files/GZipTool.h"
#include "devtools/batch/RobotReport.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"
#include "player/records/PlayerDataSaver.h"
#include "player/records/PlayerProgress.h"
#include "support/VirtualDisplay.h"
#include "support/servers/ServerFixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace WendraGame {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr const char* MARK = "played-before-the-stall";
constexpr int64_t COUNTER = 40;

/// One run of the program in this test's home, with the game's data in "data".
class Program {
public:
    Program(const fs::path& deployment, const std::vector<std::string>& options, const VirtualDisplay* display,
            const std::string& dataFolder = "data") {
        const fs::path home = std::getenv("HOME");
        output = home / fmt::format("output-{}", ++runs);
        std::vector<std::string> arguments{(Platform::ExecutableFolder() / "wendra").string(), "--data",
                                           (home / dataFolder).string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::map<std::string, std::string> overrides{{"WENDRA_DEPLOYMENT", deployment.string()}};
        if (display)
            overrides.insert({{"DISPLAY", display->name}, {"SDL_VIDEODRIVER", "x11"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}});
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            const std::string entry = *variable;
            if (!overrides.contains(entry.substr(0, entry.find('=')))) environment.push_back(entry);
        }
        for (const auto& [name, value] : overrides)
            environment.push_back(name + "=" + value);
        const auto pointers = [](std::vector<std::string>& texts) {
            std::vector<char*> list;
            for (std::string& text : texts)
                list.push_back(text.data());
            list.push_back(nullptr);
            return list;
        };
        std::vector<char*> argv = pointers(arguments);
        std::vector<char*> envp = pointers(environment);
        const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        process = fork();
        if (process == 0) {
            dup2(file, STDOUT_FILENO);
            dup2(file, STDERR_FILENO);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(file);
    }

    ~Program() {
        if (process > 0 && !exitCode) {
            kill(process, SIGKILL);
            waitpid(process, nullptr, 0);
        }
    }

    /// The exit code, once the program has ended within the time.
    std::optional<int> AwaitEnd(Seconds patience) {
        for (const auto end = Clock::now() + patience; !exitCode && Clock::now() < end;) {
            int status = 0;
            if (waitpid(process, &status, WNOHANG) == process)
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else
                Look();
        }
        return exitCode;
    }

    /// Until the program has no exchange open with the servers on that port; the moment it was first seen so.
    std::optional<Clock::time_point> AwaitNoExchanges(int port, Seconds patience) {
        serversPort = port;
        for (const auto end = Clock::now() + patience; Clock::now() < end && !exitCode; Look())
            if (OpenExchanges() == 0) return Clock::now();
        return std::nullopt;
    }

    /// The last moment at which the program was seen with an exchange open with the servers on that port.
    std::optional<Clock::time_point> lastExchange;

    std::string Output() const {
        std::stringstream text;
        text << std::ifstream(output).rdbuf();
        return text.str();
    }

    pid_t process = 0;

    /// From now on, whenever the test waits for it, it notes whether it has an exchange open with that port.
    void WatchExchangesWith(int port) { serversPort = port; }

private:
    /// Its TCP connections to that port, as the system lists them.
    int OpenExchanges() const {
        std::set<std::string> sockets;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(fmt::format("/proc/{}/fd", process), error)) {
            const std::string target = fs::read_symlink(entry.path(), error).string();
            if (target.starts_with("socket:[")) sockets.insert(target.substr(8, target.size() - 9));
        }
        constexpr std::string_view ESTABLISHED = "01";
        int open = 0;
        for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
            std::ifstream rows(table);
            std::string row;
            std::getline(rows, row);
            while (std::getline(rows, row)) {
                std::istringstream fields(row);
                std::string slot, local, remote, state, queues, timer, retransmits, user, timeout, inode;
                fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> user >> timeout >>
                    inode;
                const int port = std::stoi(remote.substr(remote.rfind(':') + 1), nullptr, 16);
                if (state == ESTABLISHED && port == serversPort && sockets.contains(inode)) ++open;
            }
        }
        return open;
    }

    /// Notes whether an exchange is open, then pauses a moment.
    void Look() {
        if (serversPort && OpenExchanges() > 0) lastExchange = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    static inline int runs = 0;
    fs::path output;
    std::optional<int> exitCode;
    int serversPort = 0;
};

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define WENDRA_SANITIZED 1
#endif
#endif
#if WENDRA_SANITIZED
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

/// The three seconds from the request to the end, on a build that runs at its own speed.
constexpr Seconds PATIENCE(3);
/// Of those, what the servers may take: the game's own patience with them (1.5 s), and the failing of what was under
/// way. This is waiting, not work, and so it holds on a loaded machine and under a sanitizer too.
constexpr Seconds SERVERS_SHARE(2.5);

/// Expects the program, asked to end at that time, to end with 0: with its exchanges with the servers ended within
/// their share, and, at a build's own speed, within the three seconds.
void ExpectPromptEnd(Program& program, Clock::time_point asked, const std::string& what) {
    program.lastExchange.reset();
    EXPECT_EQ(program.AwaitEnd(Seconds(30)), 0) << what << "\n" << program.Output();
    const double took = Seconds(Clock::now() - asked).count();
    const double waited = program.lastExchange ? Seconds(*program.lastExchange - asked).count() : 0;
    EXPECT_LE(waited, SERVERS_SHARE.count()) << what << ": the servers held the ending";
    // A sanitizer's build does all of its own work several times slower, whatever the servers do.
    if (!SANITIZED) EXPECT_LE(took, PATIENCE.count()) << what;
    std::cout << what << " ended the game in " << took << " s, with the servers let go after " << waited << " s\n";
}

/// A teacher signed in for good, whose child Aino has played on this device since her state last reached the server.
class StalledServers : public ServerFixture {
protected:
    StalledServers() {
        aino = servers.Data()->AddPlayer(userID, "Aino");
        SwitchDevice("data");
        SignIn();
        const std::shared_ptr<Player> player = ChoosePlayer(aino);
        player->SetImmigrantContentLanguage(MARK);
        PlayerDataSaver::Instance().SaveToDisk();
        player->SetLocalWendraPoints(COUNTER);
        PlayerHandler::SavePlayerToDisk(*player);
        Settle();
    }

    /// The requests of a signed-in adult's start: a token, then the groups.
    int StartRequests() const {
        return servers.Count(Command::GET_AUTH_TOKEN) + servers.Count(Command::GET_PLAYERGROUPS_AND_PLAYERS);
    }

    /// Starts the program and waits until it is talking to the servers.
    std::unique_ptr<Program> StartTalking(const VirtualDisplay* display, const std::vector<std::string>& options) {
        const int before = StartRequests();
        auto program = std::make_unique<Program>(servers.DeploymentFile(), options, display);
        program->WatchExchangesWith(ServersPort());
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (StartRequests() == before && Clock::now() < end && !program->AwaitEnd(Seconds(0.1)))
            ;
        EXPECT_GT(StartRequests(), before) << program->Output();
        // Well into the exchange.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return program;
    }

    int ServersPort() const {
        const std::string address = servers.Address("/");
        return std::stoi(address.substr(address.rfind(':') + 1));
    }

    std::string MarkOnServer() {
        const auto data = servers.Data();
        const auto& state = data->players.at(aino).state;
        if (!state) return "";
        PlayerProgress progress;
        progress.Deserialize(GZipTool::UncompressBytesGZip(state->progress));
        return progress.GetSetting(ProgressID::KelvastContentLanguage, "");
    }

    int64_t aino = 0;
};

TEST_F(StalledServers, TheWindowAndATerminationEndTheGameWithinThreeSecondsAndTheUploadWaitsForTheNextStart) {
    const VirtualDisplay& display = VirtualDisplay::Instance();
    if (display.name.empty()) GTEST_SKIP() << display.problem;
    const std::vector<std::string> options{"--size", "640x360"};

    for (const Fault fault : {Fault::Trickle, Fault::Stall}) {
        const std::string name(EnumName(fault));
        servers.FailEverything(fault);
        {
            const auto program = StartTalking(&display, options);
            ASSERT_TRUE(display.CloseWindowsOf(program->process)) << name;
            ExpectPromptEnd(*program, Clock::now(), name + ": the closed window");
        }
        {
            const auto program = StartTalking(&display, options);
            kill(program->process, SIGTERM);
            ExpectPromptEnd(*program, Clock::now(), name + ": SIGTERM");
        }
        {
            // Signed in, the game has begun to send what Aino played when the server begins to stall. Put away, it
            // saves and sends what it can, and lets the server go without holding its window.
            servers.Recover();
            servers.Fail(Command::SET_GAME_STATE, fault);
            const int uploads = servers.Count(Command::SET_GAME_STATE);
            Program program(servers.DeploymentFile(), options, &display);
            program.WatchExchangesWith(ServersPort());
            for (const auto end = Clock::now() + std::chrono::seconds(60);
                 servers.Count(Command::SET_GAME_STATE) == uploads && Clock::now() < end &&
                 !program.AwaitEnd(Seconds(0.1));)
                ;
            ASSERT_GT(servers.Count(Command::SET_GAME_STATE), uploads) << name << "\n" << program.Output();
            ASSERT_TRUE(display.MinimiseWindowsOf(program.process)) << name;
            const auto minimised = Clock::now();
            const auto letGo = program.AwaitNoExchanges(ServersPort(), Seconds(60));
            ASSERT_TRUE(letGo) << name << "\n" << program.Output();
            const double held = Seconds(*letGo - minimised).count();
            EXPECT_LE(held, SERVERS_SHARE.count()) << name << ": the server held the game that was put away";
            std::cout << name << ": the game put away let its server go after " << held << " s\n";
            ASSERT_TRUE(display.CloseWindowsOf(program.process)) << name;
            ExpectPromptEnd(program, Clock::now(), name + ": the window closed after the game was put away");
        }
        servers.Recover();
    }

    // With the servers well again, the next start delivers what was played. What a stand-in carried out after the
    // game had let it go is forgotten first, so that what arrives is what the device kept.
    servers.Data()->players.at(aino).state.reset();
    const Program program(servers.DeploymentFile(), {"--size", "640x360"}, &display);
    for (const auto end = Clock::now() + std::chrono::seconds(60); MarkOnServer() != MARK && Clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(MarkOnServer(), MARK);
    EXPECT_EQ(servers.Data()->players.at(aino).state->counter, COUNTER);
}

/// A robots' run under servers that fail in one way. In a folder of its own the robots play as the local user; in
/// the teacher's, her account's player selector lists from the server, and the robots' new player is registered there.
/// Each is a test of its own: a robots' hour is a long run, the more so under a sanitizer.
class RobotsUnderStalledServers : public StalledServers,
                                  public testing::WithParamInterface<std::tuple<StandInServers::Fault, std::string>> {};

TEST_P(RobotsUnderStalledServers, ARobotRunPlaysItsHourAndEndsWithZero) {
    const auto& [fault, folder] = GetParam();
    servers.FailEverything(fault);
    const auto started = Clock::now();
    Program program(servers.DeploymentFile(), {"--batch", "--seed", "1"}, nullptr, folder);
    EXPECT_EQ(program.AwaitEnd(std::chrono::minutes(8)), 0) << program.Output();
    const auto report =
        RobotRunner::RobotReport::Deserialize(fs::path(std::getenv("HOME")) / folder / "cache/temp/report_cache" /
                                              (Platform::ExecutableFolder().filename().string() + ".json"));
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->succeeded);
    EXPECT_GE(report->reached.size(), 3u) << "the robots got to play";
    std::cout << "The robots' hour took " << Seconds(Clock::now() - started).count() << " s\n";
}

INSTANTIATE_TEST_SUITE_P(, RobotsUnderStalledServers,
                         testing::Combine(testing::Values(StandInServers::Fault::Trickle, StandInServers::Fault::Stall),
                                          testing::Values(std::string("robots"), std::string("data"))),
                         [](const auto& info) {
                             return fmt::format("{}_in_{}", EnumName(std::get<0>(info.param)), std::get<1>(info.param));
                         });

}
}
