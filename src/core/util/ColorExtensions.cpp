/*
 * Converts colours between float channels, bytes, packed integers, rich-text tags, HSL and HSV,
 * and measures how far apart two colours are. The float overloads for packing and tags go through
 * ToColor32 first, so they share its truncation. Hue is a fraction of a turn in the HSL functions
 * but degrees in the HSV ones, so the two must not be mixed.
 */
#include "core/util/ColorExtensions.h"

#include "core/util/CollectionExtensions.h"
#include "engine/base/Math.h"

namespace WendraGame::ColorExtensions {

namespace {

constexpr float HSL_TOLERANCE = 0.00001f;

uint8_t ToByte(float channel) {
    // The clamp keeps the product within a byte, and turns not-a-number into 0 before the cast.
    return static_cast<uint8_t>(ExtensionMethods::Clamp(channel, 0, 1) * 255);
}

template <class AnyColor>
float SquaredDistance(AnyColor a, AnyColor b) {
    const Vec4 difference(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
    return glm::dot(difference, difference);
}

// Corrects by one turn at most, which is enough for a hue from 0 to 1 shifted by a third.
float WrapHue(float hue) {
    if (hue < 0) return hue + 1;
    return hue > 1 ? hue - 1 : hue;
}

// Over one turn the channel climbs for a sixth, stays high until a half, falls until two thirds
// and then stays low. With low 0 and high 1, a hue of 1/12 gives 0.5.
float ChannelAtHue(float low, float high, float hue) {
    hue = WrapHue(hue);
    if (6 * hue < 1) return low + (high - low) * 6 * hue;
    if (2 * hue < 1) return high;
    if (3 * hue < 2) return low + (high - low) * (2.0f / 3 - hue) * 6;
    return low;
}

}

Color32 ToColor32(Color color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

uint32_t ColorToARGBUInt(Color color) {
    return ColorToARGBUInt(ToColor32(color));
}

uint32_t ColorToARGBUInt(Color32 color) {
    // Alpha is widened to unsigned first, because a byte promotes to a signed int and a shift by
    // 24 could reach its sign bit. Bytes a 255, r 18, g 52, b 86 give 0xFF123456.
    return uint32_t{color.a} << 24 | color.r << 16 | color.g << 8 | color.b;
}

Color ARGBUIntToColor(uint32_t argb) {
    return ARGBUIntToColor32(argb);
}

Color32 ARGBUIntToColor32(uint32_t argb) {
    return {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
}

std::string ToColorTag(Color color, std::string_view content) {
    return ToColorTag(ToColor32(color), content);
}

std::string ToColorTag(Color32 color, std::string_view content) {
    // Alpha is left out, so a translucent colour gets the same tag as an opaque one.
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}{}", color.r, color.g, color.b, content,
                       content.empty() ? "" : "</color>");
}

bool CloseEnough(Color color, Color other, float epsilon) {
    return SquaredDistance(color, other) < epsilon * epsilon;
}

bool CloseEnough32(Color32 color, Color32 other, float epsilon) {
    return SquaredDistance(color, other) <= epsilon * epsilon;
}

HSL ColorToHSL(Color color) {
    const auto [min, max] = std::minmax({color.r, color.g, color.b});
    const float lightness = (min + max) / 2;
    const float spread = max - min;
    // Greys leave here, which keeps the divisions by spread below, and the saturation of black and
    // white, away from zero.
    if (spread <= HSL_TOLERANCE) return {0, 0, lightness};

    const auto distance = [&](float channel) { return ((max - channel) / 6 + spread / 2) / spread; };
    float hue = distance(color.g) - distance(color.r) + 2.0f / 3;
    if (max - color.r < HSL_TOLERANCE) {
        hue = distance(color.b) - distance(color.g);
    } else if (max - color.g < HSL_TOLERANCE) {
        hue = distance(color.r) - distance(color.b) + 1.0f / 3;
    }
    // A red with more blue than green has a negative hue before wrapping: (1, 0, 0.5) gives about
    // -0.083, which becomes 0.917.
    return {WrapHue(hue), lightness < 0.5f ? spread / (min + max) : spread / (2 - max - min), lightness};
}

Color HSLToColor(float hue, float saturation, float lightness) {
    if (saturation <= 0) return {lightness, lightness, lightness};
    const float high =
        lightness < 0.5f ? lightness * (1 + saturation) : lightness + saturation - saturation * lightness;
    const float low = 2 * lightness - high;
    return {ChannelAtHue(low, high, hue + 1.0f / 3), ChannelAtHue(low, high, hue),
            ChannelAtHue(low, high, hue - 1.0f / 3)};
}

HSV ColorToHSV(Color color) {
    const auto [min, max] = std::minmax({color.r, color.g, color.b});
    if (Math::Approximately(max, 0) || Math::Approximately(min, max)) return {-1, 0, max};

    const float spread = max - min;
    float sector = 4 + (color.r - color.g) / spread;
    // An exact comparison works because max is a copy of one of the channels. On a tie the earlier
    // channel wins: yellow (1, 1, 0) takes the red branch and gets sector 1, or 60 degrees.
    if (color.r == max) {
        sector = (color.g - color.b) / spread;
    } else if (color.g == max) {
        sector = 2 + (color.b - color.r) / spread;
    }
    const float hue = 60 * sector;
    return {hue < 0 ? hue + 360 : hue, spread / max, max};
}

Color HSVToColor(float hue, float saturation, float value, float alpha) {
    // Hue is not looked at here, so the -1 that ColorToHSV gives for a grey converts back
    // correctly.
    if (saturation == 0) return {value, value, value, alpha};
    const float position = (hue >= 360 ? std::fmod(hue, 360.0f) : hue) / 60;
    const int sector = Math::TruncateToInt(position);
    const float fraction = position - static_cast<float>(sector);
    const float low = value * (1 - saturation);
    const float falling = value * (1 - saturation * fraction);
    const float rising = value * (1 - saturation * (1 - fraction));
    // Hue 330 with saturation and value 1 has position 5.5, so sector 5 and fraction 0.5 give (1,
    // 0, 0.5) through the default case.
    switch (sector) {
    case 0: return {value, rising, low, alpha};
    case 1: return {falling, value, low, alpha};
    case 2: return {low, value, rising, alpha};
    case 3: return {low, falling, value, alpha};
    case 4: return {rising, low, value, alpha};
    default: return {value, low, falling, alpha};
    }
}

}
