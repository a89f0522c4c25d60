#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace WendraGame {

class Material;
class Painter;

/// Lines and rectangles for charts, drawn at z = 0 in the painter's own space.
namespace GraphicsTools {

/// Draws nothing between points that all but coincide.
void DrawLine(Painter& painter, Vec2 pointA, Vec2 pointB, Color color, float width);
/// A chain of `segments` lines, at least two, from `start` to `end`. The tangents are control points.
void DrawBezierLine(Painter& painter, Vec2 start, Vec2 startTangent, Vec2 end, Vec2 endTangent, Color color,
                    float width, int segments);
Vec2 CubeBezier(Vec2 start, Vec2 startTangent, Vec2 end, Vec2 endTangent, float t);
/// Logs an error when there is no material.
void DrawRectangle(Painter& painter, const Rect& rect, Color color, const Material* material);

}

namespace DebugDraw {

/// In a debug build, outlines the rectangle in the world for `duration` seconds.
void DrawRect(const Rect& rect, Color color, float duration, float z);

}

}
