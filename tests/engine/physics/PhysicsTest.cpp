/*
 * Checks the 3D bodies, joints, colliders and ray queries, some through whole frames of the
 * harness and some by calling Physics::Simulate or the triangle tree directly. Bodies come from a
 * helper that puts the collider on a child object, so the tests also depend on a body gathering
 * the shapes below it and on its callbacks reaching a log beside the body. The ray tests often
 * change a collider and query it without a step between, since queries must see the change at
 * once. Where one way of casting is compared with another, seeded random rays make each run the
 * same.
 */
#include "engine/physics/Physics.h"
#include "ContactLog.h"
#include "engine/base/Random.h"
#include "engine/physics/Joint.h"
#include "engine/physics/simulation/TriangleTree.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/resources/DataNode.h"
#include "engine/scene/Codec.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

using testing::ElementsAre;

class PhysicsTest : public testing::Test {
protected:
    // The sphere sits on a child, so tests reach it with GetComponentInChildren. A ball at rest on
    // the ground has its centre at y = 0.025.
    static Ref<RigidBody> Ball(Vec3 position) {
        const Ref<SceneObject> object = SceneObject::Create("Ball");
        object->transform->SetPosition(position);
        SceneObject::Create("Model", object)->AddComponent<SphereCollider>()->radius = 0.025f;
        return object->AddComponent<RigidBody>();
    }

    /// A square of two triangles at y = 0.
    static Ref<MeshCollider> Ground() {
        const Ref<MeshCollider> ground = SceneObject::Create("Ground")->AddComponent<MeshCollider>();
        ground->mesh = std::make_shared<Mesh>();
        ground->mesh->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
        // The order of the corners makes both faces look up: rays from above hit them and rays
        // from below pass through. The triangles share the diagonal where x equals z.
        ground->mesh->triangles = {0, 1, 2, 0, 2, 3};
        // Needed after each edit of the mesh's data, as the colliders learn of new vertices by it.
        ground->mesh->Changed();
        // The square reaches from -3 to 3 in the world, and heights in the mesh are tripled too.
        ground->transform->SetUniformScale(3);
        return ground;
    }

    Harness harness;
};

TEST_F(PhysicsTest, AFastSmallBallNeverPassesThroughAThinBoard) {
    const Ref<SceneObject> board = SceneObject::Create("Board");
    board->AddComponent<BoxCollider>()->size = {2, 2, 0.005f};
    board->AddComponent<RigidBody>()->isKinematic = true;
    for (int i = 0; i < 20; ++i) {
        // With a step of 0.02 the ball moves 0.2 at a time, forty times the board's thickness. The
        // twenty starts spread over 0.209, so they meet the board at all phases of a step.
        const Ref<RigidBody> ball = Ball({0, 0, -1 - 0.011f * static_cast<float>(i)});
        const Ref<ContactLog> log = ball->sceneObject->AddComponent<ContactLog>();
        ball->velocity = {0, 0, 10};
        harness.Run(0.25);
        EXPECT_LT(ball->Position().z, 0) << i;
        EXPECT_THAT(log->entries, testing::Contains("hit Board")) << i;
        // The normal points from the board towards the ball.
        EXPECT_NEAR(log->normal.z, -1, 0.01f) << i;
        // Clears the path for the next ball, which starts on the same line.
        DestroyNow(ball->sceneObject);
    }
}

TEST_F(PhysicsTest, ABodyMayBeDestroyedInsideItsOwnCollisionCallback) {
    Ground();
    const Ref<RigidBody> ball = Ball({0, 0.2f, 0});
    const Ref<RigidBody> tied = Ball({0, 0.5f, 0});
    // The joint holds the upper ball 0.3 above the lower one. When the lower ball vanishes inside
    // the callback, the upper one must come free and land by itself.
    tied->sceneObject->AddComponent<FixedJoint>()->connectedBody = ball;
    ball->sceneObject->AddComponent<ContactLog>()->vanishOnHit = true;
    harness.Run(2);
    EXPECT_FALSE(ball);
    EXPECT_NEAR(tied->Position().y, 0.025f, 0.003f);
}

