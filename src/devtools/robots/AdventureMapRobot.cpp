/*
 * Plays the adventure map by itself. A routine calls Pass again and again; each pass does at most
 * a little and returns how many real seconds to wait. Pass first waits out a pending tap, then
 * deals with open screens, and otherwise lets Step choose a level from the open menu, tap the
 * nearest suitable object, or walk towards a target. Walks go straight to the target when the
 * figure can reach it, or else along the paths that RouteTowards finds. Visits are remembered for
 * a while, so that the robot moves on to other objects.
 */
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
#include "engine/render/DebugLines.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/visuals/cameras/CameraFrustumPlanes.h"

namespace WendraGame {

WENDRA_COMPONENT(AdventureMapRobot);

namespace {

/// The pause that every pass ends with, after any pause of its own.
constexpr double PASS_PAUSE = 0.125;
/// Squared distance from the figure at which the quest object it heads for counts as reached.
constexpr float QUEST_OBJECT_REACHED = 20;
/// How long a point of a path that the robot tried stays marked in the debug lines, in real seconds.
constexpr float TRIED_POINT_SECONDS = 1;

float SquaredDistance(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return glm::dot(d, d);
}

// Looks at the parents too, because the part that takes the tap may sit below the node itself.
bool OpensAScreen(const MapObjectClickable& clickable) {
    return clickable.GetComponentInParent<MapShopNode>() || clickable.GetComponentInParent<MapStickerBookNode>();
}

}

void AdventureMapRobot::OnEnable() {
    Robot::OnEnable();
    // The rests in RememberVisit grow with these counts, so each stay on a map starts again with
    // short ones.
    tapsThisStay.clear();
    // An earlier routine is stopped first, so that two never drive the figure at once.
    robotRoutine.Stop();
    robotRoutine = StartRoutine(RunRobot(1));
}

void AdventureMapRobot::OnDisable() {
    robotRoutine.Stop();
    // Takes the listener off the awaited object, which could otherwise still call a robot that is
    // disabled.
    ClearWaitingToClick();
    Robot::OnDisable();
}

// The robot's pauses are in real time, so that the figure's walks, which the robot time scale speeds up, take fewer of
// them.
Routine AdventureMapRobot::RunRobot(double delay) {
    if (delay > 0) co_await RealSeconds(delay);
    while (!AvatarNavigator::Instance())
        co_await RealSeconds(0.25);
    // The value from Pass is the wait before the next pass. The loop has no end of its own;
    // OnDisable stops it.
    while (true)
        co_await RealSeconds(Pass());
}

// Returns the real seconds until the next pass. While a tap is awaited nothing else is done, so
// that a new walk cannot interrupt the one towards the tapped object.
double AdventureMapRobot::Pass() {
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (!avatar) return 0.5;
    if (WaitingToClick) {
        // About a second for a figure that stands, and up to about seven while it walks there.
        WaitingToClickTimer += avatar->IsMoving() ? 0.15f * 0.15f : 0.15f;
        // A standing figure adds 0.15 a pass and gets past 1 on the seventh, after about 1.05
        // seconds. A moving one adds 0.0225 and needs 45 passes, about 6.75 seconds. Then the tap
        // is given up.
        if (WaitingToClickTimer > 1) ClearWaitingToClick();
        return 0.15;
    }
    CheckQuestObjectReached(*avatar);
    // The order matters: nothing is pressed while a module loads, and Step gets its turn only when
    // there was nothing to click and no screen to serve.
    if (Game::IsLoadingNextModule() || ClickRandomClickable() || ServeScreens()) return PASS_PAUSE;
    return Step() + PASS_PAUSE;
}

// Forgets the quest object once the figure is near it, or when the map no longer has it, so that
// WalkingTarget chooses again. The limit is a squared distance: 20 means about 4.5 units.
void AdventureMapRobot::CheckQuestObjectReached(const AvatarNavigator& avatar) {
    const AdventureMap* map = AdventureMap::Instance();
    if (GoingToQuestObjectPathNode == 0 || !map) return;
    const Ref<IdentifiableMapObject> object = map->FindMapObjectByID(GoingToQuestObjectPathNode);
    if (!object) {
        GoingToQuestObjectPathNode = 0;
    } else if (SquaredDistance(object->transform->Position(), avatar.transform->Position()) < QUEST_OBJECT_REACHED) {
        Log::Info("Visited quest object {}", object->sceneObject->name);
        GoingToQuestObjectPathNode = 0;
    }
}

// True means that a screen is open and the map must be left alone, even when nothing could be
// pressed, as with a banner that cannot close yet.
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
    // Buttons may be missing or disabled for the moment; a later pass tries again.
    if (buttons.empty()) return;
    const auto next =
        std::ranges::find(buttons, "NextButton", [](const Ref<Button>& button) { return button->sceneObject->name; });
    // A button named "NextButton" is taken unless the draw is 0, so that conversations move on
    // while other buttons still get pressed at times. The random pick covers the whole list and
    // may land on it as well.
    const Ref<Button> pressed = next != buttons.end() && Random::Range(0, 3) != 0 ? *next : Random::Pick(buttons);
    EventSystem::Click(pressed->sceneObject);
}

