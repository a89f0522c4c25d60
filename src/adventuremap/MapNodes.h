#pragma once

#include "adventuremap/MapObjects.h"
#include "engine/scene/Event.h"

#include <vector>

namespace WendraGame {

class AdventureMap;
class MapLevelNode;
class MapPortalNode;
class MapRandomNode;

/// The kinds of node. Each node script reports one; a node without a script is a plain junction.
WENDRA_ENUM(NodeType, int32_t, DummyNode = -1, EmptyNode = 0, RandomNode = 1, LevelNode = 2, PortalNode = 3,
            ShopNode = 4, StickerBookNode = 5, TreasureNode = 6, FluffNode = 7, PetSurpriseNode = 8, Collectible = 9,
            JukeboxNode = 10);

/// A node that stops the opening of paths beyond it until it has been activated.
class IPathBlockingObject {
public:
    virtual ~IPathBlockingObject() = default;
    /// Makes the node passable for the avatar.
    virtual void UnblockPath() = 0;
    virtual bool BlocksPathUntilActivated() const = 0;
};

/// The base of every node script: what a node of its kind does when the child activates it.
class MapNodeState : public SaveableScript {
public:
    static void Describe(Description<MapNodeState>& d);

    virtual NodeType Type() const = 0;
    /// Raises `onActivate`.
    virtual void OnActivate();
    /// True keeps a tap from opening the way on.
    virtual bool PostponeLevelCreation() const { return false; }

    bool NeedsToSave() const override { return false; }
    std::optional<Bytes> SerializeBytes() override { return std::nullopt; }
    void DeserializeBytes(ByteSpan) override {}

    Event<> onActivate;
};

/// A stop of the path graph, registered with the map's node manager.
class MapNode : public SaveableMapObject {
public:
    static void Describe(Description<MapNode>& d);

    NodeType Type() const;
    void RegisterToMap() override;
    void UnregisterFromMap() override;
    /// What the node's clickable calls.
    void Activated();
};

/// An object spawned during play that answers a tap as a node does; the way it opens is that of the node that
/// made it.
class MapDynamicNode : public DynamicMapObject {
public:
    static void Describe(Description<MapDynamicNode>& d);

    void Activated();

protected:
    void OnStart() override;
};

/// The nodes of a map scene, and the activation that turns a tap on a node into the opening of the way on.
class MapNodeManager : public Component {
public:
    static void Describe(Description<MapNodeManager>& d);

    void RegisterMapNode(MapNode& node);
    bool UnregisterMapNode(const MapNode& node);
    void RegisterLevelStarNode(MapLevelNode& level);
    bool UnregisterLevelStarNode(const MapLevelNode& level);
    Ref<MapNode> FindMapNodeByID(int32_t id) const;
    /// In registration order.
    std::vector<Ref<MapPortalNode>> FindPortalNodes() const;
    /// In registration order; without those already activated when `filterActivated`.
    std::vector<Ref<MapRandomNode>> FindRandomNodes(bool filterActivated) const;
    /// The earlier registered node wins a tie.
    Ref<MapNode> FindClosestNode(Vec3 position) const;
    int NodeCount() const { return static_cast<int>(mapNodes.size()); }
    const std::vector<Ref<MapLevelNode>>& LevelStarNodes() const { return levelStarNodes; }

    /// The map on the same object.
    AdventureMap* Map();

    /// Opens the way on from the node, unless a script postpones it, then lets each of its scripts react.
    static void NodeActivated(SaveableMapObject& node);

protected:
    /// Where the child may not roam freely, a finished level node comes back once the figure has been far from it
    /// and returns.
    void OnUpdate() override;

private:
    std::vector<Ref<MapNode>> mapNodes;
    std::vector<Ref<MapLevelNode>> levelStarNodes;
    Ref<AdventureMap> map;
    float levelNodeSpawnTimer = 5;
};

/// A node that does nothing of its own when activated but raise its event, and then, unless told otherwise, goes.
class DummyNode : public MapNodeState {
public:
    static void Describe(Description<DummyNode>& d);

    NodeType Type() const override { return NodeType::DummyNode; }
    void OnActivate() override;

    bool destroyAfterActivation = true;
};

}
