#pragma once

#include "engine/base/Math.h"

#include <memory>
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

    /// Shared by everyone who asks for the same revision of a mesh. Null for a mesh without triangles.
    static std::shared_ptr<TriangleTree> Of(const Mesh& mesh);

    explicit TriangleTree(const Mesh& mesh);
    ~TriangleTree();

    /// The first front face along the line origin + direction × distance, in the mesh's own space.
    std::optional<Crossing> Raycast(Vec3 origin, Vec3 direction) const;
    btBvhTriangleMeshShape& Shape() const { return *shape; }

    const uint64_t revision;
    const Bounds bounds;
    const std::vector<Vec3> vertices;

private:
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

}
