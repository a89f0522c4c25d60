// The game is full of single instances, so every test gets a process and a home folder of its own.
#include "support/TemporaryHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// The full names of the tests that the command line's filter selects.
std::vector<std::string> SelectedTests() {
    // With this flag the run only prints names, which are captured and read back. Suites start at
    // the margin and end with a dot, and tests are indented: "Files." followed by "  Reads" gives
    // Files.Reads. Taking just the first word drops any parameter note after it.
    GTEST_FLAG_SET(list_tests, true);
    testing::internal::CaptureStdout();
    std::ignore = RUN_ALL_TESTS();
    std::istringstream listing(testing::internal::GetCapturedStdout());
    GTEST_FLAG_SET(list_tests, false);

    std::vector<std::string> names;
    std::string suite;
    for (std::string line; std::getline(listing, line);) {
        std::string word;
        std::istringstream(line) >> word;
        if (line.starts_with(' '))
            names.push_back(suite + word);
        else
            suite = word;
    }
    return names;
}

bool PassesInChildProcess(const std::string& name) {
    const WendraGame::TemporaryHome home;
    // Empties the output buffers, or the child would inherit unwritten text and print it a second
    // time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        GTEST_FLAG_SET(filter, name);
        // Leaves without running the destructors of locals, so the home folder stays for the
        // parent to remove once the child has ended.
        std::exit(RUN_ALL_TESTS());
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) std::printf("%s died of signal %d\n", name.c_str(), WTERMSIG(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}

int main(int argc, char** argv) {
    GTEST_FLAG_SET(brief, true);
    testing::InitGoogleMock(&argc, argv);
    // A listing asked for on the command line is answered here, with no child processes.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    const std::vector<std::string> names = SelectedTests();
    size_t failed = 0;
    for (const std::string& name : names) {
        if (PassesInChildProcess(name)) continue;
        std::printf("FAILED %s\n", name.c_str());
        ++failed;
    }
    std::printf("%zu passed, %zu failed\n", names.size() - failed, failed);
    // A filter that selects no test counts as a failure too.
    return failed == 0 && !names.empty() ? 0 : 1;
}
