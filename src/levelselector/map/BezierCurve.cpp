/*
 * Builds a chain of cubic Bezier segments from a list of points and evaluates positions and
 * directions along it. SetPoints creates and links the segments, and the links let each one read
 * its neighbours' ends. Inner control points are cached per segment and recomputed on reading
 * while needsUpdate is set. Whole-curve queries go through SegmentAt, which turns the overall t
 * into a segment and a local parameter.
 */
#include "levelselector/map/BezierCurve.h"

#include "engine/base/Log.h"
#include "engine/scene/Description.h"

#include <fmt/format.h>

namespace WendraGame {

WENDRA_COMPONENT(BezierCurve);

namespace {

std::string VectorText(Vec3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

}

void BezierCurve::CubicSegment::SetP0(Vec3 value) {
    points[0] = value;
    needsUpdate = true;
    if (previous) {
        previous->needsUpdate = true;
        // This segment's start is also the previous segment's P3, which the segment before that
        // reads to aim its end handle.
        if (previous->previous) previous->previous->needsUpdate = true;
    }
}

void BezierCurve::CubicSegment::SetP3(Vec3 value) {
    points[3] = value;
    // With a next segment, P3() reads that segment's start, so the stored value has no effect on
    // the shape.
    if (next) return;
    needsUpdate = true;
    if (previous) previous->needsUpdate = true;
}

// Each handle bisects the directions of the two chords meeting at its joint, so handles on either
// side of a joint point opposite ways. Without neighbours they lie on the chord: ends at x=0 and
// x=10 give inner points at x=3 and x=7.
const BezierCurve::CubicSegment& BezierCurve::CubicSegment::Updated() const {
    if (!needsUpdate) return *this;
    const Vec3 a = P0(), b = P3();
    Vec3 startDirection = b - a, endDirection = a - b;
    if (previous) startDirection = Math::Slerp(Math::Normalized(a - previous->P0()), Math::Normalized(b - a), 0.5f);
    if (next) endDirection = Math::Slerp(Math::Normalized(b - next->P3()), Math::Normalized(a - b), 0.5f);
    const float handle = std::max(CONTROL_POINT_RELATIVE_LENGTH * glm::length(b - a), 0.0f);
    points[1] = a + Math::Normalized(startDirection) * handle;
    points[2] = b + Math::Normalized(endDirection) * handle;
    needsUpdate = false;
    return *this;
}

float BezierCurve::CubicSegment::SegmentLength() const {
    float length = 0, t = 0;
    Vec3 last = P0();
    while (t <= 1) {
        t += 0.05f;
        const Vec3 point = PointAt(t);
        length += glm::distance(last, point);
        last = point;
    }
    return length;
}

std::string BezierCurve::CubicSegment::ToString() const {
    return fmt::format("[CubicSegment: P0={}, P1={}, P2={}, P3={}]{}", VectorText(P0()), VectorText(P1()),
                       VectorText(P2()), VectorText(P3()), next ? " -> " + next->ToString() : "");
}

Vec3 BezierCurve::CubicSegment::PointAt(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

Vec3 BezierCurve::CubicSegment::DirectionAt(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float u = 1 - t;
    return 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
}

std::vector<Vec3> BezierCurve::Points() const {
    std::vector<Vec3> points;
    for (const auto& segment : segments)
        points.push_back(segment->P0());
    if (!segments.empty()) points.push_back(segments.back()->P3());
    return points;
}

void BezierCurve::SetPoints(const std::vector<Vec3>& points) {
    segments.clear();
    if (points.size() < 2) return;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        segments.push_back(std::make_unique<CubicSegment>(points[i], points[i + 1]));
        if (i > 0) {
            segments[i]->previous = segments[i - 1].get();
            segments[i - 1]->next = segments[i].get();
        }
    }
    // Runs after all links are set, because linking does not raise needsUpdate and a segment
    // computed earlier would keep a handle that ignores its next neighbour.
    for (const auto& segment : segments)
        segment->Updated();
}

float BezierCurve::Length() const {
    float length = 0;
    for (const auto& segment : segments)
        length += segment->SegmentLength();
    return length;
}

// Walks the segments until their summed lengths cover t's share of the total. With lengths 2 and
// 6, t=0.5 gives target 4, so the second segment is returned with (4-2)/6, about 0.33. Every call
// that reaches the walk samples the lengths anew.
std::pair<const BezierCurve::CubicSegment*, float> BezierCurve::SegmentAt(float t) const {
    if (segments.empty()) return {nullptr, 0};
    t = Math::Clamp01(t);
    if (t < std::numeric_limits<float>::denorm_min()) return {segments.front().get(), 0};
    if (std::abs(t - 1) < std::numeric_limits<float>::denorm_min()) return {segments.back().get(), 1};
    const float target = t * Length();
    float reached = 0;
    for (const auto& segment : segments) {
        const float length = segment->SegmentLength();
        if (reached + length >= target) return {segment.get(), (target - reached) / length};
        reached += length;
    }
    Log::Warning("Length at t={} is {} is larger than total target length {} for curve {}", t, reached, target,
                 segments.front()->ToString());
    return {segments.back().get(), 1};
}

Vec3 BezierCurve::PointAt(float t) const {
    const auto [segment, local] = SegmentAt(t);
    if (!segment) {
        Log::Error("BezierCurve has no points at t={}, curve points:\r\n", t);
        return Vec3(0);
    }
    return segment->PointAt(local);
}

Vec3 BezierCurve::DirectionAt(float t) const {
    const auto [segment, local] = SegmentAt(t);
    // An empty curve gives a zero vector here without logging.
    return segment ? segment->DirectionAt(local) : Vec3(0);
}

}
