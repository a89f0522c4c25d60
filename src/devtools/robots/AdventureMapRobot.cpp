#include "devtools/robots/AdventureMapRobot.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapNodes.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/nodes/EconomyNodes.h"
#include "adventuremap/nodes/Shopkeeper.h"
#include "adventuremap/quests/Banners.h"
#include "adventuremap/spawns/RandomSpawns.h"
#include "content/GameLevel.h"
#include "core/run/Game.h"
#include "economy/cards/TreasureChest.h"
#include "economy/inventory/InventoryActivator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/visuals/cameras/CameraFrustumPlanes.h"

namespace WendraGame {

WENDRA_COMPONENT(AdventureMapRobot);

namespace {

/// Well inside the walkable area that is baked around the figure.
constexpr float REACH = 30;
/// How far away a shop, sticker book or chest draws the robot off its way.
constexpr float ERRAND_REACH = 90;
/// For how many real seconds a shop or sticker book that the run has not yet visited draws the robot from anywhere on
/// the map, before it is given up like any other far one.
constexpr double FIRST_VISIT_SECONDS = 60;

bool OpensAScreen(const MapObjectClickable& clickable) {
    return clickable.GetComponentInParent<MapShopNode>() || clickable.GetComponentInParent<MapStickerBookNode>();
}

}

void AdventureMapRobot::OnEnable() {
    Robot::OnEnable();
    tapsThisStay.clear();
    robotRoutine.Stop();
    robotRoutine = StartRoutine(RunRobot(1));
}

void AdventureMapRobot::OnDisable() {
    robotRoutine.Stop();
    ClearWaitingToClick();
    Robot::OnDisable();
}

// The robot's pauses are in real time, so that the figure's walks, which the robot time scale speeds up, take fewer of
// them.
Routine AdventureMapRobot::RunRobot(double delay) {
    if (delay > 0) co_await RealSeconds(delay);
    while (!AvatarNavigator::Instance())
        co_await RealSeconds(0.25);
    while (true)
        co_await RealSeconds(Pass());
}

double AdventureMapRobot::Pass() {
    const AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (!avatar) return 0.5;
    if (WaitingToClick) {
        // About a second for a figure that stands, and up to about seven while it walks there.
        WaitingToClickTimer += avatar->IsMoving() ? 0.15f * 0.15f : 0.15f;
        if (WaitingToClickTimer > 1) ClearWaitingToClick();
        return 0.15;
    }
    if (Game::IsLoadingNextModule() || ClickRandomClickable() || ServeScreens()) return 0.125;
    return Step() ? 0.375 : 0.125;
}

bool AdventureMapRobot::ServeScreens() {
    AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    if (!module) return false;
    if (module->inventoryActivator && module->inventoryActivator->IsInventoryOpen()) {
        ClickRandomClickable();
        return true;
    }
    if (const Ref<AnimatedBannerPopup> banner = FindComponent<AnimatedBannerPopup>(); banner && banner->IsOpen()) {
        if (banner->CanClose()) ClickSomeButtonUnder(*banner->transform);
        return true;
    }
    if (const Ref<TreasureCardsMenu> chest = FindComponent<TreasureCardsMenu>()) {
        ClickSomeButtonUnder(*chest->transform);
        return true;
    }
    if (const Ref<ConversationSystem> talk = ConversationSystem::Instance(); talk && talk->IsActiveAndEnabled()) {
        ClickSomeButtonUnder(*talk->transform);
        return true;
    }
    return false;
}

void AdventureMapRobot::ClickSomeButtonUnder(const Transform& under) {
    std::vector<Ref<Button>> buttons;
    for (const Ref<Button>& button : under.sceneObject->GetComponentsInChildren<Button>())
        if (button->IsActiveAndEnabled() && button->IsInteractable()) buttons.push_back(button);
    if (buttons.empty()) return;
    const auto next =
        std::ranges::find(buttons, "NextButton", [](const Ref<Button>& button) { return button->sceneObject->name; });
    const Ref<Button> pressed = next != buttons.end() && Random::Range(0, 3) != 0 ? *next : Random::Pick(buttons);
    EventSystem::Click(pressed->sceneObject);
}

void AdventureMapRobot::Click(const Ref<MapObjectClickable>& target) {
    ClearWaitingToClick();
    if (target->GetComponentInParent<MapStickerBookNode>()) openedStickerBook = true;
    RememberVisit(*target);
    Log::Info("Going to click {}", target->sceneObject->name);
    target->onClick.Add(this, &AdventureMapRobot::WaitClickListener);
    WaitingToClick = target;
    WaitingToClickTimer = 0;
    EventSystem::Click(target->sceneObject);
}

void AdventureMapRobot::WaitClickListener() {
    if (WaitingToClick) Log::Info("Clicked {}", WaitingToClick->sceneObject->name);
    ClearWaitingToClick();
}

void AdventureMapRobot::ClearWaitingToClick() {
    if (WaitingToClick) WaitingToClick->onClick.Remove(this, &AdventureMapRobot::WaitClickListener);
    WaitingToClick = nullptr;
}

Ref<MapObjectClickable> AdventureMapRobot::Errand(const AvatarNavigator& avatar) {
    Ref<MapObjectClickable> nearest;
    float nearestDistance = Math::INFINITE;
    AdventureMap* map = AdventureMap::Instance();
    const Ref<MapPathManager> paths = map ? map->GetComponent<MapPathManager>() : nullptr;
    for (const Ref<MapObjectClickable>& clickable : FindComponents<MapObjectClickable>()) {
        const Ref<SceneObject> object = clickable->sceneObject;
        // Until the run has opened a sticker book, the places still hiding what they hold are looked into too.
        const Ref<MapRandomNode> hidden = object->GetComponentInParent<MapRandomNode>();
        const bool place =
            object->GetComponentInParent<MapShopNode>() || object->GetComponentInParent<MapStickerBookNode>() ||
            object->GetComponentInParent<MapTreasureNode>() || object->GetComponentInParent<Shopkeeper>();
        const bool errand = place || (hidden && !hidden->Activated && !openedStickerBook);
        if (!errand || !clickable->CanClick() || VisitedRecently(*clickable)) continue;
        // A hidden place that no open way leads to yet cannot be walked to: the figure would only stand there.
        if (!place && paths && !paths->OpenWaysJoin(avatar.transform->Position(), clickable->transform->Position()))
            continue;
        // A shop or sticker book is visited once in the run: each visit costs the hour a level or so.
        const bool screen = OpensAScreen(*clickable) || object->GetComponentInParent<Shopkeeper>();
        if (screen && VisitedTimes.contains(MapObjectIDOf(*clickable))) continue;
        const Vec3 at = clickable->transform->Position();
        const float distance = glm::distance(at, avatar.transform->Position());
        if (distance < nearestDistance && (distance < ERRAND_REACH || DrawsFromAfar(*clickable)))
            nearestDistance = distance, nearest = clickable;
    }
    return nearest;
}

bool AdventureMapRobot::TryToFollowPath(const std::vector<MapPath*>& route, size_t index) {
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    const AdventureMap* map = AdventureMap::Instance();
    if (!avatar || !map || index >= route.size()) return false;
    const Ref<Camera> camera = map->MapCamera();
    const LayerMask terrain = LayerMask::Of({"Terrain"});
    const auto tryPoint = [&](Vec3 point) {
        const auto hit = Physics::Raycast({point + Vec3(0, 20, 0), Vec3(0, -1, 0)}, 50, terrain);
        if (!hit || (camera && !CameraFrustumPlanes::IsPointVisibleInViewPort(*camera, point))) return false;
        return avatar->NavigateTo(point);
    };
    const MapPath& path = *route[index];
    if (route.size() == 1) return tryPoint(path.GetPathPoint(Random::Value()));
    // The end of the path that leads on along the route.
    bool farEndIsTo = false;
    if (index + 1 < route.size())
        farEndIsTo = !route[index + 1]->Touches(path.fromID);
    else
        farEndIsTo = !route[index - 1]->Touches(path.toID);
    for (int step = 0; step <= 10; ++step) {
        const float t = static_cast<float>(step) / 10;
        if (tryPoint(path.GetPathPoint(farEndIsTo ? 1 - t : t))) return true;
    }
    return false;
}

bool AdventureMapRobot::WalkTowards(const AvatarNavigator& avatar, int32_t goalID) {
    AdventureMap* map = AdventureMap::Instance();
    const Ref<MapPathManager> paths = map ? map->GetComponent<MapPathManager>() : nullptr;
    if (!paths || goalID == 0 || !map->FindMapObjectByID(goalID)) return false;
    const MapPath* under = paths->GetPathAtPoint(avatar.transform->Position());
    if (!under) {
        const Vec3 shift(static_cast<float>(Random::Range(-10, 10)), 0, static_cast<float>(Random::Range(-10, 10)));
        return AvatarNavigator::Instance()->NavigateTo(avatar.transform->Position() + shift);
    }
    std::vector<MapPath*> fromStart, fromEnd;
    paths->IsNodeReachable(under->fromID, goalID, nullptr, &fromStart);
    paths->IsNodeReachable(under->toID, goalID, nullptr, &fromEnd);
    const auto beginsHere = [&](const std::vector<MapPath*>& route) {
        return !route.empty() && route.front() == under;
    };
    const std::vector<MapPath*>* route = &fromStart;
    if (fromEnd.size() > fromStart.size() ||
        (fromEnd.size() == fromStart.size() && !beginsHere(fromStart) && beginsHere(fromEnd)))
        route = &fromEnd;
    if (route->size() >= 2 && TryToFollowPath(*route, 1)) return true;
    return !route->empty() && TryToFollowPath(*route, 0);
}

Ref<MapObjectClickable> AdventureMapRobot::QuestTarget(const AvatarNavigator& avatar, int32_t& id) {
    QuestState::Quest* quest =
        AdventureState::HasInstance() ? AdventureState::Instance()->GetQuestState().ActiveQuest() : nullptr;
    const AdventureMap* map = AdventureMap::Instance();
    if (!quest || !map) return {};
    const float now = static_cast<float>(Time::time);
    std::erase_if(lastQuestClicks, [&](const auto& click) { return now - click.second >= 15; });
    const auto clickable = [&](int32_t id) -> Ref<MapObjectClickable> {
        const Ref<IdentifiableMapObject> object = map->FindMapObjectByID(id);
        if (!object || !object->sceneObject->ActiveInHierarchy()) return {};
        // What was clicked lately waits its turn, so that the robot does not stand talking to one figure.
        if (const auto last = lastQuestClicks.find(id); last != lastQuestClicks.end() && now - last->second < 15)
            return {};
        const Ref<MapObjectClickable> found = object->GetComponentInChildren<MapObjectClickable>();
        return found && found->CanClick() ? found : nullptr;
    };
    Ref<MapObjectClickable> best;
    int32_t bestID = 0;
    float nearest = Math::INFINITE;
    const auto consider = [&](int32_t id) {
        const Ref<MapObjectClickable> found = clickable(id);
        if (!found) return;
        const float distance = glm::distance(found->transform->Position(), avatar.transform->Position());
        if (distance < nearest) nearest = distance, best = found, bestID = id;
    };
    // The figures that want a word first, then the places still to give a key, then the end gate.
    for (const int32_t id : quest->questObjectIDs) {
        const Ref<IdentifiableMapObject> object = map->FindMapObjectByID(id);
        const Ref<AttentionIndicator> mark =
            object ? object->GetComponentInChildren<AttentionIndicator>(Inactive::Include) : nullptr;
        if (mark && mark->isActive()) consider(id);
    }
    if (!best && quest->CurrentPhase() == QuestPhase::InProgress)
        for (size_t i = 0; i < quest->keyLocations.size() && i < quest->keySpawnQueue.size(); ++i)
            if (quest->keySpawnQueue[i]) consider(quest->keyLocations[i]);
    if (!best && quest->CurrentPhase() == QuestPhase::NeedToOpenLock) consider(quest->endGateNodeID);
    id = bestID;
    return best;
}

bool AdventureMapRobot::StepAlongTheRoute(Vec3 here, Vec3 goal, Ref<MapObjectClickable>& target) {
    const AdventureMap* map = AdventureMap::Instance();
    const Ref<MapNodeManager> nodes = map ? map->GetComponent<MapNodeManager>() : nullptr;
    const Ref<MapPathManager> paths = map ? map->GetComponent<MapPathManager>() : nullptr;
    if (!nodes || !paths) return false;
    const Ref<MapNode> from = nodes->FindClosestNode(here);
    const Ref<MapNode> to = nodes->FindClosestNode(goal);
    if (!from || !to || from == to) return false;
    // The fewest paths from the goal to every node, so that each step brings the figure nearer by the paths.
    std::map<int32_t, int> hops{{to->mapObjectID, 0}};
    std::vector<int32_t> queue{to->mapObjectID};
    for (size_t i = 0; i < queue.size(); ++i)
        for (const MapPath* path : paths->GetAllPathsForNode(queue[i]))
            if (hops.try_emplace(path->OtherEnd(queue[i]), hops[queue[i]] + 1).second)
                queue.push_back(path->OtherEnd(queue[i]));
    if (!hops.contains(from->mapObjectID)) return false;
    // Along the chain of nodes that each lie one path nearer the goal, the farthest one still within reach.
    int32_t current = from->mapObjectID;
    Ref<MapObjectClickable> step;
    while (hops[current] > 0) {
        int32_t next = 0;
        for (const MapPath* path : paths->GetAllPathsForNode(current))
            if (const auto found = hops.find(path->OtherEnd(current));
                found != hops.end() && found->second == hops[current] - 1) {
                next = found->first;
                break;
            }
        const Ref<MapNode> node = next != 0 ? nodes->FindMapNodeByID(next) : nullptr;
        if (!node) break;
        // Beyond reach: the next node of the chain itself, when none nearer was found.
        if (glm::distance(here, node->transform->Position()) > REACH) {
            if (const Ref<MapObjectClickable> far = node->GetComponent<MapObjectClickable>();
                !step && far && !Resting(far) && node->sceneObject->ActiveInHierarchy())
                step = far;
            break;
        }
        current = next;
        const Ref<MapObjectClickable> clickable = node->GetComponent<MapObjectClickable>();
        if (clickable && !Resting(clickable) && node->sceneObject->ActiveInHierarchy() &&
            glm::distance(here, node->transform->Position()) >= 3)
            step = clickable;
    }
    if (!step) return false;
    target = step;
    return true;
}

bool AdventureMapRobot::Step() {
    AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (!module || !avatar || !module->EnableInputs() || module->IsZoomInProgress() ||
        AdventureMapLevelSelector::MapSceneIsChanging)
        return false;
    const Ref<RadialLevelMenu> menu = module->radialLevelMenu;
    if (menu && menu->IsOpen()) {
        if (menu->IsAnimating()) return false;
        // The menu's buttons stand for the adventure's offered levels, in their order.
        const std::vector<Ref<SceneObject>>& buttons = menu->LevelButtons();
        const LevelList& offered = AdventureState::Instance()->GetNextPlayLevels(0);
        std::vector<std::shared_ptr<GameLevel>> shown;
        for (size_t i = 0; i < buttons.size() && i < offered.size(); ++i)
            shown.push_back(buttons[i]->ActiveSelf() ? offered[i] : nullptr);
        if (std::ranges::count(shown, nullptr) == std::ssize(shown)) return false;
        const size_t chosen = ChooseLevel(shown);
        NoteChosen(shown[chosen]->moduleSettings().gameModule);
        ClickObject(buttons[chosen]);
        return true;
    }
    if (avatar->IsMoving()) return false;
    // The shops, sticker books and chests on the way are visited before the next level; a far one by way of the
    // nodes, below.
    Ref<MapObjectClickable> target = Errand(*avatar);
    const AdventureMap* map = AdventureMap::Instance();
    const Ref<Camera> camera = map ? map->MapCamera() : nullptr;
    if (target && glm::distance(target->transform->Position(), avatar->transform->Position()) < REACH &&
        (!camera || CameraFrustumPlanes::IsPointVisibleInViewPort(*camera, target->transform->Position()))) {
        Click(target);
        return true;
    }
    // Counted as a visit, so that one out of reach is given up for a while; a screen not yet visited only later.
    if (target && !DrawsFromAfar(*target)) RememberVisit(*target);
    float nearest = Math::INFINITE;
    for (const Ref<MapLevelNode>& node : FindComponents<MapLevelNode>()) {
        if (target) break;
        const Ref<MapObjectClickable> clickable = node->GetComponent<MapObjectClickable>();
        const float distance = glm::distance(node->transform->Position(), avatar->transform->Position());
        if (clickable && clickable->CanClick() && !Resting(clickable) && distance < nearest)
            nearest = distance, target = clickable;
    }
    // A quest's next place when it is nearer than every level node: the levels on the way are played first.
    int32_t questID = 0;
    if (const Ref<MapObjectClickable> quest = QuestTarget(*avatar, questID);
        quest && !Resting(quest) &&
        glm::distance(quest->transform->Position(), avatar->transform->Position()) < nearest) {
        target = quest;
        lastQuestClicks[questID] = static_cast<float>(Time::time);
    }
    if (!target)
        for (const Ref<MapPortalNode>& portal : FindComponents<MapPortalNode>())
            if (portal->portalType == MapPortalNode::PortalType::End &&
                !Resting(portal->GetComponent<MapObjectClickable>()))
                target = portal->GetComponent<MapObjectClickable>();
    // Nothing to tap: on along the paths, towards the quest's place or the way out.
    if (!target) return map && WalkTowards(*avatar, questID != 0 ? questID : map->endPortalID);
    // The walkable area reaches only so far around the figure: a far target is walked to by way of the nodes.
    const Vec3 here = avatar->transform->Position();
    const Vec3 goal = target->transform->Position();
    if (glm::distance(here, goal) > REACH && !StepAlongTheRoute(here, goal, target)) {
        float best = glm::distance(here, goal);
        for (const Ref<MapNode>& node : FindComponents<MapNode>()) {
            const Ref<MapObjectClickable> clickable = node->GetComponent<MapObjectClickable>();
            const Vec3 at = node->transform->Position();
            if (!clickable || Resting(clickable) || glm::distance(here, at) > REACH || glm::distance(here, at) < 3)
                continue;
            if (glm::distance(at, goal) < best) best = glm::distance(at, goal), target = clickable;
        }
    }
    Click(target);
    return true;
}

size_t AdventureMapRobot::ChooseLevel(const std::vector<std::shared_ptr<GameLevel>>& offered) {
    std::vector<size_t> least;
    int64_t fewest = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < offered.size(); ++i) {
        if (!offered[i]) continue;
        const int64_t times = TimesChosen(offered[i]->moduleSettings().gameModule);
        if (times < fewest) fewest = times, least.clear();
        if (times == fewest) least.push_back(i);
    }
    return least.empty() ? 0 : Random::Pick(least);
}

