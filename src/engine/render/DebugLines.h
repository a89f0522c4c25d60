#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

#include <vector>

namespace WendraGame {
class Painter;
}

/// Lines in the world that code leaves for a while to show a developer where it aims or looks. They are drawn over
/// the picture of the main camera, on top of the scene, two pixels wide. The view is off at the start: until it is
/// shown, Draw keeps nothing and costs next to nothing.
namespace WendraGame::DebugLines {

struct Line {
    Vec3 from{0};
    Vec3 to{0};
    Color color;
    /// Real time, in seconds, after which the line is gone.
    double until = 0;
};

/// A line for `seconds` of real time from now; with 0, for the next picture only.
void Draw(Vec3 from, Vec3 to, Color color, float seconds = 0);

void Show(bool shown);
bool Shown();

/// The lines that the next picture shows.
const std::vector<Line>& Lines();

/// A segment between two points of the screen, in pixels from its bottom left corner, `width` pixels across.
void DrawSegment(Painter& painter, Vec2 from, Vec2 to, Color color, float width);

}
