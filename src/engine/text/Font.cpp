/*
 * Finds font files, shapes text with HarfBuzz and reads glyph outlines with FreeType, giving
 * lengths in ems. Both libraries work on one mapped file, held by a Face that also owns their
 * handles. Loaded fonts sit in a map inside Find, which the default, styled and fallback lookups
 * go through. A glyph id from Shape has meaning in that font alone, so its ink box and outline
 * must be asked of the same one.
 */
#include "engine/text/Font.h"

#include "engine/resources/Resources.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

namespace WendraGame {
namespace {

constexpr std::string_view DEFAULT_FONT = "Andika";
/// The name by which content and screens ask for the default font.
constexpr std::string_view DEFAULT_FONT_ALIAS = "DefaultFontSDF";
/// Has the Greek alphabet and the symbols that the default font lacks.
constexpr std::string_view FALLBACK_FONT = "DejaVuSans";

/// How far a line may stray from the curve it stands for, in ems.
constexpr float CURVE_TOLERANCE = 0.0007f;

constexpr hb_feature_t Without(hb_tag_t feature) {
    return {feature, 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
}

constexpr hb_feature_t NO_LIGATURES[] = {Without(HB_TAG('l', 'i', 'g', 'a')), Without(HB_TAG('c', 'l', 'i', 'g'))};
constexpr const char* SHAPERS[] = {"ot", nullptr};

FT_Library FreeType() {
    static const FT_Library library = [] {
        FT_Library opened = nullptr;
        if (FT_Init_FreeType(&opened) != 0) throw std::runtime_error("Could not start FreeType");
        return opened;
    }();
    return library;
}

/// Collects an outline as FreeType walks it.
struct OutlineFlattener {
    float emsPerUnit = 0;
    std::vector<Contour> contours;

    Vec2 ToEms(const FT_Vector* point) const { return Vec2(point->x, point->y) * emsPerUnit; }

    // Cuts the curve into equal steps of t. The error of such chords falls with the square of
    // their number, hence the root: a bend of 0.1 ems gives sqrt(0.075 / 0.0007) = 10.4, so 11
    // steps. The start is already in the contour, so the loop begins at step 1.
    void AddCubic(Vec2 first, Vec2 second, Vec2 end) {
        const Vec2 start = contours.back().back();
        const float bend =
            std::max(glm::length(start - 2.0f * first + second), glm::length(first - 2.0f * second + end));
        const int steps = std::max(1, static_cast<int>(std::ceil(std::sqrt(0.75f * bend / CURVE_TOLERANCE))));
        for (int step = 1; step <= steps; ++step) {
            const float t = static_cast<float>(step) / steps;
            const float u = 1 - t;
            contours.back().push_back(u * u * u * start + 3 * u * u * t * first + 3 * u * t * t * second +
                                      t * t * t * end);
        }
    }

    static OutlineFlattener& From(void* user) { return *static_cast<OutlineFlattener*>(user); }

    static int MoveTo(const FT_Vector* to, void* user) {
        From(user).contours.push_back({From(user).ToEms(to)});
        return 0;
    }

    static int LineTo(const FT_Vector* to, void* user) {
        From(user).contours.back().push_back(From(user).ToEms(to));
        return 0;
    }

    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
        OutlineFlattener& self = From(user);
        const Vec2 pull = self.ToEms(control);
        const Vec2 end = self.ToEms(to);
        // The cubic of the same shape has its controls two thirds of the way to the single one:
        // between 0 and 6 with the control at 3, they are 2 and 4.
        self.AddCubic(glm::mix(self.contours.back().back(), pull, 2.0f / 3), glm::mix(end, pull, 2.0f / 3), end);
        return 0;
    }

    static int CubicTo(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user) {
        OutlineFlattener& self = From(user);
        self.AddCubic(self.ToEms(first), self.ToEms(second), self.ToEms(to));
        return 0;
    }
};

}

/// The font file as the shaper and the outline reader see it.
struct Font::Face {
    /// The file, mapped rather than read: only the tables and glyphs in use take memory.
    hb_blob_t* bytes = nullptr;
    FT_Face outlines = nullptr;
    hb_font_t* shaper = nullptr;
    float emsPerUnit = 0;

    // Returns null when the file is missing or cannot be opened. A half-built Face then cleans up
    // through its destructor, which is why the handles start as null.
    static std::unique_ptr<Face> Load(const std::string& path) {
        const ResourceFile* file = Resources::Find(path, "ttf");
        if (!file) return nullptr;
        auto face = std::make_unique<Face>();
        face->bytes = hb_blob_create_from_file_or_fail(file->location.c_str());
        if (!face->bytes) return nullptr;
        unsigned size = 0;
        const auto* data = reinterpret_cast<const FT_Byte*>(hb_blob_get_data(face->bytes, &size));
        if (FT_New_Memory_Face(FreeType(), data, size, 0, &face->outlines) != 0) return nullptr;
        hb_face_t* tables = hb_face_create(face->bytes, 0);
        face->shaper = hb_font_create(tables);
        face->emsPerUnit = 1.0f / hb_face_get_upem(tables);
        hb_face_destroy(tables);
        return face;
    }

