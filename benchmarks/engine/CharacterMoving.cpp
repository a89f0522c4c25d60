/*
 * Measures a single call of a character mover's Move among box colliders. The harness is never
 * stepped, so the time is that of the move alone.
 */
#include "engine/charactermover/CharacterMover.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// One move of a figure in a room of fifty blocking walls, as a hop's frame costs it.
void MoveAmongFiftyWalls(benchmark::State& state) {
    Harness harness;
    for (int i = 0; i < 50; ++i) {
        const Ref<SceneObject> wall = SceneObject::Create("Wall");
        // Ten columns from x = -5 to 4 and five rows from y = -5 to 3: wall 37 stands at (2, 1).
        wall->transform->SetPosition({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) * 2 - 5, 0});
        wall->AddComponent<BoxCollider2D>()->size = {0.2f, 1};
    }
    const Ref<CharacterMover> mover = SceneObject::Create("Figure")->AddComponent<CharacterMover>();
    mover->blockingLayers = LayerMask::Only(Layers::DEFAULT);
    float direction = 1;
    for (auto _ : state) {
        // Turning round at each collision keeps the figure going back and forth between walls,
        // instead of pushing against one for the rest of the run.
        if (mover->Move({0.05f * direction, 0.01f, 0}) != CollisionFlags::None) direction = -direction;
    }
}
BENCHMARK(MoveAmongFiftyWalls)->Unit(benchmark::kMicrosecond);

}
}
