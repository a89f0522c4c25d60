#include "engine/render/gpu/RasteriserCores.h"

#include "engine/render/Painter.h"
#include "engine/render/Rendering.h"
#include "engine/render/StillOverlays.h"
#include "engine/render/gpu/Device.h"
#include "support/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace WendraGame::gpu {
namespace {

/// For each of the software rasteriser's threads, known by the name its driver gives them, what `of` finds of it.
std::vector<int> EachOfTheRasterisersThreads(const std::function<int(pid_t)>& of) {
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream file(entry.path() / "comm");
        std::string name;
        if (!std::getline(file, name) || !name.starts_with("llvmpipe-")) continue;
        found.push_back(of(std::stoi(entry.path().filename().string())));
    }
    return found;
}

/// How many cores each of them may run on.
std::vector<int> CoresOfTheRasterisersThreads() {
    return EachOfTheRasterisersThreads([](pid_t thread) {
        cpu_set_t set;
        CPU_ZERO(&set);
        return sched_getaffinity(thread, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    });
}

/// How the system schedules each of them.
std::vector<int> PoliciesOfTheRasterisersThreads() {
    return EachOfTheRasterisersThreads([](pid_t thread) { return sched_getscheduler(thread); });
}

class RasteriserThreads : public testing::Test {
protected:
    void SetUp() override {
        if (!Device::Instance().softwareRasteriser || CoresOfTheRasterisersThreads().empty())
            GTEST_SKIP() << "no software rasteriser's threads to hold";
        cpu_set_t own;
        CPU_ZERO(&own);
        ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
        all = CPU_COUNT(&own);
        if (all <= 2) GTEST_SKIP() << "two cores are all there are";
    }

    Harness harness;
    /// The cores that the program may use.
    int all = 0;
};

TEST_F(RasteriserThreads, KeepToTwoCoresWhileFramesDrawLittleAndHaveThemAllForAFrameThatDrawsMuch) {
    struct Frame {
        double share;
        int cores;
    };
    // Between a third of the screen and a half the cores stay as they were.
    const Frame frames[] = {{0.1, 2}, {0.45, 2}, {0.6, all}, {0.45, all}, {0.2, 2}, {1, all}};
    RasteriserCores held;
    for (const Frame& frame : frames) {
        held.Fit(frame.share, false);
        EXPECT_THAT(CoresOfTheRasterisersThreads(), testing::Each(frame.cores)) << "share " << frame.share;
        // Taking turns on two cores, a woken thread waits for the running one to give way.
        EXPECT_THAT(PoliciesOfTheRasterisersThreads(), testing::Each(frame.cores == 2 ? SCHED_BATCH : SCHED_OTHER))
            << "share " << frame.share;
        EXPECT_FALSE(held.AtRest()) << "frames drawn one after the other";
    }
}

TEST_F(RasteriserThreads, HaveThemAllForAFrameDrawnWholeAroundAStillCanvassPanelWhereTheyAreMoreThanTwo) {
    // A panel over most of the screen: once it stands still, a frame drawn whole draws the view only around it.
    harness.StartSceneText(R"(
- name: Camera
  tag: MainCamera
  Camera: {orthographic: true, orthographicSize: 1, backgroundColor: "#BFE6FF"}
- name: Ball
  SpriteRenderer: {sprite: builtin/disc, color: "#7B5EA7", size: [4, 4]}
- name: Canvas
  Canvas: {scaling: ConstantPixels}
  children:
    - name: Panel
      RectTransform: {size: [1100, 620]}
      Image: {color: paper}
)");
    for (int frame = 0; frame <= 2 * StillOverlays::SETTLE_FRAMES; frame++)
        Rendering::DrawFrame();
    // What is left around the panel is a frame's busy drawing all the same, not a small part of the screen drawn anew.
    // Threads no more than two draw it as fast held to two cores.
    const std::vector<int> cores = CoresOfTheRasterisersThreads();
    EXPECT_THAT(cores, testing::Each(cores.size() > 2 ? all : 2)) << cores.size() << " threads";
}

TEST_F(RasteriserThreads, AtRestKeepToTwoCoresForAWholeFrameWhileTheFramesBeforeTookThemLittle) {
    // Light: one small square. Heavy: the whole screen blended over itself again and again, far more of the
    // rasteriser's time than two cores draw within a frame.
    int layers = 1;
    float side = 10;
    Rendering::AddOverlay([&](Painter& painter) {
        const std::vector<Vertex> corners{{{0, 0, 0}}, {{0, side, 0}}, {{side, side, 0}}, {{side, 0, 0}}};
        for (int layer = 0; layer < layers; layer++)
            painter.DrawQuads({}, Mat4(1), corners, Color{static_cast<float>(layer % 2), 0.5f, 1, 0.5f});
    });
    // As the frames of a window at rest: each begins a while after the one before.
    RasteriserCores held;
    const auto atRest = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        held.Fit(1, true);
        const std::vector<int> cores = CoresOfTheRasterisersThreads();
        // Drawn at rest is what is drawn on two cores, whose end comes well before the next frame.
        EXPECT_EQ(held.AtRest(), cores == std::vector<int>(cores.size(), 2));
        Rendering::Screenshot();
        return cores;
    };
    atRest();
    EXPECT_THAT(atRest(), testing::Each(2)) << "a light frame after light ones";
    EXPECT_THAT(atRest(), testing::Each(2));
    // The picture taken just before may have taken longer than the beat of a window at rest on a busy machine.
    held.Fit(0.1, true);
    held.Fit(0.1, true);
    EXPECT_FALSE(held.AtRest()) << "a frame right after the one before";
    layers = 20;
    side = 2000;
    EXPECT_THAT(atRest(), testing::Each(2)) << "the first heavy frame, after light ones";
    EXPECT_THAT(atRest(), testing::Each(all)) << "a frame after a heavy one";
    EXPECT_THAT(atRest(), testing::Each(all));
    layers = 1;
    side = 10;
    // The time that the heavy frames took fades by halves, frame by frame.
    std::vector<int> light = atRest();
    for (int frame = 0; frame < 12 && light != std::vector<int>(light.size(), 2); frame++)
        light = atRest();
    EXPECT_THAT(light, testing::Each(2)) << "light frames after heavy ones";
}

}
}
