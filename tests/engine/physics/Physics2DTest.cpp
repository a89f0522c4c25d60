/*
 * Drives the 2D physics through small scenes and checks where bodies end up, which callbacks came
 * and what queries find. Many expected numbers follow from the helpers: a default block has a half
 * size of 0.025 and the floor's top is at y = 0, so a block at rest has its centre at y = 0.025.
 * Time passes in frames through the harness, or in single steps through Physics2D::Simulate where
 * a test counts them. The settings in Physics2D are static, so a test that changes them touches
 * state outside its own scene.
 */
#include "engine/physics/Physics2D.h"
#include "ContactLog.h"
#include "engine/physics/Joint2D.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

using testing::ElementsAre;

class Physics2DTest : public testing::Test {
protected:
    static Ref<RigidBody2D> Block(const std::string& name, Vec2 position, float size = 0.05f) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->transform->SetPosition(Vec3(position, 0));
        object->AddComponent<BoxCollider2D>()->size = Vec2(size);
        return object->AddComponent<RigidBody2D>();
    }

    /// Its top is at y = 0.
    static Ref<BoxCollider2D> Floor() {
        const Ref<BoxCollider2D> floor = SceneObject::Create("Floor")->AddComponent<BoxCollider2D>();
        floor->size = {4, 0.1f};
        // Half the height downwards, which puts the top edge at the object's own y.
        floor->offset = {0, -0.05f};
        return floor;
    }

    Harness harness;
};

TEST_F(Physics2DTest, AHangingChainOfSmallBodiesStaysWholeForAMinute) {
    std::vector<Ref<RigidBody2D>> chain;
    for (int i = 0; i < 15; ++i) {
        const Ref<RigidBody2D> link = Block("Link", {0.05f * static_cast<float>(i) + 0.025f, 0});
        link->drag = 0.3f;
        const Ref<HingeJoint2D> hinge = link->sceneObject->AddComponent<HingeJoint2D>();
        // The left edge of the link, which is where the link before it ends. The first hinge has
        // no connected body and so pins the chain to the world at the origin.
        hinge->anchor = {-0.025f, 0};
        if (!chain.empty()) hinge->connectedBody = chain.back();
        chain.push_back(link);
    }
    float widestGap = 0;
    for (int frame = 0; frame < 3600; ++frame) {
        harness.Step();
        for (size_t i = 1; i < chain.size(); ++i)
            widestGap = std::max(widestGap, glm::distance(chain[i]->Position(), chain[i - 1]->Position()));
    }
    // Neighbours start 0.05 apart, so the joints may stretch by 0.015 at the worst moment of the
    // swing.
    EXPECT_LT(widestGap, 0.065f);
    EXPECT_NEAR(chain.back()->Position().x, 0, 0.01f);
    // The chain starts out level and ends hanging straight down: 14 links of 0.05 and half a link
    // make 0.725.
    EXPECT_NEAR(chain.back()->Position().y, -0.725f, 0.01f);
}

TEST_F(Physics2DTest, ABodyLandsSleepsAndFallsWhenTheFloorGoes) {
    const Ref<BoxCollider2D> floor = Floor();
    const Ref<RigidBody2D> block = Block("Block", {0, 1});
    const Ref<ContactLog> log = block->sceneObject->AddComponent<ContactLog>();
    harness.Run(2);
    EXPECT_NEAR(block->transform->Position().y, 0.025f, 0.002f);
    EXPECT_TRUE(block->IsSleeping());
    EXPECT_NEAR(log->normal.y, 1, 0.001f);

    // The block is asleep here. Doubled in size it reaches 0.025 into the floor and must be pushed
    // up to 0.05, without the contact ending: the log below holds a single hit.
    block->transform->SetUniformScale(2);
    harness.Run(2);
    EXPECT_NEAR(block->Position().y, 0.05f, 0.002f);
    floor->SetEnabled(false);
    harness.Run(0.5);
    // Half a second of free fall is about 1.23, so the sleeping block must wake almost at once to
    // get below -1.
    EXPECT_LT(block->Position().y, -1);
    EXPECT_THAT(log->entries, ElementsAre("hit Floor", "left Floor"));
}

TEST_F(Physics2DTest, ABodyRisingFromRestUnderAFaintPullNeverSleeps) {
    // Gravity points upwards here and is a hundredth of the usual strength, so the body is slow
    // enough to look at rest for longer than the shortened time to sleep. The old values are put
    // back at the end.
    const Vec2 gravity = std::exchange(Physics2D::gravity, Vec2(0, 0.0981f));
    const float sleep = std::exchange(Physics2D::timeToSleep, 0.1f);
    const Ref<RigidBody2D> bubble = Block("Bubble", {0, 0});
    bubble->gravityScale = 0.75f;
    bool slept = false;
    for (int frame = 0; frame < 120; ++frame) {
        harness.Step();
        slept |= bubble->IsSleeping();
    }
    // Stopped dead by a push, it still rises again.
    bubble->velocity = Vec2(0);
    for (int frame = 0; frame < 60; ++frame) {
        harness.Step();
        slept |= bubble->IsSleeping();
    }
    EXPECT_FALSE(slept);
    // The pull is 0.0981 * 0.75, about 0.074 per second squared, so a second after the stop the
    // speed should be near 0.074.
    EXPECT_GT(bubble->velocity.y, 0.04f);
    // A body that rests still falls asleep at the shorter time.
    Physics2D::gravity = {0, -9.81f};
    Floor();
    bubble->transform->SetPosition({0, 0.1f, 0});
    harness.Run(1.5);
    EXPECT_TRUE(bubble->IsSleeping());
    Physics2D::gravity = gravity;
    Physics2D::timeToSleep = sleep;
}

