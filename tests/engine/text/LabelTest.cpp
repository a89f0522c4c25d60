/*
 * Checks text labels by the layouts they produce: which characters remain once tags are read,
 * where lines, words and links fall, and in what colours glyphs are drawn. The fixture builds one
 * canvas label, 400 by 200 at font size 40, whose layout coordinates start from its centre. Tests
 * set its text through a helper and compare entries, indices and extents, with indices counted in
 * UTF-16 units. The last two tests turn to a world label and to distance fields.
 */
#include "engine/base/Text.h"
#include "engine/render/Rendering.h"
#include "engine/text/CanvasLabel.h"
#include "engine/text/DistanceField.h"
#include "engine/text/Typesetter.h"
#include "engine/text/WorldLabel.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

namespace WendraGame {
namespace {

using testing::ElementsAre;

class LabelTest : public testing::Test {
protected:
    LabelTest() {
        harness.StartSceneText(R"(
- name: Canvas
  Canvas: {}
  children: [{name: Label, RectTransform: {size: [400, 200]}, CanvasLabel: {fontSize: 40}}]
)");
        label = FindComponent<Label>();
    }

    // Lays the text out at once, with no frame in between. The result is a reference, so a test
    // that needs old values after a change copies them first.
    const TextLayout& Show(std::string text) {
        label->text = std::move(text);
        return label->GetLayout();
    }

    // Both ends are inclusive, and the bound on the layout's size lets INT_MAX mean "to the end".
    // Units are gathered before conversion because a surrogate pair spans two entries and neither
    // half converts alone.
    std::string Characters(int first = 0, int last = INT_MAX) {
        std::u16string units;
        const TextLayout& layout = label->GetLayout();
        for (int i = first; i <= last && i < std::ssize(layout.characters); ++i)
            units += layout.characters[i].character;
        return Text::FromUtf16(units);
    }

    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const TextLine& line : label->GetLayout().lines)
            lines.push_back(Characters(line.firstCharacterIndex, line.lastCharacterIndex));
        return lines;
    }

    Harness harness;
    Ref<Label> label;
};

TEST_F(LabelTest, KnownTagsVanishAndAllElseStaysAsWritten) {
    // A tag goes only if its name and value are both understood: "<b>" vanishes inside "1 < 2 <b>>
    // 0", while a bad colour, a bad size and an unclosed "<b" stay. The quoted sprite form leaves
    // one U+FFFC in its place.
    const std::pair<const char*, const char*> cases[] = {{"<b>a<i>b<#FF8000>c</color></size>", "abc"},
                                                         {"<color=red><alpha=#80><size=70%>a", "a"},
                                                         {"<odd>1 < 2 <b>> 0", "<odd>1 < 2 > 0"},
                                                         {"<color=nope><size=x><#12><b", "<color=nope><size=x><#12><b"},
                                                         {"<SPRITE=icons:star>", "<SPRITE=icons:star>"},
                                                         {"a<sprite=\"icons\" name=\"star\">b", "a\uFFFCb"},
                                                         {"a\\nb\\", "a\nb\\"}};
    for (const auto& [written, shown] : cases) {
        Show(written);
        EXPECT_EQ(Characters(), shown);
    }
    label->richText = label->parseControlCharacters = false;
    Show("<b>\\n");
    EXPECT_EQ(Characters(), "<b>\\n");
}

TEST_F(LabelTest, ColourTagsNestAndFadeWithTheLabel) {
    label->color = Color::BLUE.WithAlpha(0.5f);
    Show("a<#FF0000>b<color=white>c</color>d</color><alpha=#00>e");
    std::vector<Color> colors;
    for (int i = 0; i < 5; ++i)
        colors.push_back(label->CharacterColors(i)[0]);
    const Color red = Color::RED.WithAlpha(0.5f);
    // Closing white returns to red, not to the label's colour, so "d" matches "b". The label's
    // alpha of 0.5 carries over to tag colours, and the alpha tag brings "e" to 0 while keeping
    // its blue.
    EXPECT_THAT(colors, ElementsAre(label->color, red, Color::WHITE.WithAlpha(0.5f), red, Color::BLUE.WithAlpha(0)));
}

TEST_F(LabelTest, RecolouringLastsUntilTheNextLayout) {
    Show("ab");
    label->SetCharacterColor(1, Color::RED);
    harness.Step();
    EXPECT_EQ(label->CharacterColors(1)[2], Color::RED);
    label->ForceLayout();
    EXPECT_EQ(label->CharacterColors(1)[2], label->color);
}

