/*
 * Converts colours between float channels, bytes, hue-saturation-value, hexadecimal digits and
 * names. Parsing goes by the leading '#', either to the digits or to a table of names; the palette
 * has its own table behind the same lookup. Printing passes through Color32, so channels outside 0
 * to 1 come out clamped.
 */
#include "engine/base/Color.h"

#include "engine/base/Math.h"
#include "engine/base/Palette.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <charconv>
#include <span>

namespace WendraGame {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// Names must be lower case here, since FindNamed lowers only the name it is given. Some differ
// from the constants of the same name: "green" is 0x008000 while Color::GREEN is "lime", and
// "yellow" is not Color::YELLOW.
constexpr NamedColor COMMON_COLORS[] = {
    {"white", Color::WHITE},
    {"black", Color::BLACK},
    {"clear", Color::CLEAR},
    {"transparent", Color::CLEAR},
    {"red", Color::RED},
    {"green", Color::FromHex(0x008000)},
    {"blue", Color::BLUE},
    {"yellow", Color::FromHex(0xFFFF00)},
    {"cyan", Color::CYAN},
    {"aqua", Color::CYAN},
    {"magenta", Color::MAGENTA},
    {"fuchsia", Color::MAGENTA},
    {"gray", Color::FromHex(0x808080)},
    {"grey", Color::FromHex(0x808080)},
    {"silver", Color::FromHex(0xC0C0C0)},
    {"lime", Color::GREEN},
    {"orange", Color::FromHex(0xFFA500)},
    {"brown", Color::FromHex(0xA52A2A)},
    {"purple", Color::FromHex(0x800080)},
    {"pink", Color::FromHex(0xFFC0CB)},
    {"maroon", Color::FromHex(0x800000)},
    {"olive", Color::FromHex(0x808000)},
    {"navy", Color::FromHex(0x000080)},
    {"teal", Color::FromHex(0x008080)},
    {"darkblue", Color::FromHex(0x00008B)},
    {"lightblue", Color::FromHex(0xADD8E6)},
};

// Only Palette::Find looks here; Color::Parse does not know these names.
constexpr NamedColor PALETTE_COLORS[] = {
    {"sky", Palette::SKY},   {"meadow", Palette::MEADOW}, {"sun", Palette::SUN},     {"coral", Palette::CORAL},
    {"plum", Palette::PLUM}, {"sea", Palette::SEA},       {"paper", Palette::PAPER}, {"ink", Palette::INK},
};

std::optional<Color> FindNamed(std::span<const NamedColor> table, std::string_view name) {
    const std::string lowerCase = Text::ToLower(name);
    const auto found = std::ranges::find(table, std::string_view(lowerCase), &NamedColor::name);
    return found == table.end() ? std::nullopt : std::optional(found->color);
}

std::optional<Color> ParseHex(std::string_view text) {
    std::string digits;
    // Up to four digits are the short form, where each stands for two: "f80" becomes "ff8800", and
    // then "ff8800FF" as missing alpha means opaque.
    for (const char digit : text)
        digits.append(text.size() <= 4 ? 2 : 1, digit);
    if (digits.size() == 6) digits += "FF";
    uint32_t rgba = 0;
    const char* end = digits.data() + digits.size();
    // Other lengths fail here, as five digits stay five and two become four. A character that is
    // not a digit stops from_chars before the end.
    if (digits.size() != 8 || std::from_chars(digits.data(), end, rgba, 16).ptr != end) return std::nullopt;
    return Color::FromHex(rgba >> 8, float(rgba & 0xFF) / 255);
}

uint8_t ToByte(float channel) {
    // Adding 0.5 rounds to nearest: 0.5 gives 128, and 1 gives 255.5, cut to 255. NaN fails the
    // comparison and becomes 0.
    return channel > 0 ? static_cast<uint8_t>(std::min(channel, 1.0f) * 255 + 0.5f) : 0;
}

}

Color Color::FromHsv(float hue, float saturation, float value) {
    // The hue circle has six sectors, and each channel runs the same curve from a different shift.
    // For hue 0 at full saturation and value, red's sector 5 gives min(5, -1), clamped to 0, so it
    // stays 1; green's 3 and blue's 1 both give 1, so they drop to 0.
    const auto channel = [&](float shift) {
        const float sector = Math::Repeat(shift + hue * 6, 6);
        return value * (1 - saturation * Math::Clamp01(std::min(sector, 4 - sector)));
    };
    return {channel(5), channel(3), channel(1), 1};
}

void Color::ToHsv(float& hue, float& saturation, float& value) const {
    value = std::max({r, g, b});
    const float range = value - std::min({r, g, b});
    // Black would divide by zero, so its saturation is set to 0.
    saturation = value > 0 ? range / value : 0;
    // A grey has no hue, and range is the divisor below. When red is largest the hue can come out
    // negative and is wrapped: (1, 0, 0.5) gives -0.5, then 5.5, then about 0.917.
    if (range == 0)
        hue = 0;
    else if (value == r)
        hue = Math::Repeat((g - b) / range, 6) / 6;
    else if (value == g)
        hue = (2 + (b - r) / range) / 6;
    else
        hue = (4 + (r - g) / range) / 6;
}

std::optional<Color> Color::Parse(std::string_view text) {
    return text.starts_with('#') ? ParseHex(text.substr(1)) : FindNamed(COMMON_COLORS, text);
}

Color Color::Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Math::Clamp01(t));
}
Color Color::LerpUnclamped(Color from, Color to, float t) {
    return from + (to - from) * t;
}

std::string Color::ToHex(bool withAlpha) const {
    const Color32 bytes = Color32::From(*this);
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b, bytes.a).substr(0, withAlpha ? 8 : 6);
}

Color32 Color32::From(Color color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

std::optional<Color> Palette::Find(std::string_view name) {
    return FindNamed(PALETTE_COLORS, name);
}

}

fmt::format_context::iterator fmt::formatter<WendraGame::Color>::format(const WendraGame::Color& color,
                                                                        fmt::format_context& context) const {
    return fmt::format_to(context.out(), "#{}", color.ToHex(true));
}
