/*
 * Times component updates, routines, cloning and scene loading, with Counter as the small
 * component they share. SceneText writes the scene for the cloning and loading benchmarks, and its
 * Counter entries use the field names that Describe registers.
 */
#include "engine/resources/DataNode.h"
#include "engine/scene/Description.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneFile.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

class Counter : public Component {
public:
    static void Describe(Description<Counter>& d) {
        d.Field("speed", &Counter::speed);
        d.Field("watched", &Counter::watched);
    }

    Routine WaitForEver() {
        // Never finishes, so the routines started before the loop are still there to resume
        // however many frames are timed.
        for (;;)
            co_await NextFrame();
    }

private:
    void OnUpdate() override { total += speed; }

    float speed = 1;
    float total = 0;
    Ref<Transform> watched;
};

WENDRA_COMPONENT(Counter);

// The root counts as one of the objects, hence the loop from 1: SceneText(50) gives a root and 49
// children.
std::string SceneText(int objects) {
    std::string text = "- name: Root\n  children:\n";
    for (int i = 1; i < objects; ++i)
        text += fmt::format(
            "    - name: Item{0}\n      position: [{0}, 1, 2]\n      Counter: {{speed: 2, watched: ..}}\n", i);
    return text;
}

void FrameWith5000ComponentsAnd500Routines(benchmark::State& state) {
    Harness harness;
    for (int i = 0; i < 5000; ++i) {
        const auto counter = SceneObject::Create("Item")->AddComponent<Counter>();
        if (i < 500) counter->StartRoutine(counter->WaitForEver());
    }
    for (auto _ : state)
        harness.Step();
}
BENCHMARK(FrameWith5000ComponentsAnd500Routines)->Unit(benchmark::kMillisecond);

void CloneOf50Objects(benchmark::State& state) {
    Harness harness;
    const DataNode data = DataNode::Parse(SceneText(50), "template");
    const Ref<SceneObject> original = BuildObjects(data.AsList()).front();
    for (auto _ : state) {
        const Ref<SceneObject> copy = Clone(original);
        // Removing the copy and the step after it stay out of the measured time, yet must happen
        // on each pass so that copies do not pile up.
        state.PauseTiming();
        DestroyNow(copy);
        harness.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(CloneOf50Objects)->Unit(benchmark::kMillisecond);

/// Includes writing, indexing and parsing the file, and unloading the previous copy.
void FirstLoadOf500Objects(benchmark::State& state) {
    Harness harness;
    const std::string text = SceneText(500);
    for (auto _ : state)
        harness.StartSceneText(text);
}
BENCHMARK(FirstLoadOf500Objects)->Unit(benchmark::kMillisecond);

}
}
