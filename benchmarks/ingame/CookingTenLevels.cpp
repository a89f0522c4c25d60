#include "TrialReady.h"
#include "engine/render/Rendering.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace WendraGame {
namespace {

/// Starts the kitchen's test level and closes the cook's introduction; false when no step begins.
bool StartKitchen(Harness& harness) {
    harness.StartScene("CookingGame");
    return harness.RunUntil(TrialReady::KitchenStepBegun);
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * 4096 / (1 << 20);
}

/// The kitchen ten times over, each drawn for two seconds: what stays in memory after the second start and after
/// the tenth.
void CookingTenLevels(benchmark::State& state) {
    Harness harness;
    for (auto _ : state) {
        double second = 0;
        for (int level = 0; level < 10; ++level) {
            if (!StartKitchen(harness)) return state.SkipWithError("No step began");
            for (int frame = 0; frame < 120; ++frame) {
                harness.Step();
                Rendering::DrawFrame();
            }
            if (level == 1) second = ResidentMegabytes();
        }
        state.counters["rss_after_2_mb"] = second;
        state.counters["rss_after_10_mb"] = ResidentMegabytes();
    }
}
BENCHMARK(CookingTenLevels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}
}
