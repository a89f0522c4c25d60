#include "devtools/robots/AdventureMapRobot.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapNodes.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/quests/Banners.h"
#include "core/run/Game.h"
#include "engine/base/Random.h"
#include "engine/input/EventSystem.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

WENDRA_COMPONENT(AdventureMapRobot);

namespace {

/// Well inside the walkable area that is baked around the figure.
constexpr float REACH = 30;

}

void AdventureMapRobot::OnEnable() {
    Robot::OnEnable();
    StartRoutine(RunRobot());
}

Routine AdventureMapRobot::RunRobot() {
    while (true) {
        co_await Seconds(1);
        if (Game::IsLoadingNextModule() || ClickRandomClickable()) continue;
        Step();
    }
}

Ref<MapObjectClickable> AdventureMapRobot::QuestTarget(const AvatarNavigator& avatar, int32_t& id) {
    QuestState::Quest* quest =
        AdventureState::HasInstance() ? AdventureState::Instance()->GetQuestState().ActiveQuest() : nullptr;
    const AdventureMap* map = AdventureMap::Instance();
    if (!quest || !map) return {};
    const float now = static_cast<float>(Time::time);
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
        std::vector<Ref<SceneObject>> shown;
        for (const Ref<SceneObject>& button : menu->LevelButtons())
            if (button->ActiveSelf()) shown.push_back(button);
        if (shown.empty()) return false;
        ClickObject(Random::Pick(shown));
        return true;
    }
    if (avatar->IsMoving()) return false;
    Ref<MapObjectClickable> target;
    float nearest = Math::INFINITE;
    for (const Ref<MapLevelNode>& node : FindComponents<MapLevelNode>()) {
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
    if (!target) return false;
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
    Visit(target);
    EventSystem::Click(target->sceneObject);
    return true;
}

int32_t AdventureMapRobot::MapObjectIDOf(const Ref<MapObjectClickable>& clickable) {
    const Ref<IdentifiableMapObject> identity =
        clickable ? clickable->GetComponentInParent<IdentifiableMapObject>() : nullptr;
    return identity ? identity->mapObjectID : 0;
}

bool AdventureMapRobot::Resting(const Ref<MapObjectClickable>& clickable) {
    const auto found = restUntil.find(MapObjectIDOf(clickable));
    return found != restUntil.end() && found->second > Time::time;
}

void AdventureMapRobot::Visit(const Ref<MapObjectClickable>& clickable) {
    const int32_t id = MapObjectIDOf(clickable);
    if (id == 0) return;
    // Not clicked again for 5 s after the first click, 10 s after the second and so on: nothing holds the robot.
    const int times = ++visitedTimes[id];
    restUntil[id] = Time::time + 5.0 * times;
}

}
