#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

class ByteReader;
class ByteWriter;

namespace stargame {

/// One constellation as a pattern asset holds it: chains of points in the pattern's own flat coordinates, each open or
/// closed into a loop.
///
/// The asset, little-endian: the chain count (int32; below 1 is an empty pattern and nothing follows), then for each
/// chain a byte that is non-zero for a loop, its point count (int32) and each point's x and y (float32). A loop stores
/// each point once; the link from its last point back to its first is implied.
class StarPatternPoints {
public:
    /// A point of a chain. Its links are kept both ways: setting one end re-links the other.
    class Point {
    public:
        /// A root at (0, 0).
        Point() : Point(0, 0, true) {}
        Point(float x, float y, bool isRoot) : Position(x, y), isRoot(isRoot) {}
        /// Linked after `previous`; a root when there is none.
        Point(float x, float y, Point* previous);
        Point(const Point&) = delete;
        Point& operator=(const Point&) = delete;

        bool IsRoot() const { return isRoot; }
        Point* Next() const { return next; }
        Point* Previous() const { return previous; }
        void SetNext(Point* point);
        void SetPrevious(Point* point);
        /// The first point of this one's chain, walking back; none when the walk meets no root.
        Point* Root() const;
        /// The points of this one's chain, from its root along the links.
        int PatternSize() const;

        Vec2 Position;

    private:
        bool isRoot = false;
        Point* next = nullptr;
        Point* previous = nullptr;
    };

    StarPatternPoints() = default;
    explicit StarPatternPoints(std::string name) : Name(std::move(name)) {}
    StarPatternPoints(const StarPatternPoints&) = delete;
    StarPatternPoints& operator=(const StarPatternPoints&) = delete;

    /// Throws EndOfStreamException when the data ends early, and FormatException for a negative point count.
    void ReadBinary(ByteReader& reader);
    void WriteBinary(ByteWriter& writer) const;

    /// Every point, chain by chain, each chain from its root.
    const std::vector<std::unique_ptr<Point>>& AllPoints() const { return points; }
    int Length() const { return static_cast<int>(points.size()); }
    /// The roots, in list order.
    std::vector<Point*> GetPatterns() const;
    Point* AddPoint(std::unique_ptr<Point> point);
    /// Removes the root and the points after it, up to the end of its chain.
    void RemovePattern(Point* root);

    std::string Name;

private:
    std::vector<std::unique_ptr<Point>> points;
};

/// Compares points by their place and by the whole chain that they stand in, forwards, backwards or both.
class StarPatternPointComparer {
public:
    enum class Direction : int32_t { FORWARD = 0, BACKWARD = 1, BIDIRECTIONAL = 2 };
    using Point = StarPatternPoints::Point;

    static bool Equals(const Point* p1, const Point* p2, Direction direction = Direction::BIDIRECTIONAL);
    static size_t GetHashCode(const Point* p, Direction direction = Direction::BIDIRECTIONAL);
};

}

}