    ~Face() {
        hb_font_destroy(shaper);
        // Must come before the blob is released, as FreeType reads from its bytes without copying
        // them.
        if (outlines) FT_Done_Face(outlines);
        hb_blob_destroy(bytes);
    }
};

Font::Font(std::string name, std::unique_ptr<Face> face) : name(std::move(name)), face(std::move(face)) {}

Font::~Font() = default;

// A failed search is remembered too, as a null entry, so a missing font is looked for once. Both
// names of the default font lead to the same object, so fonts can be told apart by address, as the
// glyph atlas does in its key.
const Font* Font::Find(std::string_view name) {
    static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    if (name == DEFAULT_FONT_ALIAS) name = DEFAULT_FONT;
    if (const auto known = fonts.find(name); known != fonts.end()) return known->second.get();

    const std::string key(name);
    std::unique_ptr<Face> face = Face::Load("fonts/" + key);
    if (!face) face = Face::Load(key);
    std::unique_ptr<Font>& font = fonts[key];
    if (face) font.reset(new Font(key, std::move(face)));
    return font.get();
}

const Font& Font::Default() {
    const Font* font = Find(DEFAULT_FONT);
    if (!font) throw std::runtime_error(fmt::format("The default font {} is missing", DEFAULT_FONT));
    return *font;
}

// Bold and italic together turn "Andika" into "Andika-BoldItalic". If that face is missing the
// result is this font, not a face with one of the two styles.
const Font& Font::Styled(bool bold, bool italic) const {
    if (!bold && !italic) return *this;
    const Font* styled = Find(name + '-' + (bold ? "Bold" : "") + (italic ? "Italic" : ""));
    return styled ? *styled : *this;
}

const Font& Font::FontFor(char32_t character) const {
    // The default font has a few Greek letters, for phonetics; a word must not be set in two fonts.
    const bool greek = character >= 0x370 && character <= 0x3FF && name.starts_with(DEFAULT_FONT);
    // Greek goes to the fallback even where this font has the letter, and starts_with makes that
    // hold for the styled faces as well. Where neither font has the character this one is
    // returned, so a caller that needs to know must still ask HasCharacter.
    if (character < U' ' || (HasCharacter(character) && !greek)) return *this;
    const Font* fallback = Find(FALLBACK_FONT);
    return fallback && fallback->HasCharacter(character) ? *fallback : *this;
}

bool Font::HasCharacter(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(face->shaper, character, &glyph);
}

std::u16string Font::Characters() const {
    std::u16string characters;
    for (char32_t character = U' '; character < 0xFFFF; ++character)
        if (FontFor(character).HasCharacter(character)) characters += static_cast<char16_t>(character);
    return characters;
}

std::vector<ShapedGlyph> Font::Shape(std::u16string_view run) const {
    const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), hb_buffer_destroy);
    hb_buffer_add_utf16(buffer.get(), reinterpret_cast<const uint16_t*>(run.data()), run.size(), 0, run.size());
    // By default HarfBuzz gives an accent the cluster of its base letter; this level lets each
    // keep its own unit, which ShapedGlyph::unit reports.
    hb_buffer_set_cluster_level(buffer.get(), HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    // A fixed language keeps the letter forms independent of the machine's locale.
    hb_buffer_set_language(buffer.get(), hb_language_from_string("en", -1));
    // Fills in what is still unset, here the script, so the direction and language have to be set
    // before it.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape_full(face->shaper, buffer.get(), NO_LIGATURES, std::size(NO_LIGATURES), SHAPERS);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        glyphs.push_back({.id = infos[i].codepoint,
                          .unit = static_cast<int>(infos[i].cluster),
                          .advance = places[i].x_advance * face->emsPerUnit,
                          .offset = Vec2(places[i].x_offset, places[i].y_offset) * face->emsPerUnit});
    }
    return glyphs;
}

// HarfBuzz gives the top edge and a negative height. At 1000 units to the em, a bearing of 700 and
// a height of -900 give a bottom of -0.2 and a height of 0.9. If the call fails, the box is empty.
Rect Font::InkBox(unsigned glyph) const {
    hb_glyph_extents_t ink{};
    hb_font_get_glyph_extents(face->shaper, glyph, &ink);
    const float scale = face->emsPerUnit;
    return {ink.x_bearing * scale, (ink.y_bearing + ink.height) * scale, ink.width * scale, -ink.height * scale};
}

// Unscaled loading leaves the points in font units, as emsPerUnit expects. The contours are
// copies, since the next load overwrites FreeType's glyph slot. A glyph that fails to load gives
// no contours, the same as a blank one.
std::vector<Contour> Font::Outline(unsigned glyph) const {
    if (FT_Load_Glyph(face->outlines, glyph, FT_LOAD_NO_SCALE) != 0) return {};
    static constexpr FT_Outline_Funcs STEPS = {OutlineFlattener::MoveTo, OutlineFlattener::LineTo,
                                               OutlineFlattener::ConicTo, OutlineFlattener::CubicTo};
    OutlineFlattener flattener{.emsPerUnit = face->emsPerUnit};
    FT_Outline_Decompose(&face->outlines->glyph->outline, &STEPS, &flattener);
    return std::move(flattener.contours);
}

}
