#include "engine/navigation/GridGraph.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

/// A wall of one box across the middle column of a 5 by 5 graph of 1-unit nodes on the ground, with a gap at the top.
class GridGraphTest : public testing::Test {
protected:
    GridGraphTest() {
        graph.plane = GridGraph::Plane::XZ;
        graph.obstacleLayers = LayerMask::Only(Layers::DEFAULT);
        graph.SetDimensions(5, 5, 1);
        wall = SceneObject::Create("Wall")->AddComponent<BoxCollider>();
        wall->transform->SetPosition(Vec3(0, 0.5f, -0.5f));
        wall->size = Vec3(0.6f, 1, 4);
        harness.Step();
        graph.Scan();
    }

    Harness harness;
    GridGraph graph;
    Ref<BoxCollider> wall;
};

TEST_F(GridGraphTest, AWayGoesRoundWhatStandsOnTheGraphAndEndsOnTheNodeCentre) {
    EXPECT_FALSE(graph.GetNearest(Vec3(0, 0, 0))->walkable);
    EXPECT_TRUE(graph.GetNearest(Vec3(0, 0, 2))->walkable);
    const Vec3 to(2.1f, 0, -1.9f);
    const std::vector<Vec3> path = graph.FindPath(Vec3(-2, 0, -2), to);
    ASSERT_GE(path.size(), 9u);
    EXPECT_EQ(path.front(), Vec3(-2, 0, -2));
    EXPECT_LT(glm::distance(path.back(), Vec3(2, 0, -2)), 0.01f);
    for (const Vec3& point : path)
        EXPECT_TRUE(graph.GetNearest(point)->walkable);
    // Every step is to a neighbour.
    for (size_t i = 1; i < path.size(); ++i)
        EXPECT_LE(glm::distance(path[i - 1], path[i]), 1.5f);

    EXPECT_TRUE(graph.FindPath(Vec3(-2, 0, -2), Vec3(0, 0, 0)).empty());
    wall->size = Vec3(0.6f, 1, 6);
    wall->transform->SetPosition(Vec3(0, 0.5f, 0));
    graph.Scan();
    EXPECT_TRUE(graph.FindPath(Vec3(-2, 0, -2), to).empty());
    // Points beyond the graph belong to the nearest node on its edge.
    EXPECT_EQ(graph.GetNearest(Vec3(40, 0, -40))->position, Vec3(2, 0, -2));
}

TEST_F(GridGraphTest, ARayHitsACollidingSheetOfNoThickness) {
    const Ref<BoxCollider> sheet = SceneObject::Create("Sheet")->AddComponent<BoxCollider>();
    sheet->size = Vec3(4, 4, 0);
    sheet->transform->SetPosition(Vec3(10, 0, 0));
    harness.Step();
    const std::optional<RaycastHit> hit = sheet->Raycast(Ray{Vec3(11, 1, -5), Math::FORWARD}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, 0, 1e-4f);
    EXPECT_NEAR(hit->point.x, 11, 1e-4f);
    EXPECT_FALSE(sheet->Raycast(Ray{Vec3(11, 1, -5), Math::FORWARD}, 4));
}

}
}