TEST_F(PhysicsTest, ABodyFallsThroughATriggerSleepsOnTheGroundAndIgnoresItWhenTold) {
    const Ref<MeshCollider> ground = Ground();
    const Ref<BoxCollider> hoop = SceneObject::Create("Hoop")->AddComponent<BoxCollider>();
    hoop->isTrigger = true;
    // The hoop spans y = 0.6 to 0.8, between the ball's start and the ground.
    hoop->center = {0.5f, 0.7f, 0};
    hoop->size = Vec3(0.2f);
    const Ref<RigidBody> ball = Ball({0.5f, 1, 0});
    const Ref<ContactLog> log = ball->sceneObject->AddComponent<ContactLog>();
    harness.Run(3);
    EXPECT_THAT(log->entries, ElementsAre("in Hoop", "out Hoop", "hit Ground"));
    EXPECT_NEAR(ball->transform->Position().y, 0.025f, 0.003f);
    EXPECT_TRUE(ball->IsSleeping());

    // Called on the ground while the ball sleeps, so it must also wake the ball and end the
    // contact. Half a second of free fall then takes it to about -1.2.
    ground->IgnoreCollision(ball->GetComponentInChildren<Collider>());
    harness.Run(0.5);
    EXPECT_LT(ball->Position().y, -1);
}

TEST_F(PhysicsTest, ABodyFollowsItsParentWhileKinematicAndFliesWhenReleased) {
    const Ref<SceneObject> hand = SceneObject::Create("Hand");
    const Ref<RigidBody> ball = Ball({0, 0, 0});
    ball->isKinematic = true;
    ball->sceneObject->SetParent(hand);
    harness.Step(3);
    hand->transform->SetPosition({1, 2, 3});
    harness.Step(3);
    // A kinematic body takes its place from the transform, so moving the parent carries it along.
    EXPECT_EQ(ball->Position(), Vec3(1, 2, 3));

    // Leaves the ball where it is in the world; the numbers below count from (1, 2, 3).
    ball->sceneObject->SetParent(nullptr);
    ball->isKinematic = false;
    ball->mass = 2;
    ball->freezePosition.x = true;
    // Changes the speed by 4 / 2 = 2. After one second z is 3 + 2 = 5, while x is frozen and keeps
    // its 1.
    ball->AddForce({4, 0, 4}, ForceMode::Impulse);
    for (int step = 0; step < 50; ++step)
        Physics::Simulate(0.02f);
    EXPECT_NEAR(ball->Position().x, 1, 0.001f);
    // The exact fall is 4.905, but 50 steps that each add to the speed before moving fall 5.003,
    // hence the wide tolerance.
    EXPECT_NEAR(ball->Position().y, 2 - 4.905f, 0.11f);
    EXPECT_NEAR(ball->Position().z, 5, 0.001f);
}

TEST_F(PhysicsTest, AHingeSwingsToItsLimitAndFollowsItsWorldAnchor) {
    const Ref<RigidBody> ball = Ball({0.5f, 0, 0});
    const Ref<HingeJoint> hinge = ball->sceneObject->AddComponent<HingeJoint>();
    // Puts the pivot at the world's origin, with the ball to its right.
    hinge->anchor = {-0.5f, 0, 0};
    hinge->axis = Math::FORWARD;
    hinge->limits = Vec2(-30, 10);
    ball->GetComponentInChildren<SphereCollider>()->radius = 0.2f;
    harness.Run(3);
    // Gravity turns the ball clockwise until the lower limit of -30 degrees stops it, which Euler
    // angles give as 330.
    EXPECT_NEAR(ball->transform->EulerAngles().z, 330, 1);

    // Without a connected body this is a point in the world. Moving it while the joint is live
    // must drag the pivot along.
    hinge->connectedAnchor.y = 0.3f;
    harness.Run(3);
    EXPECT_LT(glm::distance(ball->transform->TransformPoint(hinge->anchor), Vec3(0, 0.3f, 0)), 0.01f);
}

