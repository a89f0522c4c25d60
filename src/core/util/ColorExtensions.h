#pragma once

#include "engine/base/Color.h"

#include <cstdint>
#include <string>
#include <string_view>

/// The form 0xAARRGGBB in which colours are saved and catalogued, and other colour spaces.
namespace WendraGame::ColorExtensions {

/// Each from 0 to 1.
struct HSL {
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
};

struct HSV {
    float hue = 0; ///< In degrees; -1 for a grey.
    float saturation = 0;
    float value = 0;
};

/// Channels are truncated, not rounded: 0.5 gives 127.
Color32 ToColor32(Color color);

uint32_t ColorToARGBUInt(Color color);
uint32_t ColorToARGBUInt(Color32 color);
Color ARGBUIntToColor(uint32_t argb);
Color32 ARGBUIntToColor32(uint32_t argb);

/// The opening rich-text tag and, when there is content, the content and the closing tag.
std::string ToColorTag(Color color, std::string_view content = {});
std::string ToColorTag(Color32 color, std::string_view content = {});

/// Whether the colours, as four-component vectors, are less than `epsilon` apart.
bool CloseEnough(Color color, Color other, float epsilon = 0.1f);
/// Whether the bytes are at most `epsilon` apart.
bool CloseEnough32(Color32 color, Color32 other, float epsilon = 1);

HSL ColorToHSL(Color color);
Color HSLToColor(float hue, float saturation, float lightness);
HSV ColorToHSV(Color color);
Color HSVToColor(float hue, float saturation, float value, float alpha = 1);

}
