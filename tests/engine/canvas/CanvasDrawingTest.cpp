/*
 * Starts small scenes written as text, renders them and checks single pixels of the screenshot,
 * counted from the bottom left with y upwards. Draw builds a canvas and returns its picture; a
 * test that then changes an object needs a new Screenshot, since an earlier Picture keeps the old
 * frame. The gallery test uses no fixture: it loads a stored scene, resizes the screen, and judges
 * boxes and hues through OnScreen, Inside and CountCoralAndPlum before it tries typing and
 * choosing.
 */
#include "engine/base/Palette.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/platform/Screen.h"
#include "engine/render/Rendering.h"
#include "engine/text/Label.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

namespace WendraGame {
namespace {

// Red, green and blue are compared as one distance and alpha is left out, so a scaled colour such
// as RED * 0.5f matches by its brightness alone. With channels from 0 to 1, one channel may be off
// by about 7 steps of 255.
MATCHER_P(IsColor, expected, fmt::format("is {}", expected)) {
    const Color seen = arg;
    *result_listener << fmt::format("it is {}", seen);
    return glm::distance(Vec3(seen.r, seen.g, seen.b), Vec3(expected.r, expected.g, expected.b)) < 0.03f;
}

class CanvasDrawingTest : public testing::Test {
protected:
    /// A black canvas of 100 by 100 pixels that holds these objects.
    Picture Draw(const std::string& children, const std::string& mode = "Overlay") {
        // The black background makes a pixel that nothing covers read as black, and ConstantPixels
        // keeps sizes in the tests equal to pixels. The children go inside a list, so several
        // objects are parted by commas.
        harness.StartSceneText("- {name: Camera, tag: MainCamera, Camera: {backgroundColor: black}}\n"
                               "- {name: Canvas, Canvas: {scaling: ConstantPixels, mode: " +
                               mode + "}, children: [" + children + "]}");
        return Rendering::Screenshot();
    }

    Harness harness{100, 100};
};

// Red shows where both masks let it through, the disc and the left half. (25, 50) passes both and
// is halved by the group's alpha; (75, 50) is outside the half; (5, 5) is about 64 from the
// centre, outside the radius of 50. Front comes first among the children, yet its sorting order
// puts its box from 45 to 55 over the red at (47, 50).
TEST_F(CanvasDrawingTest, MasksGroupsAndSortingShowInEveryMode) {
    for (const char* mode : {"Overlay", "Camera"}) {
        const Picture picture = Draw(R"(
            {name: Front, RectTransform: {size: 10}, Canvas: {overrideSorting: true, sortingOrder: 1}, Image: {color: blue}},
            {name: Disc, Image: {radius: 50}, Mask: {useGraphic: true, showGraphic: false}, children: [
              {name: Half, RectTransform: {anchor: [0, 0, 0.5, 1]}, Mask: {}, CanvasGroup: {alpha: 0.5}, children: [
                {name: Paint, RectTransform: {size: 400}, Image: {color: red}}]}]})",
                                     mode);
        EXPECT_THAT(picture.At(25, 50), IsColor(Color::RED * 0.5f)) << mode;
        EXPECT_THAT(picture.At(75, 50), IsColor(Color::BLACK)) << mode;
        EXPECT_THAT(picture.At(5, 5), IsColor(Color::BLACK)) << mode;
        EXPECT_THAT(picture.At(47, 50), IsColor(Color::BLUE)) << mode;
    }
}

TEST_F(CanvasDrawingTest, AButtonOnATiltedWorldCanvasIsHitWhereItIsDrawn) {
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, Camera: {backgroundColor: black}}
- {name: Sign, position: [1, 1, 5], rotation: [0, 30, 0], scale: 0.01, RectTransform: {size: 100},
   Canvas: {mode: World}, Image: {color: red}, Button: {}}
)");
    int clicks = 0;
    FindComponent<Button>()->onClick.Add([&] { ++clicks; });
    EXPECT_THAT(Rendering::Screenshot().At(67, 67), IsColor(Color::RED));
    // This click must miss the sign and the next must hit it, so the count of 1 checks both the
    // drawn shape and its surroundings.
    harness.Click(Vec2(50, 50));
    harness.Click(Vec2(67, 67));
    EXPECT_EQ(clicks, 1);
}

