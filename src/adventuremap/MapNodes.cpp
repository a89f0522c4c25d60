/*
 * Lists a map's nodes, answers lookups over them and carries out what happens when one is
 * activated. A MapNode joins the manager's list when it registers with its map, which also hooks
 * up its click and refreshes its paths. A dynamic node hooks its own click and stays out of that
 * list. Both kinds of click end in NodeActivated, which queues the node's level and then runs the
 * scripts on the node. Level star nodes have a list of their own, which the frame update reads to
 * bring hidden ones back.
 */
#include "adventuremap/MapNodes.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/quests/QuestAssets.h"
#include "adventuremap/spawns/RandomSpawns.h"
#include "engine/base/Log.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(MapNode);
WENDRA_COMPONENT(MapNodeManager);
WENDRA_COMPONENT(MapDynamicNode);
WENDRA_COMPONENT(DummyNode);

void MapNodeState::Describe(Description<MapNodeState>& d) {
    d.Base<SaveableScript>();
    d.Field("onActivate", &MapNodeState::onActivate);
}

// An override has to call this for the event to be raised. DummyNode calls it first, before it may
// destroy its object.
void MapNodeState::OnActivate() {
    onActivate.Raise();
}

void MapNode::Describe(Description<MapNode>& d) {
    d.Base<SaveableMapObject>();
    d.Operation("Activated", &MapNode::Activated);
}

NodeType MapNode::Type() const {
    const Ref<MapNodeState> state = GetComponent<MapNodeState>();
    return state ? state->Type() : NodeType::EmptyNode;
}

void MapNode::RegisterToMap() {
    SaveableMapObject::RegisterToMap();
    if (ParentMap())
        if (const Ref<MapNodeManager> nodes = ParentMap()->GetComponent<MapNodeManager>())
            nodes->RegisterMapNode(*this);
}

// Undoes registration in reverse: paths first, then the node list, then the base class.
void MapNode::UnregisterFromMap() {
    if (const Ref<AdventureMap> map = ParentMap()) {
        if (const Ref<MapPathManager> paths = map->GetComponent<MapPathManager>())
            paths->RemoveAllPathsForNode(mapObjectID, true);
        if (const Ref<MapNodeManager> nodes = map->GetComponent<MapNodeManager>()) nodes->UnregisterMapNode(*this);
    }
    SaveableMapObject::UnregisterFromMap();
}

void MapNode::Activated() {
    MapNodeManager::NodeActivated(*this);
}

void MapDynamicNode::Describe(Description<MapDynamicNode>& d) {
    d.Base<DynamicMapObject>();
    d.Operation("Activated", &MapDynamicNode::Activated);
}

// Inactive children are searched too, so a clickable that starts hidden still reacts once it is
// shown.
void MapDynamicNode::OnStart() {
    if (const Ref<MapObjectClickable> clickable = GetComponentInChildren<MapObjectClickable>(Inactive::Include))
        clickable->onClick.AddUnique(this, &MapDynamicNode::Activated);
}

void MapDynamicNode::Activated() {
    MapNodeManager::NodeActivated(*this);
}

void MapNodeManager::Describe(Description<MapNodeManager>& d) {}

void DummyNode::Describe(Description<DummyNode>& d) {
    d.Base<MapNodeState>();
    d.Field("destroyAfterActivation", &DummyNode::destroyAfterActivation);
}

void DummyNode::OnActivate() {
    MapNodeState::OnActivate();
    Log::Info("DUMMY NODE ACTIVATED!");
    if (!destroyAfterActivation) return;
    // The map is asked to delete the object by its ID before the scene object is destroyed.
    // Without a map or a saveable component, only the scene object goes.
    if (const Ref<SaveableMapObject> saveable = GetComponent<SaveableMapObject>())
        if (AdventureMap* map = AdventureMap::Instance()) map->DeleteMapObject(saveable->mapObjectID);
    Destroy(sceneObject);
}

// A node already listed returns at once, so its paths are not refreshed again.
void MapNodeManager::RegisterMapNode(MapNode& node) {
    if (std::ranges::find(mapNodes, Ref<MapNode>(&node)) != mapNodes.end()) return;
    mapNodes.emplace_back(&node);
    if (const Ref<MapObjectClickable> clickable = node.GetComponentInChildren<MapObjectClickable>(Inactive::Include))
        clickable->onClick.AddUnique(&node, &MapNode::Activated);
    // Comes after the node is listed, so that FindMapNodeByID can already find it while its paths
    // are refreshed.
    if (const Ref<MapPathManager> paths = GetComponent<MapPathManager>()) paths->RefreshPathsForNode(node);
}

// The const_cast serves only to build a reference to compare with; the node is not changed.
// Returns false when the node was not listed.
bool MapNodeManager::UnregisterMapNode(const MapNode& node) {
    return std::erase(mapNodes, Ref<MapNode>(const_cast<MapNode*>(&node))) > 0;
}

