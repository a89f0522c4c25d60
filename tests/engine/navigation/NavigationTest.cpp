/*
 * Builds flat boards in code, bakes them into a navigation mesh and checks point queries, paths,
 * obstacles, tile reuse and walking agents. The fixture's helpers make the boards, the surface and
 * the agents; a mesh exists only after a bake, so tests build one before they query or place an
 * agent. BuildNavMesh has its result ready on return, while UpdateNavMeshAsync and changed
 * obstacles need frames to run, which is why those tests step the harness until IsBaking is false.
 * Most path tests cross from the west field to the east one over a strip whose area decides
 * whether the ROAD mask lets them through.
 */
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

class NavigationTest : public testing::Test {
protected:
    /// A flat board from `min` to `max` on the ground plane, at height `y`.
    static Ref<MeshRenderer> Board(std::string name, Vec2 min, Vec2 max, float y = 0) {
        const Ref<MeshRenderer> board = SceneObject::Create(std::move(name))->AddComponent<MeshRenderer>();
        board->mesh = std::make_shared<Mesh>();
        // The y of `min` and `max` is the world's z. The corners are ordered so that the cross
        // product of a triangle's first two edges points up, which makes the board face upwards.
        board->mesh->vertices = {{min.x, y, min.y}, {min.x, y, max.y}, {max.x, y, max.y}, {max.x, y, min.y}};
        board->mesh->triangles = {0, 1, 2, 0, 2, 3};
        board->mesh->Changed();
        return board;
    }

    // Adds a new modifier on each call and returns it, so that a test can change the area later;
    // the mesh takes the change with the next bake.
    static Ref<NavMeshModifier> Area(const Ref<MeshRenderer>& renderer, int area) {
        const Ref<NavMeshModifier> modifier = renderer->sceneObject->AddComponent<NavMeshModifier>();
        modifier->overrideArea = true;
        modifier->area = area;
        return modifier;
    }

    Ref<NavMeshSurface> Surface() {
        const Ref<NavMeshSurface> surface = SceneObject::Create("Surface")->AddComponent<NavMeshSurface>();
        // Centred on the origin, the box spans -30 to 30 in x and z and -10 to 10 in y. It holds
        // all of Fields, whose far edge is at z 25, while the tests' points at z 60 lie well
        // outside.
        surface->size = {60, 20, 60};
        return surface;
    }

    Ref<NavMeshAgent> Agent(Vec3 position) {
        const Ref<SceneObject> object = SceneObject::Create("Agent");
        // The object is placed before it gets its agent, so the agent starts out on the mesh near
        // `position` and not near the origin.
        object->transform->SetPosition(position);
        const Ref<NavMeshAgent> agent = object->AddComponent<NavMeshAgent>();
        // At 10 units per second squared, full speed takes 4 / 10 = 0.4 seconds, and braking from
        // it takes 4 * 4 / (2 * 10) = 0.8 units.
        agent->speed = 4;
        agent->acceleration = 10;
        return agent;
    }

    /// Two fields joined by a strip of area 3; beyond a gap, an island.
    void Fields() {
        Board("West", {-20, -5}, {-5, 5});
        // The strip is 3 units wide and the one link between the fields, so whatever closes it
        // splits west from east. The island has no link at all: z 5 to 15 is empty.
        strip = Area(Board("Strip", {-5, -1.5f}, {5, 1.5f}, 0.02f), 3);
        Board("East", {5, -5}, {20, 5});
        Board("Island", {-20, 15}, {20, 25});
    }

    // One bit for each area. Area 3, which Fields gives the strip, is not in it, so a ROAD path
    // crosses only after a test has set the strip to area 4 and baked again.
    static constexpr int ROAD = (1 << Navigation::WALKABLE) | (1 << 4);

    Harness harness;
    Ref<NavMeshModifier> strip;
};

