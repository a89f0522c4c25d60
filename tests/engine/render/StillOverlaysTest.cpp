#include "engine/render/StillOverlays.h"
#include "engine/base/Palette.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/Rendering.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/text/CanvasLabel.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>
#include <span>

namespace WendraGame {
namespace {

// A ball that the test moves under a canvas: a panel with a soft shadow and a word on it, a see-through disc that
// overlaps the panel's edge, a picture in a corner, and a curtain, off at first, over most of the screen.
constexpr const char* STAGE = R"(
- name: Camera
  tag: MainCamera
  Camera: {orthographic: true, orthographicSize: 1, backgroundColor: "#BFE6FF"}
- name: Ball
  position: [-1, 0.2, 1]
  SpriteRenderer: {sprite: builtin/disc, color: "#7B5EA7", size: [0.9, 0.9]}
- name: Canvas
  Canvas: {scaling: ConstantPixels}
  children:
    - name: Panel
      RectTransform: {anchor: Top, at: [0, -20], size: [240, 90]}
      Image: {color: paper, radius: 24, outline: 4, outlineColor: "#E8CFA4", shadow: 12, shadowColor: ink 0.3}
      children:
        - name: Word
          CanvasLabel: {text: Hei, fontSize: 48, color: ink}
    - name: Disc
      RectTransform: {anchor: Top, at: [100, -100], size: 70}
      Image: {color: "#FF7A6B99", radius: 35}
    - name: Picture
      RectTransform: {anchor: BottomLeft, at: [40, 40], size: 48}
      RawImage: {}
    - name: Curtain
      active: false
      RectTransform: {size: [300, 220]}
      Image: {color: "#2B2A4CCC"}
)";

/// How many pixels differ in a channel by more than `step` 8-bit steps.
int PixelsDifferingByMoreThan(const Picture& a, const Picture& b, int step) {
    EXPECT_EQ(a.pixels.size(), b.pixels.size());
    return static_cast<int>(
        std::ranges::count_if(std::views::iota(size_t{0}, std::min(a.pixels.size(), b.pixels.size())), [&](size_t i) {
            const Color32 x = a.pixels[i], y = b.pixels[i];
            return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b), std::abs(x.a - y.a)}) >
                   step;
        }));
}

class StillOverlaysTest : public testing::Test {
protected:
    void SetUp() override {
        harness.StartSceneText(STAGE);
        ShowPicture(Palette::SUN);
    }

    /// Lets the corner's picture go and shows a new one of one colour, made just after, in its place.
    void ShowPicture(Color colour) {
        const Ref<RawImage> image = harness.Find("Canvas/Picture")->GetComponent<RawImage>();
        image->texture.reset();
        image->texture = Texture::FromPicture(Picture(8, 8, Color32::From(colour)));
    }

    /// Draws frames until the canvas, standing still, is shown from its layer.
    void Settle() {
        for (int frame = 0; frame <= StillOverlays::SETTLE_FRAMES; frame++)
            Rendering::DrawFrame();
    }

    /// The frame as the overlays draw it themselves, as after a new scene.
    static Picture DrawnDirectly() {
        Rendering::ReleaseUnused();
        return Rendering::Screenshot();
    }

    /// Puts the ball behind the panel's middle, half as large.
    void PutTheBallBehindThePanel() {
        const Ref<Transform> ball = harness.Find("Ball")->transform;
        ball->SetPosition({-0.1f, 0.5f, 1});
        ball->SetUniformScale(0.5f);
    }

    /// Draws and shows frames in those parts while the word on the panel changes colour on every one, for longer than
    /// a canvas takes to settle.
    void DrawWhileTheWordChanges(std::span<const Rect> parts) {
        const Ref<CanvasLabel> word = harness.Find("Canvas/Panel/Word")->GetComponent<CanvasLabel>();
        for (int frame = 1; frame <= 3 + StillOverlays::SETTLE_FRAMES; frame++) {
            word->color = frame % 2 ? Palette::PLUM : Palette::INK;
            harness.Step();
            Rendering::DrawFrame(parts);
            Rendering::Present();
        }
    }

    void MoveBall() {
        const Ref<Transform> ball = harness.Find("Ball")->transform;
        ball->SetPosition(ball->Position() + Vec3(0.3f, 0.1f, 0));
    }

    Harness harness{320, 240};
};