// 0.625 of a turn is 225 degrees. Clockwise from the top, (75, 75) lies at 45 and (40, 10) at
// about 194, both filled; (10, 40) lies at about 256 and (25, 75) at 315, both empty.
TEST_F(CanvasDrawingTest, ARadialFillRunsClockwiseFromTheTop) {
    const Picture picture = Draw("{name: Clock, Image: {fill: Radial, fillAmount: 0.625}}");
    EXPECT_THAT(picture.At(75, 75), IsColor(Color::WHITE));
    EXPECT_THAT(picture.At(40, 10), IsColor(Color::WHITE));
    EXPECT_THAT(picture.At(10, 40), IsColor(Color::BLACK));
    EXPECT_THAT(picture.At(25, 75), IsColor(Color::BLACK));
}

TEST_F(CanvasDrawingTest, AShapeIsDrawnAsItIsNowAfterItChanges) {
    Picture picture = Draw("{name: Card, RectTransform: {size: 40}, Image: {color: red, radius: 8}}");
    EXPECT_THAT(picture.At(50, 50), IsColor(Color::RED));
    EXPECT_THAT(picture.At(20, 50), IsColor(Color::BLACK));
    const Ref<Image> card = FindComponent<Image>();
    card->color = Color::BLUE;
    EXPECT_THAT(Rendering::Screenshot().At(50, 50), IsColor(Color::BLUE));
    // The box grows from 30..70 to 10..90. Its corner of radius 8 is then centred on (18, 18), and
    // (14, 14) is about 5.7 from there, so it is covered.
    card->rectTransform->SetSize({80, 80});
    picture = Rendering::Screenshot();
    EXPECT_THAT(picture.At(20, 50), IsColor(Color::BLUE));
    EXPECT_THAT(picture.At(14, 14), IsColor(Color::BLUE)); // within the rounded corner
    // A radius of half the side makes the box a circle round (50, 50), and (14, 14) is about 51
    // from its centre.
    card->radius = 40;
    EXPECT_THAT(Rendering::Screenshot().At(14, 14), IsColor(Color::BLACK));
}

TEST_F(CanvasDrawingTest, AMaterialGreysAnImageOut) {
    const Picture picture =
        Draw("{name: Locked, Image: {sprite: builtin/disc, color: red, material: {greyscale: true}}}");
    EXPECT_THAT(picture.At(50, 50), IsColor(Color::WHITE * Color::RED.Grayscale()));
}

TEST_F(CanvasDrawingTest, AGlyphIsCrispWhereItsLayoutSaysAndOnlyWhileVisible) {
    const Picture picture = Draw("{name: Bar, CanvasLabel: {text: '|', fontSize: 300, color: white}}");
    const Ref<Label> label = FindComponent<Label>();
    const Rect ink = label->GetLayout().characters[0].quad;
    int lit = 0;
    int grey = 0;
    // One row across the bar is sorted into nearly white and in-between pixels. A crisp bar has
    // in-between ones just at its two edges, while a blurred one would have more than the 4
    // allowed.
    for (int x = 0; x < 100; ++x) {
        lit += picture.At(x, 50).r > 245;
        grey += picture.At(x, 50).r > 10 && picture.At(x, 50).r <= 245;
    }
    EXPECT_NEAR(lit, ink.width, 3);
    EXPECT_LE(grey, 4);
    label->maxVisibleCharacters = 0;
    EXPECT_THAT(Rendering::Screenshot().At(50, 50), IsColor(Color::BLACK));
}