TEST_F(NavigationTest, PathsAreCompletePartialOrInvalidAndFollowTheAreaMask) {
    Fields();
    const Ref<NavMeshSurface> surface = Surface();
    surface->BuildNavMesh();
    ASSERT_TRUE(surface->HasData());

    // The point is 3 above the ground and the search reaches 4, so it finds the field below.
    const std::optional<NavHit> hit = Navigation::SamplePosition({10, 3, 0}, 4);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.y, 0, 0.15f);
    EXPECT_EQ(hit->area, Navigation::WALKABLE);
    EXPECT_EQ(Navigation::SamplePosition({0, 0.02f, 0}, 1)->area, 3);
    EXPECT_FALSE(Navigation::SamplePosition({0, 0, 60}, 4));

    const NavPath across = Navigation::CalculatePath({-15, 0, 0}, {15, 0, 0});
    EXPECT_EQ(across.status, NavPathStatus::Complete);
    EXPECT_NEAR(across.corners.back().x, 15, 0.1f);
    EXPECT_NEAR(across.Length(), 30, 0.5f);

    // The strip's area is not in the road's mask, so the walk ends at the near field's edge.
    const NavPath closed = Navigation::CalculatePath({-15, 0, 0}, {15, 0, 0}, ROAD);
    EXPECT_EQ(closed.status, NavPathStatus::Partial);
    EXPECT_LT(closed.corners.back().x, -4);

    // Both ends are on the mesh here but not joined, which gives a partial path. In the next two
    // one end has no mesh near it, and that makes the path invalid, whichever end it is.
    EXPECT_EQ(Navigation::CalculatePath({-15, 0, 0}, {0, 0, 20}).status, NavPathStatus::Partial);
    EXPECT_EQ(Navigation::CalculatePath({-15, 0, 0}, {0, 0, 60}).status, NavPathStatus::Invalid);
    EXPECT_EQ(Navigation::CalculatePath({0, 0, 60}, {-15, 0, 0}).status, NavPathStatus::Invalid);

    strip->area = 4;
    surface->BuildNavMesh();
    EXPECT_EQ(Navigation::CalculatePath({-15, 0, 0}, {15, 0, 0}, ROAD).status, NavPathStatus::Complete);
}

TEST_F(NavigationTest, GroundOfTheUnwalkableAreaAndIgnoredOrDisabledRenderersHaveNoMesh) {
    // The meadow lies under all three strips. Where a strip is left out of the bake, the meadow is
    // the only ground there, and it gives no mesh.
    Area(Board("Meadow", {-20, -20}, {20, 20}), Navigation::NOT_WALKABLE);
    Board("Road", {-20, -1}, {20, 1}, 0.05f);
    const Ref<MeshRenderer> hidden = Board("Hidden", {-20, 10}, {20, 12}, 0.05f);
    const Ref<MeshRenderer> ignored = Board("Ignored", {-20, -12}, {20, -10}, 0.05f);
    ignored->sceneObject->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
    hidden->SetEnabled(false);
    Surface()->BuildNavMesh();

    EXPECT_TRUE(Navigation::SamplePosition({0, 0, 0}, 0.5f));
    EXPECT_FALSE(Navigation::SamplePosition({0, 0, 5}, 0.5f));
    EXPECT_FALSE(Navigation::SamplePosition({0, 0, 11}, 0.5f));
    EXPECT_FALSE(Navigation::SamplePosition({0, 0, -11}, 0.5f));
}

TEST_F(NavigationTest, ACarvingObstacleBarsTheStripUntilItIsDisabled) {
    Fields();
    strip->area = 4;
    const Ref<NavMeshSurface> surface = Surface();
    surface->BuildNavMesh();

    const Ref<NavMeshObstacle> gate = SceneObject::Create("Gate")->AddComponent<NavMeshObstacle>();
    // Four units deep against the strip's three, so the gate leaves no way past its ends.
    gate->size = {1, 2, 4};
    // No frame has run since the obstacle was added, yet the surface already counts as baking; the
    // wait below relies on that, as it would otherwise end at once.
    EXPECT_TRUE(surface->IsBaking());
    ASSERT_TRUE(harness.RunUntil([&] { return !surface->IsBaking(); }));
    EXPECT_EQ(Navigation::CalculatePath({-15, 0, 0}, {15, 0, 0}, ROAD).status, NavPathStatus::Partial);

    const Ref<NavMeshObstacle> post = SceneObject::Create("Post")->AddComponent<NavMeshObstacle>();
    post->shape = NavObstacleShape::Capsule;
    post->sceneObject->transform->SetPosition({12, 0, 0});
    post->size = {2, 2, 2};
    ASSERT_TRUE(harness.RunUntil([&] { return !surface->IsBaking(); }));
    // The hole is wider than the post: half its size is 1, and a search of 1.2 from the centre
    // still finds no ground, because the agents' radius is kept clear as well.
    EXPECT_FALSE(Navigation::SamplePosition({12, 0, 0}, 1.2f));

    gate->SetEnabled(false);
    ASSERT_TRUE(harness.RunUntil([&] { return !surface->IsBaking(); }));
    // The post still stands on the east field, but that field is 10 units deep, so there is a way
    // round it.
    EXPECT_EQ(Navigation::CalculatePath({-15, 0, 0}, {15, 0, 0}, ROAD).status, NavPathStatus::Complete);
}

