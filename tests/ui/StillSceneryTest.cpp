#include "ui/visuals/scenery/StillScenery.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Quality.h"
#include "engine/render/Rendering.h"
#include "engine/routine/Time.h"
#include "engine/scene/Transform.h"
#include "support/Harness.h"
#include "support/game/ScreenCheck.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

// A room seen in perspective: a floor, a wall and a pillar that stand still, a pane of glass in front of the wall, a
// poster on it, and a ball that the test moves, which passes behind the glass and the pillar and in front of the
// poster.
constexpr const char* ROOM = R"(
- name: Camera
  tag: MainCamera
  position: [0, 2, -8]
  rotation: [12, 0, 0]
  Camera: {fieldOfView: 40, backgroundColor: "#3E2F63"}
- name: Light
  rotation: [40, -20, 0]
  Light: {color: "#FFF1D6"}
- name: Still
  StillScenery: {roots: [Room], painter: Still/Painter, settleTime: 0.5}
  children:
    - {name: Painter, Camera: {enabled: false}}
- name: Room
  children:
    - name: Floor
      MeshRenderer:
        materials: [{color: "#7B5EA7"}]
        mesh: {shape: box, size: [8, 0.4, 6], round: 0.1, position: [0, -0.2, 0]}
    - name: Wall
      position: [0, 1.5, 3]
      MeshRenderer:
        materials: [{color: "#FFD54A", gloss: 0.4}]
        mesh: {shape: box, size: [6, 3, 0.3], round: 0.1}
    - name: Pillar
      position: [-0.2, 0, -0.3]
      MeshRenderer:
        materials: [{color: "#7CC96B"}]
        mesh: {shape: cylinder, radius: 0.2, height: 2.4, position: [0, 1.2, 0], segments: 16}
    - name: Poster
      position: [1.2, 1.5, 2.8]
      SpriteRenderer: {sprite: builtin/disc, color: "#2FA7C9", size: [1.6, 1.6]}
    - name: Glass
      position: [-1.2, 1.2, -1]
      SpriteRenderer: {sprite: builtin/square, color: "#FFFFFF80", size: [1.6, 1.6], sortingOrder: 1}
- name: Ball
  position: [-1.2, 1.2, 0.5]
  MeshRenderer:
    materials: [{color: "#FF7A6B", gloss: 0.6}]
    mesh: {shape: sphere, radius: 0.5, segments: 24}
)";

/// The frame as shown, and the same frame drawn whole without the picture.
std::pair<Picture, Picture> ShownAndWhole() {
    const Picture shown = Rendering::Screenshot();
    Camera& camera = *Camera::Main();
    const auto background = std::exchange(camera.stillBackground, nullptr);
    const auto draws = std::exchange(camera.draws, nullptr);
    const Picture whole = Rendering::Screenshot();
    camera.stillBackground = background;
    camera.draws = draws;
    return {shown, whole};
}

class StillSceneryTest : public testing::Test {
protected:
    void SetUp() override {
        level = Quality::Level();
        harness.StartSceneText(ROOM);
        still = harness.Find("Still")->GetComponent<StillScenery>();
        ball = harness.Find("Ball")->transform;
    }

    void TearDown() override { Quality::SetLevel(level); }

    const Renderer& RendererOf(std::string_view path) { return *harness.Find(path)->GetComponent<Renderer>(); }

    int level = 0;
    Harness harness;
    Ref<StillScenery> still;
    Ref<Transform> ball;
};

TEST_F(StillSceneryTest, WhatStandsStillIsShownFromThePictureAndTheFrameIsTheSameAsDrawnWhole) {
    Quality::SetLevel(0);
    harness.Run(1);
    ASSERT_GE(still->Paintings(), 1);
    EXPECT_TRUE(still->Shows(RendererOf("Room/Wall")));
    EXPECT_TRUE(still->Shows(RendererOf("Room/Floor")));
    // The poster lies behind the ball, which moves, so it may come from the picture; the glass is in front of it and
    // must be drawn after it.
    EXPECT_TRUE(still->Shows(RendererOf("Room/Poster")));
    EXPECT_FALSE(still->Shows(RendererOf("Room/Glass")));
    EXPECT_FALSE(still->Shows(RendererOf("Ball")));
    for (int step = 0; step < 6; step++) {
        ball->SetPosition(ball->Position() + Vec3(0.4f, 0.05f, 0));
        harness.Run(0.1);
        EXPECT_TRUE(still->Shows(RendererOf("Room/Wall")));
        EXPECT_TRUE(still->Shows(RendererOf("Room/Pillar")));
        const auto [shown, whole] = ShownAndWhole();
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0) << "step " << step;
    }
    // Once the ball has left it, the glass stands for nothing that moves and is painted in too.
    harness.Run(0.5);
    EXPECT_TRUE(still->Shows(RendererOf("Room/Glass")));
    const auto [shown, whole] = ShownAndWhole();
    EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0);
}

