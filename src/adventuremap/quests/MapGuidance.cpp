/*
 * Lays arrows along the map's paths, towards the active quest's next place or, when there is none,
 * along the main route between the portals. Quest progress, finished conversations and long moves
 * only set needToRepointQuestGuideArrows, and the next OnLateUpdate answers them with a single
 * RepointGuideArrows. That picks a target and a route for PointArrowsTo, which replaces the arrow
 * objects; AnimateArrows then glides and fades them. Routes are told apart by the address of their
 * list, so refilling a list in place must also reset currentlyPointedPath, or PointArrowsTo takes
 * the route for the old one and returns.
 */
#include "adventuremap/quests/MapGuidance.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapNodes.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/quests/Banners.h"
#include "adventuremap/quests/QuestObjects.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/front/settings/PlayerSettingsMenu.h"

namespace WendraGame {

WENDRA_COMPONENT(MapGuidanceSystem);

namespace {

// The player's setting of the front screens switches the arrows of an open map on and off.
const bool followsTheSetting = [] {
    // Set during static initialisation, before any map exists. The lambda captures nothing and
    // goes through the static function, which looks up the current system on each call and does
    // nothing when there is none.
    PlayerSettingsMenu::GuideArrowsToggled() = [](bool on) { MapGuidanceSystem::OnGuideArrowsToggled(on); };
    return true;
}();

// A null map gives a null manager, so callers can pass AdventureMap::Instance() unchecked and test
// just the result.
MapPathManager* PathsOf(const AdventureMap* map) {
    return map ? map->GetComponent<MapPathManager>().Get() : nullptr;
}

}

void MapGuidanceSystem::Describe(Description<MapGuidanceSystem>& d) {
    d.Field("guideArrowTemplate", &MapGuidanceSystem::guideArrowTemplate);
    d.Field("arrowAlphaCurve", &MapGuidanceSystem::arrowAlphaCurve);
    d.Field("arrowAlphaCurvePath", &MapGuidanceSystem::arrowAlphaCurvePath);
    d.Field("guideArrowSpeed", &MapGuidanceSystem::guideArrowSpeed);
    d.Field("guidedPathMat", &MapGuidanceSystem::guidedPathMat);
}

void MapGuidanceSystem::OnCreate() {
    instance = Ref<MapGuidanceSystem>(this);
    // A private copy, because AnimateArrows changes its scroll offset all the time and the shared
    // asset must keep its own values. Without guidedPathMat the paths keep the material they have.
    if (guidedPathMat) guidedPathMatInstance = std::make_shared<Material>(*guidedPathMat);
}

void MapGuidanceSystem::OnStart() {
    // Despite its name, ConversationStarted is bound to the end of a conversation, so the arrows
    // are worked out again once the talk is over.
    if (ConversationSystem::HasInstance())
        ConversationSystem::Instance()->conversationEndCallback.AddUnique(this,
                                                                          &MapGuidanceSystem::ConversationStarted);
    if (AdventureState::HasInstance()) {
        QuestState& quests = AdventureState::Instance()->GetQuestState();
        quests.questBeginEvent.AddUnique(this, &MapGuidanceSystem::QuestChangedEvent);
        quests.questEndEvent.AddUnique(this, &MapGuidanceSystem::QuestChangedEvent);
    }
    // A quest may already be active here, with its begin event in the past, so it is listened to
    // directly and not just through questBeginEvent.
    AddQuestListeners();
    needToRepointQuestGuideArrows = true;
}

// Runs at start and again at each quest begin or end, since the progress events belong to the
// single quest and not to QuestState. With no active quest it does nothing.
void MapGuidanceSystem::AddQuestListeners() {
    if (!AdventureState::HasInstance()) return;
    const std::shared_ptr<QuestState::Quest> quest = AdventureState::Instance()->GetQuestState().ActiveQuestShared();
    if (!quest) return;
    quest->questStateChangedEvent.AddUnique(this, &MapGuidanceSystem::QuestStateChanged);
    quest->keyCollectedEvent.AddUnique(this, &MapGuidanceSystem::QuestStateChanged);
    // Kept as a weak pointer: OnDestroy needs the quest to unsubscribe, but this list must not
    // keep a finished quest alive.
    listenedQuests.push_back(quest);
}

void MapGuidanceSystem::OnDestroy() {
    // Cleared only while it still points here, so that destroying an old system does not
    // unregister a newer one that has taken its place.
    if (instance.Get() == this) instance = {};
    guidedPathMatInstance.reset();
    if (ConversationSystem::HasInstance())
        ConversationSystem::Instance()->conversationEndCallback.Remove(this, &MapGuidanceSystem::ConversationStarted);
    if (AdventureState::HasInstance()) {
        QuestState& quests = AdventureState::Instance()->GetQuestState();
        quests.questBeginEvent.Remove(this, &MapGuidanceSystem::QuestChangedEvent);
        quests.questEndEvent.Remove(this, &MapGuidanceSystem::QuestChangedEvent);
    }
    // A quest can outlive this system, and its events would then call into a destroyed object.
    // Quests that are already gone fail to lock and are skipped.
    for (const std::weak_ptr<QuestState::Quest>& listened : listenedQuests)
        if (const std::shared_ptr<QuestState::Quest> quest = listened.lock()) {
            quest->questStateChangedEvent.Remove(this, &MapGuidanceSystem::QuestStateChanged);
            quest->keyCollectedEvent.Remove(this, &MapGuidanceSystem::QuestStateChanged);
        }
}

void MapGuidanceSystem::OnGuideArrowsToggled(bool enabled) {
    if (instance) instance->sceneObject->SetActive(enabled);
}

void MapGuidanceSystem::OnLateUpdate() {
    // Movement matters only while the arrows lead to a quest node, as the main route does not
    // depend on where the figure stands. Both distances are measured from the positions stored
    // when the route was laid, so many small steps add up. The squared limit of 300 is about 17.3
    // units.
    if (arrowsPointToNode) {
        const AvatarNavigator* avatar = AvatarNavigator::Instance();
        if (Math::SqrMagnitude(arrowsPointToNode->transform->Position() - arrowsPointToNodeLastPosition) >
                MOVED_FAR_SQUARED ||
            (avatar && Math::SqrMagnitude(avatar->transform->Position() - playerLastPosition) > MOVED_FAR_SQUARED))
            needToRepointQuestGuideArrows = true;
    }
    if (needToRepointQuestGuideArrows) {
        // Lowered before the call, so a request raised while repointing is kept for the next
        // frame.
        needToRepointQuestGuideArrows = false;
        RepointGuideArrows();
    }
    AnimateArrows();
}

// On a path the nearer of its two ends is taken, and the far end on a tie, since the comparison is
// strict. Off the paths, or when an end is missing, the manager's closest node is used.
Ref<IdentifiableMapObject> MapGuidanceSystem::GetClosestNode(Vec3 position) {
    AdventureMap* map = AdventureMap::Instance();
    if (!map) return {};
    if (MapPathManager* paths = PathsOf(map))
        if (const MapPath* path = paths->GetPathAtPoint(position); path && path->from && path->to)
            return Math::SqrMagnitude(path->from->transform->Position() - position) <
                           Math::SqrMagnitude(path->to->transform->Position() - position)
                       ? Ref<IdentifiableMapObject>(path->from.Get())
                       : Ref<IdentifiableMapObject>(path->to.Get());
    const Ref<MapNodeManager> nodes = map->GetComponent<MapNodeManager>();
    return nodes ? Ref<IdentifiableMapObject>(nodes->FindClosestNode(position).Get()) : nullptr;
}

Ref<IdentifiableMapObject> MapGuidanceSystem::GetClosestNode(const QuestObject& object) {
    const AdventureMap* map = AdventureMap::Instance();
    const Ref<IdentifiableMapObject> node = map ? map->FindMapObjectByID(object.QuestPathNodeID) : nullptr;
    // The node named by the object counts only while it lies close by: a squared distance below 5
    // is about 2.2 units. Otherwise the object's actual position decides.
    if (node && Math::SqrMagnitude(node->transform->Position() - object.transform->Position()) < 5) return node;
    return GetClosestNode(object.transform->Position());
}

// Target choice goes in three steps: the nearest quest object with an active attention mark, then
// a place that follows from the quest's phase, and last the main route. Distances are straight
// lines to the node, not lengths along the paths.
void MapGuidanceSystem::RepointGuideArrows() {
    AdventureMap* map = AdventureMap::Instance();
    MapPathManager* paths = PathsOf(map);
    const AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (!map || !paths || !avatar) return;
    QuestState::Quest* quest =
        AdventureState::HasInstance() ? AdventureState::Instance()->GetQuestState().ActiveQuest() : nullptr;
    Ref<IdentifiableMapObject> target;
    if (quest) {
        float nearest = Math::INFINITE;
        for (const int32_t id : quest->questObjectIDs) {
            const Ref<IdentifiableMapObject> object = map->FindMapObjectByID(id);
            if (!object) continue;
            // Hidden marks are included in the search and then rejected by isActive.
            const Ref<AttentionIndicator> mark = object->GetComponentInChildren<AttentionIndicator>(Inactive::Include);
            const Ref<QuestObject> questObject = object->GetComponent<QuestObject>();
            if (!mark || !mark->isActive() || !questObject) continue;
            const Ref<IdentifiableMapObject> node = GetClosestNode(*questObject);
            if (!node) continue;
            const float distance = Math::SqrMagnitude(node->transform->Position() - avatar->transform->Position());
            if (distance < nearest) nearest = distance, target = node;
        }
        // Reached when no marked object gave a node, for example while a key has yet to be
        // spawned.
        if (!target) {
            switch (quest->CurrentPhase()) {
            case QuestPhase::InProgress:
                // The two lists are read in parallel by index, and the shorter one bounds the
                // loop. The first location with a filled queue entry and an unused key trigger
                // wins, in list order and not by distance.
                for (size_t i = 0; i < quest->keyLocations.size() && i < quest->keySpawnQueue.size(); ++i) {
                    if (!quest->keySpawnQueue[i]) continue;
                    const Ref<IdentifiableMapObject> place = map->FindMapObjectByID(quest->keyLocations[i]);
                    const Ref<QuestTrigger> trigger = place ? place->GetComponent<QuestTrigger>() : nullptr;
                    if (trigger && trigger->TriggerType() == QuestTriggerType::QuestKey && !trigger->TriggerUsed) {
                        target = place;
                        break;
                    }
                }
                break;
            case QuestPhase::NeedToOpenLock: target = map->FindMapObjectByID(quest->endGateNodeID); break;
            case QuestPhase::ReadyToTurnIn: target = map->FindMapObjectByID(quest->questBeginNodeID); break;
            default: break;
            }
        }
    }
    // Emptied first, and set again only once a route is found, so OnLateUpdate measures movement
    // against a route that was really laid.
    arrowsPointToNode = {};
    if (target) {
        const Ref<IdentifiableMapObject> start = GetClosestNode(avatar->transform->Position());
        if (!start || start == target) return;
        std::vector<MapPath*> route;
        if (!paths->IsNodeReachable(start->mapObjectID, target->mapObjectID, nullptr, &route)) return;
        arrowsPointToNode = target;
        arrowsPointToNodeLastPosition = target->transform->Position();
        playerLastPosition = avatar->transform->Position();
        // Moved into a member because PointArrowsTo keeps the address of the list, which a local
        // vector would not outlive. That address is the same for each quest route, hence the reset
        // below.
        questRoute = std::move(route);
        // A new route every time: the arrows follow it even when its paths are the same.
        currentlyPointedPath = nullptr;
        PointArrowsTo(&questRoute, start->mapObjectID, target->mapObjectID);
        return;
    }
    // Costs nothing when the arrows already follow the main route, as the address matches and
    // PointArrowsTo returns at once.
    PointArrowsTo(&mainRoutePaths, map->startPortalID, map->endPortalID);
}

// Clears the old arrows and puts one on each path of the route that is long enough. A null route
// is never skipped as unchanged and just removes the arrows. Exceptions end here in the log, so a
// failure does not spread to the frame update.
void MapGuidanceSystem::PointArrowsTo(const std::vector<MapPath*>* route, int32_t startNode, int32_t endNode) {
    if (route == currentlyPointedPath && route != nullptr) return;
    currentlyPointedPath = route;
    try {
        for (const GuideArrow& arrow : arrows)
            if (arrow.arrow) Destroy(arrow.arrow);
        arrows.clear();
        std::set<const MapPath*> reversed;
        FixRoutePathDirections(route, startNode, endNode, reversed);
        if (guideArrowTemplate && route) {
            for (MapPath* path : *route) {
                // One material instance is shared by all guided paths, so the single SetFloat in
                // AnimateArrows scrolls them together. It is set before the length check, so paths
                // under 12 units are highlighted too, though they get no arrow.
                if (guidedPathMatInstance && path->pathLineRenderer)
                    path->pathLineRenderer->SetSharedMaterial(guidedPathMatInstance);
                const float length = path->ApproximateLength();
                if (length < SHORTEST_PATH_WITH_ARROW) continue;
                std::vector<float> lookup;
                float curveLength = length;
                float realT = 0;
                // The arrow starts halfway along the path. The direction is read at realT, the
                // curve parameter that belongs to this point, since on a curve it need not be 0.5.
                const Vec3 point = path->ComputePathPointEvenly(0.5f, lookup, curveLength, realT, 256);
                Vec3 direction = path->GetPathDirection(realT);
                const bool backwards = reversed.contains(path);
                if (backwards) direction = -direction;
                const Ref<SceneObject> arrow =
                    Clone(guideArrowTemplate, point, Math::LookRotation(Math::Normalized(direction)), sceneObject);
                // Hidden until AnimateArrows switches the whole set on, which it does because
                // arrowsActive is reset below. The renderer search has to include inactive
                // children for the same reason.
                arrow->SetActive(false);
                arrows.push_back(
                    {arrow, arrow->GetComponentInChildren<SpriteRenderer>(Inactive::Include), path, backwards});
            }
            arrowsActive = false;
        }
        ApplySetting();
    } catch (const std::exception& exception) {
        Log::Warning("Exception while highlighting main route on the map!");
        Log::Error("{}", exception.what());
    }
}

// The setting defaults to on. Without a player or progress the object's active state is left as it
// is.
void MapGuidanceSystem::ApplySetting() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (player && player->progress())
        sceneObject->SetActive(player->progress()->GetSetting(ProgressID::showAdventureMapGuideArrowsSetting, true));
}