/// Where an object of a canvas lies on the screen, in pixels.
Rect OnScreen(const Harness& harness, std::string_view name) {
    // Two opposite corners give the whole box as long as the object isn't turned on the screen.
    const Ref<RectTransform> rect = harness.Find(name)->GetComponent<RectTransform>();
    return Rect::FromMinMax(rect->LocalToScreen(rect->LocalRect().Min()), rect->LocalToScreen(rect->LocalRect().Max()));
}

bool Inside(const Rect& inner, const Rect& outer) {
    // A box that starts at -0.4 still counts as inside a screen that starts at 0.
    constexpr float ROUNDING = 0.5f;
    return inner.x >= outer.x - ROUNDING && inner.y >= outer.y - ROUNDING &&
           inner.Max().x <= outer.Max().x + ROUNDING && inner.Max().y <= outer.Max().y + ROUNDING;
}

/// How many pixels in the box are of a reddish and of a purplish hue, as the painted corners give a label.
std::pair<int, int> CountCoralAndPlum(const Picture& picture, const Rect& box) {
    int coral = 0;
    int plum = 0;
    // The box is cut to whole pixels, without its far row and column. White and grey meet neither
    // test, as their channels are equal; red 230, green 110, blue 100 counts as coral.
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.Max().y); ++y) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.Max().x); ++x) {
            const Color32 pixel = picture.At(x, y);
            coral += pixel.r > pixel.g + 70 && pixel.r > pixel.b + 60;
            plum += pixel.b > pixel.g + 40 && pixel.r > pixel.g + 15 && pixel.r < 170;
        }
    }
    return {coral, plum};
}

TEST(CanvasGallery, DrawsOnEveryShapeOfScreen) {
    Harness harness;
    harness.StartScene("CanvasGallery");
    const Ref<Label> painted = harness.Find("Painted")->GetComponent<Label>();
    const char* const cards[] = {"Text Card", "Widget Card", "Shape Card"};
    for (const auto& [width, height] : {std::pair(1280, 720), std::pair(1024, 768), std::pair(1600, 720)}) {
        const std::string shape = fmt::format("{}x{}", width, height);
        Screen::SetResolution(width, height, false);
        harness.Run(0.2);
        for (int i = 0; i < std::ssize(painted->GetLayout().characters); ++i)
            painted->SetCharacterColors(i, {Palette::PLUM, Palette::CORAL, Palette::CORAL, Palette::PLUM});
        harness.SaveScreenshot("CanvasGallery-" + shape);

        // The cards stand whole and side by side on the screen, and the painted corners show their two colours.
        const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Inside(OnScreen(harness, cards[i]), screen)) << cards[i] << " at " << shape;
            if (i > 0) EXPECT_LT(OnScreen(harness, cards[i - 1]).Max().x, OnScreen(harness, cards[i]).x) << shape;
        }
        const auto [coral, plum] = CountCoralAndPlum(Rendering::Screenshot(), OnScreen(harness, "Painted"));
        EXPECT_GT(coral, 20) << shape;
        EXPECT_GT(plum, 20) << shape;
    }

    // The click gives the field the keyboard and typing leaves the caret at the end, so Left with
    // Shift and Control selects the last word.
    harness.Click("Name");
    harness.Type("A name that is too long for the field");
    harness.Press(KeyCode::LeftArrow, {KeyCode::LeftShift, KeyCode::LeftControl});
    harness.SaveScreenshot("CanvasGallery-typing");
    EXPECT_EQ(harness.Find("Name")->GetComponent<InputField>()->SelectedText(), "field");

    harness.Click("Animal");
    harness.Press(KeyCode::DownArrow);
    harness.SaveScreenshot("CanvasGallery-choosing");
    // The list opens whole on the screen, with every animal in it.
    const Rect list = OnScreen(harness, "Open List");
    // The last pass of the loop above left the screen at 1600 by 720.
    EXPECT_TRUE(Inside(list, {0, 0, 1600, 720}));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Inside(OnScreen(harness, fmt::format("Item {}", i)), list)) << "Item " << i;
}

}
}