TEST_F(StillOverlaysTest, AStillCanvasIsLaidOverWhatMovesBelowItFromItsLayerAndLooksAsDrawn) {
    for (int step = 0; step < 5; step++) {
        Settle();
        const int paintings = Rendering::OverlayPaintings();
        EXPECT_GE(paintings, 1);
        MoveBall();
        const Picture shown = Rendering::Screenshot();
        // The ball moved, the canvas did not: the layer is shown as it was.
        EXPECT_EQ(Rendering::OverlayPaintings(), paintings);
        // Within a step of 8 bits where the see-through disc and the panel's shadow cross the ball or each other.
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, DrawnDirectly(), 2), 0) << "step " << step;
    }
}

TEST_F(StillOverlaysTest, TheLayerLaidOverPartsOfTheFrameLooksAsDrawnThere) {
    Settle();
    const int paintings = Rendering::OverlayPaintings();
    // Two parts that cut across the panel, its shadow, the disc and the ball, and one clear of the canvas.
    const Rect parts[] = {{90, 150, 70, 90}, {170, 120, 60, 80}, {0, 0, 64, 32}};
    Rendering::DrawFrame(parts);
    const Picture shown = Rendering::LastFrame();
    EXPECT_EQ(Rendering::OverlayPaintings(), paintings);
    EXPECT_EQ(PixelsDifferingByMoreThan(shown, DrawnDirectly(), 2), 0);
}

TEST_F(StillOverlaysTest, NothingIsDrawnUnderTheLayersOpaquePanelAndWhatIsPaintedOnItShowsAsDrawn) {
    Settle();
    // Within the panel, clear of its rounded corners and of the word.
    const Rect underPanel[] = {{64, 150, 40, 40}};
    // The panel's middle, the word with it, and one reaching out of the panel.
    const Rect middle[] = {{64, 144, 192, 64}};
    const Rect across[] = {{64, 100, 40, 90}};
    const Rect panelAndAround[] = {{0, 80, 320, 160}};
    // The frame before laid its layer.
    Rendering::LastFrame();
    Rendering::DrawFrame(underPanel);
    EXPECT_EQ(Rendering::Statistics().drawCalls, 0) << "the frame shows the layer there already";
    Rendering::DrawFrame(across);
    EXPECT_GT(Rendering::Statistics().drawCalls, 0);
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::LastFrame(), DrawnDirectly(), 2), 0);

    Settle();
    const int paintings = Rendering::OverlayPaintings();
    harness.Find("Canvas/Panel/Word")->GetComponent<CanvasLabel>()->text = "Moi";
    Rendering::DrawFrame(middle);
    EXPECT_EQ(Rendering::OverlayPaintings(), paintings + 1) << "the new word is painted into the layer, and copied";
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::LastFrame(), DrawnDirectly(), 2), 0);
    // The panel hidden: what was under it is drawn.
    Settle();
    harness.Find("Canvas/Panel")->SetActive(false);
    Rendering::DrawFrame(panelAndAround);
    EXPECT_GT(Rendering::Statistics().drawCalls, 0);
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::LastFrame(), DrawnDirectly(), 2), 0);
}

TEST_F(StillOverlaysTest, WhatChangesOnTheCanvasIsPaintedAnewInItsLayerAtOnce) {
    const auto change = [&](const std::function<void()>& what, const char* name) {
        Settle();
        const int paintings = Rendering::OverlayPaintings();
        what();
        harness.Step();
        const Picture shown = Rendering::Screenshot();
        EXPECT_EQ(Rendering::OverlayPaintings(), paintings + 1) << name;
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, DrawnDirectly(), 2), 0) << name;
    };
    change([&] { harness.Find("Canvas/Panel/Word")->GetComponent<CanvasLabel>()->text = "Moi"; }, "a new word");
    change([&] { harness.Find("Canvas/Disc")->GetComponent<RectTransform>()->SetAnchoredPosition({60, -120}); },
           "a disc moved");
    // The new picture may well take the memory of the one let go, and it has changed as often.
    change([&] { ShowPicture(Palette::PLUM); }, "a new picture");
    const Ref<SceneObject> disc = harness.Find("Canvas/Disc");
    change([&] { disc->SetActive(false); }, "a disc hidden");
    change([&] { disc->SetActive(true); }, "a disc shown");
}