TEST_F(PhysicsTest, ASixAxisJointSpringsBackAndBreaksUnderTooGreatAForce) {
    const Ref<RigidBody> post = Ball({0, 0, 0});
    post->useGravity = false;
    post->GetComponentInChildren<SphereCollider>()->radius = 0.3f;
    const Ref<ContactLog> log = post->sceneObject->AddComponent<ContactLog>();
    const Ref<SixAxisJoint> joint = post->sceneObject->AddComponent<SixAxisJoint>();
    joint->spring = 2;
    joint->damper = 0.3f;
    joint->breakForce = 2.5f;
    // In radians per second, unlike the 2D body's: at 3 degrees per second the post could not tilt
    // by more than 5 degrees in 0.15 seconds.
    post->angularVelocity = {3, 0, 0};
    harness.Run(0.15);
    EXPECT_GT(Math::Angle(post->transform->Up(), Math::UP), 5);
    harness.Run(3);
    EXPECT_LT(Math::Angle(post->transform->Up(), Math::UP), 1);

    // Gravity is off, so the joint has only the added force to bear. 2 stays below the limit of
    // 2.5 and 3 goes over it.
    post->AddForce({2, 0, 0});
    harness.Run(0.1);
    EXPECT_TRUE(joint);
    post->AddForce({3, 0, 0});
    harness.Run(0.1);
    // A joint that breaks is destroyed, so the Ref turns false, and the log beside it hears of the
    // break once.
    EXPECT_FALSE(joint);
    EXPECT_THAT(log->entries, ElementsAre("broke"));
}

TEST_F(PhysicsTest, WhatHangsOnAHandThatBarelyStirsFallsAsleepAndAPullWakesIt) {
    const Ref<SceneObject> hand = SceneObject::Create("Hand");
    hand->AddComponent<RigidBody>()->isKinematic = true;
    const Ref<RigidBody> weight = Ball({0, -0.3f, 0});
    const Ref<SixAxisJoint> rope = weight->sceneObject->AddComponent<SixAxisJoint>();
    rope->connectedBody = hand->GetComponent<RigidBody>();
    rope->angularLimit = Vec3(-1);
    weight->drag = 3;
    harness.Run(1);
    // A hand that breathes: a thousandth of a unit up and down, as every frame draws.
    for (int frame = 0; frame < 120; ++frame) {
        // At most 0.0001 per frame, a hundredth of the pull that follows. Such small moves of a
        // kinematic body must not keep what hangs on it awake.
        hand->transform->SetPosition({0, 0.001f * std::sin(frame * 0.1f), 0});
        harness.Step();
    }
    EXPECT_TRUE(weight->IsSleeping());

    for (int frame = 1; frame <= 30; ++frame) {
        // Half a second of steady movement to x = 0.3. The weight lags behind because of its drag,
        // so at first it only has to be on its way.
        hand->transform->SetPosition({0.01f * frame, 0, 0});
        harness.Step();
    }
    EXPECT_FALSE(weight->IsSleeping());
    EXPECT_GT(weight->Position().x, 0.05f);
    harness.Run(3);
    // At rest it hangs 0.3 straight below the hand's new place.
    EXPECT_NEAR(weight->Position().x, 0.3f, 0.02f);
    EXPECT_NEAR(weight->Position().y, -0.3f, 0.02f);
}

