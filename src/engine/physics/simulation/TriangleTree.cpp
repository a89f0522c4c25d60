/*
 * Finds where a ray first meets the front of a mesh's triangles, on trees shared between meshes of
 * equal content. A request for a tree looks first by the mesh's revision, then by a hash of its
 * triangles, and builds a new one when both miss. A ray is cut to the reach of the mesh and then
 * goes one of two ways: a vertical one looks up a single cell of a grid, any other walks Bullet's
 * tree. The grid is made on the first vertical ray that passes the bounds check. The cache has no
 * lock of its own, so requests for trees must not overlap.
 */
#include "engine/physics/simulation/TriangleTree.h"

#include "engine/physics/simulation/BulletMath.h"
#include "engine/render/mesh/Mesh.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <bit>
#include <list>
#include <unordered_map>

namespace WendraGame {

namespace {

// Bullet calls reportHit only for a face nearer than m_hitFraction and stores what it returns as
// the new limit. Returning the fraction therefore narrows the search with each hit, and the last
// normal kept is the nearest one.
struct NearestFront final : btTriangleRaycastCallback {
    NearestFront(Vec3 from, Vec3 to) : btTriangleRaycastCallback(ToBullet(from), ToBullet(to), kF_FilterBackfaces) {}

    btScalar reportHit(const btVector3& hitNormal, btScalar fraction, int, int) override {
        normal = FromBullet(hitNormal);
        return fraction;
    }

    // Stays empty when the line meets no front face, which is how Raycast tells a miss.
    std::optional<Vec3> normal;
};

/// The trees by the triangles that they were built from. Those that nobody holds any more stay, the oldest
/// dropped first, while they take no more than a few maps' worth of ground.
class TreeCache {
public:
    static TreeCache& Instance() {
        static TreeCache cache;
        return cache;
    }

    // A known revision with a living tree skips the hashing of the whole mesh. Otherwise the
    // content decides, and the revision is then tied to the tree found or built.
    std::shared_ptr<TriangleTree> Of(const Mesh& mesh) {
        const auto known = byRevision.find(mesh.Revision());
        if (known != byRevision.end())
            if (std::shared_ptr<TriangleTree> tree = known->second.lock()) return tree;
        // An entry expires once its tree has been dropped and released by everyone. Clearing these
        // on each miss keeps the map from growing with every revision ever seen.
        std::erase_if(byRevision, [](const auto& entry) { return entry.second.expired(); });

        const std::uint64_t key = KeyOf(mesh);
        std::shared_ptr<TriangleTree> tree;
        // Different meshes can share a hash, so Holds compares the real triangles before a tree is
        // reused.
        for (auto [at, end] = byContent.equal_range(key); at != end; ++at)
            if (at->second->second->Holds(mesh)) {
                // Splicing moves the node without invalidating its iterator, so the one stored in
                // byContent stays good.
                recent.splice(recent.begin(), recent, at->second);
                tree = at->second->second;
                break;
            }
        if (!tree) {
            tree = std::make_shared<TriangleTree>(mesh);
            recent.emplace_front(key, tree);
            byContent.emplace(key, recent.begin());
            bytes += tree->Bytes();
            // The local pointer still holds the new tree here, so its use count is above one and
            // it can't be dropped before it is returned.
            DropTheOldest();
        }
        byRevision[mesh.Revision()] = tree;
        return tree;
    }

private:
    // 24 << 20 is 25,165,824 bytes. Trees in use count towards it too, although they are not
    // dropped.
    static constexpr size_t MOST_BYTES = 24 << 20;
    using Recent = std::list<std::pair<std::uint64_t, std::shared_ptr<TriangleTree>>>;

    // Mixes the raw bits of the coordinates and indices, a 32-bit word at a time. Since 0 and -0
    // differ in their bits, meshes that Holds would call equal can get different keys; the cost is
    // a second tree, not a wrong one.
    static std::uint64_t KeyOf(const Mesh& mesh) {
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        const auto add = [&](std::uint32_t word) { hash = (hash ^ word) * 0x100000001b3ULL; };
        for (const Vec3& vertex : mesh.vertices)
            for (int axis = 0; axis < 3; ++axis)
                add(std::bit_cast<std::uint32_t>(vertex[axis]));
        for (const std::uint32_t index : mesh.triangles)
            add(index);
        add(static_cast<std::uint32_t>(mesh.vertices.size()));
        return hash;
    }

