/*
 * Builds flat curves whose points carry normals and mitres, measures polygons and cuts closed
 * curves into triangles. Corner lists pass through Corner and AppendEdge, while smooth curves are
 * sampled from a spline and take normals from neighbouring samples. No state is shared. Normals
 * point to the right of travel, which is outward only on a counter-clockwise curve. Closed curves
 * from either builder do not repeat their first point.
 */
#include "engine/render/mesh/Outline.h"

namespace WendraGame {

namespace {

// Travelling along (1, 0), as on a bottom edge, gives (0, -1).
Vec2 OutwardNormal(Vec2 direction) {
    return Math::Normalized(Vec2(direction.y, -direction.x));
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The mitre outgrows the normals so that both edges shift alike: normals (0, -1) and (1, 0) give
// (1, -1). Its divisor stops at 0.2, which holds its length to about 3.2 at a needle-sharp corner.
Outline Corner(Vec2 before, Vec2 corner, Vec2 after, float radius, int steps) {
    const Vec2 normalIn = OutwardNormal(corner - before);
    const Vec2 normalOut = OutwardNormal(after - corner);
    // A rounded corner moves as a whole, so that it cannot fold over when it is drawn in by more than its radius.
    const Vec2 mitre = (normalIn + normalOut) / std::max(1 + glm::dot(normalIn, normalOut), 0.2f);
    if (radius <= 0) return {{corner, normalIn, mitre}, {corner, normalOut, mitre}};

    // The curve starts no further out than mid-edge, so neighbouring corners cannot overlap:
    // radius 3 on an edge of length 4 starts 2 away.
    const Vec2 start = Math::MoveTowards(corner, (corner + before) * 0.5f, radius);
    const Vec2 end = Math::MoveTowards(corner, (corner + after) * 0.5f, radius);
    Outline curve;
    for (int step = 0; step <= steps; step++) {
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        // Mixing twice gives a quadratic curve that leaves along one edge and arrives along the
        // other.
        const Vec2 from = glm::mix(start, corner, t);
        const Vec2 to = glm::mix(corner, end, t);
        const Vec2 normal = Math::Normalized(glm::mix(normalIn, normalOut, t));
        curve.push_back({glm::mix(from, to, t), normal, mitre});
    }
    return curve;
}

/// The points between the outline's end and `next`.
void AppendEdge(Outline& outline, OutlinePoint next, int steps) {
    const Vec2 start = outline.back().position;
    // Both ends belong to the caller, so one step adds nothing.
    for (int step = 1; step < steps; step++) {
        outline.push_back({glm::mix(start, next.position, static_cast<float>(step) / steps), next.normal, next.normal});
    }
}

// A straight tip counts as an ear. Points that share a corner's place are passed over, but one on
// the line from `c` to `a` blocks the cut.
bool IsEar(const Outline& outline, const std::vector<std::uint32_t>& ring, size_t tip) {
    const Vec2 a = outline[ring[(tip + ring.size() - 1) % ring.size()]].position;
    const Vec2 b = outline[ring[tip]].position;
    const Vec2 c = outline[ring[(tip + 1) % ring.size()]].position;
    if (Cross(b - a, c - b) < 0) return false;
    return std::ranges::none_of(ring, [&](std::uint32_t index) {
        const Vec2 p = outline[index].position;
        const bool isCorner = p == a || p == b || p == c;
        return !isCorner && Cross(b - a, p - a) > 0 && Cross(c - b, p - b) > 0 && Cross(a - c, p - c) >= 0;
    });
}

}

Outline CorneredOutline(std::span<const Vec2> corners, bool closed, float cornerRadius, int edgeSteps,
                        int cornerSteps) {
    const size_t count = corners.size();
    Outline outline;
    for (size_t i = 0; i < count; i++) {
        const Vec2 before = corners[(i + count - 1) % count];
        const Vec2 after = corners[(i + 1) % count];
        Outline corner;
        if (closed || (i > 0 && i + 1 < count)) {
            corner = Corner(before, corners[i], after, cornerRadius, std::max(cornerSteps, 1));
        } else {
            // An open end has a single edge, so it takes that edge's normal and is not rounded.
            const Vec2 normal = OutwardNormal(i == 0 ? after - corners[i] : corners[i] - before);
            corner = {{corners[i], normal, normal}};
        }
        if (i > 0) AppendEdge(outline, corner.front(), edgeSteps);
        outline.insert(outline.end(), corner.begin(), corner.end());
    }
    // `next` is passed by value, so growing the outline cannot invalidate its own first point.
    if (closed) AppendEdge(outline, outline.front(), edgeSteps);
    return outline;
}

Outline SmoothOutline(std::span<const Vec2> points, bool closed, int steps) {
    const std::vector<Vec2> samples = SampleSpline(points, closed, steps);
    const size_t count = samples.size();
    Outline outline;
    for (size_t i = 0; i < count; i++) {
        // At an open end the sample stands in for its missing neighbour.
        const Vec2 before = samples[closed || i > 0 ? (i + count - 1) % count : i];
        const Vec2 after = samples[closed || i + 1 < count ? (i + 1) % count : i];
        const Vec2 normal = OutwardNormal(after - before);
        outline.push_back({samples[i], normal, normal});
    }
    return outline;
}

// Both ends are included: 0 to 90 degrees in 2 steps adds points at 0, 45 and 90. `steps` divides,
// so it must be at least 1.
void AppendArc(Outline& outline, Vec2 center, float radius, float fromAngle, float toAngle, int steps) {
    for (int step = 0; step <= steps; step++) {
        const float angle = glm::mix(fromAngle, toAngle, static_cast<float>(step) / steps) * Math::DEG_TO_RAD;
        const Vec2 normal(std::cos(angle), std::sin(angle));
        outline.push_back({center + normal * radius, normal, normal});
    }
}

float SignedArea(std::span<const Vec2> polygon) {
    float twice = 0;
    for (size_t i = 0; i < polygon.size(); i++) {
        // For a unit square these sum to 2, halved to 1.
        twice += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return twice / 2;
}

std::vector<std::uint32_t> Triangulate(const Outline& outline) {
    std::vector<std::uint32_t> ring;
    for (size_t i = 0; i < outline.size(); i++) {
        // Of a sharp corner's twin points only the last stays. The ring holds indices into the
        // full outline.
        if (glm::distance(outline[i].position, outline[(i + 1) % outline.size()].position) > 1e-6f) ring.push_back(i);
    }
    std::vector<std::uint32_t> triangles;
    size_t tip = 0;
    while (ring.size() >= 3) {
        // An outline that crosses itself may have no ear left; any corner will do then.
        for (size_t tried = 0; tried < ring.size() && !IsEar(outline, ring, tip); tried++) {
            tip = (tip + 1) % ring.size();
        }
        triangles.insert(triangles.end(),
                         {ring[(tip + 1) % ring.size()], ring[tip], ring[(tip + ring.size() - 1) % ring.size()]});
        ring.erase(ring.begin() + tip);
        // After the erase `tip` is already the next point; going one further spreads the cuts
        // instead of fanning them from one corner.
        tip = (tip + 1) % ring.size();
    }
    return triangles;
}

}
