/*
 * Moves a 0.2-unit figure through a small scene given as text and checks where Move leaves it and
 * which CollisionFlags it returns. The fixture loads the scene anew for each test, so the figure
 * starts at the origin. Within a test, positions carry over from one Move to the next unless they
 * are reset.
 */
#include "engine/charactermover/CharacterMover.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

/// A figure of 0.2 units at the origin, a wall to its right, a floor below it and a ghost wall to its left.
class CharacterMoverTest : public testing::Test {
protected:
    CharacterMoverTest() {
        harness.StartSceneText(R"(
- name: Figure
  CharacterMover: {size: [0.2, 0.2], blockingLayers: [Default]}
- name: Wall
  position: [1, 0]
  BoxCollider2D: {size: [0.2, 4]}
- name: Floor
  position: [0, -1]
  BoxCollider2D: {size: [4, 0.2]}
- name: Ghost
  position: [-1, 0]
  layer: IgnoreRaycast
  BoxCollider2D: {size: [0.2, 4]}
- name: Sensor
  position: [0, 0.6]
  BoxCollider2D: {size: [4, 0.2], isTrigger: true}
)");
        mover = harness.Find("Figure")->GetComponent<CharacterMover>();
    }

    Vec3 Position() const { return mover->transform->Position(); }

    Harness harness;
    Ref<CharacterMover> mover;
};

TEST_F(CharacterMoverTest, AMoveStopsFlushAgainstABlockingColliderAndSaysOnWhichSide) {
    struct Case {
        Vec3 step;
        Vec3 end;
        CollisionFlags flags;
    };
    // The wall's near face is at 1 - 0.1 = 0.9 and the figure reaches 0.1 from its centre, so it
    // stops at 0.8; the floor gives -0.8 likewise. The ghost's layer is not among the blocking
    // ones and the sensor is a trigger, so neither stops a move.
    const Case cases[] = {
        {{0.5f, 0, 0}, {0.5f, 0, 0}, CollisionFlags::None}, {{2, 0, 0}, {0.8f, 0, 0}, CollisionFlags::Sides},
        {{0, -3, 0}, {0, -0.8f, 0}, CollisionFlags::Below}, {{-3, 0, 0}, {-3, 0, 0}, CollisionFlags::None},
        {{0, 2, 0.5f}, {0, 2, 0.5f}, CollisionFlags::None},
    };
    for (const Case& c : cases) {
        mover->transform->SetPosition(Vec3(0));
        EXPECT_EQ(mover->Move(c.step), c.flags);
        EXPECT_NEAR(glm::distance(Position(), c.end), 0, 1e-5f) << c.step.x << " " << c.step.y;
    }
    mover->transform->SetPosition(Vec3(0));
    mover->Move({0, -3, 0});
    EXPECT_TRUE(mover->IsGrounded());
    // Rising by 0.1 is enough to leave the floor: the grounded state follows the latest move.
    mover->Move({0.3f, 0.1f, 0});
    EXPECT_FALSE(mover->IsGrounded());
}

TEST_F(CharacterMoverTest, ADiagonalMoveSlidesAlongTheWallItMeets) {
    EXPECT_EQ(mover->Move({2, 0.5f, 0}), CollisionFlags::Sides);
    EXPECT_NEAR(Position().x, 0.8f, 1e-5f);
    EXPECT_NEAR(Position().y, 0.5f, 1e-5f);
}

TEST_F(CharacterMoverTest, WithoutBlockingLayersNothingStopsIt) {
    mover->blockingLayers = LayerMask{0};
    EXPECT_EQ(mover->Move({3, -3, 0}), CollisionFlags::None);
    EXPECT_NEAR(glm::distance(Position(), Vec3(3, -3, 0)), 0, 1e-5f);
}

}
}