TEST_F(NavigationTest, OnlyTheTilesWhoseGroundOrObstaclesChangedAreBakedAgain) {
    Fields();
    strip->area = 4;
    const Ref<NavMeshSurface> surface = Surface();
    // 60 units from -30 to 30 reach into the 16-unit tiles from -32 to 32: four by four.
    surface->BuildNavMesh();
    EXPECT_EQ(surface->LastTilesBaked(), 16);
    // Nothing changed in between, so all 16 tiles are taken over from the first bake.
    surface->BuildNavMesh();
    EXPECT_EQ(surface->LastTilesBaked(), 0);
    EXPECT_EQ(surface->LastTilesReused(), 16);

    // A post at x 12 reaches, with the agents' radius and the tiles' borders, only the two tiles from x 0 to 16 that
    // meet at z 0.
    const Ref<NavMeshObstacle> post = SceneObject::Create("Post")->AddComponent<NavMeshObstacle>();
    post->shape = NavObstacleShape::Capsule;
    post->sceneObject->transform->SetPosition({12, 0, 0});
    post->size = {2, 2, 2};
    ASSERT_TRUE(harness.RunUntil([&] { return !surface->IsBaking(); }));
    EXPECT_EQ(surface->LastTilesBaked(), 2);
    EXPECT_FALSE(Navigation::SamplePosition({12, 0, 0}, 1.2f));
    const NavPath round = Navigation::CalculatePath({-15, 0, 0}, {15, 0, 0}, ROAD);
    EXPECT_EQ(round.status, NavPathStatus::Complete);
    // The straight way is 30. Passing the post at a distance of 1.2 already takes about 27.03 +
    // 3.23 = 30.26, so a path that cut through the hole would fail here.
    EXPECT_GT(round.Length(), 30.1f);

    // Without it, the ground is as it was before, and so are its tiles.
    post->SetEnabled(false);
    ASSERT_TRUE(harness.RunUntil([&] { return !surface->IsBaking(); }));
    // The mesh has changed, but no tile was baked for it: the two that the post had cut come back
    // from what was kept of the bake before.
    EXPECT_EQ(surface->LastTilesBaked(), 0);
    EXPECT_TRUE(Navigation::SamplePosition({12, 0, 0}, 0.5f));

    // A box moved by one tile bakes only the column of tiles it now reaches for the first time.
    surface->transform->SetPosition({16, 0, 0});
    surface->BuildNavMesh();
    // The box now spans -14 to 46 and reaches the tiles from -16 to 48. The column from 32 to 48
    // is new, which makes four tiles, and the other three columns are the 12 reused ones.
    EXPECT_EQ(surface->LastTilesBaked(), 4);
    EXPECT_EQ(surface->LastTilesReused(), 12);
    EXPECT_EQ(Navigation::CalculatePath({-15, 0, 0}, {15, 0, 0}, ROAD).status, NavPathStatus::Complete);
}

// A scene opened again lists its renderers in an order of its own, and a box that follows a figure rises and falls
// with it: neither makes the ground another.
TEST_F(NavigationTest, TheSameGroundIsTheSameTilesInAnyOrderAndAtAnyHeightOfTheBoxWithinAStep) {
    std::vector<Ref<MeshRenderer>> boards = {Board("West", {-20, -5}, {-5, 5}), Board("East", {5, -5}, {20, 5})};
    const Ref<NavMeshSurface> surface = Surface();
    surface->BuildNavMesh();
    ASSERT_EQ(surface->LastTilesBaked(), 16);
    for (const Ref<MeshRenderer>& board : boards)
        Destroy(board->sceneObject);
    harness.Step();
    // The boards return as new objects and in the other order. That no tile is baked for them
    // shows that tiles are matched by their ground, not by the objects it came from.
    Board("East", {5, -5}, {20, 5});
    Board("West", {-20, -5}, {-5, 5});
    // The box now spans -8.5 to 11.5 in height, so the boards at y 0 are still inside it.
    surface->transform->SetPosition({0, 1.5f, 0});
    surface->BuildNavMesh();
    EXPECT_EQ(surface->LastTilesBaked(), 0);
    // There is no strip in this test, so the two fields are not joined.
    EXPECT_EQ(Navigation::CalculatePath({-15, 0, 0}, {15, 0, 0}).status, NavPathStatus::Partial);
}