TEST_F(StillOverlaysTest, AFrameDrawnWholeDrawsNothingUnderTheLayersOpaquePanelAndLooksAsDrawn) {
    // A panel over half the screen, which is worth drawing the views in parts around.
    harness.Find("Canvas/Panel")->GetComponent<RectTransform>()->SetSize({300, 160});
    const Ref<Transform> ball = harness.Find("Ball")->transform;
    ball->SetUniformScale(0.25f);
    const auto drawsWithTheBallAt = [&](Vec3 at) {
        ball->SetPosition(at);
        Settle();
        Rendering::DrawFrame();
        return Rendering::Statistics().drawCalls;
    };
    // Below the canvas, and within the panel, clear of its edges.
    const int clear = drawsWithTheBallAt({-0.6f, -0.75f, 1});
    const int under = drawsWithTheBallAt({-0.5f, 0.47f, 1});
    EXPECT_LT(under, clear) << "the ball under the panel is not drawn";
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::LastFrame(), DrawnDirectly(), 2), 0);
    // Half under the panel's edge.
    drawsWithTheBallAt({-1.3f, 0.47f, 1});
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::LastFrame(), DrawnDirectly(), 2), 0);
}

TEST_F(StillOverlaysTest, WhatChangesFrameAfterFrameIsDrawnOverTheLayerWithoutPaintingItAgain) {
    const Ref<RectTransform> disc = harness.Find("Canvas/Disc")->GetComponent<RectTransform>();
    const Ref<Image> panel = harness.Find("Canvas/Panel")->GetComponent<Image>();
    const Vec2 discAt = disc->AnchoredPosition();
    const Color paper = panel->color;
    // The disc is drawn last; the panel under its word and the disc's edge, which must still be drawn over it.
    const std::pair<const char*, std::function<void(int)>> changes[] = {
        {"a disc that moves", [&](int step) { disc->SetAnchoredPosition(discAt + Vec2(3.0f * step, -1.0f * step)); }},
        {"a panel that pulses",
         [&](int step) {
             panel->color = step == 0 ? paper : Color::Lerp(paper, Palette::SUN, step % 2 ? 0.5f : 0.25f);
         }},
    };
    for (const auto& [name, change] : changes) {
        for (const int frames : {2, 3, 12}) {
            Settle();
            const int paintings = Rendering::OverlayPaintings();
            for (int frame = 1; frame <= frames; frame++) {
                change(frame);
                harness.Step();
                Rendering::DrawFrame();
            }
            const Picture shown = Rendering::Screenshot();
            // Painted where it first changed, and at most once more under it where it keeps to its tiles; not on
            // every frame since it changes frame after frame.
            EXPECT_GE(Rendering::OverlayPaintings(), paintings + 1) << name << ", " << frames << " frames";
            EXPECT_LE(Rendering::OverlayPaintings(), paintings + 2) << name << ", " << frames << " frames";
            EXPECT_EQ(PixelsDifferingByMoreThan(shown, DrawnDirectly(), 2), 0) << name << ", " << frames << " frames";
            change(0);
        }
        // Once it has stood still again it is painted back into the layer, and looks as drawn.
        Settle();
        for (int frame = 1; frame <= 2; frame++) {
            change(frame);
            harness.Step();
            Rendering::DrawFrame();
        }
        const int changed = Rendering::OverlayPaintings();
        for (int frame = 0; frame < StillOverlays::SETTLE_FRAMES; frame++)
            Rendering::DrawFrame();
        EXPECT_EQ(Rendering::OverlayPaintings(), changed + 1) << name;
        EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::Screenshot(), DrawnDirectly(), 2), 0) << name;
        change(0);
    }
}

TEST_F(StillOverlaysTest, UnderAWordThatChangesFrameAfterFrameOnlyItIsDrawnOverTheLayersPanelAndLooksAsDrawn) {
    // The word changes colour on every frame, in the panel's middle, over a ball behind the panel.
    PutTheBallBehindThePanel();
    const Rect wordAndAround[] = {{96, 150, 128, 48}};
    Settle();
    const int paintings = Rendering::OverlayPaintings();
    DrawWhileTheWordChanges(wordAndAround);
    // The word alone is drawn, over the panel as the layer holds it without the word: not the ball.
    EXPECT_EQ(Rendering::Statistics().drawCalls, 1);
    EXPECT_LE(Rendering::OverlayPaintings(), paintings + 2) << "once where it first changed, and once under it";
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::LastFrame(), DrawnDirectly(), 2), 0);

    // Out past the panel's edge, what lies under it is drawn as before, and the word over it.
    const Rect acrossTheEdge[] = {{96, 100, 128, 114}};
    Settle();
    DrawWhileTheWordChanges(acrossTheEdge);
    EXPECT_GT(Rendering::Statistics().drawCalls, 1);
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::LastFrame(), DrawnDirectly(), 2), 0);
}

