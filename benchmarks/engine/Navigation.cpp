/*
 * Times a navigation mesh bake over a generated map, and a grid graph's scan and path search among
 * boxes. MakeMap supplies the ground, roads and obstacles for the bake; the grid benchmark places
 * its own colliders. Both keep their scene in function statics, because the library may call a
 * benchmark function several times while it settles the number of iterations, and the setup should
 * happen once.
 */
#include "engine/navigation/GridGraph.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// Rolling ground of 80 by 80 units that is not walkable itself, crossed by eight winding strips of road.
void MakeMap() {
    // 96 cells a side make 97 * 97 = 9409 vertices and 96 * 96 * 2 = 18432 triangles.
    constexpr int CELLS = 96;
    constexpr float SIZE = 80;
    auto ground = std::make_shared<Mesh>();
    const auto height = [](float x, float z) { return 1.5f * std::sin(x * 0.11f) * std::cos(z * 0.07f); };
    for (int i = 0; i <= CELLS; ++i)
        for (int j = 0; j <= CELLS; ++j) {
            const float x = -SIZE / 2 + SIZE * static_cast<float>(i) / CELLS;
            const float z = -SIZE / 2 + SIZE * static_cast<float>(j) / CELLS;
            ground->vertices.emplace_back(x, height(x, z), z);
        }
    for (int i = 0; i < CELLS; ++i)
        for (int j = 0; j < CELLS; ++j) {
            // The vertices were added with j running fastest, so a step in i is CELLS + 1 = 97
            // indices: for i = 1, j = 2, a is 99 and b is 196.
            const std::uint32_t a = i * (CELLS + 1) + j;
            const std::uint32_t b = a + CELLS + 1;
            ground->triangles.insert(ground->triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    ground->Changed();
    const Ref<SceneObject> terrain = SceneObject::Create("Terrain");
    terrain->AddComponent<MeshRenderer>()->mesh = ground;
    const Ref<NavMeshModifier> bare = terrain->AddComponent<NavMeshModifier>();
    bare->overrideArea = true;
    bare->area = 1;

    for (int road = 0; road < 8; ++road) {
        auto strip = std::make_shared<Mesh>();
        const float z0 = -35 + 10.0f * static_cast<float>(road);
        for (int k = 0; k <= 64; ++k) {
            const float x = -38 + 76.0f * static_cast<float>(k) / 64;
            // A strip strays at most 3 from its centre line and reaches 1.2 further to the side.
            // That 4.2 is under half the spacing of 10, so neighbouring roads never overlap. The
            // road number shifts the phase, so they do not all bend alike.
            const float z = z0 + 3 * std::sin(x * 0.2f + static_cast<float>(road));
            for (const float side : {-1.2f, 1.2f})
                strip->vertices.emplace_back(x, height(x, z + side) + 0.05f, z + side);
        }
        for (std::uint32_t k = 0; k < 64; ++k) {
            // Each k added two vertices, one a side: k = 3 gives a = 6 and a quad of 6, 7, 9, 8,
            // wound the same way as the ground's cells.
            const std::uint32_t a = k * 2;
            strip->triangles.insert(strip->triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
        strip->Changed();
        const Ref<SceneObject> object = SceneObject::Create("Road");
        object->AddComponent<MeshRenderer>()->mesh = strip;
        const Ref<NavMeshModifier> area = object->AddComponent<NavMeshModifier>();
        area->overrideArea = true;
        area->area = road % 2 ? 3 : 4;
    }
    for (int post = 0; post < 16; ++post) {
        const Ref<SceneObject> object = SceneObject::Create("Node");
        // The posts run from x -30 to 30 and go twice through the eight road centre lines: post 9
        // stands at x 6, z -25.
        object->transform->SetPosition({-30 + 4.0f * static_cast<float>(post), 0, -35 + 10.0f * (post % 8)});
        object->AddComponent<NavMeshObstacle>()->size = {1.5f, 2, 3};
    }
}

/// A blocking bake of a whole map, sources gathered and mesh put in place.
void MapBake(benchmark::State& state) {
    // Must come before the surface, whose initialiser creates scene objects. It is never deleted,
    // so the map outlasts each call.
    static Harness& harness = *new Harness;
    static const Ref<NavMeshSurface> surface = [] {
        MakeMap();
        const Ref<NavMeshSurface> made = SceneObject::Create("Surface")->AddComponent<NavMeshSurface>();
        made->size = {80, 30, 80};
        return made;
    }();
    (void)harness;
    for (auto _ : state)
        surface->BuildNavMesh();
}
BENCHMARK(MapBake)->Unit(benchmark::kMillisecond);

/// The map screen's graph at its widest, 50 by 5 nodes among 24 decorations: a scan, then a way from end to end.
void GridScanAndPath(benchmark::State& state) {
    static Harness& harness = *new Harness;
    static GridGraph& graph = *[] {
        auto* made = new GridGraph;
        made->plane = GridGraph::Plane::XZ;
        made->obstacleLayers = LayerMask::Only(Layers::DEFAULT);
        made->SetDimensions(50, 5, 1.68f);
        for (int i = 0; i < 24; ++i) {
            const Ref<BoxCollider> box = SceneObject::Create("Decoration")->AddComponent<BoxCollider>();
            // Successive boxes move through five rows 1.68 apart, the spacing of the nodes, so the
            // obstacles are spread over the graph's width.
            box->transform->SetPosition({-40 + 3.5f * static_cast<float>(i), 0.6f, -3.4f + 1.68f * (i % 5)});
            box->size = {1.1f, 1.2f, 0.9f};
        }
        return made;
    }();
    harness.Step();
    for (auto _ : state) {
        graph.Scan();
        benchmark::DoNotOptimize(graph.FindPath({-41, 0, 0}, {41, 0, 0}));
    }
}
BENCHMARK(GridScanAndPath)->Unit(benchmark::kMicrosecond);

}
}
