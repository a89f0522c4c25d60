#include "ui/visuals/scenery/StillScenery.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"
#include "engine/render/Rendering.h"
#include "engine/routine/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/Harness.h"
#include "support/game/ScreenCheck.h"

#include <fmt/format.h>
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

    /// A point light there, and the room a second later in its light, drawn.
    Ref<Light> LightLamp(Vec3 place, Color color, float intensity, float range) {
        const Ref<SceneObject> lamp = SceneObject::Create("Lamp");
        lamp->transform->SetPosition(place);
        const Ref<Light> light = lamp->AddComponent<Light>();
        light->type = LightType::Point;
        light->color = color;
        light->intensity = intensity;
        light->range = range;
        harness.Run(1);
        Rendering::Screenshot();
        return light;
    }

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

// A point light lights only what lies within its reach: while one by the pillar fades and goes out, the picture is
// painted anew there, not whole, and each frame is the same as drawn whole.
TEST_F(StillSceneryTest, APointLightThatFadesHasThePicturePaintedAnewOnlyWithinItsReach) {
    Quality::SetLevel(0);
    const Ref<Light> light = LightLamp({-0.2f, 2.2f, -0.9f}, Color(0.6f, 0.9f, 0.55f), 2, 1);
    ASSERT_TRUE(still->Shows(RendererOf("Room/Pillar")));
    const Camera& painter = *harness.Find("Still/Painter")->GetComponent<Camera>();
    for (const float intensity : {1.5f, 0.6f, 0.0f}) {
        SCOPED_TRACE(fmt::format("at {}", intensity));
        const int paintings = still->Paintings();
        if (intensity > 0)
            light->intensity = intensity;
        else
            light->sceneObject->SetActive(false);
        harness.Run(0.05);
        EXPECT_EQ(still->Paintings(), paintings + 1);
        EXPECT_FALSE(painter.partsToDraw.empty()) << "painted whole";
        EXPECT_TRUE(still->Shows(RendererOf("Room/Wall")));
        const auto [shown, whole] = ShownAndWhole();
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0);
    }
}

// While a lamp over the floor fades out as an ease-in does, the picture follows it only where it could be seen to
// differ: in the first frames, while it has dimmed only a little, nothing is painted; near the end, everything it
// reaches. Each frame stays within 3/255 of the frame drawn whole (and a step of rounding), and so does the last, once
// the lamp has gone out.
TEST_F(StillSceneryTest, AFadingPointLightHasThePicturePaintedAnewOnlyWhereItsChangeCouldBeSeen) {
    Quality::SetLevel(0);
    const Ref<Light> light = LightLamp({0.4f, 0.8f, -1.4f}, Color(1, 0.48f, 0.42f), 2.2f, 3);
    ASSERT_TRUE(still->Shows(RendererOf("Room/Floor")));
    constexpr int FRAMES = 40;
    int first = 0, dimmed = 0;
    for (int frame = 1; frame <= FRAMES; frame++) {
        SCOPED_TRACE(fmt::format("frame {}", frame));
        const float done = static_cast<float>(frame) / FRAMES;
        light->intensity = 2.2f * (1 - done * done * done);
        if (frame == FRAMES) light->sceneObject->SetActive(false);
        harness.Step();
        const auto [shown, whole] = ShownAndWhole();
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 4), 0);
        if (frame == 1) first = still->Paintings();
        if (frame == 5) dimmed = still->Paintings();
    }
    EXPECT_EQ(dimmed, first) << "painted while the light had dimmed by less than a step";
    EXPECT_GT(still->Paintings(), dimmed + 5);
    EXPECT_LT(still->Paintings(), first + FRAMES - 1);
}

