// What counting presented pictures costs a frame.
#include "engine/presentation/FramePresentation.h"

#include <benchmark/benchmark.h>

namespace {

using namespace WendraGame;

void TenPresentationsAFrame(benchmark::State& state) {
    int hidden = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i)
            FramePresentation::Present(2, [&] { ++hidden; });
        // Three frames follow requests made with a count of 2, one more than that count, before
        // the next ten are added. The times passed start again from 0 on each iteration.
        for (int frame = 0; frame < 3; ++frame) {
            FramePresentation::BeginFrame();
            FramePresentation::PicturePresented(frame / 60.0);
        }
    }
    benchmark::DoNotOptimize(hidden);
}

}

BENCHMARK(TenPresentationsAFrame)->Unit(benchmark::kMicrosecond);