TEST_F(PhysicsTest, RaysHitCollidersAsSoonAsTheyAreAddedMovedOrEnabled) {
    // The tops follow from the shapes: the box is 2 wide but turned on end, so it reaches y = 2;
    // the sphere's radius is halved to 0.25; the standing capsule reaches 1 + 0.8; the lying one 1
    // + 0.2.
    harness.StartSceneText(R"(
- {name: Box, position: [0, 1, 0], rotation: [0, 0, 90], scale: [2, 1, 1], BoxCollider: {}}
- {name: Sphere, position: [1, 1, 0], scale: 0.5, SphereCollider: {}}
- {name: Standing, position: [2, 1, 0], CapsuleCollider: {radius: 0.2, height: 1.6}}
- {name: Lying, position: [-2, 1, 0], CapsuleCollider: {radius: 0.2, axis: X}}
)");
    const Ref<MeshCollider> ground = Ground();
    ground->sceneObject->layer = 9;
    const auto down = [](float x) { return Ray{{x, 5, 0}, Math::DOWN}; };
    // Pairs of x and the height expected there. The ray at -2.5 is off the lying capsule's centre
    // but still over its straight part, and 2.8 is bare ground near the edge.
    for (const auto& [x, height] : {std::pair{0.0f, 2.0f}, {1, 1.25f}, {2, 1.8f}, {-2.5f, 1.2f}, {2.8f, 0}}) {
        const std::optional<RaycastHit> hit = Physics::Raycast(down(x));
        ASSERT_TRUE(hit) << x;
        EXPECT_NEAR(hit->point.y, height, 0.0001f) << x;
        EXPECT_NEAR(hit->normal.y, 1, 0.0001f) << x;
    }
    // The box's top is 3 below the start, just out of reach.
    EXPECT_FALSE(Physics::Raycast(down(0), 2.9f));
    EXPECT_TRUE(Physics::Raycast(down(0), 50, LayerMask::Only(9))->collider == ground);
    // From below, where the ground shows no face.
    EXPECT_FALSE(ground->Raycast({{0, -1, 0}, Math::UP}));

    ground->transform->SetPosition({0, 4, 0});
    EXPECT_NEAR(ground->Raycast(down(0))->distance, 1, 0.0001f);
    ground->SetEnabled(false);
    // Only the box is left under this ray.
    EXPECT_EQ(Physics::RaycastAll(down(0)).size(), 1u);
    ground->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(down(0))->collider == ground);
}

TEST_F(PhysicsTest, RaysFollowAMeshThatIsEditedOrReplacedAndAShortRayMissesWhatLiesBeyondIt) {
    const Ref<MeshCollider> ground = Ground();
    // x equals z, so the ray falls on the very edge between the ground's two triangles and must
    // not slip through.
    const Ray down{{0.5f, 5, 0.5f}, Math::DOWN};
    EXPECT_NEAR(Physics::Raycast(down)->point.y, 0, 0.0001f);
    EXPECT_FALSE(Physics::Raycast(down, 4.9f)) << "the ground lies 5 below";
    EXPECT_TRUE(Physics::Raycast(down, 5.01f));

    for (Vec3& vertex : ground->mesh->vertices)
        vertex.y = 1;
    ground->mesh->Changed();
    EXPECT_NEAR(Physics::Raycast(down)->point.y, 3, 0.0001f) << "lifted by 1, at a scale of 3";

    // Without a mesh of its own, the collider takes the renderer's, also when that is replaced.
    const Ref<SceneObject> shown = SceneObject::Create("Shown");
    shown->transform->SetPosition({10, 0, 0});
    const Ref<MeshRenderer> renderer = shown->AddComponent<MeshRenderer>();
    // A copy of the lifted mesh on an object of scale 1, so its surface is at y = 1 and not 3.
    renderer->mesh = std::make_shared<Mesh>(*ground->mesh);
    shown->AddComponent<MeshCollider>();
    const Ray overShown{{10.5f, 5, 0.5f}, Math::DOWN};
    EXPECT_NEAR(Physics::Raycast(overShown)->point.y, 1, 0.0001f);
    auto sunk = std::make_shared<Mesh>(*ground->mesh);
    for (Vec3& vertex : sunk->vertices)
        vertex.y = -2;
    sunk->Changed();
    // The collider is not told of this; it has to notice by itself that the renderer holds another
    // mesh.
    renderer->mesh = sunk;
    EXPECT_NEAR(Physics::Raycast(overShown)->point.y, -2, 0.0001f);
}