// A bake keeps what it read of each source for the next, so a source that moved, was edited or took another area
// must be read anew.
TEST_F(NavigationTest, GroundThatMovesIsEditedOrTakesAnotherAreaIsBakedAnewWhereItLiesNow) {
    const Ref<MeshRenderer> east = Board("East", {5, -5}, {20, 5});
    Board("West", {-20, -5}, {-5, 5});
    const Ref<NavMeshSurface> surface = Surface();
    surface->BuildNavMesh();
    ASSERT_TRUE(Navigation::SamplePosition({10, 0, 0}, 0.5f));

    // The board now covers z 5 to 15, so its old place at z 0 must be empty and its new one at z
    // 10 filled.
    east->transform->SetPosition({0, 0, 10});
    surface->BuildNavMesh();
    EXPECT_GT(surface->LastTilesBaked(), 0);
    EXPECT_FALSE(Navigation::SamplePosition({10, 0, 0}, 0.5f));
    EXPECT_TRUE(Navigation::SamplePosition({10, 0, 10}, 0.5f));

    // The vertices are written in place: the renderer keeps the same Mesh object, and Changed
    // follows the edit before the next bake.
    for (Vec3& vertex : east->mesh->vertices)
        vertex.y = 2;
    east->mesh->Changed();
    surface->BuildNavMesh();
    const std::optional<NavHit> lifted = Navigation::SamplePosition({10, 2, 10}, 0.5f);
    ASSERT_TRUE(lifted);
    EXPECT_NEAR(lifted->position.y, 2, 0.2f);

    Area(east, Navigation::NOT_WALKABLE);
    surface->BuildNavMesh();
    EXPECT_FALSE(Navigation::SamplePosition({10, 2, 10}, 0.5f));
    EXPECT_TRUE(Navigation::SamplePosition({-10, 0, 0}, 0.5f));
}

TEST_F(NavigationTest, ABakeAskedForWhileAnotherRunsFollowsItWithTheLaterSources) {
    Board("West", {-20, -5}, {-5, 5});
    const Ref<NavMeshSurface> surface = Surface();
    // No frame runs between the three requests, so the later ones arrive while the first is still
    // under way. Their sources are west alone, then both boards, then west alone again.
    surface->UpdateNavMeshAsync();
    const Ref<MeshRenderer> east = Board("East", {5, -5}, {20, 5});
    surface->UpdateNavMeshAsync();
    // Sources are taken when the bake is asked for: this board is gone by the time the second bake runs.
    east->SetEnabled(false);
    surface->UpdateNavMeshAsync();
    // HasData is part of the condition because no mesh was built before. IsBaking covers waiting
    // requests too, so the mesh tested below is that of the last one.
    ASSERT_TRUE(harness.RunUntil([&] { return surface->HasData() && !surface->IsBaking(); }));
    EXPECT_TRUE(Navigation::SamplePosition({-10, 0, 0}, 0.5f));
    EXPECT_FALSE(Navigation::SamplePosition({10, 0, 0}, 0.5f));
}

TEST_F(NavigationTest, ABakeAskedForWhereNothingChangedKeepsTheMeshInPlaceAndEveryChangeIsBaked) {
    Fields();
    const Ref<NavMeshSurface> surface = Surface();
    surface->BuildNavMesh();
    surface->UpdateNavMeshAsync();
    EXPECT_FALSE(surface->IsBaking()) << "the same ground and obstacles give the same mesh";

    const Ref<NavMeshObstacle> post = SceneObject::Create("Post")->AddComponent<NavMeshObstacle>();
    post->shape = NavObstacleShape::Capsule;
    post->size = {2, 2, 2};
    post->transform->SetPosition({12, 0, 0});
    EXPECT_TRUE(surface->IsBaking());
    ASSERT_TRUE(harness.RunUntil([&] { return !surface->IsBaking(); }));
    surface->UpdateNavMeshAsync();
    EXPECT_FALSE(surface->IsBaking());
    EXPECT_FALSE(Navigation::SamplePosition({12, 0, 0}, 1.2f));

    // An obstacle moved, ground edited or given another area: each is baked.
    post->transform->SetPosition({-12, 0, 0});
    // A moved obstacle is noticed only after some frames. Without this first wait, the second
    // could end before the bake had even begun and the old mesh would be tested.
    ASSERT_TRUE(harness.RunUntil([&] { return surface->IsBaking(); }));
    ASSERT_TRUE(harness.RunUntil([&] { return !surface->IsBaking(); }));
    EXPECT_TRUE(Navigation::SamplePosition({12, 0, 0}, 0.5f));
    EXPECT_FALSE(Navigation::SamplePosition({-12, 0, 0}, 1.2f));

    const Ref<MeshRenderer> island = SceneObject::Find("Island")->GetComponent<MeshRenderer>();
    for (Vec3& vertex : island->mesh->vertices)
        vertex.y = 0.5f;
    island->mesh->Changed();
    surface->UpdateNavMeshAsync();
    EXPECT_TRUE(surface->IsBaking());
    ASSERT_TRUE(harness.RunUntil([&] { return !surface->IsBaking(); }));
    // The search reaches just 0.2, so it would miss the island at its old height of 0.
    EXPECT_TRUE(Navigation::SamplePosition({0, 0.5f, 20}, 0.2f));

    strip->area = 4;
    surface->UpdateNavMeshAsync();
    EXPECT_TRUE(surface->IsBaking());
    ASSERT_TRUE(harness.RunUntil([&] { return !surface->IsBaking(); }));
    EXPECT_EQ(Navigation::CalculatePath({-15, 0, 0}, {15, 0, 0}, ROAD).status, NavPathStatus::Complete);
}