TEST_F(Physics2DTest, AShapeScaledToAThousandthLetsOthersPassAndHoldsThemAgainAtFullSize) {
    const Ref<BoxCollider2D> floor = Floor();
    const Ref<RigidBody2D> block = Block("Block", {0, 0.3f});
    // The floor shrinks to 0.004 by 0.0001 but still lies right under the block, so only its size
    // can let the block through.
    floor->transform->SetLocalScale(Vec3(0.001f));
    harness.Run(0.5);
    EXPECT_LT(block->Position().y, -0.1f);
    floor->transform->SetLocalScale(Vec3(1));
    block->transform->SetPosition({0, 0.3f, 0});
    block->velocity = Vec2(0);
    harness.Run(1);
    EXPECT_NEAR(block->Position().y, 0.025f, 0.005f);
}

TEST_F(Physics2DTest, ABodyMayBeDestroyedInsideItsOwnCollisionCallback) {
    // The floor has a log too, because it is the side that outlives the contact and hears of its
    // end.
    const Ref<ContactLog> floorLog = Floor()->sceneObject->AddComponent<ContactLog>();
    const Ref<RigidBody2D> block = Block("Block", {0, 0.2f});
    const Ref<RigidBody2D> tied = Block("Tied", {0.5f, 0.8f});
    // The joint loses its connected body in the middle of a step. The tied block must then fall
    // freely and come to rest on the floor like any other.
    tied->sceneObject->AddComponent<DistanceJoint2D>()->connectedBody = block;
    block->sceneObject->AddComponent<ContactLog>()->vanishOnHit = true;
    harness.Run(2);
    // A Ref turns false once its object is destroyed.
    EXPECT_FALSE(block);
    EXPECT_NEAR(tied->Position().y, 0.025f, 0.002f);
    EXPECT_THAT(floorLog->entries, testing::Contains("left nothing"));
}

TEST_F(Physics2DTest, IgnoredLayersAndPairsPassThrough) {
    const Ref<BoxCollider2D> floor = Floor();
    const Ref<RigidBody2D> byLayer = Block("ByLayer", {-1, 0.1f});
    const Ref<RigidBody2D> byPair = Block("ByPair", {0, 0.1f});
    const Ref<RigidBody2D> forgiven = Block("Forgiven", {1, 0.1f});
    byLayer->sceneObject->layer = 9;
    // All three come to rest first, so what follows must end contacts that already exist and not
    // just prevent new ones.
    harness.Run(1.5);

    Physics2D::layerCollisions.Ignore(9, 0);
    byPair->GetComponent<Collider2D>()->IgnoreCollision(floor);
    forgiven->GetComponent<Collider2D>()->IgnoreCollision(floor);
    // Switching the object off and on drops the pairs its collider ignored, so this block stays on
    // the floor while the one beside it falls.
    forgiven->sceneObject->SetActive(false);
    forgiven->sceneObject->SetActive(true);
    harness.Run(1);
    EXPECT_LT(byLayer->Position().y, -1);
    EXPECT_LT(byPair->Position().y, -1);
    EXPECT_GT(forgiven->Position().y, 0);
}

TEST_F(Physics2DTest, ASpringDragsABodyToAMovingWorldPoint) {
    const Ref<RigidBody2D> block = Block("Block", {0, 0}, 0.2f);
    block->gravityScale = 0;
    const Ref<SpringJoint2D> spring = block->sceneObject->AddComponent<SpringJoint2D>();
    // With a frequency of 0 the joint holds stiffly: the target moves 0.15 in each step and the
    // anchor must be within 0.005 of it after the last one.
    spring->frequency = 0;
    spring->anchor = {0.05f, 0.05f};
    for (int step = 1; step <= 10; ++step) {
        spring->connectedAnchor = {0.15f * static_cast<float>(step), 0.5f};
        Physics2D::Simulate(0.02f);
    }
    // Compares the anchor's place in the world and not the body's, since the anchor is off centre
    // and the body may turn about it.
    EXPECT_LT(glm::distance(block->transform->TransformPoint({0.05f, 0.05f, 0}), Vec3(1.5f, 0.5f, 0)), 0.005f);

    // Now a soft spring: it has to take up the starting speed and settle within half a second.
    // Gravity is off, so it does not sag below its target.
    spring->frequency = 5;
    spring->anchor = {0, 0};
    spring->connectedAnchor = {-1, -0.5f};
    block->velocity = {0, 3};
    harness.Run(0.5);
    EXPECT_LT(glm::distance(block->Position(), Vec3(-1, -0.5f, 0)), 0.005f);
}