void AdventureMapRobot::Click(const Ref<MapObjectClickable>& target) {
    ClearWaitingToClick();
    // Listened to before the tap, in case the tap takes effect at once.
    target->onClick.Add(this, &AdventureMapRobot::WaitClickListener);
    // Set before the tap as well: if the listener ran during the tap and this came later, the
    // robot would wait for a tap already done.
    WaitingToClick = target;
    WaitingToClickTimer = 0;
    // Counted whether or not the tap succeeds, so that an object the figure cannot reach also
    // rests and others get a turn.
    RememberVisit(*target);
    Log::Info("Going to click {}", target->sceneObject->name);
    EventSystem::Click(target->sceneObject);
}

void AdventureMapRobot::WaitClickListener() {
    if (WaitingToClick) Log::Info("Clicked {}", WaitingToClick->sceneObject->name);
    ClearWaitingToClick();
}

void AdventureMapRobot::ClearWaitingToClick() {
    // The listener must be removed while the reference is still held. With nothing awaited, the
    // call has no effect.
    if (WaitingToClick) WaitingToClick->onClick.Remove(this, &AdventureMapRobot::WaitClickListener);
    WaitingToClick = nullptr;
}

// Returns the pause to add to PASS_PAUSE. It acts only while the map takes input and is neither
// zooming nor changing scene, and it taps something near before it thinks of walking.
double AdventureMapRobot::Step() {
    AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (!module || !avatar || !module->EnableInputs() || module->IsZoomInProgress() ||
        AdventureMapLevelSelector::MapSceneIsChanging)
        return 0;
    const Ref<RadialLevelMenu> menu = module->radialLevelMenu;
    if (menu && menu->IsOpen()) {
        if (menu->IsAnimating()) return 0;
        // The menu's buttons stand for the adventure's offered levels, in their order.
        const std::vector<Ref<SceneObject>>& buttons = menu->LevelButtons();
        const LevelList& offered = AdventureState::Instance()->GetNextPlayLevels(0);
        std::vector<std::shared_ptr<GameLevel>> shown;
        // Hidden buttons become empty entries instead of being left out, so that an index in
        // `shown` is also the index of its button. With the middle one of three hidden, the choice
        // is 0 or 2.
        for (size_t i = 0; i < buttons.size() && i < offered.size(); ++i)
            shown.push_back(buttons[i]->ActiveSelf() ? offered[i] : nullptr);
        // Also true for an empty list. Past this line at least one level is present, so the index
        // from ChooseLevel is valid.
        if (std::ranges::count(shown, nullptr) == std::ssize(shown)) return 0;
        const size_t chosen = ChooseLevel(shown);
        NoteChosen(shown[chosen]->moduleSettings().gameModule);
        ClickObject(buttons[chosen]);
        return 0;
    }
    if (avatar->IsMoving()) return 0;
    if (const Ref<MapObjectClickable> target = NearestToClick(*avatar)) {
        Click(target);
        return 0.25;
    }
    return WalkTowards(*avatar, WalkingTarget());
}

// Sorts the objects by distance from the figure and returns the first that passes every test:
// clickable, active, in view, not visited lately and not the start portal. Without a camera the
// view is not tested. An empty result makes Step walk instead.
Ref<MapObjectClickable> AdventureMapRobot::NearestToClick(const AvatarNavigator& avatar) {
    const AdventureMap* map = AdventureMap::Instance();
    const Ref<Camera> camera = map ? map->MapCamera() : nullptr;
    const Vec3 here = avatar.transform->Position();
    std::vector<Ref<MapObjectClickable>> clickables = FindComponents<MapObjectClickable>();
    std::ranges::stable_sort(clickables, std::less{}, [&](const Ref<MapObjectClickable>& clickable) {
        return SquaredDistance(clickable->transform->Position(), here);
    });
    for (const Ref<MapObjectClickable>& clickable : clickables) {
        if (!clickable->CanClick() || !clickable->sceneObject->ActiveInHierarchy()) continue;
        if (camera && !CameraFrustumPlanes::IsPointVisibleInViewPort(*camera, clickable->transform->Position()))
            continue;
        if (VisitedRecently(*clickable) || IsBackPortal(*clickable)) continue;
        return clickable;
    }
    return {};
}

