/*
 * Keeps a grid of nodes on a plane, marks those that colliders block, and searches it for routes.
 * SetDimensions lays out the nodes, Scan refreshes their positions and walkable flags, and
 * FindPath reads both, so a Scan is needed after colliders, centre or plane change. World points
 * enter through GetNearest, which undoes the arithmetic of NodePosition. Both GetNearest and
 * NodeAt return null where there is no node.
 */
#include "engine/navigation/GridGraph.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

#include <queue>

namespace WendraGame {

WENDRA_COMPONENT(GridPathFinder);

void GridPathFinder::Describe(Description<GridPathFinder>& d) {
    // The mask lives inside the graph and not on the component, so it goes through a getter and a
    // setter.
    d.Property(
        "obstacleLayers", [](GridPathFinder& finder) { return finder.graph.obstacleLayers; },
        [](GridPathFinder& finder, LayerMask mask) { finder.graph.obstacleLayers = mask; });
}

void GridGraph::SetDimensions(int newWidth, int newDepth, float newNodeSize) {
    width = std::max(0, newWidth);
    depth = std::max(0, newDepth);
    nodeSize = newNodeSize;
    // Widening before the multiplication keeps the node count from overflowing int. A negative
    // size has become 0, which leaves the graph empty.
    nodes.assign(static_cast<size_t>(width) * depth, Node{});
    for (int z = 0; z < depth; ++z)
        for (int x = 0; x < width; ++x) {
            Node& node = nodes[IndexOf(x, z)];
            node.x = x, node.z = z, node.position = NodePosition(x, z);
        }
}

// The half-node shift gives the middle of a square: with width 4 and node size 2, x = 0 lands at
// -3 and x = 3 at +3 from the centre.
Vec3 GridGraph::NodePosition(int x, int z) const {
    const float u = (x + 0.5f - width * 0.5f) * nodeSize;
    const float v = (z + 0.5f - depth * 0.5f) * nodeSize;
    return plane == Plane::XY ? center + Vec3(u, v, 0) : center + Vec3(u, 0, v);
}

Vec2 GridGraph::Flat(Vec3 point) const {
    return plane == Plane::XY ? Vec2(point.x, point.y) : Vec2(point.x, point.z);
}

void GridGraph::Scan() {
    for (Node& node : nodes) {
        node.position = NodePosition(node.x, node.z);
        node.walkable = true;
    }
    // Half the tested square's side: node size 1 with diameter 0.8 gives 0.4 either way, so a
    // collider may overlap a node's rim without blocking it.
    const float half = nodeSize * collisionDiameter * 0.5f;
    const int normalAxis = plane == Plane::XY ? 2 : 1;
    for (const auto& [ticket, collider] : Roster<Collider>::All()) {
        if (collider->isTrigger || !obstacleLayers.Contains(collider->sceneObject->layer)) continue;
        const Bounds box = collider->WorldBounds();
        const float planeLevel = center[normalAxis];
        if (box.Min()[normalAxis] > planeLevel + obstacleReach || box.Max()[normalAxis] < planeLevel - obstacleReach)
            continue;
        const Vec2 low = Flat(box.Min()), high = Flat(box.Max());
        for (Node& node : nodes) {
            const Vec2 at = Flat(node.position);
            // Strict comparisons, so a box that merely touches the tested square leaves the node
            // walkable.
            if (high.x > at.x - half && low.x < at.x + half && high.y > at.y - half && low.y < at.y + half)
                node.walkable = false;
        }
    }
}

const GridGraph::Node* GridGraph::NodeAt(int x, int z) const {
    if (x < 0 || z < 0 || x >= width || z >= depth) return nullptr;
    return &nodes[IndexOf(x, z)];
}

const GridGraph::Node* GridGraph::GetNearest(Vec3 point) const {
    // Must come before the clamps, whose upper bound would be -1 on an empty axis.
    if (nodes.empty()) return nullptr;
    const Vec2 local = Flat(point - center) / nodeSize + Vec2(width, depth) * 0.5f;
    const int x = std::clamp(static_cast<int>(std::floor(local.x)), 0, width - 1);
    const int z = std::clamp(static_cast<int>(std::floor(local.y)), 0, depth - 1);
    return NodeAt(x, z);
}

// A* over the grid. The start's own walkable flag isn't checked, so a path can lead out of a
// blocked node.
std::vector<Vec3> GridGraph::FindPath(Vec3 from, Vec3 to) const {
    const Node* start = GetNearest(from);
    const Node* goal = GetNearest(to);
    if (!start || !goal || !goal->walkable) return {};

    constexpr float DIAGONAL = 1.41421356f;
    // Cost of the way on an open grid: 5 across and 2 down is 3 straight plus 2 diagonal steps,
    // about 5.83. It never exceeds the real cost, so the goal's cost is settled once it is popped.
    const auto estimate = [goal](const Node& node) {
        const int dx = std::abs(node.x - goal->x), dz = std::abs(node.z - goal->z);
        return static_cast<float>(std::max(dx, dz) - std::min(dx, dz)) + DIAGONAL * std::min(dx, dz);
    };
    std::vector<float> cost(nodes.size(), Math::INFINITE);
    std::vector<int> cameFrom(nodes.size(), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int startIndex = IndexOf(start->x, start->z), goalIndex = IndexOf(goal->x, goal->z);
    cost[startIndex] = 0;
    open.push({estimate(*start), startIndex});
    while (!open.empty()) {
        const int current = open.top().second;
        open.pop();
        if (current == goalIndex) break;
        const Node& node = nodes[current];
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const Node* next = NodeAt(node.x + dx, node.z + dz);
                if ((!dx && !dz) || !next || !next->walkable) continue;
                // Neither side node can be null here: the diagonal node exists, so its column and
                // row are both inside the grid.
                if (dx && dz && (!NodeAt(node.x + dx, node.z)->walkable || !NodeAt(node.x, node.z + dz)->walkable))
                    continue;
                const int index = IndexOf(next->x, next->z);
                const float reached = cost[current] + (dx && dz ? DIAGONAL : 1.0f);
                // A node may sit in the queue several times. An outdated entry does no harm, as
                // expanding it again improves no neighbour.
                if (reached >= cost[index]) continue;
                cost[index] = reached;
                cameFrom[index] = current;
                open.push({reached + estimate(*next), index});
            }
    }
    if (cost[goalIndex] == Math::INFINITE) return {};
    std::vector<Vec3> path;
    // The start keeps -1, since no step can beat its cost of 0, and that ends the walk back.
    for (int index = goalIndex; index != -1; index = cameFrom[index])
        path.push_back(nodes[index].position);
    std::reverse(path.begin(), path.end());
    return path;
}

}
