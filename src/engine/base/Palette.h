#pragma once

#include "engine/base/Color.h"

/// The colours every screen is painted with. Scene files name them in lower case.
namespace WendraGame::Palette {

inline constexpr Color SKY = Color::FromHex(0xBFE6FF);
inline constexpr Color MEADOW = Color::FromHex(0x7CC96B);
inline constexpr Color SUN = Color::FromHex(0xFFD54A);
inline constexpr Color CORAL = Color::FromHex(0xFF7A6B);
inline constexpr Color PLUM = Color::FromHex(0x7B5EA7);
inline constexpr Color SEA = Color::FromHex(0x2FA7C9);
inline constexpr Color PAPER = Color::FromHex(0xFFF8E7);
inline constexpr Color INK = Color::FromHex(0x2B2A4C);

/// Ignores case.
std::optional<Color> Find(std::string_view name);

}
