#include "engine/canvas/StillGraphics.h"
#include "engine/base/Palette.h"
#include "engine/canvas/Image.h"
#include "engine/platform/Screen.h"
#include "engine/render/Rendering.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace WendraGame {
namespace {

/// Pixels where some channel differs by more than `step`.
int Differing(const Picture& a, const Picture& b, int step) {
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); i++) {
        const Color32 p = a.pixels[i], q = b.pixels[i];
        count += std::abs(p.r - q.r) > step || std::abs(p.g - q.g) > step || std::abs(p.b - q.b) > step ||
                 std::abs(p.a - q.a) > step;
    }
    return count;
}

// A page of soft, see-through cards over a backdrop of two colours, on a canvas that a camera shows, with a marker
// drawn after the page that crosses it.
constexpr const char* SCENE = R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true, backgroundColor: sky}}
- {name: Ground, position: [0, -0.5, 5], SpriteRenderer: {sprite: builtin/square, color: meadow, size: [4, 1]}}
- {name: Painter, Camera: {enabled: false, orthographic: true}}
- name: Canvas
  Canvas: {mode: Camera, planeDistance: 10, scaling: ConstantPixels}
  children:
    - name: Page
      RectTransform: {}
      StillGraphics: {painter: Painter}
      children:
        - name: Card
          RectTransform: {size: [120, 70], at: [-20, 0]}
          Image: {color: paper 0.8, radius: 14, shade: 0.05, outline: 3, outlineColor: white, shadow: 6, shadowColor: ink 0.35}
          children:
            - {name: Spot, RectTransform: {size: 30}, Image: {color: coral 0.6, radius: 15}}
        - {name: Tag, RectTransform: {size: [40, 40], at: [60, 20]}, Image: {color: plum 0.5, radius: 8}}
    - {name: Marker, RectTransform: {size: 24, at: [0, 0]}, Image: {color: sun, radius: 12}}
)";

class StillGraphicsTest : public testing::Test {
protected:
    StillGraphicsTest() {
        harness.StartSceneText(SCENE);
        still = SceneObject::Find("Canvas/Page")->GetComponent<StillGraphics>();
    }

    /// Steps the game and draws each frame, as a window or a benchmark does.
    void Frames(int count) {
        for (int frame = 0; frame < count; frame++) {
            harness.Step();
            Rendering::DrawFrame();
        }
    }

    /// The frame as drawn now, and as the page draws itself.
    std::pair<Picture, Picture> ShownAndLive() {
        const Picture shown = Rendering::Screenshot();
        still->SetEnabled(false);
        const Picture live = Rendering::Screenshot();
        still->SetEnabled(true);
        return {shown, live};
    }

    Harness harness{240, 160};
    Ref<StillGraphics> still;
};

TEST_F(StillGraphicsTest, AStillPageIsDrawnFromOnePictureThatShowsWhatItWouldDrawItself) {
    Frames(40);
    ASSERT_TRUE(still->ShowsPicture());
    EXPECT_EQ(still->Paintings(), 1);
    // What lies above the page in the order moves over the picture without painting it anew.
    const Ref<RectTransform> marker = SceneObject::Find("Canvas/Marker")->GetComponent<RectTransform>();
    for (int step = 0; step < 20; step++) {
        marker->SetAnchoredPosition(Vec2(-60 + 6 * step, 10));
        Frames(1);
        EXPECT_TRUE(still->ShowsPicture());
    }
    EXPECT_EQ(still->Paintings(), 1);
    const auto [shown, live] = ShownAndLive();
    // Blending the page into a clear picture first rounds each channel to 8 bits once more.
    EXPECT_EQ(Differing(shown, live, 2), 0);
    EXPECT_GT(Differing(live, Picture(live.width, live.height), 0), 0);
}