    /// Trees still in use stay, whatever they take.
    void DropTheOldest() {
        // Goes from the back, the oldest, towards the front and stops before the first entry. The
        // list must not be empty, which holds because the caller has just added to it.
        for (auto at = std::prev(recent.end()); bytes > MOST_BYTES && at != recent.begin();) {
            // Taken before the erase below, which would leave nothing to step back from.
            const auto older = std::prev(at);
            // A count of one means that only this list holds the tree; the weak pointers in
            // byRevision don't add to it.
            if (at->second.use_count() == 1) {
                bytes -= at->second->Bytes();
                // Trees with the same hash share a key, so the entry is found by its iterator and
                // not erased by key.
                for (auto [entry, end] = byContent.equal_range(at->first); entry != end; ++entry)
                    if (entry->second == at) {
                        byContent.erase(entry);
                        break;
                    }
                recent.erase(at);
            }
            at = older;
        }
    }

    // The front is the tree last built or last found by content. A hit by revision doesn't change
    // the order.
    Recent recent;
    std::unordered_multimap<std::uint64_t, Recent::iterator> byContent;
    std::unordered_map<std::uint64_t, std::weak_ptr<TriangleTree>> byRevision;
    size_t bytes = 0;
};

}

/// A grid over the mesh's x and z, each cell listing every triangle whose box in x and z reaches into it.
struct TriangleTree::Columns {
    // In this and the next field, y stands for the mesh's z.
    Vec2 low{0};
    Vec2 cellsPerUnit{0};
    int countX = 1;
    int countZ = 1;
    /// Where each cell's triangles begin in `triangles`, and one past the last cell's.
    std::vector<int> firsts;
    // A triangle that reaches into several cells appears once in each of them.
    std::vector<int> triangles;

    // With from -10, perUnit 0.5 and count 10, a place at 3 gives 6.5 and so cell 6, while 10
    // gives 10 and is clamped to the last cell, 9. Places a little outside thus fall into the
    // border cells.
    int Cell(float at, float from, float perUnit, int count) const {
        return std::clamp(static_cast<int>(std::floor((at - from) * perUnit)), 0, count - 1);
    }
};

std::shared_ptr<TriangleTree> TriangleTree::Of(const Mesh& mesh) {
    if (mesh.triangles.size() < 3) return nullptr;
    return TreeCache::Instance().Of(mesh);
}

// Needs at least one vertex, as the address of the first is taken; Of turns away meshes without a
// whole triangle.
TriangleTree::TriangleTree(const Mesh& mesh)
    : bounds(mesh.LocalBounds()), vertices(mesh.vertices), indices(mesh.triangles.begin(), mesh.triangles.end()) {
    // Bullet keeps these pointers and copies nothing, so both vectors must stay unchanged for as
    // long as the shape lives.
    triangles = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                             3 * sizeof(int), static_cast<int>(vertices.size()),
                                                             const_cast<float*>(&vertices[0].x), sizeof(Vec3));
    shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
}

// The order of vertices and indices counts: the same surface listed differently is another tree.
bool TriangleTree::Holds(const Mesh& mesh) const {
    return vertices == mesh.vertices && std::ranges::equal(indices, mesh.triangles, [](int index, std::uint32_t other) {
               return static_cast<std::uint32_t>(index) == other;
           });
}

size_t TriangleTree::Bytes() const {
    // The tree has about two nodes a triangle.
    constexpr size_t NODE_BYTES = 16;
    // With 12-byte vertices, 600 vertices and 1000 triangles give 7200 + 12000 + 32000 = 51200.
    // The columns are left out: they appear later, and the cache must subtract the same number
    // that it once added.
    return vertices.size() * sizeof(Vec3) + indices.size() * sizeof(int) + indices.size() / 3 * 2 * NODE_BYTES;
}