// The picture's depth is copied only under what is drawn over it: wherever the ball goes, the depth it meets is the
// room's, not what the frame before left there.
TEST_F(StillSceneryTest, WhatMovesMeetsTheRoomsDepthWhereverItGoes) {
    Quality::SetLevel(0);
    harness.Run(1);
    const Vec3 behindThePillar = ball->Position() + Vec3(1.0f, -0.2f, 0.3f);
    for (const Vec3& near : {Vec3(0, 1.6f, -6), Vec3(1.5f, 0.8f, -5.5f)}) {
        // Close to the camera, the ball leaves a near depth over much of the frame.
        ball->SetPosition(near);
        harness.Run(0.02);
        Rendering::Screenshot();
        ball->SetPosition(behindThePillar);
        harness.Run(0.02);
        const auto [shown, whole] = ShownAndWhole();
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0);
    }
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

// The picture holds what is on and below its roots as that changes: a thing switched off or taken out of the room
// leaves it, and one put into the room joins it once it has stood still there.
TEST_F(StillSceneryTest, WhatLeavesTheRoomOrIsSwitchedOffLeavesThePictureAndWhatIsPutInJoinsIt) {
    Quality::SetLevel(0);
    harness.Run(1);
    ASSERT_TRUE(still->Shows(RendererOf("Room/Pillar")));
    ASSERT_TRUE(still->Shows(RendererOf("Room/Wall")));
    const Ref<Renderer> pillar = harness.Find("Room/Pillar")->GetComponent<Renderer>();
    const Ref<Renderer> wall = harness.Find("Room/Wall")->GetComponent<Renderer>();
    const Ref<Renderer> ballRenderer = ball->sceneObject->GetComponent<Renderer>();
    pillar->sceneObject->SetActive(false);
    wall->sceneObject->SetParent(nullptr);
    ball->sceneObject->SetParent(harness.Find("Room"));
    harness.Run(0.02);
    EXPECT_FALSE(still->Shows(*pillar));
    EXPECT_FALSE(still->Shows(*wall));
    EXPECT_FALSE(still->Shows(*ballRenderer));
    auto [shown, whole] = ShownAndWhole();
    EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0);
    harness.Run(1);
    EXPECT_FALSE(still->Shows(*wall));
    EXPECT_TRUE(still->Shows(*ballRenderer));
    std::tie(shown, whole) = ShownAndWhole();
    EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0);
}

