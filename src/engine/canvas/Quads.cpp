/*
 * Builds quad lists, four vertices to a quad, from plain and rounded rectangles. Trace gives an
 * outline a fixed number of points per corner, so two outlines traced with equal steps match point
 * for point: AddInterior joins points across one outline, AddBand those of two. AddRim stacks
 * three bands, and Cut trims a finished list along a line.
 */
#include "engine/canvas/Quads.h"

namespace WendraGame::Quads {
namespace {

constexpr int MAX_CORNER_STEPS = 24;

/// The points of an outline, anticlockwise from the top of its right side; each corner has `steps` + 1.
std::vector<Vertex> Trace(const RoundedEdge& edge, int steps) {
    static constexpr Vec2 QUADRANTS[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    // Distance from the box's centre to the centres of the corner arcs. The steps must be at least
    // 1, since the angle is divided by them.
    const Vec2 reach = edge.box.Size() / 2.0f - edge.radius;
    std::vector<Vertex> points(4 * (steps + 1));
    for (int step = 0; step <= steps; ++step) {
        const float angle = step * (Math::PI / 2) / steps;
        Vec2 outwards(std::cos(angle), std::sin(angle));
        for (int corner = 0; corner < 4; ++corner) {
            const Vec2 point = edge.box.Center() + QUADRANTS[corner] * reach + outwards * edge.radius;
            const float height = edge.box.height > 0 ? (point.y - edge.box.y) / edge.box.height : 0;
            points[corner * (steps + 1) + step] = {
                Vec3(point, 0), {}, Color32::From(Color::Lerp(edge.bottom, edge.top, height))};
            outwards = {-outwards.y, outwards.x};
        }
    }
    return points;
}

Vertex Between(const Vertex& a, const Vertex& b, float t) {
    return {glm::mix(a.position, b.position, t), glm::mix(a.uv, b.uv, t),
            Color32::From(Color::Lerp(a.color, b.color, t))};
}

}

Rect Grown(const Rect& box, float amount) {
    const Vec2 half = glm::max(box.Size() / 2.0f + amount, 0.0f);
    return Rect::FromMinMax(box.Center() - half, box.Center() + half);
}

std::array<Vec2, 4> CornersOf(const Rect& box) {
    return {box.Min(), Vec2(box.x, box.y + box.height), box.Max(), Vec2(box.x + box.width, box.y)};
}

void AddRect(std::vector<Vertex>& quads, const Rect& box, const Rect& uv, Color color) {
    const std::array<Vec2, 4> corners = CornersOf(box);
    const std::array<Vec2, 4> uvs = CornersOf(uv);
    for (int i = 0; i < 4; ++i)
        quads.push_back({Vec3(corners[i], 0), uvs[i], Color32::From(color)});
}

RoundedEdge RoundedEdge::Offset(float distance) const {
    const Rect moved = Grown(box, distance);
    // The radius changes with the distance, within what the moved box can hold: a 10 by 10 box of
    // radius 2, offset by -3, becomes 4 by 4 with radius 0.
    return {moved, Math::Clamp(radius + distance, 0, std::min(moved.width, moved.height) / 2), bottom, top};
}

RoundedEdge RoundedEdge::Faded(float opacity) const {
    return {box, radius, bottom.WithAlpha(bottom.a * opacity), top.WithAlpha(top.a * opacity)};
}

int CornerSteps(float radiusInPixels) {
    // Radius 16 gives 4 * 0.9 = 3.6, so 4 steps; radius 0 still gives the 1 that Trace needs.
    return Math::Clamp(Math::CeilToInt(std::sqrt(radiusInPixels) * 0.9f), 1, MAX_CORNER_STEPS);
}

void AddInterior(std::vector<Vertex>& quads, const RoundedEdge& edge, int steps) {
    const std::vector<Vertex> points = Trace(edge, steps);
    const int count = static_cast<int>(points.size());
    // Slices from the top down, each between mirrored points of the left and right sides.
    for (int slice = 0; slice <= 2 * steps; ++slice) {
        const int left = steps + 1 + slice;
        // Adding count keeps the index from going negative once slice exceeds steps. With 1 step
        // there are 8 points, and the slices are 2-3-0-1, 3-4-7-0 and 4-5-6-7.
        const int right = steps - slice + count;
        quads.insert(quads.end(), {points[left], points[left + 1], points[(right - 1) % count], points[right % count]});
    }
}

void AddBand(std::vector<Vertex>& quads, const RoundedEdge& inner, const RoundedEdge& outer, int steps) {
    const std::vector<Vertex> inside = Trace(inner, steps);
    const std::vector<Vertex> outside = Trace(outer, steps);
    for (size_t i = 0; i < inside.size(); ++i) {
        const size_t next = (i + 1) % inside.size();
        quads.insert(quads.end(), {inside[i], outside[i], outside[next], inside[next]});
    }
}

void AddRim(std::vector<Vertex>& quads, const RoundedEdge& edge, float width, float pixel) {
    const int steps = CornerSteps(edge.radius / pixel);
    // A thinner rim would put the inner outline outside the outer one. Width 3 and pixel 1 give
    // offsets -3.5, -2.5, -0.5 and 0.5, the first and last clear, so the colour is half faded at
    // the nominal edges, -3 and 0.
    width = std::max(width, pixel);
    const RoundedEdge outer = edge.Offset(-pixel / 2);
    const RoundedEdge inner = edge.Offset(pixel / 2 - width);
    AddBand(quads, edge.Offset(-pixel / 2 - width).Faded(0), inner, steps);
    AddBand(quads, inner, outer, steps);
    AddBand(quads, outer, edge.Offset(pixel / 2).Faded(0), steps);
}

std::vector<Vertex> Cut(const std::vector<Vertex>& quads, Vec2 point, Vec2 normal) {
    const auto depthOf = [&](const Vertex& vertex) { return glm::dot(Vec2(vertex.position) - point, normal); };
    std::vector<Vertex> result;
    std::vector<Vertex> kept;
    for (size_t first = 0; first < quads.size(); first += 4) {
        kept.clear();
        for (size_t i = 0; i < 4; ++i) {
            const Vertex& from = quads[first + i];
            const Vertex& to = quads[first + (i + 1) % 4];
            const float fromDepth = depthOf(from);
            const float toDepth = depthOf(to);
            if (fromDepth >= 0) kept.push_back(from);
            if ((fromDepth >= 0) != (toDepth >= 0))
                kept.push_back(Between(from, to, fromDepth / (fromDepth - toDepth)));
        }
        // Five points go out as 0-1-2-3 and 0-3-4-4, a triangle repeats its last point, and fewer
        // than three points add nothing.
        for (size_t i = 1; i + 1 < kept.size(); i += 2)
            result.insert(result.end(), {kept[0], kept[i], kept[i + 1], kept[std::min(i + 2, kept.size() - 1)]});
    }
    return result;
}

}
