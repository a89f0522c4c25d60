/*
 * Lays out a text on demand and draws its glyphs, pictures and underlines. What is derived from
 * the text and its format sits in one Cache: Current replaces it when either changes, and
 * GetLayout redoes the layout when the rectangle does. Queries and drawing bring the layout up to
 * date first, often by way of ShownPage, and then read cache->layout directly. The glyph quads
 * stay in the Cache too, one set for the rims and one for the faces, until something they were
 * made from changes.
 */
#include "engine/text/Label.h"

#include "engine/base/Log.h"
#include "engine/base/Palette.h"
#include "engine/canvas/Quads.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Typesetter.h"

namespace WendraGame {
namespace {

// In ems.
constexpr float MAX_OUTLINE = 0.1f;
/// Room around a glyph's ink for its smooth edge.
constexpr float EDGE_MARGIN = 0.06f;
constexpr float UNDERLINE_DROP = 0.16f;
constexpr float UNDERLINE_THICKNESS = 0.06f;

// Tries the path as a whole sprite first, then as a part of a sheet: "icons/star" means the part
// "star" of "icons". A path without a slash has no second chance.
std::shared_ptr<Sprite> LoadPicture(const std::string& path) {
    if (auto sprite = Resources::Load<Sprite>(path)) return sprite;
    if (const size_t slash = path.rfind('/'); slash != std::string::npos) {
        for (const std::shared_ptr<Sprite>& part : Sprite::LoadParts(path.substr(0, slash)))
            if (part->name == path.substr(slash + 1)) return part;
    }
    Log::Warning("No picture '{}' for a text", path);
    return nullptr;
}

/// In a file: the name of a font resource.
struct FontField {
    const Font* font = nullptr;

    static FontField FromData(const DataNode& node, const ReadContext&) {
        const Font* font = Font::Find(node.AsString());
        if (!font) node.Fail("no font '" + node.text + "'");
        return {font};
    }
};

/// In a file: a flag, or the limits as [min, max].
struct AutoSizeField {
    bool on = false;
    std::optional<Vec2> limits;

    static AutoSizeField FromData(const DataNode& node, const ReadContext&) {
        AutoSizeField field{node.IsList() || node.AsBool()};
        if (node.IsList()) Codec::Read(field.limits, node);
        return field;
    }

    void ApplyTo(Label& label) const {
        label.autoSize = on;
        if (!limits) return;
        label.fontSizeMin = limits->x;
        label.fontSizeMax = limits->y;
    }
};

}

// Text and format are const: a change in either means a new Cache, and with the old one go the
// layout, the measurements, the recoloured characters and the picture references.
struct Label::Cache {
    Cache(std::string text, const TextFormat& format)
        : text(std::move(text)), format(format), typesetter(this->text, format) {}

    const std::string text;
    const TextFormat format;
    const Typesetter typesetter;

    std::optional<Vec2> unwrappedSize;
    /// The last width asked about, and the size at it.
    std::optional<std::pair<float, Vec2>> wrappedSize;

