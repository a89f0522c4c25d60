#include "engine/render/gpu/RasteriserCores.h"

#include "engine/render/gpu/Device.h"
#include "support/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <fstream>

namespace WendraGame::gpu {
namespace {

/// For each of the software rasteriser's threads, known by the name its driver gives them, how many cores it may run
/// on.
std::vector<int> CoresOfTheRasterisersThreads() {
    std::vector<int> cores;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream file(entry.path() / "comm");
        std::string name;
        if (!std::getline(file, name) || !name.starts_with("llvmpipe-")) continue;
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(std::stoi(entry.path().filename().string()), sizeof set, &set) == 0)
            cores.push_back(CPU_COUNT(&set));
    }
    return cores;
}

TEST(RasteriserCores, ARasteriserKeepsToTwoCoresWhileFramesDrawLittleAndHasThemAllForAFrameThatDrawsMuch) {
    const Harness harness{320, 200};
    if (!Device::Instance().softwareRasteriser || CoresOfTheRasterisersThreads().empty())
        GTEST_SKIP() << "no software rasteriser's threads to hold";
    cpu_set_t own;
    CPU_ZERO(&own);
    ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
    const int all = CPU_COUNT(&own);
    if (all <= 2) GTEST_SKIP() << "two cores are all there are";

    struct Frame {
        double share;
        int cores;
    };
    // Between a third of the screen and a half the cores stay as they were.
    const Frame frames[] = {{0.1, 2}, {0.45, 2}, {0.6, all}, {0.45, all}, {0.2, 2}, {1, all}};
    RasteriserCores held;
    for (const Frame& frame : frames) {
        held.Fit(frame.share);
        EXPECT_THAT(CoresOfTheRasterisersThreads(), testing::Each(frame.cores)) << "share " << frame.share;
    }
}

}
}
