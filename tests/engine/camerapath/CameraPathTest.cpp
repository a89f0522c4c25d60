/*
 * Flies an object along a path built from scene text and checks where it is after given amounts of
 * game time. The fixture starts the scene without playing it, so each test can set its options
 * before calling Play. A listener counts the endings, which separates a flight that ends once from
 * one that repeats or loops.
 */
#include "engine/camerapath/CameraPath.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

/// A flight of two seconds through three points, turning a quarter round, which tells a listener when it ends.
class CameraPathTest : public testing::Test {
protected:
    CameraPathTest() {
        harness.StartSceneText(R"(
- name: Flyer
  CameraPath:
    positions: [[0, 0, 0], [1, 1, 0], [2, 0, 0]]
    rotations: [[0, 0, 0], [0, 45, 0], [0, 90, 0]]
    duration: 2
)");
        path = harness.Find("Flyer")->GetComponent<CameraPath>();
        // The listener captures the fixture and writes to its counter, so it must not be called
        // after the fixture is gone.
        path->onFinished.Add([this] { ++ends; });
    }

    Vec3 Position() const { return path->transform->LocalPosition(); }
    float Turn() const { return path->transform->LocalEulerAngles().y; }

    Harness harness;
    Ref<CameraPath> path;
    int ends = 0;
};

TEST_F(CameraPathTest, AFlightPassesThroughEveryPointAndEndsOnceAtItsLast) {
    path->Play();
    EXPECT_EQ(Position(), Vec3(0));
    harness.Run(1);
    // Half the time reaches the middle of three points. The margin allows for the position falling
    // between frames.
    EXPECT_NEAR(glm::distance(Position(), Vec3(1, 1, 0)), 0, 0.05f);
    EXPECT_NEAR(Turn(), 45, 2);
    harness.Run(1.5);
    EXPECT_NEAR(glm::distance(Position(), Vec3(2, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(Turn(), 90, 0.1f);
    EXPECT_FALSE(path->IsPlaying());
    // Running on after the end shows that the finish is not reported again.
    harness.Run(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(CameraPathTest, APauseHoldsTheFlightAndAResumeGoesOnFromThere) {
    path->Play();
    harness.Run(0.5);
    path->Pause();
    const Vec3 held = Position();
    harness.Run(1);
    EXPECT_EQ(Position(), held);
    path->Resume();
    // 1.5 s of the flight remain after the pause, so two seconds are enough to finish it.
    harness.Run(2);
    EXPECT_NEAR(glm::distance(Position(), Vec3(2, 0, 0)), 0, 1e-4f);
    EXPECT_EQ(ends, 1);
}

TEST_F(CameraPathTest, AReversedLoopFliesBackwardsForeverWithoutEnding) {
    path->loop = true;
    path->reverse = true;
    path->Play();
    // No frame has run yet: Play itself puts the object at the starting end, which in reverse is
    // the last point.
    EXPECT_NEAR(glm::distance(Position(), Vec3(2, 0, 0)), 0, 1e-4f);
    harness.Run(1.5);
    EXPECT_LT(Position().x, 1);
    // 2.5 s in all is half a second into the second round, back near the far end.
    harness.Run(1);
    EXPECT_GT(Position().x, 1) << "round again from the far end";
    EXPECT_TRUE(path->IsPlaying());
    EXPECT_EQ(ends, 0);
}

TEST_F(CameraPathTest, AFileBindsTheEndToAnOperation) {
    // Replaces the fixture's scene. The target is named before its own entry appears, so it must
    // be resolved whatever the order.
    harness.StartSceneText(R"(
- name: Flyer
  CameraPath: {positions: [[0, 0, 0], [0, 0, 1]], duration: 0.5, playOnEnable: true,
               onFinished: [{target: Other, call: SetActive, with: false}]}
- name: Other
)");
    const Ref<SceneObject> other = harness.Find("Other");
    harness.Run(1);
    EXPECT_FALSE(other->ActiveSelf());
}

}
}
