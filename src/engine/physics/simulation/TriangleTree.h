#pragma once

#include "engine/base/Math.h"

#include <memory>
#include <mutex>
#include <vector>

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace WendraGame {

class Mesh;

/// A copy of a mesh's triangles, indexed for rays and collisions.
class TriangleTree {
public:
    struct Crossing {
        float distance = 0;
        Vec3 normal{0};
    };

    /// Shared by everyone who asks for a mesh of the same triangles. The trees of meshes lately gone are kept a while,
    /// so that a scene opened again, whose meshes are made anew, finds its trees ready. Null for a mesh without
    /// triangles.
    static std::shared_ptr<TriangleTree> Of(const Mesh& mesh);

    explicit TriangleTree(const Mesh& mesh);
    ~TriangleTree();

    /// The first front face along the line origin + direction × distance, with distance at most `maxDistance`, in the
    /// mesh's own space.
    std::optional<Crossing> Raycast(Vec3 origin, Vec3 direction, float maxDistance = Math::INFINITE) const;
    btBvhTriangleMeshShape& Shape() const { return *shape; }
    /// Whether it was built from these very triangles.
    bool Holds(const Mesh& mesh) const;
    /// Roughly what it takes of memory.
    size_t Bytes() const;

    const Bounds bounds;
    const std::vector<Vec3> vertices;

private:
    struct Columns;

    /// For a line straight up or down, which most rays over the ground are: the same answer as the tree's, from the
    /// few triangles above and below the line's place.
    std::optional<Crossing> RaycastUpright(Vec3 from, Vec3 to) const;
    const Columns& UprightColumns() const;

    std::vector<int> indices;
    /// Made on the first upright ray.
    mutable std::unique_ptr<Columns> columns;
    mutable std::once_flag columnsMade;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

}