// Walks the route from startNode and collects the paths that are travelled from their `to` end to
// their `from` end. With start 1 and the paths 1-2, 3-2 and 3-4, the walk goes 1, 2, 3, 4 and only
// the middle path is reversed. A path that does not begin at the current node is taken as reversed
// without checking its other end; a wrong final node is reported at the end.
void MapGuidanceSystem::FixRoutePathDirections(const std::vector<MapPath*>* route, int32_t startNode, int32_t endNode,
                                               std::set<const MapPath*>& reversed) {
    if (!route || route->empty()) return;
    const AdventureMap* map = AdventureMap::Instance();
    if (!map || !map->FindMapObjectByID(startNode) || !map->FindMapObjectByID(endNode)) {
        Log::Error("Didn't find route start and/or end nodes, with IDs: {}, {}", startNode, endNode);
        return;
    }
    int32_t current = startNode;
    for (const MapPath* path : *route) {
        if (current == path->fromID) {
            current = path->toID;
        } else {
            reversed.insert(path);
            current = path->fromID;
        }
    }
    if (current != endNode)
        Log::Warning("Route final path {} does not connect to the given end node {}", route->back()->ToString(),
                     endNode);
}

void MapGuidanceSystem::AnimateArrows() {
    // Comes before the empty check, because a route made up of short paths has scrolling lines but
    // no arrows.
    if (guidedPathMatInstance) guidedPathMatInstance->SetFloat("_UVScrollX", -static_cast<float>(Time::time));
    if (arrows.empty()) return;
    // One progress value serves all arrows, so each is at the same fraction of its own path and
    // moves faster on a longer one. At the default speed of 0.25 a pass takes four seconds.
    arrowAnimationTime += Time::deltaTime * guideArrowSpeed;
    // Subtracting keeps the overshoot, so 1.01 goes on at 0.01 without a jump.
    if (arrowAnimationTime > 1) arrowAnimationTime -= 1;
    fadeIn = std::clamp(fadeIn + Time::deltaTime, 0.0f, 1.0f);
    if (fadeIn <= 0) {
        if (arrowsActive) {
            arrowsActive = false;
            for (const GuideArrow& arrow : arrows) {
                if (arrow.spriteRenderer) arrow.spriteRenderer->SetEnabled(false);
                if (arrow.arrow) arrow.arrow->SetActive(false);
            }
        }
        return;
    }
    if (!arrowsActive) {
        arrowsActive = true;
        for (const GuideArrow& arrow : arrows) {
            // The renderer stays off until the loop below has placed the arrow and checked its
            // distance; otherwise it would flash at its starting point.
            if (arrow.spriteRenderer) arrow.spriteRenderer->SetEnabled(false);
            if (arrow.arrow) arrow.arrow->SetActive(true);
        }
    }
    // Placing and fading the arrows is done on every second frame only.
    if (Time::frameCount % 2 != 0) return;
    const AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (!avatar) return;
    const Vec3 figure = avatar->transform->Position();
    for (const GuideArrow& arrow : arrows) {
        if (!arrow.arrow || !arrow.path || !arrow.path->from || !arrow.path->to) continue;
        const float t = arrow.reversedPath ? 1 - arrowAnimationTime : arrowAnimationTime;
        Vec3 point, direction;
        arrow.path->GetPathPointAndDirection(t, point, direction);
        if (arrow.reversedPath) direction = -direction;
        arrow.arrow->transform->SetPosition(point);
        // A zero direction cannot be normalised, so the arrow keeps its last rotation.
        if (Math::SqrMagnitude(direction) > 0)
            arrow.arrow->transform->SetRotation(Math::LookRotation(Math::Normalized(direction)));
        if (!arrow.spriteRenderer) continue;
        const float distance = Math::SqrMagnitude(arrow.arrow->transform->Position() - figure);
        if (distance >= NEAR_SQUARED) {
            arrow.spriteRenderer->SetEnabled(false);
            continue;
        }
        arrow.spriteRenderer->SetEnabled(true);
        // The distance curve gets the ratio of squares, so 10 units out of 20 reads as 0.25 and
        // not 0.5. With the default curves, t at 0.25 and the fade-in complete, alpha is 0.75 *
        // 0.75, about 0.56.
        arrow.spriteRenderer->color.a =
            arrowAlphaCurvePath.Evaluate(t) * arrowAlphaCurve.Evaluate(distance / NEAR_SQUARED) * fadeIn;
    }
}