void MapNodeManager::RegisterLevelStarNode(MapLevelNode& level) {
    if (std::ranges::find(levelStarNodes, Ref<MapLevelNode>(&level)) == levelStarNodes.end())
        levelStarNodes.emplace_back(&level);
}

bool MapNodeManager::UnregisterLevelStarNode(const MapLevelNode& level) {
    return std::erase(levelStarNodes, Ref<MapLevelNode>(const_cast<MapLevelNode*>(&level))) > 0;
}

// Empty references in the list are skipped, and an unknown ID gives an empty reference.
Ref<MapNode> MapNodeManager::FindMapNodeByID(int32_t id) const {
    for (const Ref<MapNode>& node : mapNodes)
        if (node && node->mapObjectID == id) return node;
    return {};
}

std::vector<Ref<MapPortalNode>> MapNodeManager::FindPortalNodes() const {
    std::vector<Ref<MapPortalNode>> portals;
    for (const Ref<MapNode>& node : mapNodes)
        if (node)
            if (const Ref<MapPortalNode> portal = node->GetComponent<MapPortalNode>()) portals.push_back(portal);
    return portals;
}

std::vector<Ref<MapRandomNode>> MapNodeManager::FindRandomNodes(bool filterActivated) const {
    std::vector<Ref<MapRandomNode>> found;
    for (const Ref<MapNode>& node : mapNodes)
        if (node)
            if (const Ref<MapRandomNode> random = node->GetComponent<MapRandomNode>())
                if (!filterActivated || !random->Activated) found.push_back(random);
    return found;
}

// Squared distances order nodes as true distances do, without a square root. On a tie the node
// listed earlier wins; with no nodes the result is empty.
Ref<MapNode> MapNodeManager::FindClosestNode(Vec3 position) const {
    Ref<MapNode> closest;
    float best = Math::INFINITE;
    for (const Ref<MapNode>& node : mapNodes) {
        if (!node) continue;
        const float distance = Math::SqrMagnitude(node->transform->Position() - position);
        if (distance < best) best = distance, closest = node;
    }
    return closest;
}

AdventureMap* MapNodeManager::Map() {
    if (!map) map = GetComponent<AdventureMap>();
    return map.Get();
}

void MapNodeManager::OnUpdate() {
    // The gap between the two distances keeps a node from returning while the figure lingers
    // nearby. At 50 units, 2500 exceeds 2025 and a hidden node is marked; back at 15, 225 is below
    // 400 and it respawns. Between 20 and 45 nothing changes.
    constexpr float FAR_ENOUGH = 45;
    constexpr float NEAR_AGAIN = 20;
    if (!GameSettings::adventureMapSettings.RestrictPlayerFreeRoaming) return;
    levelNodeSpawnTimer -= Time::deltaTime;
    if (levelNodeSpawnTimer > 0) return;
    // Restarted before the checks below, so a pass without an avatar or level nodes also waits two
    // seconds for the next.
    levelNodeSpawnTimer = 2;
    const AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (levelStarNodes.empty() || !avatar) return;
    const Vec3 figure = avatar->transform->Position();
    // A copy: a node that comes back may change the list.
    for (const Ref<MapLevelNode> level : std::vector(levelStarNodes)) {
        if (!level || level->sceneObject->ActiveSelf()) continue;
        const float distance = Math::SqrMagnitude(figure - level->transform->Position());
        if (distance > FAR_ENOUGH * FAR_ENOUGH && !level->CanRespawn)
            level->CanRespawn = true;
        else if (distance < NEAR_AGAIN * NEAR_AGAIN && level->CanRespawn)
            level->RespawnLevelNode();
    }
}

void MapNodeManager::NodeActivated(SaveableMapObject& node) {
    if (AdventureMapLevelSelector::MapSceneIsChanging) {
        Log::Warning("Map scene is currently changing, skipping node activation..");
        return;
    }
    // A list of its own for each activation: a script's reaction may activate another node.
    const std::vector<Ref<MapNodeState>> scripts = node.GetComponents<MapNodeState>();
    // One postponing script is enough to hold back the level, yet all the scripts still run below.
    const bool postponed =
        std::ranges::any_of(scripts, [](const auto& script) { return script->PostponeLevelCreation(); });
    // A quest gate opens nothing while a quest is active or can begin at it: the quest opens the way later.
    bool gateHolds = false;
    if (const Ref<QuestTrigger> trigger = node.GetComponent<QuestTrigger>();
        trigger && trigger->TriggerType() == QuestTriggerType::QuestGate && AdventureState::HasInstance()) {
        QuestState& quests = AdventureState::Instance()->GetQuestState();
        gateHolds = quests.HasActiveQuest() || quests.QueryQuestAvailable(*trigger, false);
    }
    // Queued before the scripts run, because a script may destroy the node, as DummyNode can.
    if (!postponed && !gateHolds && AdventureState::HasInstance()) AdventureState::Instance()->QueueLevelCreation(node);
    for (const Ref<MapNodeState>& script : scripts)
        if (script) script->OnActivate();
}

}