TEST_F(PhysicsTest, AMeshMadeAnewWithTheSameTrianglesTakesTheTreeOfTheOneBeforeIt) {
    const Ref<MeshCollider> first = Ground();
    // A plain pointer, used only to compare addresses and never read, so it does not matter that
    // it keeps no share in the tree.
    const TriangleTree* tree = first->WorldSolid().mesh.get();
    ASSERT_TRUE(tree);
    DestroyNow(first->sceneObject);
    harness.Run(1);

    // As when a scene is opened again: the same triangles in a mesh of another revision.
    const Ref<MeshCollider> again = Ground();
    // Trees are found by what the triangles are and not by which mesh holds them, so opening a
    // scene again need not build them anew.
    EXPECT_EQ(again->WorldSolid().mesh.get(), tree);
    const Ref<MeshCollider> other = Ground();
    other->mesh->vertices[0].y = 0.5f;
    other->mesh->Changed();
    // The edited mesh gets a tree of its own, and the one it shared until then stays as it was for
    // the other collider.
    EXPECT_NE(other->WorldSolid().mesh.get(), tree);
    EXPECT_EQ(again->WorldSolid().mesh.get(), tree);
}

TEST_F(PhysicsTest, ARayStraightUpOrDownMeetsWhatATiltedOneMeets) {
    // Hills, a box standing on them, and a roof that shows its face only from below.
    Mesh scenery = Mesh::FromData(DataNode::Parse(R"([
        {shape: heightField, size: [20, 3, 16], heights: [[0, 1, 0.2, 0.7], [0.5, 0, 1, 0.1], [0.9, 0.3, 0, 0.6]]},
        {shape: box, size: [2, 3, 2], position: [1.3, 2, -0.7], rotation: [0, 30, 0]},
        {shape: quad, size: [4, 4, 1], position: [-4, 4, 3], rotation: [-90, 0, 0]}])",
                                                  "scenery.mesh"),
                                  {});
    // Built straight from the mesh, so no collider or scene takes part in these rays.
    const TriangleTree tree(scenery);
    // Two results agree when both miss, or when both hit at nearly the same distance with nearly
    // the same normal.
    const auto near = [](const std::optional<TriangleTree::Crossing>& a,
                         const std::optional<TriangleTree::Crossing>& b) {
        if (!a || !b) return !a && !b;
        return std::abs(a->distance - b->distance) < 1e-3f && glm::distance(a->normal, b->normal) < 1e-3f;
    };
    int hits = 0, roofHits = 0;
    Random::Seed(5);
    for (int i = 0; i < 2000; ++i) {
        // Reaches one unit beyond the hills on each side, so that some rays miss and misses are
        // compared as well.
        const Vec3 at(Random::Range(-11.0f, 11.0f), 0, Random::Range(-9.0f, 9.0f));
        for (const float sign : {-1.0f, 1.0f}) {
            const Vec3 origin = at + Vec3(0, sign < 0 ? 8 : -3, 0);
            const auto upright = tree.Raycast(origin, Vec3(0, sign, 0), 20);
            // The tilt moves the ray by 0.00002 at most over its length, so it should meet the
            // same face, but its x is no longer exactly zero.
            const auto tilted = tree.Raycast(origin, glm::normalize(Vec3(1e-6f, sign, 0)), 20);
            EXPECT_TRUE(near(upright, tilted)) << at.x << ", " << at.z << (sign < 0 ? " down" : " up");
            hits += upright.has_value();
            // An upward ray starts at y = -3 and meets the roof at y = 4, a distance of 7.
            roofHits += upright && sign > 0 && std::abs(origin.y + upright->distance - 4) < 1e-3f;
        }
    }
    // Guards against agreement by missing everything: the hills cover 320 of the 396 square units,
    // which gives about 1600 of the 2000 downward rays. The roof covers 16, or about 80 upward
    // rays.
    EXPECT_GT(hits, 1500);
    EXPECT_GT(roofHits, 20);
    EXPECT_FALSE(tree.Raycast({0, 8, 0}, Math::DOWN, 4)) << "the hills lie further below";
    EXPECT_FALSE(tree.Raycast({30, 8, 0}, Math::DOWN, 20)) << "beside the mesh";
}