TEST_F(StillOverlaysTest, AViewsStillBackgroundIsCopiedInBeforeAWordThatChangesIsDrawnOverTheLayersPanel) {
    // The view starts from a picture of the sky; the word changes colour on every frame, and the part drawn reaches
    // past the panel's edge, over the ball.
    const std::shared_ptr<RenderTexture> sky = RenderTexture::Create(320, 240);
    Rendering::PaintInto(*sky, Color::FromHex(0xBFE6FF), [](Painter&) {});
    Camera::Main()->stillBackground = sky;
    PutTheBallBehindThePanel();
    const Rect acrossTheEdge[] = {{96, 100, 128, 114}};
    Settle();
    DrawWhileTheWordChanges(acrossTheEdge);
    // Copied in after the word was drawn, the sky would wait for the rasteriser to draw the word first.
    EXPECT_EQ(Rendering::Statistics().copiesAfterDrawing, 0);
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::LastFrame(), DrawnDirectly(), 2), 0);
}

TEST_F(StillOverlaysTest, WhatStandsStillOverAWordThatChangesFrameAfterFrameIsLaidOverItInOnePassAndLooksAsDrawn) {
    // Over the word, which changes colour on every frame: the see-through disc, the opaque picture beside it, and the
    // curtain over them all.
    const Ref<CanvasLabel> word = harness.Find("Canvas/Panel/Word")->GetComponent<CanvasLabel>();
    const Ref<RectTransform> disc = harness.Find("Canvas/Disc")->GetComponent<RectTransform>();
    disc->SetAnchoredPosition({-20, -60});
    harness.Find("Canvas/Picture")->GetComponent<RectTransform>()->SetAnchoredPosition({170, 165});
    harness.Find("Canvas")->FindChild("Curtain")->SetActive(true);
    const Rect wordAndAround[] = {{96, 150, 128, 48}};
    const auto changeWord = [&](int frames, std::span<const Rect> parts) {
        for (int frame = 1; frame <= frames; frame++) {
            word->color = frame % 2 ? Palette::PLUM : Palette::INK;
            harness.Step();
            Rendering::DrawFrame(parts);
        }
    };
    Settle();
    DrawWhileTheWordChanges(wordAndAround);
    // The word's three letters, and what stands over them in a few rectangles of its layer: fewer triangles than the
    // disc's round edge alone takes, drawn again with the picture and the curtain.
    EXPECT_LE(Rendering::Statistics().triangles, 24);
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::LastFrame(), DrawnDirectly(), 3), 0)
        << "where see-through draws cross";

    // What stands over it changes once, and is shown so at once, and then laid over the word again.
    Settle();
    DrawWhileTheWordChanges(wordAndAround);
    disc->GetComponent<Image>()->color = Palette::SEA;
    const Rect wordAndDisc[] = {{80, 80, 208, 144}};
    changeWord(1, wordAndDisc);
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::LastFrame(), DrawnDirectly(), 3), 0);
    Settle();
    DrawWhileTheWordChanges(wordAndAround);
    disc->GetComponent<Image>()->color = Palette::CORAL;
    changeWord(1, wordAndDisc);
    changeWord(2, wordAndAround);
    EXPECT_LE(Rendering::Statistics().triangles, 24);
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::LastFrame(), DrawnDirectly(), 3), 0);
}

TEST_F(StillOverlaysTest, AFrameDrawnWhereOneOfTwoLivelyThingsIsPassesOverTheOverlaysOnlyForIt) {
    // The word on the panel and the picture in the corner change on every frame, each drawn over the layer.
    const Ref<CanvasLabel> word = harness.Find("Canvas/Panel/Word")->GetComponent<CanvasLabel>();
    const Rect wordAndAround[] = {{96, 150, 128, 48}};
    const Rect both[] = {wordAndAround[0], {0, 0, 112, 112}};
    const auto change = [&](int frame) {
        word->color = frame % 2 ? Palette::PLUM : Palette::INK;
        ShowPicture(frame % 2 ? Palette::SEA : Palette::SUN);
        harness.Step();
    };
    Settle();
    for (int frame = 1; frame <= 3 + StillOverlays::SETTLE_FRAMES; frame++) {
        change(frame);
        Rendering::DrawFrame(both);
    }
    int passes = 0;
    const int counter = Rendering::AddOverlay([&](Painter&) { passes++; });
    change(0);
    Rendering::DrawFrame(wordAndAround);
    Rendering::RemoveOverlay(counter);
    // Once to find what changed, and once to draw the word over the panel; none for the corner, not drawn this frame.
    EXPECT_EQ(passes, 2);
}

