/*
 * Checks that objects keep their place, size and shape relative to the screen or to each other. A
 * test describes a scene as text, lets the layout components settle, often resizes the screen or
 * changes one value, and compares positions and sizes with worked-out numbers. In world units the
 * view is 10 high and its width follows the aspect ratio. A value changed by hand takes effect in
 * the next step, so such tests step the harness before they look.
 */
#include "ViewFixture.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/WorldLabel.h"
#include "ui/layout/CustomCheckmarkToggle.h"
#include "ui/layout/ResolutionChange.h"
#include "ui/layout/TextWithImages.h"
#include "ui/layout/ViewFitters.h"
#include "ui/layout/ZoomFill.h"
#include "ui/layout/relative/RelativePositioner.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

using ScreenLayout = ViewFixture;

TEST_F(ScreenLayout, ACornerKeepsItsPixelMarginsThroughAnyResize) {
    Start(R"(
- name: Badge
  SpriteRenderer: {sprite: builtin/square}
  RelativePositioner: {position: [1, 1], anchor: TOP_RIGHT, pixelMargins: [0, 20, 10, 0]}
)");
    for (const Vec2& screen : {Vec2(2000, 1000), Vec2(1000, 500), Vec2(1024, 768), Vec2(600, 900)}) {
        Resize(screen.x, screen.y);
        // The margins are 20 from the top and 10 from the right, so the distance to the screen's
        // top right corner is (10, 20) at any size.
        const Vec2 corner = Camera::Main()->WorldToScreenPoint(On<SpriteRenderer>("Badge").WorldBounds().Max());
        EXPECT_TRUE(Near(screen - corner, {10, 20}, 0.1f));
    }
}

TEST_F(ScreenLayout, AChainOfScalersSpacersAndPositionersSettlesWithinAFrame) {
    // Listed in the reverse of the order in which they depend on each other: Dot needs Gap, and
    // Gap needs Panel.
    Start(R"(
- name: Dot
  SpriteRenderer: {sprite: builtin/square}
  RelativePositioner: {relativeTo: Gap, position: [1, 0], anchor: CENTER}
- name: Gap
  RelativePositioner: {relativeTo: Panel}
  RelativeSpacer: {relativeTo: Panel, size: [0.5, 0.25]}
- name: Panel
  SpriteRenderer: {sprite: builtin/square}
  RelativeScaler: {size: [0.4, 1], aspect: FROM_HORIZONTAL}
  RelativePositioner: {}
)");
    // The view is 20 by 10, so Panel is 0.4 * 20 = 8 wide and as high. It starts at the lower left
    // corner (-10, -5), Gap is half as wide, and its lower right corner puts Dot at (-6, -5).
    EXPECT_TRUE(Near(ScaleOf("Panel"), {8, 8}));
    EXPECT_TRUE(Near(PositionOf("Dot"), {-6, -5}));
    On<RelativePositioner>("Panel").SetPosition({0.5f, 0.5f});
    harness.Step();
    // Panel's lower left corner is now at the centre, and Gap still reaches 4 to the right of it.
    EXPECT_TRUE(Near(PositionOf("Dot"), {4, 0}));
}

TEST_F(ScreenLayout, ObjectsThatChaseEachOtherAreReportedInsteadOfHanging) {
    harness.ExpectError("Too many updates on relative updater!");
    // Each wants to be 1 to the right of the other, which no position can satisfy, so the updates
    // have to be cut off.
    Start(R"(
- {name: A, RelativePositioner: {relativeTo: B, offset: [1, 0]}}
- {name: B, RelativePositioner: {relativeTo: A, offset: [1, 0]}}
)");
}

