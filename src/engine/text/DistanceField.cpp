/*
 * Turns closed polygons into one byte per pixel that tells how far its centre lies from the
 * outline, and on which side. Each edge lowers the distances of the pixels near it, while a
 * separate sweep along each row sums crossings into a winding number that gives the sign. Edges
 * buried in ink are left out of the distances but still count in the winding.
 */
#include "engine/text/DistanceField.h"

namespace WendraGame {
namespace {

struct Edge {
    Vec2 from, to;

    /// +1 when the edge crosses the height going up, -1 going down, else 0.
    int Crossing(float y) const { return (to.y > y) - (from.y > y); }
    // Meaningful where Crossing is not 0: a level edge would divide by zero.
    float XAt(float y) const { return from.x + (y - from.y) / (to.y - from.y) * (to.x - from.x); }
};

// Drops zero-length edges, as when a contour repeats its first point at the end; IsBuried and
// Approach both divide by an edge's length.
std::vector<Edge> EdgesOf(const std::vector<Contour>& contours) {
    std::vector<Edge> edges;
    for (const Contour& contour : contours) {
        for (size_t i = 0; i < contour.size(); ++i) {
            const Edge edge{contour[i], contour[(i + 1) % contour.size()]};
            if (edge.from != edge.to) edges.push_back(edge);
        }
    }
    return edges;
}

// Sums the crossings to the left of the point. Nested contours of opposite direction cancel to 0,
// a hole; overlapping ones of like direction add up to 2, which is still inside.
bool IsInside(const std::vector<Edge>& edges, Vec2 point) {
    int winding = 0;
    for (const Edge& edge : edges)
        if (const int crossing = edge.Crossing(point.y); crossing && edge.XAt(point.y) < point.x) winding += crossing;
    return winding != 0;
}

/// An edge with ink on both sides, as where a cedilla overlaps its letter, would show as a seam.
bool IsBuried(const Edge& edge, const std::vector<Edge>& edges) {
    const Vec2 along = edge.to - edge.from;
    const Vec2 aside = glm::normalize(Vec2(-along.y, along.x)) * 0.05f;
    return std::ranges::all_of(std::array{0.05f, 0.95f}, [&](float t) {
        const Vec2 point = edge.from + along * t;
        return IsInside(edges, point + aside) && IsInside(edges, point - aside);
    });
}

/// Lowers the squared distances of the pixels within reach of the edge.
void Approach(const Edge& edge, float spread, int width, int height, float* squaredDistances) {
    const glm::ivec2 first = glm::max(glm::ivec2(glm::min(edge.from, edge.to) - spread), 0);
    const glm::ivec2 last = glm::min(glm::ivec2(glm::max(edge.from, edge.to) + spread), {width - 1, height - 1});
    const float alongX = edge.to.x - edge.from.x;
    const float alongY = edge.to.y - edge.from.y;
    const float perSquaredLength = 1 / (alongX * alongX + alongY * alongY);
    for (int row = first.y; row <= last.y; ++row) {
        const float y = row + 0.5f - edge.from.y;
        for (int column = first.x; column <= last.x; ++column) {
            const float x = column + 0.5f - edge.from.x;
            const float t = std::min(std::max((x * alongX + y * alongY) * perSquaredLength, 0.0f), 1.0f);
            const float awayX = x - t * alongX;
            const float awayY = y - t * alongY;
            float& nearest = squaredDistances[row * width + column];
            nearest = std::min(nearest, awayX * awayX + awayY * awayY);
        }
    }
}

/// For each pixel of a row, by how much its winding number differs from its left neighbour's.
std::vector<int> WindingSteps(const std::vector<Edge>& edges, int row, int width) {
    // The extra slot takes crossings right of the last pixel centre, which are not read. A
    // crossing at x = 3.2 goes to pixel 3, whose centre is 3.5, and one at 3.6 to pixel 4.
    std::vector<int> steps(width + 1);
    const float y = row + 0.5f;
    for (const Edge& edge : edges)
        if (const int crossing = edge.Crossing(y))
            steps[std::clamp(static_cast<int>(std::ceil(edge.XAt(y) - 0.5f)), 0, width)] += crossing;
    return steps;
}

}

std::vector<uint8_t> MakeDistanceField(const std::vector<Contour>& contours, int width, int height, float spread) {
    const std::vector<Edge> edges = EdgesOf(contours);
    // Starting at the squared spread caps the distance, so the ratio below stays within 0 to 1.
    std::vector<float> squaredDistances(width * height, spread * spread);
    for (const Edge& edge : edges)
        if (contours.size() == 1 || !IsBuried(edge, edges))
            Approach(edge, spread, width, height, squaredDistances.data());

    std::vector<uint8_t> field(width * height);
    for (int row = 0; row < height; ++row) {
        const std::vector<int> steps = WindingSteps(edges, row, width);
        int winding = 0;
        for (int column = 0; column < width; ++column) {
            winding += steps[column];
            const float distance = std::sqrt(squaredDistances[row * width + column]) / spread;
            // Halfway to the spread gives 191 inside and 64 outside; 127.49 keeps the ends at 255
            // and 0 after truncation.
            field[row * width + column] = static_cast<uint8_t>(128 + 127.49f * (winding ? distance : -distance));
        }
    }
    return field;
}

}
