#pragma once

#include "engine/base/Math.h"

namespace WendraGame {

class ParticleSystem;

/// For things that fly from the child's finger into a counter. They move in the space of the canvas particle system
/// that draws their trail, whose unit is half a screen's height, so a flight looks the same on every screen.
namespace Flight {

/// Seconds. Flights move in fixed steps, so that a trail is equally dense at any frame rate.
constexpr float STEP = 0.0125f;

/// Where the pointer is, kept within the screen.
Vec2 PointerIn(const ParticleSystem& trail);
void LeaveSpark(ParticleSystem& trail, Vec2 position);

}

}