// Where the page is solid, its picture is copied in place of being blended: in the whole frame and in parts drawn anew,
// large and small, that must show what the page would draw itself, with the marker above it drawn over the copy.
TEST_F(StillGraphicsTest, ASolidPageShowsWhatItWouldDrawItselfWholeAndInParts) {
    const Ref<SceneObject> card = SceneObject::Find("Canvas/Page/Card");
    card->GetComponent<Image>()->color = Palette::PAPER;
    card->GetComponent<RectTransform>()->SetSizeDelta({224, 140});
    Frames(40);
    ASSERT_TRUE(still->ShowsPicture());
    {
        const auto [shown, live] = ShownAndLive();
        EXPECT_EQ(Differing(shown, live, 2), 0);
    }
    const Ref<RectTransform> marker = SceneObject::Find("Canvas/Marker")->GetComponent<RectTransform>();
    // The marker moves within each part.
    const std::pair<Rect, Vec2> moves[] = {{{0, 0, 240, 160}, {-30, 4}}, {{70, 50, 100, 60}, {8, 4}}};
    for (const auto& [part, place] : moves) {
        SCOPED_TRACE(part.width > 200 ? "a large part" : "a small part");
        Frames(40);
        marker->SetAnchoredPosition(place);
        harness.Step();
        Rendering::DrawFrame(std::span(&part, 1));
        ASSERT_TRUE(still->ShowsPicture());
        const Picture drawn = Rendering::LastFrame();
        EXPECT_EQ(Differing(drawn, ShownAndLive().second, 2), 0);
    }
}

TEST_F(StillGraphicsTest, ABallInFrontOfThePageShowsInFrontOfItAndOneBesideItChangesNothing) {
    // Beside the page, beyond the reach of its smoothed edges; and in front of the card.
    const std::pair<const char*, float> balls[] = {{"-1.35, -0.75, -1", 0.15f}, {"-0.25, 0, -1", 0.2f}};
    for (const auto& [place, radius] : balls) {
        SCOPED_TRACE(place);
        harness.StartSceneText(fmt::format(
            "{}- {{name: Ball, position: [{}], MeshRenderer: {{mesh: {{shape: sphere, radius: {}}}, material: "
            "{{shading: unlit, color: coral}}}}}}\n",
            SCENE, place, radius));
        still = SceneObject::Find("Canvas/Page")->GetComponent<StillGraphics>();
        Frames(40);
        ASSERT_TRUE(still->ShowsPicture());
        const auto [shown, live] = ShownAndLive();
        // A pixel may differ where the ball's smoothed outline meets the card.
        EXPECT_LE(Differing(shown, live, 2), 1);
    }
}

TEST_F(StillGraphicsTest, WhatChangesIsDrawnLiveAtOnceAndPaintedAnewOnceItHasStoodStill) {
    Frames(40);
    ASSERT_EQ(still->Paintings(), 1);
    const Ref<Image> spot = SceneObject::Find("Canvas/Page/Card/Spot")->GetComponent<Image>();
    spot->color = Palette::SEA;
    Frames(1);
    EXPECT_FALSE(still->ShowsPicture());
    {
        SCOPED_TRACE("the frame of the change");
        const auto [shown, live] = ShownAndLive();
        EXPECT_EQ(Differing(shown, live, 0), 0);
    }
    // A spot that changes colour on every frame never settles, and is never painted.
    for (int frame = 0; frame < 40; frame++) {
        spot->color = Color(0.2f, 0.5f, frame / 40.0f, 1);
        Frames(1);
        EXPECT_FALSE(still->ShowsPicture());
    }
    EXPECT_EQ(still->Paintings(), 1);
    Frames(40);
    EXPECT_TRUE(still->ShowsPicture());
    EXPECT_EQ(still->Paintings(), 2);
    SCOPED_TRACE("painted anew");
    const auto [shown, live] = ShownAndLive();
    EXPECT_EQ(Differing(shown, live, 2), 0);
}

TEST_F(StillGraphicsTest, AnotherShapeOfScreenOrAnObjectMovedAwayPaintsThePictureAnew) {
    Frames(40);
    Screen::SetResolution(300, 120, false);
    Frames(1);
    EXPECT_FALSE(still->ShowsPicture());
    Frames(40);
    ASSERT_TRUE(still->ShowsPicture());
    {
        const auto [shown, live] = ShownAndLive();
        EXPECT_EQ(Differing(shown, live, 2), 0);
    }
    // Moved out of the page, the tag is drawn above it, and the page without it.
    SceneObject::Find("Canvas/Page/Tag")->SetParent(SceneObject::Find("Canvas"));
    Frames(40);
    ASSERT_TRUE(still->ShowsPicture());
    EXPECT_EQ(still->Paintings(), 3);
    const auto [shown, live] = ShownAndLive();
    EXPECT_EQ(Differing(shown, live, 2), 0);
}

}
}