// A view that moves would have the picture painted whole in every frame: the camera draws everything itself until
// the view stands still, and the picture is then painted once.
TEST_F(StillSceneryTest, WhileTheViewMovesTheCameraDrawsEverythingItselfAndThePictureIsPaintedOnceItStops) {
    Quality::SetLevel(0);
    harness.Run(1);
    ASSERT_TRUE(still->Shows(RendererOf("Room/Wall")));
    const int paintings = still->Paintings();
    Camera& camera = *Camera::Main();
    for (int step = 0; step < 8; step++) {
        camera.transform->SetPosition(camera.transform->Position() + Vec3(0.05f, 0, 0.1f));
        harness.Step();
        EXPECT_FALSE(still->Shows(RendererOf("Room/Wall"))) << "step " << step;
        EXPECT_EQ(camera.stillBackground, nullptr) << "step " << step;
        Rendering::Screenshot();
    }
    EXPECT_EQ(still->Paintings(), paintings);
    harness.Step();
    harness.Step();
    EXPECT_TRUE(still->Shows(RendererOf("Room/Wall")));
    EXPECT_EQ(still->Paintings(), paintings + 1);
    const auto [shown, whole] = ShownAndWhole();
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

// With the edge filter, the picture's edges beside what is drawn over it (the ball, the glass in front of it) are
// smoothed again with it, so the frame is the same as drawn whole there too.
TEST_F(StillSceneryTest, WithTheEdgeFilterTheFrameIsTheSameAsDrawnWholeWhereWhatMovesMeetsThePicture) {
    Quality::SetLevel(2);
    harness.Run(1);
    for (int step = 0; step < 6; step++) {
        ASSERT_TRUE(still->Shows(RendererOf("Room/Pillar"))) << "step " << step;
        EXPECT_TRUE(still->Shows(RendererOf("Room/Wall"))) << "step " << step;
        const auto [shown, whole] = ShownAndWhole();
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0) << "step " << step;
        ball->SetPosition(ball->Position() + Vec3(0.4f, 0.05f, 0));
        harness.Run(0.1);
    }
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
  StillScenery: {roots: [Shelf], painter: Still/Painter, settleTime: 0.5}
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

// A still mesh that something moves past stays in the picture, and the edge filter smooths its edges against what
// passes as in the frame drawn whole.
TEST(StillSceneryEdgesTest, AStillMeshThatSomethingMovesPastStaysInThePictureAndItsEdgesLookAsDrawnWhole) {
    const int level = Quality::Level();
    Quality::SetLevel(2);
    Harness harness;
    harness.StartSceneText(SHELF);
    const auto& still = *harness.Find("Still")->GetComponent<StillScenery>();
    Transform& ball = *harness.Find("Ball")->transform;
    harness.Run(1);
    for (int step = 0; step < 5; step++) {
        EXPECT_TRUE(still.Shows(*harness.Find("Shelf/Crate")->GetComponent<Renderer>())) << "step " << step;
        EXPECT_TRUE(still.Shows(*harness.Find("Shelf/Pot")->GetComponent<Renderer>())) << "step " << step;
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

// A wall that steps a little now and then, as a figure breathes, with the poster in front of it, which must then be
// drawn after it. Where only what changes is drawn, as at rest in a window, painting the two in and out of the picture
// on every step costs more than drawing them where they change: they are soon held out of it between steps. Where
// every frame is drawn whole, they join it again once settled, as before. Either way the frame looks as drawn whole.
TEST_F(StillSceneryTest, WhatKeepsSteppingIsHeldOutOfThePictureAtRestAndJoinsItWhereEveryFrameIsDrawn) {
    Quality::SetLevel(0);
    harness.Run(1);
    Transform& wall = *harness.Find("Room/Wall")->transform;
    for (const bool everyFrame : {true, false}) {
        SCOPED_TRACE(everyFrame ? "every frame drawn whole" : "paced");
        FramePacer pacer;
        const auto drawFrame = [&] {
            if (everyFrame) return Rendering::DrawFrame();
            if (!pacer.ShouldDraw(Time::realTime)) return;
            Rendering::DrawFrame(pacer.ChangedAreas());
            pacer.Drawn(Time::realTime);
        };
        int shownBeforeAStep = 0;
        for (int step = 0; step < 10; step++) {
            for (int frame = 0; frame < 48; frame++) {
                harness.Step();
                drawFrame();
            }
            const bool wallShown = still->Shows(RendererOf("Room/Wall"));
            shownBeforeAStep += wallShown;
            EXPECT_TRUE(wallShown || !still->Shows(RendererOf("Room/Poster"))) << "step " << step;
            wall.SetPosition(wall.Position() + Vec3(step % 2 ? 0.1f : -0.1f, 0, 0));
        }
        if (everyFrame) {
            EXPECT_EQ(shownBeforeAStep, 10);
        } else {
            EXPECT_LE(shownBeforeAStep, 6);
        }
        for (int frame = 0; frame < 48; frame++) {
            harness.Step();
            drawFrame();
        }
        const Picture shown = Rendering::LastFrame();
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, ShownAndWhole().second, 1), 0);
    }
}

TEST_F(StillSceneryTest, AMultisampledViewDrawsEverythingItself) {
    Quality::SetLevel(3);
    harness.Run(1);
    EXPECT_FALSE(still->Shows(RendererOf("Room/Wall")));
    EXPECT_EQ(Camera::Main()->stillBackground, nullptr);
}

// Three cards stacked on one another, whose boxes add up to more than half the view though they cover a quarter of it,
// one in a corner, and one beside them out of the view, as a floor's stones beyond the camera's edge are.
constexpr const char* STACK = R"(
- name: Camera
  tag: MainCamera
  position: [0, 0, -10]
  Camera: {orthographic: true, orthographicSize: 1, backgroundColor: "#3E2F63"}
- name: Still
  StillScenery: {roots: [Stack, Corner, Away], painter: Still/Painter, settleTime: 0.1}
  children:
    - {name: Painter, Camera: {enabled: false, orthographic: true}}
- name: Stack
  children:
    - {name: Back, SpriteRenderer: {sprite: builtin/square, color: "#FFD54A", size: [1.1, 1.1]}}
    - {name: Middle, SpriteRenderer: {sprite: builtin/square, color: "#7CC96B", size: [1, 1], sortingOrder: 1}}
    - {name: Front, SpriteRenderer: {sprite: builtin/disc, color: "#2FA7C9", size: [0.9, 0.9], sortingOrder: 2}}
- name: Corner
  position: [-1.1, 0.7, 0]
  SpriteRenderer: {sprite: builtin/square, color: "#FF7A6B", size: [0.3, 0.3]}
- name: Away
  position: [3, 0, 0]
  SpriteRenderer: {sprite: builtin/square, color: "#7B5EA7", size: [0.5, 0.5]}
)";

