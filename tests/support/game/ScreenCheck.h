#pragma once

#include "engine/base/Math.h"

#include <string>

namespace WendraGame {

/// What a parent sees at a glance on whatever the canvases show now, each fault a test failure: a raw text key,
/// letters that leave the screen or their own box, letters that run into other letters, letters with less than 7:1
/// contrast to the plain face they are printed on, and a button smaller than 64 units (pixels at 1280x720). Text
/// that a scroll view has moved out of sight, and letters with a rim of their own, are passed over where they
/// cannot be judged.
/// Rolling text may reach past the screen's edges.
enum class Edges { Hold, MayBePassed };
void ExpectTidyScreen(Vec2 screenSize, const std::string& where, Edges edges = Edges::Hold);

/// The contrast of two colours as the web's accessibility rules define it, from 1 to 21.
float ContrastRatio(struct Color a, struct Color b);

}
