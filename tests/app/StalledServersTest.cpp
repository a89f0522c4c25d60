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
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return exitCode;
    }

    std::string Output() const {
        std::stringstream text;
        text << std::ifstream(output).rdbuf();
        return text.str();
    }

    pid_t process = 0;

private:
    static inline int runs = 0;
    fs::path output;
    std::optional<int> exitCode;
};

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
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (StartRequests() == before && Clock::now() < end && !program->AwaitEnd(Seconds(0.1)))
            ;
        EXPECT_GT(StartRequests(), before) << program->Output();
        // Well into the exchange.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return program;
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
    constexpr Seconds PATIENCE(3);

    for (const Fault fault : {Fault::Trickle, Fault::Stall}) {
        servers.FailEverything(fault);
        {
            const auto program = StartTalking(&display, {"--size", "640x360"});
            ASSERT_TRUE(display.CloseWindowsOf(program->process)) << EnumName(fault);
            const auto closed = Clock::now();
            EXPECT_EQ(program->AwaitEnd(Seconds(30)), 0) << EnumName(fault) << "\n" << program->Output();
            const double took = Seconds(Clock::now() - closed).count();
            EXPECT_LE(took, PATIENCE.count()) << EnumName(fault) << " window";
            std::cout << EnumName(fault) << ": the closed window ended the game in " << took << " s\n";
        }
        {
            const auto program = StartTalking(&display, {"--size", "640x360"});
            kill(program->process, SIGTERM);
            const auto terminated = Clock::now();
            EXPECT_EQ(program->AwaitEnd(Seconds(30)), 0) << EnumName(fault) << "\n" << program->Output();
            const double took = Seconds(Clock::now() - terminated).count();
            EXPECT_LE(took, PATIENCE.count()) << EnumName(fault) << " SIGTERM";
            std::cout << EnumName(fault) << ": SIGTERM ended the game in " << took << " s\n";
        }
        servers.Recover();
    }

    // With the servers well again, the next start delivers what was played.
    const Program program(servers.DeploymentFile(), {"--size", "640x360"}, &display);
    for (const auto end = Clock::now() + std::chrono::seconds(60); MarkOnServer() != MARK && Clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(MarkOnServer(), MARK);
    EXPECT_EQ(servers.Data()->players.at(aino).state->counter, COUNTER);
}

TEST_F(StalledServers, ARobotRunPlaysItsHourAndEndsWithZero) {
    for (const Fault fault : {Fault::Trickle, Fault::Stall}) {
        servers.FailEverything(fault);
        // In a folder of its own the robots play as the local user; in the teacher's, her account's player selector
        // lists from the server, and the robots' new player is registered there.
        for (const std::string& folder : {fmt::format("robots-{}", EnumName(fault)), std::string("data")}) {
            const std::string run = fmt::format("{} in {}", EnumName(fault), folder);
            const auto started = Clock::now();
            Program program(servers.DeploymentFile(), {"--batch", "--seed", "1"}, nullptr, folder);
            EXPECT_EQ(program.AwaitEnd(std::chrono::minutes(8)), 0) << run << "\n" << program.Output();
            const auto report = RobotRunner::RobotReport::Deserialize(
                fs::path(std::getenv("HOME")) / folder / "cache/temp/report_cache" /
                (Platform::ExecutableFolder().filename().string() + ".json"));
            ASSERT_TRUE(report) << run;
            EXPECT_TRUE(report->succeeded) << run;
            EXPECT_GE(report->reached.size(), 3u) << run << ": the robots got to play";
            std::cout << run << ": the robots' hour took " << Seconds(Clock::now() - started).count() << " s\n";
        }
        servers.Recover();
    }
}

}
}