int32_t AdventureMapRobot::MapObjectIDOf(const MapObjectClickable& clickable) {
    const Ref<IdentifiableMapObject> identity = clickable.GetComponentInParent<IdentifiableMapObject>();
    return identity ? identity->mapObjectID : 0;
}

bool AdventureMapRobot::DrawsFromAfar(const MapObjectClickable& clickable) {
    const int32_t id = MapObjectIDOf(clickable);
    if (id == 0 || VisitedTimes.contains(id) || !OpensAScreen(clickable)) return false;
    const double since = headingSince.try_emplace(id, Time::realTime).first->second;
    return Time::realTime - since < FIRST_VISIT_SECONDS;
}

bool AdventureMapRobot::VisitedRecently(const MapObjectClickable& clickable) {
    std::erase_if(recentVisits, [](const auto& visit) { return visit.second < Time::realTime; });
    return recentVisits.contains(MapObjectIDOf(clickable));
}

void AdventureMapRobot::RememberVisit(const MapObjectClickable& clickable) {
    const int32_t id = MapObjectIDOf(clickable);
    if (id == 0) return;
    // Only the screens are remembered for the whole run; a map's own nodes keep their IDs from visit to visit, and
    // rests counted over hours of visits would grow past the watchdog's patience.
    const bool screen = OpensAScreen(clickable) || clickable.GetComponentInParent<Shopkeeper>();
    if (screen) ++VisitedTimes[id];
    const int times = ++tapsThisStay[id];
    recentVisits[id] = Time::realTime + (OpensAScreen(clickable) ? 60.0 : 5.0 * times);
}

}
