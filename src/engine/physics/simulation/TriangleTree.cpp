#include "engine/physics/simulation/TriangleTree.h"

#include "engine/physics/simulation/BulletMath.h"
#include "engine/render/mesh/Mesh.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <bit>
#include <list>
#include <unordered_map>

namespace WendraGame {

namespace {

struct NearestFront final : btTriangleRaycastCallback {
    NearestFront(Vec3 from, Vec3 to) : btTriangleRaycastCallback(ToBullet(from), ToBullet(to), kF_FilterBackfaces) {}

    btScalar reportHit(const btVector3& hitNormal, btScalar fraction, int, int) override {
        normal = FromBullet(hitNormal);
        return fraction;
    }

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

    std::shared_ptr<TriangleTree> Of(const Mesh& mesh) {
        const auto known = byRevision.find(mesh.Revision());
        if (known != byRevision.end())
            if (std::shared_ptr<TriangleTree> tree = known->second.lock()) return tree;
        std::erase_if(byRevision, [](const auto& entry) { return entry.second.expired(); });

        const std::uint64_t key = KeyOf(mesh);
        std::shared_ptr<TriangleTree> tree;
        for (auto [at, end] = byContent.equal_range(key); at != end; ++at)
            if (at->second->second->Holds(mesh)) {
                recent.splice(recent.begin(), recent, at->second);
                tree = at->second->second;
                break;
            }
        if (!tree) {
            tree = std::make_shared<TriangleTree>(mesh);
            recent.emplace_front(key, tree);
            byContent.emplace(key, recent.begin());
            bytes += tree->Bytes();
            DropTheOldest();
        }
        byRevision[mesh.Revision()] = tree;
        return tree;
    }

private:
    static constexpr size_t MOST_BYTES = 24 << 20;
    using Recent = std::list<std::pair<std::uint64_t, std::shared_ptr<TriangleTree>>>;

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
        for (auto at = std::prev(recent.end()); bytes > MOST_BYTES && at != recent.begin();) {
            const auto older = std::prev(at);
            if (at->second.use_count() == 1) {
                bytes -= at->second->Bytes();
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

    Recent recent;
    std::unordered_multimap<std::uint64_t, Recent::iterator> byContent;
    std::unordered_map<std::uint64_t, std::weak_ptr<TriangleTree>> byRevision;
    size_t bytes = 0;
};

}

std::shared_ptr<TriangleTree> TriangleTree::Of(const Mesh& mesh) {
    if (mesh.triangles.size() < 3) return nullptr;
    return TreeCache::Instance().Of(mesh);
}

TriangleTree::TriangleTree(const Mesh& mesh)
    : bounds(mesh.LocalBounds()), vertices(mesh.vertices), indices(mesh.triangles.begin(), mesh.triangles.end()) {
    triangles = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                             3 * sizeof(int), static_cast<int>(vertices.size()),
                                                             const_cast<float*>(&vertices[0].x), sizeof(Vec3));
    shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
}

bool TriangleTree::Holds(const Mesh& mesh) const {
    return vertices == mesh.vertices && std::ranges::equal(indices, mesh.triangles, [](int index, std::uint32_t other) {
               return static_cast<std::uint32_t>(index) == other;
           });
}

size_t TriangleTree::Bytes() const {
    // The tree has about two nodes a triangle.
    constexpr size_t NODE_BYTES = 16;
    return vertices.size() * sizeof(Vec3) + indices.size() * sizeof(int) + indices.size() / 3 * 2 * NODE_BYTES;
}

TriangleTree::~TriangleTree() = default;

std::optional<TriangleTree::Crossing> TriangleTree::Raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
    // No further than the mesh reaches, nor than asked: the shorter the line, the fewer branches of the tree it meets.
    const float reach = std::min(
        (glm::distance(origin, bounds.center) + glm::length(bounds.size)) / glm::length(direction), maxDistance);
    NearestFront nearest(origin, origin + direction * reach);
    shape->performRaycast(&nearest, nearest.m_from, nearest.m_to);
    if (!nearest.normal) return std::nullopt;
    return Crossing{nearest.m_hitFraction * reach, *nearest.normal};
}

}