// A tile's ground is kept for the next bake of the same triangles, and the obstacles are cut out of a copy of it.
TEST_F(NavigationTest, APostMovedToAndFroOverTheSameGroundCutsItsHoleOnlyWhereItStandsNow) {
    Fields();
    const Ref<NavMeshSurface> surface = Surface();
    surface->BuildNavMesh();
    const Ref<NavMeshObstacle> post = SceneObject::Create("Post")->AddComponent<NavMeshObstacle>();
    post->shape = NavObstacleShape::Capsule;
    post->size = {2, 2, 2};
    // Places come up again on purpose of the check: a hole left behind in the kept ground would
    // show when the post has gone elsewhere and the place it left is sampled.
    const std::vector<Vec3> places = {{12, 0, 0}, {-12, 0, 0}, {12, 0, 0}, {8, 0, 3}, {-12, 0, 0}, {12, 0, 0}};
    for (size_t i = 0; i < places.size(); ++i) {
        post->transform->SetPosition(places[i]);
        // The step lets the surface notice the move; without it the wait could end before the bake
        // starts.
        harness.Step();
        ASSERT_TRUE(harness.RunUntil([&] { return !surface->IsBaking(); }));
        EXPECT_FALSE(Navigation::SamplePosition(places[i], 1.2f)) << i;
        for (const Vec3& other : places)
            if (glm::distance(other, places[i]) > 4) EXPECT_TRUE(Navigation::SamplePosition(other, 0.5f)) << i;
        EXPECT_EQ(Navigation::CalculatePath({-15, 0, 4}, {15, 0, -4}).status, NavPathStatus::Complete) << i;
    }
    post->SetEnabled(false);
    ASSERT_TRUE(harness.RunUntil([&] { return !surface->IsBaking(); }));
    for (const Vec3& place : places)
        EXPECT_TRUE(Navigation::SamplePosition(place, 0.5f));
}

TEST_F(NavigationTest, ABakeInTheBackgroundIsInPlaceOnTheDrivenFrameAfterItWasAskedForHoweverLongItTakes) {
    Fields();
    const Ref<NavMeshSurface> surface = Surface();
    // Fine cells make the bake last many frames' worth of time.
    surface->cellSize = 0.1f;
    surface->UpdateNavMeshAsync();
    // The bake is still open after the first driven frame and in place after the second. The count
    // of frames is fixed, so what a driven run shows does not depend on how fast the machine
    // bakes.
    harness.Step();
    EXPECT_TRUE(surface->IsBaking());
    harness.Step();
    EXPECT_FALSE(surface->IsBaking());
    EXPECT_TRUE(Navigation::SamplePosition({-10, 0, 0}, 0.5f));
}