// Picks the ID of the object to walk to, or 0 for none. A quest object once chosen is kept until
// CheckQuestObjectReached drops it, or the shuffle would send the figure back and forth between
// passes. Without an active quest the goal is the end portal.
int32_t AdventureMapRobot::WalkingTarget() {
    const AdventureMap* map = AdventureMap::Instance();
    if (!map) return 0;
    if (GoingToQuestObjectPathNode != 0) return GoingToQuestObjectPathNode;
    QuestState::Quest* quest =
        AdventureState::HasInstance() ? AdventureState::Instance()->GetQuestState().ActiveQuest() : nullptr;
    if (!quest) return map->endPortalID;
    // While keys are missing, the goals are the places of the keys; after that, the quest's first
    // node and its end gate. IDs that are not on this map are passed over in the loop.
    std::vector<int32_t> places = quest->AreAllKeysCompleted()
                                      ? std::vector<int32_t>{quest->questBeginNodeID, quest->endGateNodeID}
                                      : quest->keyLocations;
    Random::Shuffle(places);
    for (const int32_t id : places)
        if (const Ref<IdentifiableMapObject> object = map->FindMapObjectByID(id)) {
            GoingToQuestObjectPathNode = id;
            Log::Info("Going to quest object {} {}", id, object->sceneObject->name);
            return id;
        }
    return 0;
}

// Returns the seconds to let a walk along the paths get going, or 0 when a direct walk has begun
// or nothing can be done.
double AdventureMapRobot::WalkTowards(AvatarNavigator& avatar, int32_t targetID) {
    AdventureMap* map = AdventureMap::Instance();
    const Ref<MapPathManager> paths = map ? map->GetComponent<MapPathManager>() : nullptr;
    if (!paths) return 0;
    MapPath* under = paths->GetPathAtPoint(avatar.transform->Position());
    if (!under) {
        // Off every path there is no route to follow, so the figure tries a random step of up to
        // 10 units on x and on z, and the next passes look again.
        const Vec3 shift(static_cast<float>(Random::Range(-10, 10)), 0, static_cast<float>(Random::Range(-10, 10)));
        avatar.NavigateTo(avatar.transform->Position() + shift);
        return 0.25;
    }
    const Ref<IdentifiableMapObject> target = targetID != 0 ? map->FindMapObjectByID(targetID) : nullptr;
    if (!target) return 0;
    if (avatar.NavigateTo(target->transform->Position())) return 0;
    // Out of the figure's reach: along the paths, onto the next one of the fewest that lead there.
    const std::vector<MapPath*> route = RouteTowards(*paths, *under, targetID);
    // The next path is tried first because it brings the figure further; its own path is the
    // fallback, and the only choice when the route has one path.
    bool walking = route.size() >= 2 && TryToFollowPath(route, 1);
    if (!walking && !route.empty()) walking = TryToFollowPath(route, 0);
    return walking ? 1 : 0;
}

std::vector<MapPath*> AdventureMapRobot::RouteTowards(MapPathManager& paths, MapPath& under, int32_t targetID) {
    // The fewest paths from every node to the target, over open and closed ones alike: what bars the way is met on
    // it and tapped there.
    std::map<int32_t, int> hops{{targetID, 0}};
    // Searches outwards from the target, breadth first. If paths join 7 to 4 and 4 to 2, target 7
    // gets 0, node 4 gets 1 and node 2 gets 2. A node keeps its first count, which is its
    // smallest.
    std::vector<int32_t> queue{targetID};
    // Goes by index because the queue grows inside the loop, which would make iterators invalid.
    for (size_t i = 0; i < queue.size(); ++i)
        for (const MapPath* path : paths.GetAllPathsForNode(queue[i]))
            if (hops.try_emplace(path->OtherEnd(queue[i]), hops[queue[i]] + 1).second)
                queue.push_back(path->OtherEnd(queue[i]));
    const auto from = hops.find(under.fromID), to = hops.find(under.toID);
    // Neither end of the figure's path is joined to the target, so there is no route, and
    // WalkTowards gives up for this pass.
    if (from == hops.end() && to == hops.end()) return {};
    // Each step ends one path nearer, so that the walks of one pass after another cannot lead the figure round.
    int32_t node = to == hops.end() || (from != hops.end() && from->second <= to->second) ? under.fromID : under.toID;
    std::vector<MapPath*> route{&under};
    // Each turn moves to a node with a count one lower, so the loop ends at the target. When the
    // chosen end is the target already, the route is just the figure's own path.
    while (hops[node] > 0) {
        MapPath* next = nullptr;
        for (MapPath* path : paths.GetAllPathsForNode(node))
            if (const auto found = hops.find(path->OtherEnd(node));
                found != hops.end() && found->second == hops[node] - 1) {
                next = path;
                break;
            }
        if (!next) break;
        route.push_back(next);
        node = next->OtherEnd(node);
    }
    return route;
}

