/*
 * Holds chains of linked 2D points, loads and saves them as binary data, and compares or hashes
 * them. The list owns the points; their links are plain pointers. A chain starts at a point
 * flagged as root, and it is a loop when that root has a previous point, so forward walks stop at
 * null or at a root. ReadBinary appends points in chain order, and WriteBinary takes the roots
 * from GetPatterns and walks from each one. The comparer's two functions take the same paths
 * through the links.
 */
#include "ingame/games/star/StarPatternPoints.h"

#include "engine/base/Exceptions.h"

#include <algorithm>
#include <functional>

namespace WendraGame::stargame {

using Point = StarPatternPoints::Point;

// The root flag is settled here and later linking leaves it alone, so a root stays one when
// closing a loop gives it a previous point.
Point::Point(float x, float y, Point* previous) : Position(x, y), isRoot(previous == nullptr) {
    if (previous) previous->SetNext(this);
}

void Point::SetNext(Point* point) {
    // The old neighbour lets go first; otherwise its back link would still name this point. Null
    // just cuts the chain here.
    if (next) next->previous = nullptr;
    next = point;
    if (point) point->previous = this;
}

void Point::SetPrevious(Point* point) {
    if (previous) previous->next = nullptr;
    previous = point;
    if (point) point->next = this;
}

Point* Point::Root() const {
    const Point* at = this;
    while (at && !at->isRoot) {
        at = at->previous;
        // A chain that loops without a root has none.
        if (at == this) return nullptr;
    }
    return const_cast<Point*>(at);
}

int Point::PatternSize() const {
    const Point* root = Root();
    if (!root) return 0;
    int size = 1;
    // A loop of three counts 1 for the root, then 2 and 3, and stops on meeting the root again.
    for (const Point* at = root->next; at && !at->isRoot; at = at->next)
        ++size;
    return size;
}

void StarPatternPoints::ReadBinary(ByteReader& reader) {
    const int32_t chains = reader.ReadInt32();
    for (int32_t chain = 0; chain < chains; ++chain) {
        const bool closed = reader.ReadByte() != 0;
        const int32_t count = reader.ReadInt32();
        if (count < 0) throw FormatException("A chain of the star pattern " + Name + " has a negative point count");
        Point* root = nullptr;
        Point* last = nullptr;
        // One point at a time: a count that the data does not hold ends in an end-of-data error, not a huge list.
        for (int32_t i = 0; i < count; ++i) {
            const float x = reader.ReadFloat();
            const float y = reader.ReadFloat();
            last = AddPoint(last ? std::make_unique<Point>(x, y, last) : std::make_unique<Point>(x, y, true));
            if (!root) root = last;
        }
        // Closing waits until the last point is known. A single point flagged as closed stays
        // open, and is written back as open.
        if (closed && count >= 2) last->SetNext(root);
    }
}

void StarPatternPoints::WriteBinary(ByteWriter& writer) const {
    const std::vector<Point*> roots = GetPatterns();
    writer.WriteInt32(static_cast<int32_t>(roots.size()));
    for (const Point* root : roots) {
        writer.WriteByte(root->Previous() ? 1 : 0);
        const int size = root->PatternSize();
        writer.WriteInt32(size);
        const Point* at = root;
        for (int i = 0; i < size; ++i, at = at->Next()) {
            writer.WriteFloat(at->Position.x);
            writer.WriteFloat(at->Position.y);
        }
    }
}

std::vector<Point*> StarPatternPoints::GetPatterns() const {
    std::vector<Point*> roots;
    for (const auto& point : points)
        if (point->IsRoot()) roots.push_back(point.get());
    return roots;
}

Point* StarPatternPoints::AddPoint(std::unique_ptr<Point> point) {
    // Points are allocated one by one, so this pointer stays valid when the list grows.
    return points.emplace_back(std::move(point)).get();
}

void StarPatternPoints::RemovePattern(Point* root) {
    std::vector<const Point*> chain;
    for (const Point* at = root; at && (at == root || !at->IsRoot()); at = at->Next())
        chain.push_back(at);
    std::erase_if(points, [&](const auto& point) { return std::ranges::find(chain, point.get()) != chain.end(); });
}

bool StarPatternPointComparer::Equals(const Point* p1, const Point* p2, Direction direction) {
    if (!p1 || !p2) return p1 == p2;
    if (p1->Position != p2->Position || p1->IsRoot() != p2->IsRoot()) return false;
    const bool forward = direction == Direction::FORWARD || direction == Direction::BIDIRECTIONAL;
    const bool backward = direction == Direction::BACKWARD || direction == Direction::BIDIRECTIONAL;
    // Going on from a root would circle a loop for good, so the walk ends where the next point is
    // one.
    if (forward) {
        if (!p1->Next()) {
            if (p2->Next()) return false;
        } else if (!p2->Next()) {
            return false;
        } else if (!p1->Next()->IsRoot() && !Equals(p1->Next(), p2->Next(), Direction::FORWARD)) {
            return false;
        }
    }
    if (backward) {
        if (p1->Previous() && p2->Previous())
            return p1->IsRoot() || Equals(p1->Previous(), p2->Previous(), Direction::BACKWARD);
        return !p1->Previous() && !p2->Previous();
    }
    return true;
}

size_t StarPatternPointComparer::GetHashCode(const Point* p, Direction direction) {
    const bool forward = direction == Direction::FORWARD || direction == Direction::BIDIRECTIONAL;
    const bool backward = direction == Direction::BACKWARD || direction == Direction::BIDIRECTIONAL;
    // An open chain and a loop with the same points share a hash, which is allowed; Equals tells
    // them apart.
    const size_t f = forward && p->Next() && !p->Next()->IsRoot() ? GetHashCode(p->Next(), Direction::FORWARD) : 0;
    const size_t b = backward && p->Previous() && !p->IsRoot() ? GetHashCode(p->Previous(), Direction::BACKWARD) : 0;
    // Adding zero makes -0 into 0, which compares equal to it.
    const size_t position = std::hash<float>()(p->Position.x + 0.0f) * 31 + std::hash<float>()(p->Position.y + 0.0f);
    return f ^ b ^ position ^ (p->IsRoot() ? 1 : 0);
}

}