    std::optional<TextLayout> layout;
    Rect area;
    std::map<int, std::array<Color, 4>> recoloured;
    /// By the layout's glyphs; filled as they are drawn.
    std::vector<const GlyphAtlas::Glyph*> fields;
    /// The glyphs' quads as last drawn, the rims' and the faces', with what they were made from.
    struct Glyphs {
        int page = 0;
        int visible = 0;
        Color color;
        float outline = 0;
        Color outlineColor;
        std::vector<Vertex> quads;
        /// Runs of quads on one page of the atlas: the page, where its run ends, and the run's revision (see
        /// NewQuadsRevision).
        struct Run {
            const Texture* page;
            size_t end;
            std::uint64_t revision;
        };
        std::vector<Run> runs;
    };
    std::array<std::optional<Glyphs>, 2> glyphs;
    // Holds null for a picture that was not found, so the search and its warning come once per
    // Cache.
    std::map<std::string, std::shared_ptr<Sprite>> pictures;
};

void Label::Describe(Description<Label>& d) {
    d.Base<Graphic>();
    d.Field("text", &Label::text);
    d.Property(
        "font", [](Label& label) { return FontField{label.font}; },
        [](Label& label, FontField field) { label.font = field.font; });
    d.Field("fontSize", &Label::fontSize);
    d.Property(
        "autoSize", [](Label& label) { return AutoSizeField{label.autoSize}; },
        [](Label& label, AutoSizeField field) { field.ApplyTo(label); });
    d.Field("fontSizeMin", &Label::fontSizeMin);
    d.Field("fontSizeMax", &Label::fontSizeMax);
    d.Field("bold", &Label::bold);
    d.Field("italic", &Label::italic);
    d.Field("underline", &Label::underline);
    d.Field("alignment", &Label::alignment);
    d.Field("wordWrapping", &Label::wordWrapping);
    d.Field("overflow", &Label::overflow);
    d.Field("characterSpacing", &Label::characterSpacing);
    d.Field("wordSpacing", &Label::wordSpacing);
    d.Field("lineSpacing", &Label::lineSpacing);
    d.Field("richText", &Label::richText);
    d.Field("parseControlCharacters", &Label::parseControlCharacters);
    d.Field("maxVisibleCharacters", &Label::maxVisibleCharacters);
    d.Field("pageToDisplay", &Label::pageToDisplay);
    d.Field("faceColor", &Label::faceColor);
    d.Field("outline", &Label::outline);
    d.Field("outlineColor", &Label::outlineColor);
}

Label::Label() {
    color = Palette::INK;
}

Label::~Label() = default;

bool Label::SetFont(std::string_view resourceName) {
    const Font* found = Font::Find(resourceName);
    if (found) font = found;
    return found;
}

Label::Cache& Label::Current() {
    // GetLayout writes the fitted size into fontSize. Replacing it in this copy keeps that from
    // counting as a changed format, which would throw the Cache away.
    TextFormat format = *this;
    // With automatic sizing the font size is a result, and measuring goes by the largest.
    if (autoSize) format.fontSize = fontSizeMax;
    if (!cache || cache->text != text || cache->format != format) cache = std::make_unique<Cache>(text, format);
    return *cache;
}

// Recoloured characters, atlas entries and quads go by the indices of the layout, so they are
// dropped with it. The reference holds until the layout is next redone, be it for a new text,
// format or rectangle or by ForceLayout.
const TextLayout& Label::GetLayout() {
    Cache& current = Current();
    const Rect area = rectTransform->LocalRect();
    if (!current.layout || current.area != area) {
        current.layout = current.typesetter.Set(area);
        current.area = area;
        current.recoloured.clear();
        current.fields.assign(current.layout->glyphs.size(), nullptr);
        current.glyphs = {};
    }
    fontSize = current.layout->fontSize;
    return *current.layout;
}

// Sets the text again even if nothing changed, which also undoes SetCharacterColors; measurements
// and pictures are kept.
const TextLayout& Label::ForceLayout() {
    Current().layout.reset();
    return GetLayout();
}

// A width of 0 or less means no limit. With an unwrapped width of 300, asking for 400 returns the
// unwrapped size, while 200 is measured at that limit and remembered until another such width is
// asked for.
Vec2 Label::PreferredSize(float width) {
    Cache& current = Current();
    if (!current.unwrappedSize)
        current.unwrappedSize = current.typesetter.Measure(current.format.fontSize, Math::INFINITE);
    if (width <= 0 || width >= current.unwrappedSize->x) return *current.unwrappedSize;
    if (!current.wrappedSize || current.wrappedSize->first != width)
        current.wrappedSize = {width, current.typesetter.Measure(current.format.fontSize, width)};
    return current.wrappedSize->second;
}

float Label::PreferredWidth() {
    return PreferredSize().x;
}

float Label::PreferredHeight() {
    return PreferredSize(rectTransform->Width()).y;
}

// The height is taken at the rectangle's present width, so the width has to be settled before the
// vertical axis is measured. With automatic sizing, or an overflow mode other than Overflow, the
// height may go down to 0.
LayoutSize Label::Measure(Axis axis) {
    if (axis == HORIZONTAL) return {.preferred = PreferredWidth()};
    const bool canShrink = autoSize || overflow != TextOverflow::Overflow;
    return {.min = canShrink ? 0 : PreferredHeight(), .preferred = PreferredHeight()};
}

// Turns the 1-based pageToDisplay into an index within range: with 3 pages, 0 gives 0 and 9 gives
// 2. It also brings the layout up to date, on which its callers rely when they use cache->layout.
int Label::ShownPage() {
    return Math::Clamp(pageToDisplay, 1, GetLayout().pageCount) - 1;
}

Bounds Label::TextBounds() {
    const int page = ShownPage();
    const Rect ink = cache->layout->InkExtents(page);
    return {Vec3(ink.Center(), 0), Vec3(ink.Size(), 0)};
}

Bounds Label::WorldTextBounds() {
    return TextBounds().Transformed(transform->LocalToWorld());
}

int Label::NearestWord(Vec2 screenPoint) {
    const int page = ShownPage();
    return cache->layout->NearestWord(rectTransform->ScreenToLocal(screenPoint), page);
}

int Label::LinkAt(Vec2 screenPoint) {
    const int page = ShownPage();
    return cache->layout->LinkAt(rectTransform->ScreenToLocal(screenPoint), page);
}

// The call to GetLayout has to come before the colours are stored, as it may clear them, and the
// index must fit the current layout. Both sets of quads are dropped because DrawGlyphs does not
// compare recoloured characters. The colours last until the next layout.
void Label::SetCharacterColors(int characterIndex, const std::array<Color, 4>& corners) {
    if (characterIndex < 0 || characterIndex >= std::ssize(GetLayout().characters))
        throw std::out_of_range(fmt::format("The label has no character {}", characterIndex));
    cache->recoloured[characterIndex] = corners;
    cache->glyphs = {};
}

std::array<Color, 4> Label::CharacterColors(int characterIndex) {
    GetLayout();
    return ColorsOf(characterIndex);
}

// Colours from SetCharacterColors win outright, alpha included. Otherwise a tag's colour replaces
// the label's, while the label's alpha multiplies the tag's: 0.8 under a label at 0.5 gives 0.4.
// The label's own colour enters at alpha 1, or its alpha would count twice.
std::array<Color, 4> Label::ColorsOf(int characterIndex) const {
    if (const auto own = cache->recoloured.find(characterIndex); own != cache->recoloured.end()) return own->second;
    const CharacterStyle& style = cache->layout->characters.at(characterIndex).style;
    const Color tagged = style.color.value_or(color.WithAlpha(1));
    const Color shown = tagged.WithAlpha(style.alpha.value_or(tagged.a) * color.a);
    return {shown, shown, shown, shown};
}

bool Label::IsShown(const TextLayout& layout, int characterIndex, int page) const {
    return characterIndex < maxVisibleCharacters && layout.characters[characterIndex].pageNumber == page;
}

void Label::DrawText(Painter& painter, const Mat4& toWorld, Color tint) {
    if (text.empty()) return;
    GetLayout();
    // Rims are drawn without faceColor, which tints the faces and the underlines.
    if (outline > 0) DrawGlyphs(painter, toWorld, tint, true);
    DrawGlyphs(painter, toWorld, tint * faceColor, false);
    DrawPicturesAndUnderlines(painter, toWorld, tint);
}

/// The rims of all glyphs go under the faces of all, so that none cuts into its neighbour. The quads are made once
/// for as long as the layout, the characters on show and their colours stay, as they do on most frames.
void Label::DrawGlyphs(Painter& painter, const Mat4& toWorld, Color tint, bool rim) {
    const int page = ShownPage();
    const float growth = rim ? std::min(outline, MAX_OUTLINE) : 0;
    std::optional<Cache::Glyphs>& made = cache->glyphs[rim];
    // The tint is not compared, since it is applied at drawing: a fade by tint needs no new quads.
    if (!made || made->page != page || made->visible != maxVisibleCharacters || made->color != color ||
        made->outline != growth || (rim && made->outlineColor != outlineColor)) {
        MakeGlyphs(page, growth, rim);
    }
    // The edge is the field value taken as the boundary. The field is 0.5 on the outline and falls
    // to 0 at SPREAD, so a growth of 0.1 moves the edge to 0.5 - 0.4 = 0.1.
    Brush brush{.distanceField = true, .edge = 0.5f - 0.5f * growth / GlyphAtlas::SPREAD};
    size_t start = 0;
    for (const auto& [texture, end, revision] : made->runs) {
        brush.texture = texture;
        painter.DrawQuads(brush, toWorld, std::span(made->quads).subspan(start, end - start), tint, revision);
        start = end;
    }
}

void Label::MakeGlyphs(int page, float growth, bool rim) {
    const TextLayout& layout = *cache->layout;
    // A quad reaching past the spread would show what lies beside the glyph on the page: an
    // outline of 0.1 asks for 0.16 and gets 0.125.
    const float margin = std::min(EDGE_MARGIN + growth, GlyphAtlas::SPREAD);
    Cache::Glyphs made{
        .page = page, .visible = maxVisibleCharacters, .color = color, .outline = growth, .outlineColor = outlineColor};
    made.quads.reserve(4 * layout.glyphs.size());
    const Texture* texture = nullptr;
    // Closes the run for the page in texture, so it has to be called before texture changes. It
    // adds nothing when no quads have come since the last run, as at the first glyph.
    const auto endRun = [&] {
        if (made.quads.size() > (made.runs.empty() ? 0 : made.runs.back().end))
            made.runs.push_back({texture, made.quads.size(), NewQuadsRevision()});
    };

    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        const PlacedGlyph& glyph = layout.glyphs[i];
        if (!glyph.font || !IsShown(layout, glyph.characterIndex, page)) continue;
        const GlyphAtlas::Glyph*& field = cache->fields[i];
        if (!field) field = &GlyphAtlas::Get(*glyph.font, glyph.id);
        if (field->page != texture) endRun();
        texture = field->page;

        const float size = layout.characters[glyph.characterIndex].fontSize;
        const auto corners = Quads::CornersOf(Quads::Grown(field->ink, margin));
        const auto uvs = Quads::CornersOf(Quads::Grown(field->inkUv, margin * GlyphAtlas::UvPerEm()));
        const std::array<Color, 4> colors = ColorsOf(glyph.characterIndex);
        for (int corner = 0; corner < 4; ++corner) {
            // The rim takes just the alpha of its character's colour, so that both fade together.
            const Color shown = rim ? outlineColor.WithAlpha(outlineColor.a * colors[corner].a) : colors[corner];
            made.quads.push_back({Vec3(glyph.origin + corners[corner] * size, 0), uvs[corner], Color32::From(shown)});
        }
    }
    endRun();
    cache->glyphs[rim] = std::move(made);
}

