#include "adventuremap/AvatarNavigation.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarLocomotion.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapPaths.h"
#include "engine/base/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "shell/Tolvani.h"
#include "ui/input/GInput.h"

namespace WendraGame {

WENDRA_COMPONENT(AvatarNavigator);
WENDRA_COMPONENT(LocalizedNavMesh);

void AvatarNavigator::Describe(Description<AvatarNavigator>& d) {
    d.Field("secondsBeforeIdle", &AvatarNavigator::secondsBeforeIdle);
    d.Field("onIdleEvent", &AvatarNavigator::onIdleEvent);
}

void AvatarNavigator::OnCreate() {
    instance = Ref<AvatarNavigator>(this);
    agent = sceneObject->GetOrAddComponent<NavMeshAgent>();
    agent->areaMask = WalkableMask();
    locomotion = sceneObject->GetOrAddComponent<AvatarLocomotion>();
}

void AvatarNavigator::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

std::optional<Vec3> AvatarNavigator::TerrainBelow(Vec3 point) const {
    const std::optional<RaycastHit> hit =
        Physics::Raycast({point + Vec3(0, 5, 0), Math::DOWN}, 30, LayerMask::Only(Layers::Index("Terrain")));
    if (!hit) return std::nullopt;
    return hit->point;
}

bool AvatarNavigator::IsMoving() const {
    return locomotion && locomotion->IsMoving();
}

Vec3 AvatarNavigator::TargetPos() const {
    return agent ? agent->Destination() : transform->Position();
}

bool AvatarNavigator::NavigateTo(Vec3 target, Ref<MapObjectClickable> clicked, float stoppingDistance,
                                 Finished finished) {
    waitingForBake = false;
    navigationTargetClickable = clicked;
    Navigation::avoidancePredictionTime = 0;
    const bool warping =
        AdventureMapLevelSelector::AvatarWarping ||
        (Tolvani::CheatsEnabled() && (GInput::GetKey(KeyCode::LeftControl) || GInput::GetKey(KeyCode::LeftCommand)));
    if (warping) {
        if (const std::optional<NavHit> hit = Navigation::SamplePosition(target, 4, WalkableMask()))
            target = hit->position;
        onNavigationFinished = std::move(finished);
        Warp(target, false, false);
        StopNavigating();
        if (AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance())
            module->VisualizeClick(target, NavPathStatus::Partial);
        return true;
    }
    const Vec3 reachable = SamplePositionFromNavMeshThatAgentCanReach(target);
    if (clicked && Math::SqrMagnitude(target - reachable) >= 0.01f)
        agent->stoppingDistance = 0.5f;
    else
        agent->stoppingDistance = stoppingDistance >= 0 ? stoppingDistance : locomotion->DefaultStoppingDistance();
    locomotion->OverrideLookAtPosition(reachable, 0);
    locomotion->SetIsLooking(true);
    idleEventFired = false;
    idleTimer = 0;
    agent->SetEnabled(true);
    if (!agent->IsOnNavMesh())
        if (const std::optional<NavHit> hit = Navigation::SamplePosition(transform->Position(), 10, WalkableMask()))
            agent->Warp(hit->position);
    NavPath path = agent->IsOnNavMesh() ? agent->CalculatePath(reachable) : NavPath{};
    if (clicked && GoesNowhere(path, target)) {
        // The mesh is baked only around the figure, and may be older than where it stands: it is baked afresh there,
        // in the background, and the walk is planned again once that mesh is in place, before the way counts as
        // barred. A level node or a closed path that bars it stays a barrier.
        LocalizedNavMesh* local = LocalizedNavMesh::Instance();
        if (!planningAfterBake && local && local->BakeAround(transform->Position())) {
            PlanOnceBaked(target, clicked, stoppingDistance, std::move(finished));
            return true;
        }
        // Beyond the baked box no way can be found until the figure is there: it hops, but only along open ways.
        // A hop over a closed path would set it down past the levels still to play, where it could not walk back.
        // Inside the box, whatever bars the way (a level node still to play) stays a barrier.
        const AdventureMap* map = AdventureMap::Instance();
        const Ref<MapPathManager> paths = map ? map->GetComponent<MapPathManager>() : nullptr;
        if (GoesNowhere(path, target) && local && local->IsBeyondTheBakedArea(target) &&
            (!paths || paths->OpenWaysJoin(transform->Position(), target))) {
            Log::Warning("{} lies beyond the walkable area baked around the figure: the figure hops there",
                         clicked->sceneObject->name);
            onNavigationFinished = std::move(finished);
            Warp(target, true, false);
            StopNavigating();
            return true;
        }
    }
    if (AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance())
        module->VisualizeClick(target, path.status);
    if (path.status == NavPathStatus::Invalid) {
        onNavigationFinished = {};
        return false;
    }
    if (walkTarget != target) shortWalkRetries = 0;
    walkTarget = target;
    walkStoppingDistance = stoppingDistance;
    walkWasPartial = clicked && path.status == NavPathStatus::Partial;
    agent->SetPath(path);
    locomotion->StartMoving();
    onNavigationFinished = std::move(finished);
    wasMoving = false;
    return true;
}

Vec3 AvatarNavigator::SamplePositionFromNavMeshThatAgentCanReach(Vec3 point) const {
    if (const std::optional<NavHit> hit = Navigation::SamplePosition(point, 4, WalkableMask())) point = hit->position;
    if (agent && agent->IsOnNavMesh()) {
        const NavPath path = agent->CalculatePath(point);
        if (path.status != NavPathStatus::Invalid && !path.corners.empty()) return path.corners.back();
    }
    return point;
}

void AvatarNavigator::Warp(Vec3 point, bool raycastTerrain, bool sampleNavMesh) {
    if (raycastTerrain)
        if (const std::optional<Vec3> ground = TerrainBelow(point)) point = *ground;
    if (sampleNavMesh) point = SamplePositionFromNavMeshThatAgentCanReach(point);
    agent->SetEnabled(true);
    agent->Warp(point);
    transform->SetPosition(point);
}

bool AvatarNavigator::SetStartingPosition(Vec3 point) {
    if (const std::optional<Vec3> ground = TerrainBelow(point)) point = *ground;
    if (LocalizedNavMesh* local = LocalizedNavMesh::Instance()) local->UpdateNavMeshWithPosition(point);
    bool found = false;
    if (const std::optional<NavHit> hit = Navigation::SamplePosition(point, 10, WalkableMask())) {
        point = hit->position;
        found = true;
    } else {
        Log::Warning("Didn't find suitable position for the avatar near ({}, {}, {})", point.x, point.y, point.z);
    }
    agent->SetEnabled(true);
    agent->Warp(point);
    transform->SetPosition(point);
    locomotion->StopMoving();
    locomotion->SetEnabled(true);
    return found;
}

void AvatarNavigator::PlanOnceBaked(Vec3 target, Ref<MapObjectClickable> clicked, float stoppingDistance,
                                    Finished finished) {
    waitingForBake = true;
    if (walkTarget != target) shortWalkRetries = 0;
    walkTarget = target;
    navigationTargetClickable = clicked;
    walkStoppingDistance = stoppingDistance;
    onNavigationFinished = std::move(finished);
    wasMoving = false;
}

void AvatarNavigator::StopNavigating() {
    waitingForBake = false;
    locomotion->StopMoving();
    if (onNavigationFinished) std::exchange(onNavigationFinished, {})();
    navigationTargetClickable = {};
}

void AvatarNavigator::CallFinishedListener() {
    if (onNavigationFinished) std::exchange(onNavigationFinished, {})();
}

void AvatarNavigator::OnUpdate() {
    if (waitingForBake) {
        const LocalizedNavMesh* local = LocalizedNavMesh::Instance();
        if (local && local->IsBaking()) return;
        // Planned once more only: the figure may have taken a step meanwhile, which is no reason to bake again.
        Finished finished = std::exchange(onNavigationFinished, {});
        planningAfterBake = true;
        NavigateTo(walkTarget, navigationTargetClickable, walkStoppingDistance, std::move(finished));
        planningAfterBake = false;
        return;
    }
    if (IsMoving()) {
        wasMoving = true;
        idleTimer = 0;
        return;
    }
    if (wasMoving && onNavigationFinished) {
        wasMoving = false;
        if (!RetryShortWalk() && onNavigationFinished) std::exchange(onNavigationFinished, {})();
    }
    if (idleEventFired) return;
    idleTimer += Time::deltaTime;
    if (idleTimer >= secondsBeforeIdle) {
        onIdleEvent.Raise();
        idleEventFired = true;
        idleTimer -= secondsBeforeIdle;
    }
}

/// A path that ends where the figure stands, far from where it should go, as a hole in the mesh gives.
bool AvatarNavigator::GoesNowhere(const NavPath& path, Vec3 target) const {
    constexpr float NO_STEP = 0.3f;
    constexpr float FAR = 1.5f;
    const Vec3 here = transform->Position();
    const auto flat = [](Vec3 v) { return glm::length(Vec2(v.x, v.z)); };
    if (flat(target - here) <= FAR) return false;
    if (path.status == NavPathStatus::Invalid || path.corners.empty()) return true;
    return path.status == NavPathStatus::Partial && flat(path.corners.back() - here) < NO_STEP;
}

/// The map bakes its navigation mesh only around the figure, so a walk to something farther off may end at the mesh's
/// edge, short of what the child tapped. The mesh is then baked afresh around the figure and the walk goes on; when
/// that brings the figure no nearer, something bars the way (a level node still to play), and the figure stays there.
bool AvatarNavigator::RetryShortWalk() {
    constexpr int MOST_RETRIES = 2;
    constexpr float NEAR_ENOUGH = 1.5f;
    if (!walkWasPartial || !navigationTargetClickable) return false;
    const Vec3 left = walkTarget - transform->Position();
    if (glm::length(Vec2(left.x, left.z)) <= NEAR_ENOUGH) return false;
    walkWasPartial = false;
    if (++shortWalkRetries > MOST_RETRIES) return false;
    Finished finished = std::exchange(onNavigationFinished, {});
    if (LocalizedNavMesh* local = LocalizedNavMesh::Instance(); local && local->BakeAround(transform->Position())) {
        PlanOnceBaked(walkTarget, navigationTargetClickable, walkStoppingDistance, std::move(finished));
        return true;
    }
    return NavigateTo(walkTarget, navigationTargetClickable, walkStoppingDistance, std::move(finished));
}

void AvatarNavigator::OnFixedUpdate() {
    if (navigationTargetClickable && onNavigationFinished && IsMoving())
        navigationTargetClickable->NavigationUpdate(*this, *agent);
}

void LocalizedNavMesh::Describe(Description<LocalizedNavMesh>& d) {
    d.Field("followTransform", &LocalizedNavMesh::followTransform);
    d.Field("followOffset", &LocalizedNavMesh::followOffset);
    d.Field("updateDistanceThreshold", &LocalizedNavMesh::updateDistanceThreshold);
}

void LocalizedNavMesh::OnCreate() {
    instance = Ref<LocalizedNavMesh>(this);
    navMeshSurf = GetComponent<NavMeshSurface>();
}

void LocalizedNavMesh::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

void LocalizedNavMesh::OnLateUpdate() {
    if (!followTransform || !navMeshSurf) return;
    const Vec3 wanted = followTransform->Position() + followOffset;
    const Vec3 centre = transform->Position();
    if (Math::SqrMagnitude(Vec3(centre.x - wanted.x, 0, centre.z - wanted.z)) >
        updateDistanceThreshold * updateDistanceThreshold)
        UpdateNavMesh(true);
}

void LocalizedNavMesh::UpdateNavMesh(bool async) {
    AdventureMap* map = AdventureMap::Instance();
    if (!map) return;
    if (followTransform) transform->SetPosition(followTransform->Position() + followOffset);
    if (const Ref<MapPathManager> paths = map->GetComponent<MapPathManager>()) paths->BakeNavMesh(async);
}

bool LocalizedNavMesh::IsBeyondTheBakedArea(Vec3 point) const {
    // A margin for the agent's radius and the mesh's edge.
    constexpr float MARGIN = 2;
    if (!navMeshSurf || !navMeshSurf->HasData()) return false;
    const Bounds baked = navMeshSurf->BakedBounds();
    const Vec3 centre = baked.center;
    const Vec3 half = baked.size * 0.5f - Vec3(MARGIN);
    return std::abs(point.x - centre.x) > half.x || std::abs(point.z - centre.z) > half.z;
}

bool LocalizedNavMesh::IsBaking() const {
    return navMeshSurf && navMeshSurf->IsBaking();
}

bool LocalizedNavMesh::BakeAround(Vec3 point) {
    // Closer than this, a mesh baked afresh around the point would reach no further than the one in place.
    constexpr float SAME_PLACE = 1;
    AdventureMap* map = AdventureMap::Instance();
    const Ref<MapPathManager> paths = map ? map->GetComponent<MapPathManager>() : nullptr;
    if (!paths || !navMeshSurf || !navMeshSurf->HasData()) return false;
    const Vec3 centre = point + followOffset;
    const Vec3 from = transform->Position();
    if (!navMeshSurf->IsBaking() && glm::length(Vec2(centre.x - from.x, centre.z - from.z)) < SAME_PLACE) return false;
    transform->SetPosition(centre);
    paths->BakeNavMesh(true);
    return true;
}

void LocalizedNavMesh::UpdateNavMeshWithPosition(Vec3 point) {
    transform->SetPosition(point + followOffset);
    if (AdventureMap* map = AdventureMap::Instance())
        if (const Ref<MapPathManager> paths = map->GetComponent<MapPathManager>()) paths->BakeNavMesh(false);
}

}
