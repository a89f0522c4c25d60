/*
 * Runs the benchmarks under a temporary home folder, made before the library starts.
 */
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    const WendraGame::TemporaryHome home;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
