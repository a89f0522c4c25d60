#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <optional>
#include <vector>

namespace WendraGame {

/// A rectangle of square nodes on a plane, each walkable unless a collider stands on it, and the shortest ways
/// across it. Nodes step to their eight neighbours; a diagonal step may not cut the corner of a blocked node.
class GridGraph {
public:
    enum class Plane { XY, XZ };

    struct Node {
        int x = 0;
        int z = 0;
        bool walkable = true;
        Vec3 position{0};
    };

    /// Keeps the centre; the nodes are walkable until the next Scan.
    void SetDimensions(int width, int depth, float nodeSize);
    int Width() const { return width; }
    int Depth() const { return depth; }
    float NodeSize() const { return nodeSize; }

    /// Looks at every enabled 3D collider on `obstacleLayers`: a node is blocked when the collider's world box
    /// reaches into the middle `collisionDiameter` of the node, within `obstacleReach` of the plane.
    void Scan();

    Vec3 NodePosition(int x, int z) const;
    const Node* NodeAt(int x, int z) const;
    /// The node whose square holds the point's projection, clamped onto the graph; none for an empty graph.
    const Node* GetNearest(Vec3 point) const;
    /// The centres of the nodes of a shortest way from the node nearest `from` to the node nearest `to`, both
    /// included; empty when the end is blocked or cannot be reached.
    std::vector<Vec3> FindPath(Vec3 from, Vec3 to) const;

    Vec3 center{0};
    Plane plane = Plane::XY;
    LayerMask obstacleLayers{0};
    float collisionDiameter = 0.8f;
    float obstacleReach = 5;

private:
    /// The point in the plane's two axes: x, and y or z.
    Vec2 Flat(Vec3 point) const;
    int IndexOf(int x, int z) const { return z * width + x; }

    int width = 0;
    int depth = 0;
    float nodeSize = 1;
    std::vector<Node> nodes;
};

/// The scene's one grid graph, for whoever looks it up.
class GridPathFinder : public Component {
public:
    static void Describe(Description<GridPathFinder>& d);

    GridGraph graph;
};

}