/// The cards at 800x600 with the edge filter, once every card is shown from the picture.
class StillSceneryStackTest : public testing::Test {
protected:
    void SetUp() override {
        level = Quality::Level();
        Quality::SetLevel(2);
        harness.StartSceneText(STACK);
        Screen::SetResolution(800, 600, false);
        still = harness.Find("Still")->GetComponent<StillScenery>();
        harness.Run(1);
        Rendering::Screenshot();
        ASSERT_TRUE(still->Shows(RendererOf("Stack/Front")));
    }

    void TearDown() override { Quality::SetLevel(level); }

    const Renderer& RendererOf(std::string_view path) { return *harness.Find(path)->GetComponent<Renderer>(); }

    int level = 0;
    Harness harness;
    Ref<StillScenery> still;
};

// What moves together and overlaps, such as a figure's meshes, is painted anew where it covers the picture, each
// pixel once, rather than the whole picture.
TEST_F(StillSceneryStackTest, ThingsThatOverlapArePaintedAnewOnlyWhereTheyCoverThePictureTogether) {
    const Camera& painter = *harness.Find("Still/Painter")->GetComponent<Camera>();
    Transform& stack = *harness.Find("Stack")->transform;
    for (const Vec3& move : {Vec3(0.2f, 0, 0), Vec3(0, 0, 0)}) {
        stack.SetPosition(move);
        // They leave the picture at once, and come back once they have stood still.
        for (const double wait : {0.02, 0.3}) {
            harness.Run(wait);
            SCOPED_TRACE(fmt::format("at {}, after {} s", move.x, wait));
            float area = 0;
            for (const Rect& part : painter.partsToDraw)
                area += part.width * part.height;
            EXPECT_GE(painter.partsToDraw.size(), 3u) << "painted whole";
            EXPECT_GT(area, 0.5f * 800 * 600) << "their boxes add up to more than half the view";
            const auto [shown, whole] = ShownAndWhole();
            EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0);
        }
    }
}

// A thing outside the view that moves leaves the picture and comes back, but has no pixel of it painted anew.
TEST_F(StillSceneryStackTest, AThingOutsideTheViewThatMovesHasNothingOfThePicturePaintedAnew) {
    const Renderer& away = RendererOf("Away");
    // The cards' first drawing changes the disc's look once more; let it settle.
    harness.Run(0.5);
    ASSERT_TRUE(still->Shows(away));
    const int paintings = still->Paintings();
    harness.Find("Away")->transform->SetPosition({3.2f, 0, 0});
    for (const double wait : {0.02, 0.3}) {
        harness.Run(wait);
        SCOPED_TRACE(fmt::format("after {} s", wait));
        EXPECT_EQ(still->Shows(away), wait > 0.1);
        EXPECT_EQ(still->Paintings(), paintings);
        const auto [shown, whole] = ShownAndWhole();
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0);
    }
}

}
}
