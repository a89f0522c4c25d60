/*
 * Builds canvases from text and checks where the layout code puts each rectangle, as boxes in
 * screen pixels with the origin at the bottom left. Start begins a new scene each time, so a test
 * can run through several cases, and OnScreen turns a rectangle's local corners into the box that
 * IsBox compares. Changes to a running scene take effect in different ways: some tests measure at
 * once, others call Step or Layout::Rebuild first so that the groups arrange their children again.
 */
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/platform/Screen.h"
#include "engine/text/Label.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

namespace WendraGame {
namespace {

MATCHER_P4(IsBox, x, y, width, height, "") {
    *result_listener << fmt::format("at {} sized {}", arg.Min(), arg.Size());
    // The four numbers are compared as one distance, so small errors in position and size add up
    // towards the same limit.
    return glm::distance(Vec4(arg.x, arg.y, arg.width, arg.height), Vec4(x, y, width, height)) < 0.05f;
}

class LayoutTest : public testing::Test {
protected:
    void Start(const std::string& children) {
        harness.StartSceneText("- {name: Canvas, Canvas: {}, children: [" + children + "]}");
    }

    Ref<RectTransform> RectOf(std::string_view name) { return harness.Find(name)->GetComponent<RectTransform>(); }

    Rect OnScreen(Ref<RectTransform> rect) {
        return Rect::FromMinMax(rect->LocalToScreen(rect->LocalRect().Min()),
                                rect->LocalToScreen(rect->LocalRect().Max()));
    }

    Rect OnScreen(std::string_view name) { return OnScreen(RectOf(name)); }

    Harness harness;
};

TEST_F(LayoutTest, FilesPlaceRectanglesWithKeysInAnyOrderAndClonesLandOnTheirOriginals) {
    // The canvas is 1280 by 720. A margin lists left, top, right, bottom: [10, 20, 30, 40] leaves
    // 1280 - 40 = 1240 by 720 - 60 = 660 at (10, 40). With TopRight, 1280 - 20 - 80 = 1180. The
    // case with a pivot shows that the pivot written before the anchor still holds: its centre is
    // at (50, 370), so a box of 20 starts at (40, 360).
    const std::pair<const char*, Rect> cases[] = {
        {"{}", {0, 0, 1280, 720}},
        {"{size: [200, 100]}", {540, 310, 200, 100}},
        {"{margin: [10, 20, 30, 40]}", {10, 40, 1240, 660}},
        {"{margin: 20, size: 80, anchor: TopRight}", {1180, 620, 80, 80}},
        {"{height: 100, margin: 10, anchor: BottomEdge}", {10, 10, 1260, 100}},
        {"{pivot: [0.5, 0.5], anchor: Left, at: [50, 10], size: 20}", {40, 360, 20, 20}},
        {"{anchor: [0.5, 0, 1, 0.5]}", {640, 0, 640, 360}}};
    for (const auto& [fields, box] : cases) {
        Start(fmt::format("{{name: A, RectTransform: {}}}", fields));
        EXPECT_THAT(OnScreen("A"), IsBox(box.x, box.y, box.width, box.height)) << fields;
        EXPECT_EQ(OnScreen(Clone(RectOf("A"), harness.Find("Canvas"))), OnScreen("A")) << fields;
    }
}

TEST_F(LayoutTest, AnchoredPositionAndTransformFollowEachOtherAndTheParent) {
    Start("{name: A, RectTransform: {size: 200}, children: [{name: B, RectTransform: {anchor: TopRight, size: 20}}]}");
    const Ref<RectTransform> corner = RectOf("B");
    corner->transform->Translate({-5, 0, 0});
    EXPECT_EQ(corner->AnchoredPosition(), Vec2(-5, 0));
    int changes = 0;
    RectOf("A")->sizeChanged.Add([&] { ++changes; });
    // A now spans 440 to 840, and B keeps its offset of -5 from the top right corner: 840 - 5 - 20
    // = 815. The second, equal call must not raise sizeChanged.
    RectOf("A")->SetSize({400, 200});
    RectOf("A")->SetSize({400, 200});
    EXPECT_EQ(changes, 1);
    EXPECT_THAT(OnScreen("B"), IsBox(815, 440, 20, 20));
    corner->sceneObject->SetParent(harness.Find("Canvas"), Keep::WorldPose);
    EXPECT_THAT(OnScreen("B"), IsBox(815, 440, 20, 20));
    // A zero offset is now measured from the canvas, the new parent, so B lands in the screen's
    // corner at 1280 - 20 and 720 - 20.
    corner->SetAnchoredPosition({});
    EXPECT_THAT(OnScreen("B"), IsBox(1260, 700, 20, 20));
}

TEST_F(LayoutTest, CanvasesCoverAnyScreenAndKeepTheirReferenceSizeInView) {
    harness.StartSceneText(R"(
- {name: Overlay, Canvas: {}}
- {name: Viewed, Canvas: {mode: Camera}}
- {name: Camera, tag: MainCamera, position: [3, 2, -10], rotation: [20, 30, 0], Camera: {}}
)");
    Screen::SetResolution(640, 480, false);
    harness.Step();
    for (const char* name : {"Overlay", "Viewed"}) {
        EXPECT_THAT(OnScreen(name), IsBox(0, 0, 640, 480));
        // The width stays at 1280 units, so a unit is 640 / 1280 = 0.5 pixels and the height of
        // 480 pixels makes 960 units.
        EXPECT_EQ(RectOf(name)->Size(), Vec2(1280, 960));
    }
    harness.Find("Viewed")->SetParent(harness.Find("Overlay"));
    EXPECT_THAT(OnScreen("Viewed"), IsBox(0, 0, 640, 480));
}

// Padding leaves 480 by 80. A, C and two gaps take 100 + 60 + 40, so B gets the other 280, and C's
// preferred height of 200 is cut to 80. Without B nothing takes up the spare room: A, C and one
// gap need 180, and the remaining 300 is split evenly, which puts A at 10 + 150.
TEST_F(LayoutTest, ARowSharesItsRoomAndSkipsInactiveChildren) {
    Start(R"({name: Row, RectTransform: {anchor: BottomLeft, size: [500, 100]},
              HorizontalLayoutGroup: {padding: 10, spacing: 20}, children: [
                {name: A, RectTransform: {size: [100, 40]}},
                {name: B, LayoutElement: {flexibleWidth: 1, flexibleHeight: 1}},
                {name: C, LayoutElement: {preferredWidth: 60, preferredHeight: 200}}]})");
    EXPECT_THAT(OnScreen("A"), IsBox(10, 30, 100, 40));
    EXPECT_THAT(OnScreen("B"), IsBox(130, 10, 280, 80));
    EXPECT_THAT(OnScreen("C"), IsBox(430, 10, 60, 80));
    harness.Find("B")->SetActive(false);
    harness.Step();
    EXPECT_THAT(OnScreen("A"), IsBox(160, 30, 100, 40));
}

TEST_F(LayoutTest, AFittedColumnGrowsWithItsWrappedText) {
    Start(R"({name: Column, RectTransform: {width: 200}, VerticalLayoutGroup: {padding: 10},
              ContentSizeFitter: {fitHeight: true}, children: [{name: Text, CanvasLabel: {text: one, fontSize: 40}}]})");
    // One line takes 50 besides the padding of 20. The longer text has to fit a width of 180 and
    // breaks into three lines: 3 * 50 + 20 = 170.
    EXPECT_FLOAT_EQ(RectOf("Column")->Height(), 70);
    FindComponent<Label>()->text = "seven eleven twelve";
    Layout::Rebuild(harness.Find("Column"));
    EXPECT_FLOAT_EQ(RectOf("Column")->Height(), 170);
}

