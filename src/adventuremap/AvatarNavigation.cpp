#include "adventuremap/AvatarNavigation.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarFootstepEffects.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapPaths.h"
#include "avatar/BaseAvatar.h"
#include "avatar/face/EyeFollower.h"
#include "avatar/motion/AvatarAnimationAudio.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "shell/Tolvani.h"
#include "ui/input/GInput.h"
#include "ui/objects/AnimationRelays.h"

namespace WendraGame {

WENDRA_COMPONENT(AvatarNavigator);
WENDRA_COMPONENT(LocalizedNavMesh);

void AvatarNavigator::Describe(Description<AvatarNavigator>& d) {
    d.Field("secondsBeforeIdle", &AvatarNavigator::secondsBeforeIdle);
    d.Field("onIdleEvent", &AvatarNavigator::onIdleEvent);
    d.Field("defaultStoppingDistance", &AvatarNavigator::defaultStoppingDistance);
    d.Field("walkAnimationSpeed", &AvatarNavigator::walkAnimationSpeed);
    d.Field("lookAtCoolTime", &AvatarNavigator::lookAtCoolTime);
    d.Field("lookAtHeatTime", &AvatarNavigator::lookAtHeatTime);
    d.Field("headTurningSpeed", &AvatarNavigator::headTurningSpeed);
    d.Field("lookAtDelay", &AvatarNavigator::lookAtDelay);
}

void AvatarNavigator::OnCreate() {
    instance = Ref<AvatarNavigator>(this);
    agent = GetComponent<NavMeshAgent>();
    if (!agent) agent = sceneObject->AddComponent<NavMeshAgent>();
    agent->areaMask = WalkableMask();
    agent->stoppingDistance = defaultStoppingDistance;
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
    return agent && Math::SqrMagnitude(agent->velocity) > 0.001f;
}

Vec3 AvatarNavigator::TargetPos() const {
    return agent ? agent->Destination() : transform->Position();
}

bool AvatarNavigator::NavigateTo(Vec3 target, Ref<MapObjectClickable> clicked, float stoppingDistance,
                                 Finished finished) {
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
        agent->stoppingDistance = stoppingDistance >= 0 ? stoppingDistance : defaultStoppingDistance;
    OverrideLookAtPosition(reachable, 0);
    isLooking = true;
    idleEventFired = false;
    idleTimer = 0;
    agent->SetEnabled(true);
    if (!agent->IsOnNavMesh())
        if (const std::optional<NavHit> hit = Navigation::SamplePosition(transform->Position(), 10, WalkableMask()))
            agent->Warp(hit->position);
    NavPath path = agent->IsOnNavMesh() ? agent->CalculatePath(reachable) : NavPath{};
    if (clicked && GoesNowhere(path, target)) {
        // The mesh is baked only around the figure, and may be older than where it stands: bake it afresh there
        // before taking the way as barred. A level node or a closed path that bars it stays a barrier.
        if (LocalizedNavMesh* local = LocalizedNavMesh::Instance())
            local->UpdateNavMeshWithPosition(transform->Position());
        path =
            agent->IsOnNavMesh() ? agent->CalculatePath(SamplePositionFromNavMeshThatAgentCanReach(target)) : NavPath{};
        // Beyond the baked box no way can be found until the figure is there: it hops, but only along open ways.
        // A hop over a closed path would set it down past the levels still to play, where it could not walk back.
        // Inside the box, whatever bars the way (a level node still to play) stays a barrier.
        const LocalizedNavMesh* local = LocalizedNavMesh::Instance();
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
    StartMoving();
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
    StopMoving();
    return found;
}

void AvatarNavigator::StartMoving() {
    agent->SetEnabled(true);
    agent->isStopped = false;
    isLooking = true;
    startedMovingOnFrame = Time::frameCount;
}

void AvatarNavigator::StopMoving() {
    if (agent->IsOnNavMesh()) agent->ResetPath();
    agent->velocity = Vec3(0);
    agent->SetEnabled(false);
    if (animator) animator->SetFloat("Speed", 0);
    if (footstepEffects) footstepEffects->EnableEffect(false);
}

void AvatarNavigator::StopNavigating() {
    StopMoving();
    if (onNavigationFinished) std::exchange(onNavigationFinished, {})();
    navigationTargetClickable = {};
}

void AvatarNavigator::CallFinishedListener() {
    if (onNavigationFinished) std::exchange(onNavigationFinished, {})();
}

void AvatarNavigator::Animate() {
    if (!animator)
        if (const Ref<BaseAvatar> avatar = GetComponentInChildren<BaseAvatar>()) animator = avatar->GetAnimator();
    if (animator && !animatorEvents) SetUpLookAt();
    if (!agent->IsActiveAndEnabled()) return;
    const float speed = glm::length(agent->velocity) / agent->speed * walkAnimationSpeed;
    if (animator) animator->SetFloat("Speed", speed);
    const bool walking = Math::SqrMagnitude(agent->velocity) > 0 &&
                         agent->RemainingDistance() > agent->stoppingDistance && agent->HasPath();
    if (walking) {
        AimHead(true);
        if (AvatarAnimationAudio::GiantMode) {
            ShakeTheCamera(speed);
            if (footstepEffects) footstepEffects->UpdateEffect();
        }
    }
    if (Math::SqrMagnitude(agent->velocity) >= 0.0001f) return;
    AimHead(false);
    // A walk ends when the agent has braked to a stand within its stopping distance.
    if (!agent->isStopped && Time::frameCount > startedMovingOnFrame + 1) StopMoving();
}

void AvatarNavigator::ShakeTheCamera(float speed) {
    const AdventureMap* map = AdventureMap::Instance();
    const Ref<Camera> camera = map ? map->MapCamera() : Ref<Camera>();
    if (const Ref<MapCamera> shaken = camera ? camera->GetComponent<MapCamera>() : Ref<MapCamera>())
        shaken->SetShakeTimer(shaken->ShakeTimer() + speed * 0.025f);
}

void AvatarNavigator::SetUpLookAt() {
    animatorEvents = animator->sceneObject->GetOrAddComponent<AnimatorEventDispatcher>();
    animatorEvents->onAnimatorIK.Add(this, &AvatarNavigator::TurnHead);
    eyeFollower = GetComponentInChildren<EyeFollower>();
    head = eyeFollower ? eyeFollower->head : Ref<Transform>();
    footstepEffects = GetComponent<AvatarFootstepEffects>();
    if (const Ref<BaseAvatar> avatar = GetComponentInChildren<BaseAvatar>()) {
        isNewAvatar = avatar->IsNewAvatarModel();
        if (footstepEffects) footstepEffects->InitializeFootstepEffects(*avatar);
    }
    const Vec3 ahead = head ? head->Position() + head->Forward() * 3.0f : transform->Position() + transform->Forward();
    lookAtPosition = lookAtTargetPosition = ahead;
    isLooking = true;
    if (eyeFollower) eyeFollower->lookAtPosition = lookAtTargetPosition + Vec3(0, 0.7f, 0);
}

void AvatarNavigator::AimHead(bool walking) {
    if (!head) return;
    if (walking) {
        if (lookAtOverrideTime > 0)
            lookAtOverrideTime -= Time::deltaTime;
        else
            lookAtTargetPosition = agent->SteeringTarget() + transform->Forward();
    }
    lookAtTargetPosition.y = head->Position().y;
    if (eyeFollower) eyeFollower->lookAtPosition = lookAtTargetPosition;
}

void AvatarNavigator::OverrideLookAtPosition(Vec3 point, float duration) {
    const Vec3 from = transform->Position();
    lookAtTargetPosition = from + Math::Normalized(point - from) * 5.0f;
    lookAtOverrideTime = duration > 0 ? duration : lookAtDelay;
}

void AvatarNavigator::TurnHead(int) {
    if (!head || !animator) return;
    const Vec3 headPosition = head->Position();
    lookAtTargetPosition.y = lookAtPosition.y = headPosition.y;
    Vec3 toTarget = lookAtTargetPosition - headPosition;
    // The new figure's head would cross its eyes at something closer than that.
    if (isNewAvatar && Math::SqrMagnitude(toTarget) <= 2.25f) {
        lookAtTargetPosition += Math::Normalized(toTarget) * 2.0f;
        toTarget = lookAtTargetPosition - headPosition;
    }
    const Vec3 current = lookAtPosition - headPosition;
    const float urgency = Math::Clamp(Math::SqrMagnitude(current - toTarget) / 9, 0.0f, 1.0f);
    const float maxDegrees = urgency * headTurningSpeed * Time::deltaTime * Math::RAD_TO_DEG;
    const Vec3 turned = Math::Normalized(Math::RotateTowards(current, toTarget, maxDegrees)) * glm::length(toTarget);
    const float eyes = isNewAvatar && eyeFollower ? 0.7f * eyeFollower->eyeHeight : 0;
    lookAtPosition = headPosition + Vec3(0, eyes, 0) + turned;
    const float step = isLooking ? Time::deltaTime / lookAtHeatTime : -Time::deltaTime / lookAtCoolTime;
    lookAtWeight = Math::Clamp(lookAtWeight + step, 0.0f, 1.0f);
    animator->ik.lookAt = {.position = lookAtPosition,
                           .weight = lookAtWeight,
                           .bodyWeight = isNewAvatar ? 0.0f : 0.1f,
                           .headWeight = 0.5f,
                           .clampWeight = isNewAvatar ? 0.6f : 0.5f};
}

void AvatarNavigator::OnUpdate() {
    Animate();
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
    if (LocalizedNavMesh* local = LocalizedNavMesh::Instance()) local->UpdateNavMeshWithPosition(transform->Position());
    Finished finished = std::exchange(onNavigationFinished, {});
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
    if (!navMeshSurf) return false;
    const Vec3 centre = navMeshSurf->transform->Position() + navMeshSurf->center;
    const Vec3 half = navMeshSurf->size * 0.5f - Vec3(MARGIN);
    return std::abs(point.x - centre.x) > half.x || std::abs(point.z - centre.z) > half.z;
}

void LocalizedNavMesh::UpdateNavMeshWithPosition(Vec3 point) {
    transform->SetPosition(point + followOffset);
    if (AdventureMap* map = AdventureMap::Instance())
        if (const Ref<MapPathManager> paths = map->GetComponent<MapPathManager>()) paths->BakeNavMesh(false);
}

}
