#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

/// A smooth chain of cubic segments through every point it is given, in order. Each segment takes its inner control
/// points from its own ends and its neighbours' ends, so the chain keeps its direction through every joint. One
/// parameter from 0 to 1 runs over the whole chain, shared out between the segments by their lengths.
class BezierCurve : public Component {
public:
    class CubicSegment {
    public:
        static constexpr float CONTROL_POINT_RELATIVE_LENGTH = 0.3f;

        explicit CubicSegment(Vec3 from = Vec3(0), Vec3 to = Vec3(0)) : points{from, Vec3(0), Vec3(0), to} {}

        Vec3 P0() const { return points[0]; }
        Vec3 P1() const { return Updated().points[1]; }
        Vec3 P2() const { return Updated().points[2]; }
        /// The next segment's start while there is one.
        Vec3 P3() const { return next ? next->points[0] : points[3]; }
        /// Marks the segments whose control points follow from this point.
        void SetP0(Vec3 value);
        void SetP3(Vec3 value);
        const CubicSegment* Next() const { return next; }
        const CubicSegment* Previous() const { return previous; }

        /// A polyline of 20 chords.
        float SegmentLength() const;
        Vec3 PointAt(float t) const { return PointAt(P0(), P1(), P2(), P3(), t); }
        Vec3 DirectionAt(float t) const { return DirectionAt(P0(), P1(), P2(), P3(), t); }
        /// This segment and every one after it.
        std::string ToString() const;

        static Vec3 PointAt(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
        static Vec3 DirectionAt(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);

    private:
        friend class BezierCurve;

        const CubicSegment& Updated() const;

        mutable Vec3 points[4];
        CubicSegment* previous = nullptr;
        CubicSegment* next = nullptr;
        mutable bool needsUpdate = true;
    };

    /// Every joint, and the end of the last segment; empty for an empty curve.
    std::vector<Vec3> Points() const;
    /// Fewer than two points empty the curve.
    void SetPoints(const std::vector<Vec3>& points);

    float Length() const;
    Vec3 From() const { return segments.empty() ? Vec3(0) : segments.front()->P0(); }
    Vec3 To() const { return segments.empty() ? Vec3(0) : segments.back()->P3(); }
    /// t is clamped to 0..1; an empty curve gives the origin, with an error in the log.
    Vec3 PointAt(float t) const;
    /// Not normalised: it grows with the segment.
    Vec3 DirectionAt(float t) const;
    const std::vector<std::unique_ptr<CubicSegment>>& Segments() const { return segments; }

private:
    /// The segment and the fraction of its length that t reaches; none for an empty curve.
    std::pair<const CubicSegment*, float> SegmentAt(float t) const;

    std::vector<std::unique_ptr<CubicSegment>> segments;
};

}