TEST_F(ScreenLayout, ListenersHearOfEachChangeOnceAndLogicalPlacesFollow) {
    struct Counter : Object {
        void Count() { ++calls; }
        int calls = 0;
    } counter;
    Start("- {name: Item}");
    GameObjectExtensions::SetLogicalPosition(harness.Find("Item"), 0.5f, 0.25f);
    ResolutionChange::Instance().AttachListener(&counter, &Counter::Count, true);
    // Attaching the same listener twice must not double its calls. The first call comes with a
    // later step and not from within AttachListener.
    ResolutionChange::Instance().AttachListener(&counter, &Counter::Count, true);
    EXPECT_EQ(counter.calls, 0);
    harness.Step(3);
    EXPECT_EQ(counter.calls, 1);
    Resize(1000, 1000);
    EXPECT_EQ(counter.calls, 2);
    // On a square screen the aspect ratio is 1, so logical x stays 0.5; y is negated.
    EXPECT_TRUE(Near(PositionOf("Item"), {0.5f, -0.25f}));
}

TEST_F(ScreenLayout, TouchTargetsKeepAPhysicalSizeWithinTheirShareOfTheScreen) {
    Platform::Facts().screenDensity = 320;
    Start(R"(
- name: Canvas
  Canvas: {scaling: ConstantPixels}
  WendraResolution: {}
  children:
    - {name: Small, RectTransform: {size: 100}, ComponentDPIScaler: {}}
    - {name: Button, RectTransform: {size: 100}, ButtonDPIScaler: {}}
    - name: Large
      LayoutElement: {preferredWidth: 640, preferredHeight: 320}
      ComponentDPIScaler: {constrainWithScale: false}
)");
    EXPECT_NEAR(ScaleOf("Small").x, 1.70f, 0.01f);
    EXPECT_NEAR(ScaleOf("Button").x, 1.5f, 0.01f);
    // This one is resized instead of scaled and keeps its 2:1 shape: 640 by 320 becomes 277.2 by
    // 138.6.
    EXPECT_TRUE(Near(On<RectTransform>("Large").Size(), {277.2f, 138.6f}, 0.1f));
    Resize(1000, 500);
    // The density is unchanged, but the screen's share now sets the limit: half the screen gives
    // half the scale, 75 pixels of a height of 500.
    EXPECT_NEAR(ScaleOf("Button").x, 0.75f, 0.01f);
}

TEST_F(ScreenLayout, GridsChooseTheirColumnsFromTheirRoom) {
    Start(R"(
- name: Canvas
  Canvas: {scaling: ConstantPixels}
  children:
    - name: Fitted
      RectTransform: {size: [500, 100]}
      GridLayoutGroup: {cellSize: 100, spacing: 20}
      ContentSizeFitter: {fitHeight: true}
      DynamicGridSize: {}
    - name: Parent
      RectTransform: {size: [600, 100]}
      children:
        - {name: Resized, GridLayoutGroup: {columns: 5}, GridColumnResizer: {maxCellSize: [300, 150]}}
)");
    // Four cells of 100 with three gaps of 20 take 460 of the 500; a fifth would need 580.
    EXPECT_EQ(On<GridLayoutGroup>("Fitted").constraintCount, 4);
    // The five columns given in the scene are replaced. Three share the 600 of Parent, 200 each,
    // and the height of 100 keeps the 300 to 150 shape.
    EXPECT_EQ(On<GridLayoutGroup>("Resized").constraintCount, 3);
    EXPECT_TRUE(Near(On<GridLayoutGroup>("Resized").cellSize, {200, 100}));
}

TEST_F(ScreenLayout, ALongWordShrinksIntoItsAreaAndAShortOneGrowsBack) {
    Start("- {name: Word, WorldLabel: {text: kirjoittaminen, fontSize: 1}, OneLineTextScaler: {textAreaSize: [2, 1]}}");
    WorldLabel& label = On<WorldLabel>("Word");
    EXPECT_LE(label.WorldTextBounds().size.x, 2);
    // The lower bound catches a word that is shrunk much further than its area demands.
    EXPECT_GT(label.WorldTextBounds().size.x, 1);
    label.text = "a";
    harness.Step();
    // The font returns to its own size of 1 and does not grow beyond it, though the area has room.
    EXPECT_EQ(label.fontSize, 1);
}