TEST_F(LabelTest, EveryUnitHasAnEntryAndLettersNeverJoin) {
    // Eight entries: three letters, a space, "a", its combining mark and the two surrogates of the
    // emoji. Were "ffi" joined into one glyph, its letters would not each be visible.
    const TextLayout& layout = Show("ffi a\u0308\U0001F600");
    ASSERT_EQ(layout.characters.size(), 8);
    for (const int i : {0, 1, 2})
        EXPECT_TRUE(layout.characters[i].isVisible);
    EXPECT_FALSE(layout.characters[3].isVisible);
    EXPECT_GT(layout.characters[3].quad.width, 5);
    // Glyph id 0 is a font's missing-glyph slot, so this checks that the font covers each of these
    // letters.
    for (const PlacedGlyph& glyph : Show("ÅßŻőếñ Καλημέρας Жёлтый").glyphs)
        EXPECT_NE(glyph.id, 0) << "no glyph for character " << glyph.characterIndex;
}

TEST_F(LabelTest, LinesKeepTheSpaceTheyEndAt) {
    const TextLayout& layout = Show("Mark the spaces with the pins!\nIt's well-made");
    EXPECT_THAT(Lines(), ElementsAre("Mark the spaces with ", "the pins!\n", "It's well-made"));
    // The space a line wraps at counts, which makes four here. The line break counts too, so "the
    // pins!\n" has two.
    EXPECT_EQ(layout.lines[0].spaceCount, 4);
    EXPECT_EQ(layout.lines[1].spaceCount, 2);
    EXPECT_NEAR(layout.lines[0].extents.Center().x, 0, 0.01);
    EXPECT_NEAR(layout.Extents().Center().y, 0, 0.01);
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 150);
    ASSERT_EQ(layout.words.size(), 8);
    EXPECT_EQ(layout.WordText(7), "well-made");
    // The point is level with the middle line, but the longer first line reaches further right, so
    // its last word is nearer than "pins".
    EXPECT_EQ(layout.WordText(label->NearestWord({1000, 360})), "with");
    EXPECT_EQ(layout.WordText(label->NearestWord({680, 360})), "pins");
}

TEST_F(LabelTest, WordsLeavePunctuationOutAndCountInUtf16Units) {
    // Apostrophes and hyphens belong to a word only singly and between letters: "rock'n'roll"
    // stays whole, "well--made" splits, and the marks around "'Quoted'" or before "-x" drop off.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Mark all the words, that are before punctuation marks. Correct: maybe?",
         {"Mark", "all", "the", "words", "that", "are", "before", "punctuation", "marks", "Correct", "maybe"}},
        {"'Quoted' dogs' well--made -x", {"Quoted", "dogs", "well", "made", "x"}},
        {"rock'n'roll, \u00E4iti!", {"rock'n'roll", "\u00E4iti"}},
        {"... ! ?", {}}};
    for (const auto& [written, words] : cases) {
        const TextLayout& layout = Show(written);
        std::vector<std::string> found;
        for (int i = 0; i < std::ssize(layout.words); ++i)
            found.push_back(layout.WordText(i));
        EXPECT_EQ(found, words) << written;
    }
    // Relies on the table's last text, which has no words, still being shown; a case added after
    // it would change this result.
    EXPECT_EQ(label->NearestWord({640, 360}), -1);
    const TextLayout& layout = Show("\U0001F600 go");
    ASSERT_EQ(layout.words.size(), 1);
    // The emoji takes units 0 and 1 and the space unit 2, so "go" starts at 3.
    EXPECT_EQ(layout.words[0].firstCharacterIndex, 3);
    EXPECT_EQ(layout.characters[3].character, u'g');
}

TEST_F(LabelTest, AWordIsRecolouredWithoutANewLayout) {
    const TextLayout& layout = Show("Mark the third word!");
    const TextWord third = layout.words[2];
    const float x = layout.characters[third.firstCharacterIndex].quad.x;
    for (int i = third.firstCharacterIndex; i <= third.lastCharacterIndex; ++i)
        label->SetCharacterColor(i, Color::RED);
    harness.Step();
    // The recolouring must survive the frame, and a new layout would have wiped it, so layout and
    // glyph position have to stay as they were.
    EXPECT_EQ(&label->GetLayout(), &layout);
    EXPECT_EQ(label->GetLayout().characters[third.firstCharacterIndex].quad.x, x);
    EXPECT_EQ(label->CharacterColors(third.lastCharacterIndex)[3], Color::RED);
    // "third" ends at 13 and the space is 14, so two further on is the "w" of the next word.
    EXPECT_EQ(label->CharacterColors(third.lastCharacterIndex + 2)[0], label->color);
}

/// The colour of every glyph's first corner, in the order drawn.
class GlyphColours final : public TracingPainter {
public:
    std::vector<Color32> shown;

