#include "engine/render/gpu/EdgeFilter.h"

#include "engine/render/PaintedPixels.h"
#include "support/ProcessTime.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace WendraGame::gpu {
namespace {

/// A screen of 1280x720 with about as many edges as the adventure map's: round shapes and slanted bars of solid colour,
/// a few hundred pixels apart, over gentle shading.
Color32 Scenery(int x, int y) {
    const int cellX = x / 160, cellY = y / 120;
    const double dx = x % 160 - 80.0, dy = y % 120 - 60.0;
    if (std::hypot(dx, dy) < 20 + (cellX * 7 + cellY * 3) % 30) return Color32{250, 212, 74, 255};
    if (std::abs(std::fmod(x * 0.6 + y * 1.3, 97.0)) < 3) return Color32{43, 42, 76, 255};
    return Color32{static_cast<std::uint8_t>(120 + x / 12), static_cast<std::uint8_t>(200 - y / 6), 150, 255};
}

/// The filter over a part of the screen, on the number of threads given: the whole screen, as a busy frame of the map
/// has it, and a box of 240x160, as a quiet one. "process_cpu_us" is the processor time of every thread.
void Smoothed(benchmark::State& state, const Rect& part) {
    const Rect bounds{0, 0, 1280, 720};
    const std::vector<Color32> pixels = Paint(bounds, Scenery);
    EdgeFilter filter(static_cast<int>(state.range(0)));
    size_t smoothed = 0;
    const double start = ProcessCpuSeconds();
    for (auto _ : state) {
        smoothed = 0;
        for (const EdgeFilter::Smoothed& piece : filter.Apply(pixels, bounds, std::span(&part, 1))) {
            smoothed += piece.pixels.size();
        }
        benchmark::DoNotOptimize(smoothed);
    }
    state.counters["process_cpu_us"] = (ProcessCpuSeconds() - start) * 1e6 / static_cast<double>(state.iterations());
    state.counters["tile_pixels"] = static_cast<double>(smoothed);
}

void SmoothedScreen(benchmark::State& state) {
    Smoothed(state, {0, 0, 1280, 720});
}
BENCHMARK(SmoothedScreen)->Arg(1)->Arg(2)->Arg(15)->Unit(benchmark::kMicrosecond)->UseRealTime();

void SmoothedBox(benchmark::State& state) {
    Smoothed(state, {500, 300, 240, 160});
}
BENCHMARK(SmoothedBox)->Arg(1)->Arg(2)->Arg(15)->Unit(benchmark::kMicrosecond)->UseRealTime();

}
}