TEST_F(StillOverlaysTest, WhatMovesFrameAfterFrameIsDrawnInOnePassOverTheTilesItHasCrossed) {
    const Ref<RectTransform> disc = harness.Find("Canvas/Disc")->GetComponent<RectTransform>();
    const Vec2 discAt = disc->AnchoredPosition();
    // The draws of a frame once the disc has moved so for a number of frames, on a slant across the tiles.
    const auto drawsAfter = [&](int frames) {
        Settle();
        for (int frame = 1; frame <= frames; frame++) {
            disc->SetAnchoredPosition(discAt + Vec2(-6.0f * frame, -4.0f * frame));
            harness.Step();
            Rendering::DrawFrame();
        }
        const int draws = Rendering::Statistics().drawCalls;
        EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::Screenshot(), DrawnDirectly(), 2), 0) << frames << " frames";
        disc->SetAnchoredPosition(discAt);
        harness.Step();
        return draws;
    };
    const int afterTwo = drawsAfter(2);
    // Its trail of tiles is a staircase, but one box around it draws the disc once.
    EXPECT_EQ(drawsAfter(12), afterTwo);
}

TEST_F(StillOverlaysTest, TwoThingsMovingFromTheFirstFrameOnAreDrawnDirectlyBeforeTheLayerWasEverPainted) {
    const Ref<RectTransform> disc = harness.Find("Canvas/Disc")->GetComponent<RectTransform>();
    const Ref<RectTransform> picture = harness.Find("Canvas/Picture")->GetComponent<RectTransform>();
    const Vec2 discAt = disc->AnchoredPosition(), pictureAt = picture->AnchoredPosition();
    // The disc and the picture, far apart, move on every frame from the first, so the layer is first painted with
    // both their trails left out.
    for (int frame = 1; frame <= StillOverlays::SETTLE_FRAMES + 3; frame++) {
        disc->SetAnchoredPosition(discAt + Vec2(-6.0f * frame, -4.0f * frame));
        picture->SetAnchoredPosition(pictureAt + Vec2(5.0f * frame, 0));
        harness.Step();
        Rendering::DrawFrame();
    }
    EXPECT_GT(Rendering::OverlayPaintings(), 0);
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::Screenshot(), DrawnDirectly(), 2), 0);
}

TEST_F(StillOverlaysTest, TwoThingsThatChangeFrameAfterFrameOneOverTheOtherAreLaidOverOnceTheRestStandsStill) {
    // A disc over the panel's middle, both pulsing on every frame from the first: together they cover less than half
    // the screen, though their two areas add up to more.
    const Ref<RectTransform> disc = harness.Find("Canvas/Disc")->GetComponent<RectTransform>();
    disc->SetAnchoredPosition({0, -9});
    disc->SetSize({120, 120});
    const Ref<Image> discImage = disc->GetComponent<Image>();
    const Ref<Image> panel = harness.Find("Canvas/Panel")->GetComponent<Image>();
    for (int frame = 1; frame <= StillOverlays::SETTLE_FRAMES + 3; frame++) {
        discImage->color = frame % 2 ? Palette::CORAL : Palette::SEA;
        panel->color = frame % 2 ? Palette::PAPER : Palette::SUN;
        harness.Step();
        Rendering::DrawFrame();
    }
    // The layer was painted with the two left out, and they are drawn over it.
    EXPECT_GT(Rendering::OverlayPaintings(), 0);
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::Screenshot(), DrawnDirectly(), 2), 0);
}

TEST_F(StillOverlaysTest, ACanvasThatChangesInMostOfTheScreenIsDrawnDirectlyUntilItStandsStill) {
    Settle();
    const int paintings = Rendering::OverlayPaintings();
    harness.Find("Canvas")->FindChild("Curtain")->SetActive(true);
    harness.Step();
    // The curtain came: the canvas is drawn directly, and the layer waits until it stands still again.
    for (int frame = 0; frame < StillOverlays::SETTLE_FRAMES; frame++) {
        Rendering::DrawFrame();
        EXPECT_EQ(Rendering::OverlayPaintings(), paintings) << "frame " << frame;
    }
    Rendering::DrawFrame();
    EXPECT_EQ(Rendering::OverlayPaintings(), paintings + 1);
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::Screenshot(), DrawnDirectly(), 2), 0);
}

}
}