void MapGuidanceSystem::HighlightMainRoute(AdventureMap& map) {
    try {
        // An ID of 0 means that no portal is set.
        if (map.startPortalID == 0) throw InvalidOperationException("Start portal should be set!");
        const Ref<MapNodeManager> nodes = map.GetComponent<MapNodeManager>();
        if (map.endPortalID == 0 && nodes)
            for (const Ref<MapPortalNode>& portal : nodes->FindPortalNodes())
                if (portal->portalType == MapPortalNode::PortalType::End) {
                    // Stored on the map itself, because RepointGuideArrows later reads endPortalID
                    // from there.
                    if (const Ref<MapNode> node = portal->GetComponent<MapNode>()) map.endPortalID = node->mapObjectID;
                    break;
                }
        if (map.endPortalID == 0) throw InvalidOperationException("No end portal found!");
        MapPathManager* paths = PathsOf(&map);
        std::vector<MapPath*> route;
        // The route is built in a local list, so when the end cannot be reached the previous
        // mainRoutePaths stay untouched.
        if (!paths || !paths->IsNodeReachable(map.startPortalID, map.endPortalID, nullptr, &route)) {
            Log::Warning("Cannot highlight main route through map!");
            return;
        }
        for (MapPath* path : route)
            path->SetIsMainRoute(true);
        mainRoutePaths = std::move(route);
        // The paths were drawn anew: the arrows are pointed along them again.
        if (currentlyPointedPath == &mainRoutePaths) currentlyPointedPath = nullptr;
        // The pointing itself waits for the next OnLateUpdate, where a quest target still takes
        // precedence over this route.
        needToRepointQuestGuideArrows = true;
    } catch (const std::exception& exception) {
        Log::Warning("Exception while highlighting main route on the map!");
        Log::Error("{}", exception.what());
    }
}

}