TEST_F(LayoutTest, GridsAndFlowsWrapAndADisabledGroupLetsGo) {
    const std::string cells = "children: [{name: A, RectTransform: {size: 50}}, {name: B, RectTransform: {size: 50}}, "
                              "{name: C, RectTransform: {size: 50}}]";
    for (const char* group : {"GridLayoutGroup: {cellSize: 50, spacing: 10, alignment: TopLeft}",
                              "FlowLayoutGroup: {spacing: 10, lineSpacing: 10, alignment: TopLeft}"}) {
        Start(fmt::format("{{name: Tray, RectTransform: {{anchor: BottomLeft, size: [120, 200]}}, {}, {}}}", group,
                          cells));
        // Two cells and a gap take 110 of the 120, so C wraps to the second line, at 200 - 50 - 10
        // - 50 = 90.
        EXPECT_THAT(OnScreen("B"), IsBox(60, 150, 50, 50));
        EXPECT_THAT(OnScreen("C"), IsBox(0, 90, 50, 50));

        // Moving a child through its transform doesn't make the group arrange it again, so the
        // shift outlasts the step.
        RectOf("B")->transform->Translate({7, 0, 0});
        harness.Step();
        EXPECT_THAT(OnScreen("B"), IsBox(67, 150, 50, 50));
        // The group must be off before A goes; otherwise C would move up into the room that A
        // leaves.
        FindComponent<LayoutGroup>()->SetEnabled(false);
        DestroyNow(harness.Find("A"));
        harness.Step();
        EXPECT_THAT(OnScreen("C"), IsBox(0, 90, 50, 50));
    }
}

TEST_F(LayoutTest, AFlowCanRunFromRightToLeftKeepingItsAlignment) {
    const std::string cells = "children: [{name: A, RectTransform: {size: 50}}, {name: B, RectTransform: {size: 30}}, "
                              "{name: C, RectTransform: {size: 50}}]";
    const std::tuple<const char*, float, float, float> cases[] = {{"TopLeft", 40, 0, 0}, {"TopRight", 70, 30, 70}};
    for (const auto& [alignment, a, b, c] : cases) {
        Start(fmt::format("{{name: Row, RectTransform: {{anchor: BottomLeft, size: [120, 200]}}, "
                          "FlowLayoutGroup: {{spacing: 10, alignment: {}, rightToLeft: true}}, {}}}",
                          alignment, cells));
        EXPECT_THAT(OnScreen("A"), IsBox(a, 150, 50, 50)) << alignment;
        EXPECT_THAT(OnScreen("B"), IsBox(b, 160, 30, 30)) << alignment;
        EXPECT_THAT(OnScreen("C"), IsBox(c, 100, 50, 50)) << alignment;
    }
}

}
}