// Tries to send the figure to a point on the path at `index`, and returns whether a walk began.
bool AdventureMapRobot::TryToFollowPath(const std::vector<MapPath*>& route, size_t index) {
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    const AdventureMap* map = AdventureMap::Instance();
    if (!avatar || !map || index >= route.size()) return false;
    const Ref<Camera> camera = map->MapCamera();
    const LayerMask terrain = LayerMask::Of({"Terrain"});
    const auto tryPoint = [&](Vec3 point) {
        // Looks for terrain straight down from 20 units above the point to 30 below it. A point
        // with no ground there is refused.
        const auto hit = Physics::Raycast({point + Vec3(0, 20, 0), Vec3(0, -1, 0)}, 50, terrain);
        if (!hit) return false;
        DebugLines::Draw(avatar->transform->Position(), point, Color::GREEN, TRIED_POINT_SECONDS);
        if (camera && !CameraFrustumPlanes::IsPointVisibleInViewPort(*camera, point)) return false;
        return avatar->NavigateTo(point);
    };
    const MapPath& path = *route[index];
    // The figure is on the last path already, so a random point on it serves; repeated passes try
    // different ones.
    if (route.size() == 1) return tryPoint(path.GetPathPoint(Random::Value()));
    // The end of the path that leads on along the route.
    bool farEndIsTo = false;
    if (index + 1 < route.size())
        farEndIsTo = !route[index + 1]->Touches(path.fromID);
    else
        farEndIsTo = !route[index - 1]->Touches(path.toID);
    // Tries eleven points, from the far end back to the near one in tenths, so that the first to
    // succeed takes the figure as far as it can get.
    for (int step = 0; step <= 10; ++step) {
        const float t = static_cast<float>(step) / 10;
        if (tryPoint(path.GetPathPoint(farEndIsTo ? 1 - t : t))) return true;
    }
    return false;
}

// Picks at random among the levels whose game was chosen least often, so that all games get
// played. With counts 3, 1 and 1, it is one of the last two. Empty entries are skipped; if there
// is nothing else the result is 0, which the caller must rule out beforehand.
size_t AdventureMapRobot::ChooseLevel(const std::vector<std::shared_ptr<GameLevel>>& offered) {
    std::vector<size_t> least;
    int64_t fewest = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < offered.size(); ++i) {
        if (!offered[i]) continue;
        const int64_t times = TimesChosen(offered[i]->moduleSettings().gameModule);
        // A new lowest count empties the list first; the next test then adds this level as its
        // first entry.
        if (times < fewest) fewest = times, least.clear();
        if (times == fewest) least.push_back(i);
    }
    return least.empty() ? 0 : Random::Pick(least);
}

int32_t AdventureMapRobot::MapObjectIDOf(const MapObjectClickable& clickable) {
    const Ref<IdentifiableMapObject> identity = clickable.GetComponentInParent<IdentifiableMapObject>();
    return identity ? identity->mapObjectID : 0;
}

bool AdventureMapRobot::IsBackPortal(const MapObjectClickable& clickable) {
    const AdventureMap* map = AdventureMap::Instance();
    // The test against 0 is needed: objects without an identity have ID 0 too, and would all match
    // on a map that has no start portal.
    return map && map->startPortalID != 0 && MapObjectIDOf(clickable) == map->startPortalID;
}

bool AdventureMapRobot::VisitedRecently(const MapObjectClickable& clickable) {
    // Visits whose rest is over are removed first, so that being in the map is enough to mean
    // still resting.
    std::erase_if(recentVisits, [](const auto& visit) { return visit.second < Time::realTime; });
    return recentVisits.contains(MapObjectIDOf(clickable));
}

void AdventureMapRobot::RememberVisit(const MapObjectClickable& clickable) {
    const int32_t id = MapObjectIDOf(clickable);
    // Objects without an identity share ID 0, so remembering one would make all of them rest.
    if (id == 0) return;
    // Only the screens are remembered for the whole run; a map's own nodes keep their IDs from visit to visit, and
    // rests counted over hours of visits would grow past the watchdog's patience.
    const bool screen = OpensAScreen(clickable) || clickable.GetComponentInParent<Shopkeeper>();
    if (screen) ++VisitedTimes[id];
    const int times = ++tapsThisStay[id];
    // A shop or sticker book rests for 60 seconds. Other objects rest 5 seconds for each tap in
    // this stay, so 15 after the third.
    recentVisits[id] = Time::realTime + (OpensAScreen(clickable) ? 60.0 : 5.0 * times);
}

}
