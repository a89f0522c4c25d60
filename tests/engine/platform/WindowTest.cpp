// Opening the game's window on a display that is slow to answer.
#include "engine/platform/Window.h"
#include "engine/Engine.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace WendraGame {
namespace {

// An X server turns connections away for a moment while it resets after its last client has gone, as a display that
// is only starting does. The game waits for it rather than ending before its window appears.
TEST(TheWindow, OpensOnADisplayThatAnswersOnlyAfterAMoment) {
    if (VirtualDisplay::Instance().name.empty()) GTEST_SKIP() << VirtualDisplay::Instance().problem;
    int number = 300 + getpid() % 300;
    while (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
        ++number;
    const std::string display = ":" + std::to_string(number);
    const pid_t parent = getpid();
    const pid_t server = fork();
    if (server == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        usleep(700'000);
        const char* arguments[] = {"Xvfb", display.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr};
        execvp("Xvfb", const_cast<char* const*>(arguments));
        _exit(127);
    }
    ASSERT_GT(server, 0);
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    EXPECT_NO_THROW(Engine::Start({.window = true, .width = 640, .height = 360}));
    EXPECT_TRUE(Window::IsOpen());
    Engine::Shutdown();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}

}
}