TEST_F(PhysicsTest, ManyRaysAtOnceMeetWhatEachMeetsAlone) {
    // Hills under a box, a tilted box, a ball, a lying capsule and a second hill, which rays from above meet nearest
    // first, some of them on a face's very edge, and a collider on another layer that they must pass through.
    const Ref<MeshCollider> hills = SceneObject::Create("Hills")->AddComponent<MeshCollider>();
    hills->mesh = std::make_shared<Mesh>(Mesh::FromData(
        DataNode::Parse("{shape: heightField, size: [12, 2, 12], heights: [[0, 1, 0.2], [0.5, 0, 1], [0.9, 0.3, 0]]}",
                        "hills.mesh"),
        {}));
    const Ref<MeshCollider> far = SceneObject::Create("Far hill")->AddComponent<MeshCollider>();
    // Both hills share one mesh and differ only in their place.
    far->mesh = hills->mesh;
    far->transform->SetPosition({30, -1, 0});
    const Ref<BoxCollider> box = SceneObject::Create("Box")->AddComponent<BoxCollider>();
    box->size = {2, 1, 2};
    box->transform->SetPosition({1, 2, 1});
    box->transform->SetRotation(Math::Euler(10, 30, 0));
    const Ref<SphereCollider> ball = SceneObject::Create("Ball")->AddComponent<SphereCollider>();
    ball->radius = 1;
    ball->transform->SetPosition({-3, 1.5f, -2});
    const Ref<CapsuleCollider> capsule = SceneObject::Create("Capsule")->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 4;
    capsule->axis = CapsuleCollider::Axis::X;
    capsule->transform->SetPosition({2, 1.5f, -3});
    const Ref<BoxCollider> other = SceneObject::Create("Other layer")->AddComponent<BoxCollider>();
    // Lies above everything else near the origin, so a ray that ignored the mask would meet it
    // first.
    other->size = Vec3(20, 0.1f, 20);
    other->transform->SetPosition({0, 4, 0});
    other->sceneObject->layer = 5;
    const LayerMask mask{~(1u << 5)};

    std::vector<Ray> rays;
    Random::Seed(3);
    // The range covers both hills and the empty stretch between them.
    for (int i = 0; i < 3000; ++i)
        rays.push_back({{Random::Range(-8.0f, 36.0f), 6, Random::Range(-8.0f, 8.0f)}, Math::DOWN});
    // On the box's top edge and the ball's rim, and one with a direction not of unit length.
    rays.push_back({{2, 6, 1}, Math::DOWN});
    rays.push_back({{-2, 6, -2}, Math::DOWN});
    rays.push_back({{0.5f, 6, 0.5f}, {0, -3, 0}});
    // The middle reach ends at y = 1.5, so it cuts off many hits; that is why the counts below are
    // asked of the longer ones only.
    for (const float reach : {30.0f, 4.5f, Math::INFINITE}) {
        const std::vector<std::optional<RaycastHit>> together = Physics::RaycastEach(rays, reach, mask);
        ASSERT_EQ(together.size(), rays.size());
        std::map<std::string, int> met;
        for (size_t i = 0; i < rays.size(); ++i) {
            const std::optional<RaycastHit> alone = Physics::Raycast(rays[i], reach, mask);
            ASSERT_EQ(together[i].has_value(), alone.has_value()) << i << " reach " << reach;
            if (!alone) continue;
            EXPECT_EQ(together[i]->collider, alone->collider) << i;
            // Exact equality on purpose: casting many at once may be quicker but must give the
            // same numbers to the last bit.
            EXPECT_EQ(together[i]->point, alone->point) << i;
            EXPECT_EQ(together[i]->distance, alone->distance) << i;
            ++met[alone->collider->sceneObject->name];
        }
        // Shows that each shape took part. The ball covers about 3.1 of 704 square units, so only
        // some 13 of the 3000 rays can be expected on it; another seed or fewer rays may fall
        // short of 10.
        if (reach > 5)
            for (const char* name : {"Hills", "Far hill", "Box", "Ball", "Capsule"})
                EXPECT_GT(met[name], 10) << name << " reach " << reach;
        EXPECT_EQ(met["Other layer"], 0);
    }
    EXPECT_TRUE(Physics::RaycastEach({}, 10).empty());
}

}
}