    void BeginView(const Camera&) override {}
    void BeginPixelView() override {}
    const Camera* CurrentCamera() const override { return nullptr; }
    Vec2 Size() const override { return {800, 600}; }
    void DrawTriangles(const Brush&, const Mat4&, std::span<const Vertex>, std::span<const std::uint32_t>,
                       Color) override {}
    // Each glyph is a quad of four vertices, hence the step of 4. Quads whose brush has no
    // distance field are not counted as glyphs.
    void DrawQuads(const Brush& brush, const Mat4&, std::span<const Vertex> corners, Color, std::uint64_t) override {
        if (!brush.distanceField) return;
        for (size_t i = 0; i < corners.size(); i += 4)
            shown.push_back(corners[i].color);
    }
    void DrawMesh(const MeshDrawing&) override {}
    void PushClip(const Rect&, const Mat4&) override {}
    void PopClip() override {}
    void PushMask(const Brush&, const Mat4&, std::span<const Vertex>) override {}
    void PopMask() override {}
};

TEST_F(LabelTest, GlyphsDrawnAgainFollowEveryChangeOfColourAndOfWhatIsShown) {
    // A new painter for each trace keeps colours from an earlier one out of the list.
    const auto traced = [] {
        GlyphColours painter;
        Rendering::Trace(painter);
        return painter.shown;
    };
    const auto c = [](Color colour) { return Color32::From(colour); };
    Show("abc");
    const Color ink = label->color;
    EXPECT_THAT(traced(), ElementsAre(c(ink), c(ink), c(ink)));
    EXPECT_THAT(traced(), ElementsAre(c(ink), c(ink), c(ink)));
    label->SetCharacterColor(1, Color::RED);
    EXPECT_THAT(traced(), ElementsAre(c(ink), c(Color::RED), c(ink)));
    label->color = Color::BLUE;
    // A new label colour reaches the glyphs that follow the label, but not the one set by hand.
    EXPECT_THAT(traced(), ElementsAre(c(Color::BLUE), c(Color::RED), c(Color::BLUE)));
    label->maxVisibleCharacters = 2;
    EXPECT_THAT(traced(), ElementsAre(c(Color::BLUE), c(Color::RED)));
    label->outline = 0.05f;
    label->outlineColor = Color::GREEN;
    const Color32 rim = c(Color::GREEN);
    // The outlines of all shown glyphs come before any fill, so two visible characters give four
    // entries: two rims, then two fills.
    EXPECT_THAT(traced(), ElementsAre(rim, rim, c(Color::BLUE), c(Color::RED)));
    label->outlineColor = Color::WHITE;
    EXPECT_THAT(traced(), ElementsAre(c(Color::WHITE), c(Color::WHITE), c(Color::BLUE), c(Color::RED)));
    label->outline = 0;
    label->maxVisibleCharacters = INT_MAX;
    // New text means a new layout, which drops the red set on character 1.
    Show("ab");
    EXPECT_THAT(traced(), ElementsAre(c(Color::BLUE), c(Color::BLUE)));
}

TEST_F(LabelTest, SpacingIsInHundredthsOfAnEm) {
    Show("a b c");
    const float plain = label->PreferredWidth();
    label->wordSpacing = -20;
    // At font size 40, -20 hundredths of an em is -8, and the two spaces make that -16.
    EXPECT_NEAR(label->PreferredWidth(), plain - 16, 0.01);
    label->characterSpacing = 10;
    // Each gap grows by 10 hundredths of 40, or 4. Five characters have four gaps, as nothing is
    // added after the last, and 4 * 4 cancels the -16.
    EXPECT_NEAR(label->PreferredWidth(), plain, 0.01);
    Show("a <space=30>b c");
    EXPECT_NEAR(label->PreferredWidth(), plain + 30, 0.01);
}

TEST_F(LabelTest, ALineCanShareItsHeightWithTheOneBefore) {
    label->alignment = TextAlignment::Left;
    const TextLayout& layout = Show("<line-height=0.001>Name\n<size=70%><align=right>(note)</align>");
    // With almost no line height the second line lands on the first one's baseline. The two then
    // meet opposite edges of the 400-wide rectangle, at -200 and 200.
    EXPECT_NEAR(layout.lines[0].baseline, layout.lines[1].baseline, 0.01);
    EXPECT_NEAR(layout.lines[0].extents.x, -200, 0.01);
    EXPECT_NEAR(layout.lines[1].extents.Max().x, 200, 0.01);
}