TEST_F(StillSceneryTest, AStillThingThatMovesLeavesThePictureAtOnceAndComesBackOnceSettled) {
    Quality::SetLevel(0);
    harness.Run(1);
    Transform& wall = *harness.Find("Room/Wall")->transform;
    wall.SetPosition(wall.Position() + Vec3(0.3f, 0, 0));
    harness.Run(0.02);
    EXPECT_FALSE(still->Shows(RendererOf("Room/Wall")));
    auto [shown, whole] = ShownAndWhole();
    EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0);
    harness.Run(1.2);
    EXPECT_TRUE(still->Shows(RendererOf("Room/Wall")));
    std::tie(shown, whole) = ShownAndWhole();
    EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0);
}

// A run with nobody watching draws no frames: the picture is neither watched nor painted, and the camera draws all.
TEST_F(StillSceneryTest, ARunWithNobodyWatchingPaintsNoPicture) {
    Quality::SetLevel(0);
    const bool batch = std::exchange(Platform::Facts().isBatchMode, true);
    harness.Run(1);
    Platform::Facts().isBatchMode = batch;
    EXPECT_EQ(still->Paintings(), 0);
    EXPECT_FALSE(still->Shows(RendererOf("Room/Wall")));
    EXPECT_EQ(Camera::Main()->stillBackground, nullptr);
}

// With the edge filter, what is drawn over the picture is smoothed only around the meshes among it, over the picture's
// edges, which are smoothed already: around those things a few pixels differ, slightly; elsewhere the frame is the
// same.
TEST_F(StillSceneryTest, SmoothedEdgesDifferOnlyWhereWhatMovesMeetsThePicture) {
    Quality::SetLevel(2);
    harness.Run(1);
    ASSERT_TRUE(still->Shows(RendererOf("Room/Wall")));
    const auto [shown, whole] = ShownAndWhole();
    // Where the ball and the glass, which are drawn over the picture, lie on the screen.
    const Camera& camera = *Camera::Main();
    std::vector<Rect> live;
    for (const char* path : {"Ball", "Room/Glass"}) {
        const Bounds box = harness.Find(path)->GetComponent<Renderer>()->WorldBounds();
        Vec2 low(Math::INFINITE), high(-Math::INFINITE);
        for (int corner = 0; corner < 8; corner++) {
            const Vec3 point =
                camera.WorldToScreenPoint(box.Min() + box.size * Vec3(corner & 1, corner >> 1 & 1, corner >> 2));
            low = glm::min(low, Vec2(point) - 8.0f);
            high = glm::max(high, Vec2(point) + 8.0f);
        }
        live.push_back(Rect::FromMinMax(low, high));
    }
    int near = 0, away = 0;
    for (int y = 0; y < shown.height; y++) {
        for (int x = 0; x < shown.width; x++) {
            const Color32 a = shown.At(x, y), b = whole.At(x, y);
            const int most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (most <= 1) continue;
            const bool inside = std::ranges::any_of(
                live, [&](const Rect& r) { return x >= r.x && x <= r.Max().x && y >= r.y && y <= r.Max().y; });
            (inside ? near : away)++;
            EXPECT_LE(most, 80) << "at " << x << ", " << y;
        }
    }
    EXPECT_EQ(away, 0);
    EXPECT_LT(near, 1000);
}

// Two still meshes far apart, a pot and a crate, and a ball that the test moves past the pot's rim.
constexpr const char* SHELF = R"(
- name: Camera
  tag: MainCamera
  position: [0, 0, -8]
  Camera: {fieldOfView: 40, backgroundColor: "#3E2F63"}