TEST_F(Physics2DTest, ForcesImpulsesAndSwitchesActAsInTheTextbook) {
    Physics2D::autoSimulation = false;
    Physics2D::gravity = {0, 0};
    const Ref<RigidBody2D> block = Block("Block", {0, 0}, 0.2f);
    block->mass = 2;
    block->AddForce({10, 0});
    block->AddForce({0, 1}, ForceMode::Impulse);
    // With automatic simulation off, frames move nothing, and the force and impulse wait for the
    // first Simulate.
    harness.Run(1);
    EXPECT_EQ(block->Position(), Vec3(0));
    Physics2D::Simulate(0.02f);
    // The second step shows that a force acts for one step only: 10 / 2 * 0.02 gives 0.1 once, not
    // twice. The impulse gives 1 / 2 = 0.5 at once.
    Physics2D::Simulate(0.02f);
    EXPECT_NEAR(block->velocity.x, 0.1f, 0.001f);
    EXPECT_NEAR(block->velocity.y, 0.5f, 0.001f);

    const float x = block->Position().x;
    block->freezeX = true;
    block->AddTorque(0.01f, ForceMode::Impulse);
    Physics2D::Simulate(0.02f);
    // A square of side 0.2 and mass 2 has an inertia of 2 * 0.04 / 6 = 0.0133, and 0.01 / 0.0133 =
    // 0.75 radians per second. The field itself is in degrees.
    EXPECT_NEAR(block->angularVelocity * Math::DEG_TO_RAD, 0.75f, 0.01f);
    EXPECT_EQ(block->Position().x, x);

    // Flips one switch at a time and back again. A body that is kinematic, or not simulated, stays
    // put although its velocity would carry it 0.02 in the step.
    for (bool* off : {&block->isKinematic, &block->simulated}) {
        *off = !*off;
        const Vec3 before = block->Position();
        block->velocity = {0, 1};
        Physics2D::Simulate(0.02f);
        EXPECT_EQ(block->Position(), before);
        *off = !*off;
    }
}

TEST_F(Physics2DTest, ACarriedKinematicTriggerNoticesScenery) {
    Floor();
    const Ref<SceneObject> carrier = SceneObject::Create("Carrier");
    const Ref<RigidBody2D> probe = Block("Probe", {0, 1});
    probe->isKinematic = true;
    probe->GetComponent<Collider2D>()->isTrigger = true;
    probe->sceneObject->SetParent(carrier);
    const Ref<ContactLog> log = probe->sceneObject->AddComponent<ContactLog>();
    // The carrier moves, not the probe: at -1 the probe's centre is at the floor's top and
    // overlaps it for three steps. Three stays are expected, so the step of entering counts as
    // one.
    for (const float y : {0.0f, -1.0f, -1.0f, -1.0f, 0.0f}) {
        carrier->transform->SetPosition({0, y, 0});
        Physics2D::Simulate(0.02f);
    }
    EXPECT_THAT(log->entries, ElementsAre("in Floor", "out Floor"));
    EXPECT_EQ(log->stays, 3);
}

TEST_F(Physics2DTest, QueriesSeeCollidersAtOnce) {
    const Ref<BoxCollider2D> floor = Floor();
    const Ref<CircleCollider2D> ball = SceneObject::Create("Ball")->AddComponent<CircleCollider2D>();
    ball->sceneObject->layer = 9;
    ball->transform->SetPosition({0, 0, -1});
    ball->transform->SetLocalScale({-0.5f, 0.5f, 1});

    // No step has run since the colliders were made. The ray goes along z, so depth sets the
    // order: the ball at z = -1 comes before the floor at z = 0.
    const auto picked = Physics2D::PickAll({{0, -0.05f, -10}, Math::FORWARD});
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_TRUE(picked[0].collider == ball);
    EXPECT_FLOAT_EQ(picked[1].distance, 10);
    // The mirrored scale counts by its size: a radius of 0.5 becomes 0.25, and from y = 1 the
    // ball's top is 0.75 away.
    EXPECT_FLOAT_EQ(Physics2D::Raycast({0, 1}, {0, -1})->distance, 0.75f);

    const auto masked = Physics2D::Raycast({0, 1}, {0, -1}, 5, LayerMask::Only(0));
    EXPECT_TRUE(masked->collider == floor);
    EXPECT_EQ(masked->normal, Math::UP);
    // The turn about z comes first and the one about y second, which leaves the floor upright
    // between x = -0.1 and 0. In the other order it would stand between 0 and 0.1 and miss the
    // second point.
    floor->transform->SetEulerAngles({0, 180, 90});
    EXPECT_TRUE(Physics2D::OverlapPointAll({1, -0.05f}).empty());
    EXPECT_EQ(Physics2D::OverlapPointAll({-0.05f, 1}).size(), 1u);
}

}
}