TEST_F(NavigationTest, AnAgentWalksBrakesToAStandstillAndKeepsWalkingAcrossANewMesh) {
    Fields();
    strip->area = 4;
    const Ref<NavMeshSurface> surface = Surface();
    surface->BuildNavMesh();
    const Ref<NavMeshAgent> agent = Agent({-15, 0.5f, 0});
    agent->stoppingDistance = 0.5f;
    EXPECT_TRUE(agent->IsOnNavMesh());
    // The agent was placed 0.5 above the ground and has been set down on the mesh without a frame
    // having run.
    EXPECT_NEAR(agent->transform->Position().y, 0, 0.15f);
    ASSERT_TRUE(agent->SetDestination({15, 0, 2}));
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    // The straight line is the root of 30 * 30 + 2 * 2, about 30.07.
    EXPECT_NEAR(agent->RemainingDistance(), 30, 0.5f);

    harness.Run(1);
    EXPECT_GT(glm::length(agent->velocity), 3.5f);
    EXPECT_GT(agent->transform->Forward().x, 0.9f);
    // The mesh is built again in the middle of the walk; the agent must arrive without a new
    // SetDestination.
    surface->BuildNavMesh();
    // Compared with exactly zero: braking has to end in a standstill, not in an ever smaller
    // creep.
    ASSERT_TRUE(harness.RunUntil([&] { return agent->velocity == Vec3(0); }, 15));
    EXPECT_NEAR(glm::distance(agent->transform->Position(), Vec3(15, 0, 2)), 0.5f, 0.1f);
    EXPECT_LE(agent->RemainingDistance(), 0.5f);
    // Arriving within the stopping distance does not clear the path.
    EXPECT_TRUE(agent->HasPath());
}

TEST_F(NavigationTest, AnAgentIsOnTheMeshOnlyWhileEnabledAndWarpsAtOnce) {
    Fields();
    Surface()->BuildNavMesh();
    const Ref<NavMeshAgent> agent = Agent({-15, 0, 0});
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    // An agent that is off the mesh refuses a destination, so callers must look at the result.
    EXPECT_FALSE(agent->SetDestination({-10, 0, 0}));
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnNavMesh());

    EXPECT_TRUE(agent->Warp({10, 0, 1}));
    EXPECT_NEAR(agent->transform->Position().x, 10, 0.01f);
    // A warp to where there is no mesh does more than fail: it also takes the agent off the mesh
    // it was on.
    EXPECT_FALSE(agent->Warp({0, 0, 60}));
    EXPECT_FALSE(agent->IsOnNavMesh());
}

TEST_F(NavigationTest, AWrittenVelocityMovesTheAgentAndItsPathSteersOnFromThere) {
    Board("Field", {-20, -20}, {20, 20});
    Surface()->BuildNavMesh();
    const Ref<NavMeshAgent> agent = Agent({0, 0, 0});
    // No destination is set yet, so the movement in the next step comes from the written velocity
    // alone.
    agent->velocity = {0, 0, 3};
    harness.Step();
    EXPECT_GT(agent->transform->Position().z, 0.03f);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    harness.Run(1);
    EXPECT_GT(agent->velocity.x, 2);
    // Nothing stands in the open field, so the next corner to steer for is the destination itself.
    EXPECT_NEAR(agent->SteeringTarget().x, 10, 0.01f);
}

TEST_F(NavigationTest, TwoAgentsWalkingTowardsEachOtherKeepApart) {
    Board("Field", {-20, -20}, {20, 20});
    Surface()->BuildNavMesh();
    const Ref<NavMeshAgent> west = Agent({-8, 0, 0});
    // Set off by 0.1 in z, so the two do not meet exactly head on.
    const Ref<NavMeshAgent> east = Agent({8, 0, 0.1f});
    ASSERT_TRUE(west->SetDestination({8, 0, 0}));
    ASSERT_TRUE(east->SetDestination({-8, 0, 0}));
    float closest = Math::INFINITE;
    for (int frame = 0; frame < 360; ++frame) {
        harness.Step();
        // Taken on every frame, since the agents are near each other only while they pass.
        closest = std::min(closest, glm::distance(west->transform->Position(), east->transform->Position()));
    }
    EXPECT_GT(closest, 0.8f);
    // Staying apart is not enough: two agents that stopped face to face would pass the check
    // above, but not this one.
    EXPECT_GT(west->transform->Position().x, 4);
}

TEST_F(NavigationTest, ARayHitsAMeshColliderMadeInTheSameFrame) {
    const Ref<MeshRenderer> ground = Board("Ground", {-5, -5}, {5, 5});
    ground->sceneObject->AddComponent<MeshCollider>()->mesh = ground->mesh;
    // No frame runs between adding the collider and casting the ray, so the query itself has to
    // take the new collider into account.
    const std::optional<RaycastHit> hit = Physics::Raycast({{1, 5, 1}, {0, -1, 0}}, 30);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0, 0.001f);
}

}
}