void Label::DrawPicturesAndUnderlines(Painter& painter, const Mat4& toWorld, Color tint) {
    const int page = ShownPage();
    const TextLayout& layout = *cache->layout;
    for (const PlacedGlyph& glyph : layout.glyphs) {
        if (glyph.font || !IsShown(layout, glyph.characterIndex, page)) continue;
        const auto [entry, isNew] = cache->pictures.try_emplace(glyph.sprite);
        if (isNew) entry->second = LoadPicture(glyph.sprite);
        const Sprite* picture = entry->second.get();
        if (!picture) continue;
        const TextCharacter& character = layout.characters[glyph.characterIndex];
        // Fits the longer side: a 64 by 32 picture gets the full size across and half of it in
        // height.
        const float scale =
            Typesetter::PICTURE_SIZE * character.fontSize / std::max(picture->rect.width, picture->rect.height);
        const Vec2 half = picture->rect.Size() * scale / 2.0f;
        // Without a colour tag the picture keeps its own colours, whatever the label's, but still
        // takes on the character's alpha.
        const Color shown = character.style.color.value_or(Color::WHITE).WithAlpha(ColorsOf(glyph.characterIndex)[0].a);
        std::vector<Vertex> quad;
        Quads::AddRect(quad, Rect::FromMinMax(character.quad.Center() - half, character.quad.Center() + half),
                       picture->UvRect(), shown);
        painter.DrawQuads({.texture = picture->texture.get()}, toWorld, quad, tint);
    }

    std::vector<Vertex> strokes;
    for (int i = 0; i < std::ssize(layout.characters); ++i) {
        const TextCharacter& character = layout.characters[i];
        if (!character.style.underline || !IsShown(layout, i, page)) continue;
        // Cuts the stroke at the right end of the line's extents; a character that starts at or
        // beyond it gets none.
        const float end = std::min(character.advanceEnd, layout.lines[character.lineNumber].extents.Max().x);
        if (end <= character.origin) continue;
        // At font size 50 the stroke runs from 8 to 5 below the baseline.
        const Rect stroke{character.origin, character.baseline - UNDERLINE_DROP * character.fontSize,
                          end - character.origin, UNDERLINE_THICKNESS * character.fontSize};
        Quads::AddRect(strokes, stroke, {}, ColorsOf(i)[0]);
    }
    if (!strokes.empty()) painter.DrawQuads({}, toWorld, strokes, tint * faceColor);
}

}
