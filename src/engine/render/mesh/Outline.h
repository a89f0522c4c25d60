#pragma once

#include "engine/base/Math.h"

#include <span>
#include <vector>

namespace WendraGame {

/// A point of a flat curve that runs counter-clockwise around what it encloses. A sharp corner is two points at one
/// place, each with the normal of its own side.
struct OutlinePoint {
    Vec2 position;
    Vec2 normal;
    /// Moving every point against this by the same amount keeps the curve's edges parallel to the old ones.
    Vec2 mitre;
};

using Outline = std::vector<OutlinePoint>;

/// Straight edges in `edgeSteps` pieces each, with corners rounded off over about `cornerRadius` in `cornerSteps`.
Outline CorneredOutline(std::span<const Vec2> corners, bool closed, float cornerRadius, int edgeSteps = 1,
                        int cornerSteps = 4);
/// A smooth curve through the points, with `steps` pieces between each two.
Outline SmoothOutline(std::span<const Vec2> points, bool closed, int steps);
/// Appends part of a circle. Angles are in degrees, counter-clockwise from the x axis.
void AppendArc(Outline& outline, Vec2 center, float radius, float fromAngle, float toAngle, int steps);

/// Positive for a counter-clockwise polygon.
float SignedArea(std::span<const Vec2> polygon);
/// Clockwise triangles that fill a closed outline, which may be concave but must not cross itself.
std::vector<std::uint32_t> Triangulate(const Outline& outline);

/// A Catmull-Rom spline through `points`, which it includes, with `steps` pieces between each two.
template <class T>
std::vector<T> SampleSpline(std::span<const T> points, bool closed, int steps) {
    const int count = static_cast<int>(points.size());
    const auto at = [&](int index) -> T {
        if (closed) return points[(index + count) % count];
        if (index < 0) return points[0] * 2.0f - points[1];
        return index < count ? points[index] : points[count - 1] * 2.0f - points[count - 2];
    };
    std::vector<T> samples;
    for (int span = 0; span < (closed ? count : count - 1); span++) {
        const T a = at(span - 1), b = at(span), c = at(span + 1), d = at(span + 2);
        for (int step = 0; step < steps; step++) {
            const float t = static_cast<float>(step) / steps;
            const T cubic = (b - c) * 3.0f + d - a;
            const T square = a * 2.0f - b * 5.0f + c * 4.0f - d;
            samples.push_back(b + ((cubic * t + square) * t + c - a) * t * 0.5f);
        }
    }
    if (!closed) samples.push_back(points.back());
    return samples;
}

}