// Defined here because the unique pointers need the complete types, which the header only
// declares.
TriangleTree::~TriangleTree() = default;

// Distances count in lengths of `direction`, which need not be a unit vector. With the centre 10
// away, a size of length 4 and a direction of length 2, the reach is (10 + 4) / 2 = 7.
std::optional<TriangleTree::Crossing> TriangleTree::Raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
    // No further than the mesh reaches, nor than asked: the shorter the line, the fewer branches of the tree it meets.
    const float reach = std::min(
        (glm::distance(origin, bounds.center) + glm::length(bounds.size)) / glm::length(direction), maxDistance);
    if (direction.x == 0 && direction.z == 0 && direction.y != 0) {
        std::optional<Crossing> crossing = RaycastUpright(origin, origin + direction * reach);
        // RaycastUpright gives a fraction of the shortened line, so it is scaled back to the
        // caller's measure.
        if (crossing) crossing->distance *= reach;
        return crossing;
    }
    NearestFront nearest(origin, origin + direction * reach);
    shape->performRaycast(&nearest, nearest.m_from, nearest.m_to);
    if (!nearest.normal) return std::nullopt;
    return Crossing{nearest.m_hitFraction * reach, *nearest.normal};
}

// Lays the lists of all cells end to end in one array: count per cell, sum the counts into
// starting places, then fill.
const TriangleTree::Columns& TriangleTree::UprightColumns() const {
    // Lets several threads cast rays at one tree. If the building throws, the flag stays unset and
    // the next ray tries again.
    std::call_once(columnsMade, [&] {
        auto made = std::make_unique<Columns>();
        const size_t count = indices.size() / 3;
        const Vec2 low(bounds.Min().x, bounds.Min().z);
        // A mesh that is flat in x or z would otherwise cause a division by zero below.
        const Vec2 size = glm::max(Vec2(bounds.size.x, bounds.size.z), Vec2(1e-6f));
        // Cells about a third as wide as the triangles of even ground, so that each lists only a few, most of which
        // truly lie over it.
        const float cells = std::max(static_cast<float>(count) * 4, 1.0f);
        // 200 triangles over 20 by 10 units ask for 800 cells: sqrt(800 × 2) = 40 along x and
        // sqrt(800 / 2) = 20 along z, so the cells are square.
        made->countX = std::clamp(static_cast<int>(std::round(std::sqrt(cells * size.x / size.y))), 1, 1024);
        made->countZ = std::clamp(static_cast<int>(std::round(std::sqrt(cells * size.y / size.x))), 1, 1024);
        made->low = low;
        made->cellsPerUnit = Vec2(made->countX, made->countZ) / size;
        // A hair wider than each triangle, as the tree's own test lets a line just by an edge count.
        const Vec2 slack = size * 1e-6f;
        // First and last cell along x, then first and last along z, both ends included.
        std::vector<std::array<int, 4>> reaches(count);
        // Each count is stored one place after its cell, which leaves a zero in front for the
        // sums.
        std::vector<int> perCell(static_cast<size_t>(made->countX * made->countZ) + 1, 0);
        for (size_t triangle = 0; triangle < count; ++triangle) {
            Vec2 from{Math::INFINITE};
            Vec2 to{-Math::INFINITE};
            for (int corner = 0; corner < 3; ++corner) {
                const Vec3& vertex = vertices[static_cast<size_t>(indices[triangle * 3 + corner])];
                from = glm::min(from, Vec2(vertex.x, vertex.z));
                to = glm::max(to, Vec2(vertex.x, vertex.z));
            }
            const Vec2 margin = slack + (to - from) * 1e-4f;
            from -= margin;
            to += margin;
            reaches[triangle] = {made->Cell(from.x, low.x, made->cellsPerUnit.x, made->countX),
                                 made->Cell(to.x, low.x, made->cellsPerUnit.x, made->countX),
                                 made->Cell(from.y, low.y, made->cellsPerUnit.y, made->countZ),
                                 made->Cell(to.y, low.y, made->cellsPerUnit.y, made->countZ)};
            for (int z = reaches[triangle][2]; z <= reaches[triangle][3]; ++z)
                for (int x = reaches[triangle][0]; x <= reaches[triangle][1]; ++x)
                    ++perCell[static_cast<size_t>(z * made->countX + x) + 1];
        }
        // Counts of 2, 0 and 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5: the third cell's
        // triangles begin at 2 and end before 5.
        for (size_t cell = 1; cell < perCell.size(); ++cell)
            perCell[cell] += perCell[cell - 1];
        // Copied before the filling, which uses perCell as write positions and moves them on.
        made->firsts = perCell;
        made->triangles.resize(static_cast<size_t>(perCell.back()));
        for (size_t triangle = 0; triangle < count; ++triangle)
            for (int z = reaches[triangle][2]; z <= reaches[triangle][3]; ++z)
                for (int x = reaches[triangle][0]; x <= reaches[triangle][1]; ++x)
                    made->triangles[static_cast<size_t>(perCell[static_cast<size_t>(z * made->countX + x)]++)] =
                        static_cast<int>(triangle);
        columns = std::move(made);
    });
    return *columns;
}