TEST_F(ScreenLayout, SpeechIsCutIntoWordsAndPicturesFromTheGamesOwnResources) {
    Start(R"(
- name: Bubble
  Canvas: {}
  TextWithImages: {rowLayout: Rows, rowModel: Row, textModel: Text, spriteModel: Picture}
  children:
    - name: Rows
      children:
        - name: Row
          FlowLayoutGroup: {}
          children: [{name: Text, CanvasLabel: {}}, {name: Picture, Image: {}, LayoutElement: {}}]
)");
    // Two blanks in a row make no empty piece, and the round brackets about the text vanish.
    // Braces become a picture only if they name a resource; "{b}" and stray braces stay text. A
    // path that climbs out with ".." is not loaded but shown as red text.
    const std::pair<std::string, std::string> cases[] = {
        {"Find  x{builtin/star}y", "Find|x|[star]|y|"},
        {"({builtin/star}{b} }{)", "[star]|{b}|}{|"},
        {"{../common/builtin/star}", "<color=#ff0000>{../common/builtin/star}|"},
    };
    for (const auto& [text, expected] : cases) {
        On<TextWithImages>("Bubble").LayoutText(text);
        std::string pieces;
        // Looked up anew for each text, and the row may hold nothing from the text before. A piece
        // is either a label or a picture, the latter noted by its sprite name in square brackets.
        for (const Ref<SceneObject>& piece : harness.Find("Row1")->Children()) {
            const Ref<Label> label = piece->GetComponent<Label>();
            pieces += (label ? label->text : "[" + piece->GetComponent<Image>()->sprite->name + "]") + "|";
        }
        EXPECT_EQ(pieces, expected);
    }
}

TEST_F(ScreenLayout, AToggleShowsAPictureForOffOnAndMixed) {
    Start(R"(
- name: Toggle
  Canvas: {}
  Image: {}
  CustomCheckmarkToggle:
    {graphic: Mark, deselectedCheckmark: builtin/ring, selectedCheckmark: builtin/disc, mixedCheckmark: builtin/star}
  children: [{name: Mark, Image: {}}]
)");
    const Image& mark = On<Image>("Mark");
    EXPECT_EQ(mark.sprite->name, "ring");
    // The mark stays visible while the toggle is off, since off has a picture of its own.
    EXPECT_EQ(mark.Tint().a, 1);
    harness.Click("Toggle");
    EXPECT_EQ(mark.sprite->name, "disc");
    // The mixed picture takes precedence over the one for on.
    On<CustomCheckmarkToggle>("Toggle").SetShowMixedValue(true);
    EXPECT_EQ(mark.sprite->name, "star");
}

TEST_F(ScreenLayout, APictureThatCoversTheViewKeepsItsShapeOnEveryScreen) {
    Start("- {name: Meadow, position: [0, 0, 10], SpriteRenderer: {sprite: sprites/selector/meadow}, CoverView: {}}");
    // The view is 10 units high, the picture 16:9: it is cut at the top and bottom of a wider screen, at the sides of
    // a narrower one.
    for (const auto& [screen, shown] : {std::pair{Vec2(2000, 1000), Vec2(20, 11.25f)},
                                        {Vec2(1024, 768), Vec2(17.7778f, 10)},
                                        {Vec2(1600, 720), Vec2(22.2222f, 12.5f)}}) {
        // At 2000 by 1000 the view is 20 wide, so the picture needs 20 * 9 / 16 = 11.25 in height.
        // At 1024 by 768 the view is only 13.33 wide, so the height of 10 decides and the width is
        // 17.78.
        Resize(screen.x, screen.y);
        EXPECT_TRUE(Near(On<SpriteRenderer>("Meadow").ShownSize(), shown, 0.01f)) << screen.x;
    }
}

TEST_F(ScreenLayout, TheBordersOfAZoomedMapStayAtItsCorners) {
    Start("- {name: Map, SpriteRenderer: {sprite: builtin/square, size: [4, 2]}, ZoomFill: {}}");
    FindComponent<ZoomFill>()->zoom = 2;
    harness.Step();
    // Zoomed twice, the map is 8 by 4 and its top right corner lies at (4, 2). The upper border
    // starts there and extends 40 further up.
    EXPECT_TRUE(Near(On<SpriteRenderer>("Top").WorldBounds().Max(), {4, 42}, 0.01f));
    EXPECT_TRUE(Near(PositionOf("Bottom"), {-4, -2}));
}

}
}
