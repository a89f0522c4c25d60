#include "shell/watchers/QualityMonitor.h"
#include "core/run/Game.h"
#include "engine/Engine.h"
#include "engine/render/Quality.h"
#include "engine/scene/Scenes.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

/// A monitor on the run's persistent object, as the main game object attaches it, and frames at any rate. The rates
/// are powers of two, so that a second is a whole number of frames with no rounding.
class Monitoring : public testing::Test {
protected:
    Monitoring() {
        harness.StartSceneText("[{name: Stage}]", "First");
        monitor = Game::PersistentObject()->AddComponent<QualityMonitor>();
    }
    ~Monitoring() override { Quality::SetLevel(Quality::Levels().size() - 1); }

    void RunAt(int framesPerSecond, double seconds) {
        for (int frame = 0; frame < std::lround(seconds * framesPerSecond); frame++)
            Engine::Step(1.0 / framesPerSecond);
    }

    void SwitchScene() {
        Scenes::Load("First");
        Engine::Step(1.0 / 32);
    }

    Harness harness;
    Ref<QualityMonitor> monitor;
};

TEST_F(Monitoring, DropsTheFirstTwoSecondsAfterItStartsAndAfterEachSceneButKeepsItsSamples) {
    RunAt(32, 3 - 1.0 / 32);
    EXPECT_EQ(monitor->ComputeAverageFPS(), 0) << "the third second is not over";
    RunAt(32, 1.0 / 32);
    EXPECT_EQ(monitor->ComputeAverageFPS(), 32);

    SwitchScene();
    RunAt(16, 2);
    EXPECT_EQ(monitor->ComputeAverageFPS(), 32) << "the new scene's first two seconds are not counted";
    RunAt(16, 1);
    EXPECT_EQ(monitor->ComputeAverageFPS(), 24);
    RunAt(16, 20);
    EXPECT_EQ(monitor->ComputeAverageFPS(), 16) << "the last ten seconds only";

    monitor->ResetSampling();
    EXPECT_EQ(monitor->ComputeAverageFPS(), 0);
}

// A window's loop at rest sleeps through the frames that would show nothing new; a frame after such a sleep stands for
// the frames left out, and the game is no slower for it.
TEST_F(Monitoring, FramesLeftOutAtRestCountAsFramesAtTheirShareOfTheTime) {
    for (int frame = 0; frame < 16 * 3; frame++)
        Engine::Step(1.0 / 16, 1);
    EXPECT_EQ(monitor->ComputeAverageFPS(), 32);
    for (int frame = 0; frame < 8 * 10; frame++)
        Engine::Step(1.0 / 8, 3);
    EXPECT_EQ(monitor->ComputeAverageFPS(), 32) << "a frame standing for three more, 8 a second";
    RunAt(16, 10);
    EXPECT_EQ(monitor->ComputeAverageFPS(), 16) << "a slow frame is slow";
}

TEST_F(Monitoring, LowersTheQualityOneLevelAtASceneSwitchAfterThreeSlowSecondsWhenAllowed) {
    struct Case {
        int framesPerSecond;
        double seconds;
        bool allowed;
        int levelsLower;
    };
    const Case cases[] = {
        {16, 5, true, 1},  // two seconds of warming up, then three samples
        {16, 4, true, 0},  // only two samples
        {32, 5, true, 0},  // fast enough
        {16, 5, false, 0}, // as the game runs: the monitor only measures
    };
    const int best = Quality::Levels().size() - 1;
    for (const Case& c : cases) {
        Quality::SetLevel(best);
        monitor->AutomaticallyReduceQualityLevel = c.allowed;
        monitor->ResetSampling();
        RunAt(c.framesPerSecond, c.seconds);
        SwitchScene();
        EXPECT_EQ(Quality::Level(), best - c.levelsLower)
            << c.framesPerSecond << " frames a second for " << c.seconds << " s, allowed: " << c.allowed;
    }
    EXPECT_EQ(harness.CountLogged(" ** REDUCED QUALITY LEVEL to "), 1);

    Quality::SetLevel(0);
    monitor->AutomaticallyReduceQualityLevel = true;
    RunAt(16, 5);
    SwitchScene();
    EXPECT_EQ(Quality::Level(), 0) << "there is no lower level";
}

TEST_F(Monitoring, AScenePutOnTopOfTheOthersNeitherLowersTheQualityNorRestartsTheWarmUp) {
    monitor->AutomaticallyReduceQualityLevel = true;
    const int level = Quality::Level();
    RunAt(16, 5);
    Scenes::Load("First", LoadMode::Additive);
    Engine::Step(1.0 / 32);
    EXPECT_EQ(Quality::Level(), level);
    RunAt(32, 1 - 1.0 / 32);
    EXPECT_EQ(monitor->ComputeAverageFPS(), 20) << "three samples of 16 and one of 32";
    EXPECT_EQ(harness.CountLogged("AVERAGE FPS"), 0);
}

}
}
