/*
 * Measures one harness step while a camera path plays, with twelve points that differ in both
 * position and rotation.
 */
#include "engine/camerapath/CameraPath.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// One frame of a flight through twelve points, as a camera flies it.
void FlyThroughTwelvePoints(benchmark::State& state) {
    Harness harness;
    const Ref<CameraPath> path = SceneObject::Create("Camera")->AddComponent<CameraPath>();
    for (int i = 0; i < 12; ++i) {
        path->positions.push_back({static_cast<float>(i), std::sin(static_cast<float>(i)), -10});
        path->rotations.push_back({10, static_cast<float>(i * 5), 0});
    }
    path->duration = 6;
    // The benchmark may run for more steps than the six seconds last; without looping, the rest
    // would time a finished flight.
    path->loop = true;
    path->Play();
    for (auto _ : state)
        harness.Step();
}
BENCHMARK(FlyThroughTwelvePoints)->Unit(benchmark::kMicrosecond);

}
}
