#include "engine/clipjoining/ClipJoining.h"

#include <benchmark/benchmark.h>

namespace {

using namespace WendraGame;

/// A word of sound assembly: parts of 0.4 s of mono speech at 22050 Hz, joined with 0.3 s between them.
void JoinSpeechParts(benchmark::State& state) {
    std::vector<AudioClipPtr> parts;
    for (int64_t index = 0; index < state.range(0); ++index)
        parts.push_back(std::make_shared<AudioClip>("part", std::vector<float>(8820, 0.1f), 1, 22050));
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipJoining::Join(parts, 0.3f, "word"));
}

}

BENCHMARK(JoinSpeechParts)->Arg(2)->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond);
