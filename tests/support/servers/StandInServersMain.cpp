// Runs the stand-in servers by hand, until interrupted.
#include "core/files/FileOperations.h"
#include "support/servers/StandInServers.h"

#include <CLI/CLI.hpp>

#include <csignal>

// Starts the servers with one account and an optional fault, prints the settings the game needs,
// and then sleeps until SIGINT or SIGTERM. An error on the way is printed and gives exit code 1.
int main(int argc, char** argv) {
    using namespace WendraGame;
    constexpr const char* EMAIL = "teacher@example.org";
    constexpr const char* PASSWORD = "reading";

    int port = 8443;
    std::string folder = "build/servers";
    CLI::App options("Stand-in servers for trying the game's online features. They forget everything when stopped.");
    options.add_option("--port", port, "The loopback port; 0 takes any that is free")->capture_default_str();
    options.add_option("--folder", folder, "Where the certificate and deployment.ini go")->capture_default_str();
    std::vector<std::string> faultNames;
    for (const StandInServers::Fault fault : EnumValues<StandInServers::Fault>())
        faultNames.emplace_back(EnumName(fault));
    std::string faultName;
    options.add_option("--fault", faultName, "Every request meets this fault, Stall or Trickle for example")
        ->check(CLI::IsMember(faultNames));
    // Returns from main by itself after --help or a bad option, before any server is started.
    CLI11_PARSE(options, argc, argv);

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to happen before the servers start their threads, which inherit this mask. Otherwise a
    // signal could reach one of them and end the process without any cleanup.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        StandInServers servers(std::filesystem::absolute(folder), StandInServers::Certificate::Trusted, port);
        servers.Data()->AddAccount(EMAIL, PASSWORD);
        for (const StandInServers::Fault fault : EnumValues<StandInServers::Fault>())
            if (EnumName(fault) == faultName) servers.FailEverything(fault);
        // The added lines start with a semicolon, the comment mark of deployment.ini, so the whole
        // output can be saved as one.
        fmt::print("{}\n; Start the game with WENDRA_DEPLOYMENT={}\n; Sign in as {} with the password {}\n",
                   FileOperations::ReadTextFile(servers.DeploymentFile()), servers.DeploymentFile().string(), EMAIL,
                   PASSWORD);
        // Output to a pipe is buffered and would otherwise stay unseen during the wait.
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
        // Leaving the block normally runs the destructor, which stops the listener.
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
