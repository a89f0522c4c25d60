// Opening the game's window on a display that is slow to answer, and the window's loop at rest.
#include "engine/platform/Window.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/FramePacing.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"
#include "support/TemporaryHome.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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

/// What the loop did once the scene had come to rest.
struct AtRest {
    double framesASecond = 0;
    bool clicked = false;
    /// From the click being sent to the start of the frame that saw it, and to the next steady beat.
    double answeredAfter = 0;
    double beatAfter = 0;
};

Routine WatchAtRest(AtRest* seen) {
    co_await RealSeconds(1);
    const std::int64_t firstFrame = Time::frameCount;
    const double start = Engine::PresentationTime();
    co_await RealSeconds(1);
    seen->framesASecond = static_cast<double>(Time::frameCount - firstFrame) / (Engine::PresentationTime() - start);
    // At rest each frame begins a steady beat, and the loop sleeps until the next; the click is sent early in one.
    const auto toNextBeat = [] {
        const double now = Engine::PresentationTime();
        return static_cast<double>(PictureProbe::SteadyBeatAt(now) + 1) / PictureProbe::STEADY_RATE - now;
    };
    for (int frame = 0; frame < 30 && toNextBeat() < 0.02; frame++)
        co_await NextFrame();
    const double sent = Engine::PresentationTime();
    seen->beatAfter = toNextBeat();
    seen->clicked = VirtualDisplay::Instance().ClickWindowsOf(getpid(), 100, 60);
    while (!Input::GetMouseButtonDown(0) && Engine::PresentationTime() < sent + 1)
        co_await NextFrame();
    seen->answeredAfter = Engine::PresentationTime() - sent;
    Engine::Quit();
}

// A screen that shows nothing new lets the processor sleep between the frame pacer's steady beats rather than wake
// for every frame of the display, and a click still wakes it at once, not on the next beat.
TEST(TheWindow, AtRestRunsAFrameEachSteadyBeatAndWakesAtOnceForAClick) {
    if (VirtualDisplay::Instance().name.empty()) GTEST_SKIP() << VirtualDisplay::Instance().problem;
    VirtualDisplay::Instance().Use();
    const std::filesystem::path layer = TemporaryHome::Path() / "still";
    std::filesystem::create_directories(layer / "scenes");
    std::ofstream(layer / "scenes/Still.yaml") << R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true, backgroundColor: black}}
- {name: Square, SpriteRenderer: {sprite: builtin/square, size: 0.5, color: "#E55"}}
)";
    Resources::SetBaseLayers({layer.string(), "tests", "common"});
    Engine::Start({.window = true, .drivenClocks = false, .width = 320, .height = 200});
    ASSERT_TRUE(Window::IsOpen());
    Scenes::Load("Still");
    AtRest seen;
    Scheduler::Add(WatchAtRest(&seen), nullptr);
    Scheduler::RunNewest();
    Engine::Run();
    Engine::Shutdown();

    EXPECT_LE(seen.framesASecond, PictureProbe::STEADY_RATE + 3);
    ASSERT_TRUE(seen.clicked);
    ASSERT_GT(seen.beatAfter, 0.02) << "no frame began early in its beat";
    EXPECT_LT(seen.answeredAfter, seen.beatAfter) << "the click waited for the beat";
}

}
}