// Both ends must share x and z, since a single cell is searched. The distance returned is a
// fraction from 0 to 1.
std::optional<TriangleTree::Crossing> TriangleTree::RaycastUpright(Vec3 from, Vec3 to) const {
    const Vec3 low = bounds.Min() - bounds.size * 1e-3f;
    const Vec3 high = bounds.Max() + bounds.size * 1e-3f;
    if (from.x < low.x || from.x > high.x || from.z < low.z || from.z > high.z) return std::nullopt;
    const Columns& grid = UprightColumns();
    const int cell = grid.Cell(from.z, grid.low.y, grid.cellsPerUnit.y, grid.countZ) * grid.countX +
                     grid.Cell(from.x, grid.low.x, grid.cellsPerUnit.x, grid.countX);
    // The tree's own test for a front face, so that both give the same triangle at the same place.
    float nearest = 1;
    std::optional<Vec3> normal;
    for (int item = grid.firsts[static_cast<size_t>(cell)]; item < grid.firsts[static_cast<size_t>(cell) + 1]; ++item) {
        const size_t first = static_cast<size_t>(grid.triangles[static_cast<size_t>(item)]) * 3;
        const Vec3& a = vertices[static_cast<size_t>(indices[first])];
        const Vec3& b = vertices[static_cast<size_t>(indices[first + 1])];
        const Vec3& c = vertices[static_cast<size_t>(indices[first + 2])];
        // Not normalised: its length is twice the triangle's area, which scales the values below
        // alike and cancels out in the fraction.
        const Vec3 face = glm::cross(b - a, c - a);
        const float plane = glm::dot(a, face);
        const float fromAbove = glm::dot(face, from) - plane;
        const float toAbove = glm::dot(face, to) - plane;
        // Both ends on one side, or the line comes from behind the face.
        if (fromAbove * toAbove >= 0 || fromAbove <= 0) continue;
        // With 6 above and -2 below, the crossing lies at 6 / 8 = 0.75 of the line.
        const float fraction = fromAbove / (fromAbove - toAbove);
        if (!(fraction < nearest)) continue;
        // The edge products grow with the square of the face's length, so the tolerance does too.
        // Being below zero, it accepts a point just past an edge, and a ray can't slip between
        // neighbours.
        const float tolerance = glm::dot(face, face) * -0.0001f;
        const Vec3 point = from + (to - from) * fraction;
        const Vec3 toA = a - point, toB = b - point, toC = c - point;
        if (glm::dot(glm::cross(toA, toB), face) >= tolerance && glm::dot(glm::cross(toB, toC), face) >= tolerance &&
            glm::dot(glm::cross(toC, toA), face) >= tolerance) {
            nearest = fraction;
            normal = glm::normalize(face);
        }
    }
    if (!normal) return std::nullopt;
    return Crossing{nearest, *normal};
}

}
