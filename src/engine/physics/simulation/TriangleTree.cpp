#include "engine/physics/simulation/TriangleTree.h"

#include "engine/physics/simulation/BulletMath.h"
#include "engine/render/mesh/Mesh.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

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

}

std::shared_ptr<TriangleTree> TriangleTree::Of(const Mesh& mesh) {
    static std::map<uint64_t, std::weak_ptr<TriangleTree>> trees;
    if (mesh.triangles.size() < 3) return nullptr;

    std::shared_ptr<TriangleTree> tree = trees[mesh.Revision()].lock();
    if (!tree) {
        std::erase_if(trees, [](const auto& entry) { return entry.second.expired(); });
        tree = std::make_shared<TriangleTree>(mesh);
        trees[mesh.Revision()] = tree;
    }
    return tree;
}

TriangleTree::TriangleTree(const Mesh& mesh)
    : revision(mesh.Revision()), bounds(mesh.LocalBounds()), vertices(mesh.vertices),
      indices(mesh.triangles.begin(), mesh.triangles.end()) {
    triangles = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                             3 * sizeof(int), static_cast<int>(vertices.size()),
                                                             const_cast<float*>(&vertices[0].x), sizeof(Vec3));
    shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
}

TriangleTree::~TriangleTree() = default;

std::optional<TriangleTree::Crossing> TriangleTree::Raycast(Vec3 origin, Vec3 direction) const {
    const float reach = (glm::distance(origin, bounds.center) + glm::length(bounds.size)) / glm::length(direction);
    NearestFront nearest(origin, origin + direction * reach);
    shape->performRaycast(&nearest, nearest.m_from, nearest.m_to);
    if (!nearest.normal) return std::nullopt;
    return Crossing{nearest.m_hitFraction * reach, *nearest.normal};
}

}
