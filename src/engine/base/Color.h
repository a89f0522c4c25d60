/*
 * Defines a float colour for calculating and a byte colour for storing, with the constants and the
 * fmt support for printing. Arithmetic on Color does not clamp, so results may leave the range
 * from 0 to 1 until Color32::From brings them back. Bytes turn into floats implicitly, but the way
 * back, which loses precision, has to be asked for.
 */
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace WendraGame {

/// A colour with channels from 0 to 1, not premultiplied. White unless told otherwise.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    /// From 0xRRGGBB.
    static constexpr Color FromHex(uint32_t rgb, float alpha = 1) {
        // Shifts bind tighter than the mask: 0xFF8000 gives 255, 128 and 0, so about (1, 0.502,
        // 0). Bits above the lowest 24 are ignored.
        return {float(rgb >> 16 & 0xFF) / 255, float(rgb >> 8 & 0xFF) / 255, float(rgb & 0xFF) / 255, alpha};
    }

    /// Hue, saturation and value, each from 0 to 1.
    static Color FromHsv(float hue, float saturation, float value);
    /// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a common colour name, in any case.
    static std::optional<Color> Parse(std::string_view text);
    // Here t is held between 0 and 1, so the result stays between the two colours.
    static Color Lerp(Color from, Color to, float t);
    // A t outside 0 to 1 goes past the ends: from 0.2 to 0.6 at 1.5 gives 0.8.
    static Color LerpUnclamped(Color from, Color to, float t);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // The weights add up to 1, so a grey keeps its value. Alpha has no part in it.
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    void ToHsv(float& hue, float& saturation, float& value) const;
    /// "RRGGBB" or "RRGGBBAA", without a '#'.
    std::string ToHex(bool withAlpha = false) const;

    // The operators treat alpha like the other channels: the sum of two opaque colours has an
    // alpha of 2.
    constexpr Color operator+(Color other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    constexpr Color operator-(Color other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    // This fades as well as darkens: an opaque colour times 0.5 has an alpha of 0.5. WithAlpha can
    // restore it.
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    constexpr Color operator/(float divisor) const { return {r / divisor, g / divisor, b / divisor, a / divisor}; }
    constexpr Color& operator+=(Color other) { return *this = *this + other; }
    constexpr Color& operator-=(Color other) { return *this = *this - other; }
    constexpr Color& operator*=(Color other) { return *this = *this * other; }
    constexpr Color& operator*=(float factor) { return *this = *this * factor; }
    friend constexpr Color operator*(float factor, Color color) { return color * factor; }
    bool operator==(const Color&) const = default;

    // Only declared here, because Color is still incomplete inside its own body; the constexpr
    // definitions follow the class.
    static const Color WHITE, BLACK, CLEAR, GRAY, RED, GREEN, BLUE, YELLOW, CYAN, MAGENTA;
};

inline constexpr Color Color::WHITE{1, 1, 1, 1};
inline constexpr Color Color::BLACK{0, 0, 0, 1};
inline constexpr Color Color::CLEAR{0, 0, 0, 0};
inline constexpr Color Color::GRAY{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::RED{1, 0, 0, 1};
inline constexpr Color Color::GREEN{0, 1, 0, 1};
inline constexpr Color Color::BLUE{0, 0, 1, 1};
inline constexpr Color Color::YELLOW{1, 0.92f, 0.016f, 1};
inline constexpr Color Color::CYAN{0, 1, 1, 1};
inline constexpr Color Color::MAGENTA{1, 0, 1, 1};

/// A colour of one byte a channel, as pictures and vertices store it.
struct Color32 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    /// Clamps and rounds each channel.
    static Color32 From(Color color);

    // Going to Color and back through From returns the same bytes, since From rounds to nearest.
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

}

/// Prints "#RRGGBBAA".
template <>
struct fmt::formatter<WendraGame::Color> : fmt::formatter<fmt::string_view> {
    fmt::format_context::iterator format(const WendraGame::Color& color, fmt::format_context& context) const;
};
