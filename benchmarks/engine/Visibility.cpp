/*
 * Times SphereVisibility::Update over a square grid of spheres while the camera turns a little
 * before every test. The state callback counts changes, which are reported per test so that the
 * figure does not grow with the length of the run.
 */
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/visibility/SphereVisibility.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// One test of a grid of spheres against a turning camera, half of them in view and some changing every frame.
void TestSpheresAgainstATurningCamera(benchmark::State& state) {
    Harness harness;
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    SphereVisibility service(camera);
    std::vector<BoundingSphere> spheres;
    // The arguments are square numbers, 256 giving a side of 16 and 4096 one of 64; any other
    // would be rounded down to a smaller grid.
    const int side = static_cast<int>(std::sqrt(static_cast<double>(state.range(0))));
    for (int x = 0; x < side; x++)
        for (int z = 0; z < side; z++)
            spheres.push_back({{static_cast<float>(x - side / 2) * 2, 0, static_cast<float>(z - side / 2) * 2}, 2.5f});
    service.SetBoundingSpheres(spheres);
    int changes = 0;
    service.onStateChanged = [&](const SphereVisibilityChange&) { ++changes; };
    float heading = 0;
    for (auto _ : state) {
        camera->transform->SetRotation(Math::Euler({20, heading += 1, 0}));
        service.Update();
    }
    state.counters["changes_per_test"] = static_cast<double>(changes) / static_cast<double>(state.iterations());
}
BENCHMARK(TestSpheresAgainstATurningCamera)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);

}
}