- name: Light
  rotation: [40, -20, 0]
  Light: {color: "#FFF1D6"}
- name: Still
  StillScenery: {roots: [Shelf], painter: Still/Painter, settleTime: 0.5, exactEdges: true}
  children:
    - {name: Painter, Camera: {enabled: false}}
- name: Shelf
  children:
    - name: Pot
      position: [-1.5, -0.5, 1]
      rotation: [-30, 0, 0]
      MeshRenderer:
        materials: [{color: "#FF7A6B", gloss: 0.4}]
        mesh: {shape: cylinder, radius: 0.8, height: 1.2, segments: 24}
    - name: Crate
      position: [2.2, 0, 1]
      rotation: [20, 30, 0]
      MeshRenderer:
        materials: [{color: "#FFD54A"}]
        mesh: {shape: box, size: [0.8, 0.8, 0.8]}
- name: Ball
  position: [-1.5, -1.5, 0]
  MeshRenderer:
    materials: [{color: "#7CC96B", gloss: 0.6}]
    mesh: {shape: sphere, radius: 0.4, segments: 24}
)";

// With exact edges, a still mesh near something that moves is drawn live with it, so that the edge filter smooths its
// edges against what lies beside them, and the frame is the same as drawn whole, while what lies away from them stays
// in the picture.
TEST(StillSceneryEdgesTest, WithExactEdgesAStillMeshNearWhatMovesIsDrawnLiveAndTheFrameIsTheSameAsDrawnWhole) {
    const int level = Quality::Level();
    Quality::SetLevel(2);
    Harness harness;
    harness.StartSceneText(SHELF);
    const auto& still = *harness.Find("Still")->GetComponent<StillScenery>();
    Transform& ball = *harness.Find("Ball")->transform;
    harness.Run(1);
    for (int step = 0; step < 5; step++) {
        EXPECT_TRUE(still.Shows(*harness.Find("Shelf/Crate")->GetComponent<Renderer>())) << "step " << step;
        EXPECT_FALSE(still.Shows(*harness.Find("Shelf/Pot")->GetComponent<Renderer>())) << "step " << step;
        const auto [shown, whole] = ShownAndWhole();
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0) << "step " << step;
        ball.SetPosition(ball.Position() + Vec3(0.3f, 0.1f, 0));
        harness.Run(0.1);
    }
    Quality::SetLevel(level);
}

// The picture shows only what the frame pacer sees of the scene, so painting it anew does not have the whole screen
// drawn: only where something changed, which then looks as the whole frame would.
TEST_F(StillSceneryTest, AFramePacerDrawsOnlyWhereSomethingChangedWhileThePictureIsPaintedAnew) {
    Quality::SetLevel(0);
    harness.Run(1);
    FramePacer pacer;
    for (int frame = 0; frame < 3; frame++) {
        if (pacer.ShouldDraw(Time::realTime)) {
            Rendering::DrawFrame(pacer.ChangedAreas());
            pacer.Drawn(Time::realTime);
        }
        harness.Run(0.02);
    }
    Transform& pillar = *harness.Find("Room/Pillar")->transform;
    pillar.SetPosition(pillar.Position() + Vec3(0.3f, 0, 0));
    harness.Run(0.02);
    ASSERT_FALSE(still->Shows(RendererOf("Room/Pillar")));
    ASSERT_TRUE(pacer.ShouldDraw(Time::realTime));
    EXPECT_FALSE(pacer.ChangedAreas().empty());
    Rendering::DrawFrame(pacer.ChangedAreas());
    pacer.Drawn(Time::realTime);
    const Picture shown = Rendering::LastFrame();
    EXPECT_EQ(PixelsDifferingByMoreThan(shown, ShownAndWhole().second, 1), 0);
}

TEST_F(StillSceneryTest, AMultisampledViewDrawsEverythingItself) {
    Quality::SetLevel(3);
    harness.Run(1);
    EXPECT_FALSE(still->Shows(RendererOf("Room/Wall")));
    EXPECT_EQ(Camera::Main()->stillBackground, nullptr);
}

}
}