TEST_F(LabelTest, AutomaticSizingFillsTheRectangleWithoutBreakingAWordEvenWhileInactive) {
    // Deactivated before any text is shown, so sizing cannot depend on the label being updated
    // each frame.
    label->sceneObject->SetActive(false);
    label->autoSize = true;
    label->fontSizeMax = 150;
    EXPECT_EQ(Show("a").fontSize, 150);
    const TextLayout& layout = Show("extraordinary");
    EXPECT_EQ(layout.lines.size(), 1);
    EXPECT_NEAR(layout.Extents().width, 400, 2);
    // The size found is written back to the label, so turning automatic sizing off keeps the text
    // as it was fitted.
    EXPECT_EQ(label->fontSize, layout.fontSize);
    label->autoSize = false;
    EXPECT_EQ(label->GetLayout().lines.size(), 1);
}

TEST_F(LabelTest, WhatDoesNotFitIsCutOrGoesOnToFurtherPages) {
    label->overflow = TextOverflow::Page;
    // Four lines of 50 fill the height of 200, so the fifth starts a second page. Pages count from
    // 0, and "5" is character 8 because the line breaks have entries too.
    EXPECT_EQ(Show("1\n2\n3\n4\n5").pageCount, 2);
    EXPECT_EQ(label->GetLayout().characters[8].pageNumber, 1);
    label->overflow = TextOverflow::Truncate;
    // One glyph for each of the four digits that fit; line breaks have none.
    EXPECT_EQ(label->GetLayout().glyphs.size(), 4);
    label->overflow = TextOverflow::Ellipsis;
    label->wordWrapping = false;
    const TextLayout& layout = Show("A line that is much too long for the label");
    EXPECT_FALSE(layout.characters.back().isVisible);
    EXPECT_LT(layout.InkExtents().Max().x, 180);
}

TEST_F(LabelTest, ALinkIsFoundOnlyUnderItsOwnCharacters) {
    const TextLayout& layout = Show("See <link=\"https://x.invalid/?a=1\">terms</link>.");
    // Cells are measured from the label's centre, which is at (640, 360) on screen. Character 5 is
    // the first "e" of "terms" and character 1 lies in "See", since tags take no index. This must
    // hold before links[0] is read below.
    ASSERT_EQ(label->LinkAt(Vec2(640, 360) + layout.CellOf(5).Center()), 0);
    EXPECT_EQ(layout.links[0].id, "https://x.invalid/?a=1");
    EXPECT_EQ(label->LinkAt(Vec2(640, 360) + layout.CellOf(1).Center()), -1);
}

TEST_F(LabelTest, AWorldLabelsBoundsFollowItsTextAtOnceAndItsCloneLooksTheSame) {
    harness.StartSceneText(
        "- {name: Sign, position: [3, 1], WorldLabel: {text: H, fontSize: 1, sortingOrder: 4, font: Andika-Bold}}");
    const Ref<WorldLabel> sign = FindComponent<WorldLabel>();
    const Bounds letter = sign->renderer->WorldBounds();
    EXPECT_NEAR(letter.size.y, 0.71, 0.02);
    EXPECT_NEAR(glm::distance(letter.center, Vec3(3, 1, 0)), 0, 0.02);
    sign->text = "H H H";
    // Read without a frame step, so the bounds must be brought up to date on request. Three
    // letters and two spaces are wider than three letters alone.
    EXPECT_GT(sign->renderer->WorldBounds().size.x, 3 * letter.size.x);
    const Ref<WorldLabel> copy = Clone(sign);
    EXPECT_EQ(copy->renderer->WorldBounds(), sign->renderer->WorldBounds());
    EXPECT_EQ(copy->renderer->sortingOrder, 4);
}

TEST(DistanceField, OverlappingContoursLeaveNoSeam) {
    const auto box = [](float left, float right) { return Contour{{left, 2}, {left, 18}, {right, 18}, {right, 2}}; };
    // The small box lies wholly inside the large one and runs the same way round, so it adds to
    // the shape instead of cutting a hole.
    const std::vector<uint8_t> field = MakeDistanceField({box(2, 16), {{8, 4}, {8, 16}, {12, 16}, {12, 4}}}, 20, 20, 4);
    // Column 8 has its centre at 8.5, only 0.5 from the inner box's edge but 6.5 from the outer
    // one. Beyond the spread of 4 the field is full, so 255 shows that the inner edge was ignored.
    EXPECT_EQ(field[10 * 20 + 8], 255);
    // The edge value is about 128 and a pixel is worth 32, as 128 spans the spread of 4. Centres
    // at 2.5 and 1.5 lie half a pixel to either side of the edge at 2, giving 144 and 112.
    EXPECT_NEAR(field[10 * 20 + 2], 144, 1);
    EXPECT_NEAR(field[10 * 20 + 1], 112, 1);
}

}
}
