#include "ui/visuals/scenery/StillViewBehind.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/Harness.h"
#include "support/game/ScreenCheck.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

// A lit ground with a ball that throws its shadow on it and a sprite beside it, seen in perspective, and a board laid
// over them that leaves them still behind it.
constexpr const char* SCENE = R"(
- name: Camera
  tag: MainCamera
  position: [0, 4, -7]
  rotation: [30, 0, 0]
  Camera: {fieldOfView: 40, backgroundColor: "#3E2F63"}
- name: Sun
  rotation: [50, -30, 0]
  Light: {color: "#FFF1D6", shadows: true, shadowDistance: 20}
- name: Ground
  MeshRenderer:
    castShadows: false
    materials: [{color: "#7CC96B", gloss: 0, rim: 0}]
    mesh: {shape: plane, size: [12, 1, 8]}
- name: Ball
  position: [-1, 0.6, 0]
  MeshRenderer:
    materials: [{color: "#FF7A6B", gloss: 0.6}]
    mesh: {shape: sphere, radius: 0.6}
- name: Flower
  position: [1.5, 0.5, 0]
  SpriteRenderer: {sprite: builtin/star, color: "#FFD54A", size: [1, 1]}
- name: Board
  StillViewBehind: {enabled: false}
)";

/// The frame as shown, and as the camera draws it itself.
std::pair<Picture, Picture> ShownAndLive() {
    return {Rendering::Screenshot(), ScreenshotDrawnWhole(*Camera::Main())};
}

TEST(StillViewBehind, TheViewIsShownFromItsPictureAsDrawnUntilTheViewChangesAndDrawsItselfOnceTheBoardIsGone) {
    Harness harness;
    harness.StartSceneText(SCENE);
    harness.Run(0.2);
    const Ref<StillViewBehind> still = harness.Find("Board")->GetComponent<StillViewBehind>();
    Camera& camera = *Camera::Main();
    EXPECT_FALSE(camera.stillBackground) << "drawn live before the board comes";

    still->SetEnabled(true);
    harness.Run(0.2);
    ASSERT_TRUE(camera.stillBackground);
    EXPECT_EQ(still->Paintings(), 1);
    auto [shown, live] = ShownAndLive();
    EXPECT_EQ(PixelsDifferingByMoreThan(shown, live, 1), 0);

    // What moves behind the board stops where it was, and the picture is not painted again for it.
    const Ref<Transform> ball = harness.Find("Ball")->transform;
    ball->SetPosition(ball->Position() + Vec3(0.8f, 0, 0.5f));
    harness.Run(0.2);
    EXPECT_EQ(still->Paintings(), 1);
    std::tie(shown, live) = ShownAndLive();
    EXPECT_GT(PixelsDifferingByMoreThan(shown, live, 8), 1000) << "the ball is shown where it was";

    // A view that moves, or a screen of another size, has the picture painted anew, as drawn.
    for (const auto& change : std::initializer_list<std::function<void()>>{
             [&] { camera.transform->SetPosition(camera.transform->Position() + Vec3(0.5f, 0, 0)); },
             [] { Screen::SetResolution(800, 600, false); }}) {
        const int before = still->Paintings();
        change();
        harness.Run(0.2);
        EXPECT_EQ(still->Paintings(), before + 1);
        std::tie(shown, live) = ShownAndLive();
        EXPECT_EQ(shown.width, Screen::Width());
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, live, 1), 0);
    }

    still->SetEnabled(false);
    harness.Run(0.2);
    EXPECT_FALSE(camera.stillBackground);
    EXPECT_FALSE(camera.draws);
    ball->SetPosition(ball->Position() - Vec3(0.8f, 0, 0.5f));
    harness.Run(0.2);
    std::tie(shown, live) = ShownAndLive();
    EXPECT_EQ(PixelsDifferingByMoreThan(shown, live, 0), 0) << "the camera draws its view itself again";
}

}
}
