#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/text/TextLayout.h"

#include <climits>
#include <memory>

namespace WendraGame {

class Typesetter;
struct Sprite;

/// Rich text in a rectangle: what CanvasLabel and WorldLabel share. Set `text` and the fields of TextFormat
/// directly; the layout follows when it is next asked for or drawn, also while the object is inactive. A rectangle
/// with no width or height does not limit the text that way.
class Label : public Graphic, public LayoutContent, public TextFormat {
public:
    std::string text;
    /// Later characters keep their places but are not drawn.
    int maxVisibleCharacters = INT_MAX;
    /// Counted from 1; for TextOverflow::Page.
    int pageToDisplay = 1;
    /// Multiplies every glyph's colour, whatever tags and recolouring made of it.
    Color faceColor;
    /// A rim around the glyphs, in ems; at most 0.1.
    float outline = 0;
    Color outlineColor;

    static void Describe(Description<Label>& d);

    Label();
    ~Label() override;

    /// False, with the font left as it is, when there is no such font resource.
    bool SetFont(std::string_view resourceName);

    /// Where every line, word and character is, in the object's local space. With `autoSize` it also sets
    /// `fontSize`. The result lasts until the label is next laid out.
    const TextLayout& GetLayout();
    /// Lays out anew, which also undoes recolouring.
    const TextLayout& ForceLayout();

    /// The width of the text without wrapping, and its height at the rectangle's width; at the largest size when
    /// sizing is automatic.
    float PreferredWidth();
    float PreferredHeight();
    /// The size of the text when it may be that wide.
    Vec2 PreferredSize(float width = Math::INFINITE);
    /// The box around the ink on show, in local space and in the world.
    Bounds TextBounds();
    Bounds WorldTextBounds();

    /// Indices into the layout's words and links, or -1.
    int NearestWord(Vec2 screenPoint);
    int LinkAt(Vec2 screenPoint);

    /// Recolours a character until the next layout. Corners run bottom left, top left, top right, bottom right.
    void SetCharacterColors(int characterIndex, const std::array<Color, 4>& corners);
    void SetCharacterColor(int characterIndex, Color value) {
        SetCharacterColors(characterIndex, {value, value, value, value});
    }
    std::array<Color, 4> CharacterColors(int characterIndex);

    LayoutSize Measure(Axis axis) override;

protected:
    void DrawText(Painter& painter, const Mat4& toWorld, Color tint);

private:
    /// What has been worked out for one text and its format.
    struct Cache;

    Cache& Current();
    int ShownPage();
    bool IsShown(const TextLayout& layout, int characterIndex, int page) const;
    std::array<Color, 4> ColorsOf(int characterIndex) const;
    void DrawGlyphs(Painter& painter, const Mat4& toWorld, Color tint, bool rim);
    void MakeGlyphs(int page, float growth, bool rim);
    void DrawPicturesAndUnderlines(Painter& painter, const Mat4& toWorld, Color tint);

    std::unique_ptr<Cache> cache;
};

}
