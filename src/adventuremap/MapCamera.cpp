/*
 * Moves the map's camera and turns taps into walks and activations. The camera orbits its target
 * in the late update, easing towards wanted angles and a wanted distance, which conversations
 * shorten for their duration. A tapped MapObjectClickable either raises onClick at once or sends
 * the figure over through AvatarNavigator, and raises it when the figure has stopped close enough
 * and, if asked, turned to it. TerrainClickHandler sends the figure to a tapped point on the
 * ground. Both kinds of tap are ignored while the game is paused.
 */
#include "adventuremap/MapCamera.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapDecoration.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ui/conversation/ConversationSystem.h"

namespace WendraGame {

WENDRA_COMPONENT(MapCamera);
WENDRA_COMPONENT(MapObjectClickable);
WENDRA_COMPONENT(TerrainClickHandler);

namespace {

// Walking distances and headings are measured on the ground plane, so a difference in height does
// not count.
Vec3 Flat(Vec3 vector) {
    return {vector.x, 0, vector.z};
}

// Covers the fraction `step` of the remaining way: from 10 to 20 with a step of 0.25 gives 12.5.
// The product turns zero or negative once the goal is reached or passed, and then the goal itself
// is returned; the cap at 1 prevents overshooting.
float Ease(float current, float goal, float step) {
    const float next = current + (goal - current) * std::min(step, 1.0f);
    return (goal - current) * (goal - next) <= 0 ? goal : next;
}

}

void MapCamera::Describe(Description<MapCamera>& d) {
    d.Field("target", &MapCamera::target);
    d.Field("targetOffset", &MapCamera::targetOffset);
    d.Field("avatarNavMeshAgent", &MapCamera::avatarNavMeshAgent);
    d.Field("alwaysTargetAvatar", &MapCamera::alwaysTargetAvatar);
    d.Field("orbitDistance", &MapCamera::orbitDistance);
    d.Field("orbitAngleHorizontal", &MapCamera::orbitAngleHorizontal);
    d.Field("orbitAngleVertical", &MapCamera::orbitAngleVertical);
    d.Field("smoothFollow", &MapCamera::smoothFollow);
    d.Field("cameraTrackingSmooth", &MapCamera::cameraTrackingSmooth);
    d.Field("targetDirectionAdvance", &MapCamera::targetDirectionAdvance);
    d.Field("shakeDisplacement", &MapCamera::shakeDisplacement);
    d.Field("shakeSpeed", &MapCamera::shakeSpeed);
}

void MapCamera::OnStart() {
    // Current values start at their goals, so the camera does not swing in when the map opens. The
    // original distance is kept because conversations change `orbitDistance`.
    currentAngleHorizontal = orbitAngleHorizontal;
    currentAngleVertical = orbitAngleVertical;
    currentDistance = originalOrbitDistance = orbitDistance;
    // Random phases make the sway of a shake differ from one map visit to the next.
    angleX = Random::Range(0.0f, 2 * Math::PI);
    angleY = Random::Range(0.0f, 2 * Math::PI);
    rotationPhase = 0;
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (avatar && alwaysTargetAvatar) {
        if (!target) {
            target = avatar->transform;
            Log::Warning("Map Camera now targeting avatar, should set it in the scene though!");
        }
        if (!avatarNavMeshAgent) {
            avatarNavMeshAgent = avatar->Agent();
            Log::Warning("Map Camera found avatar nav mesh agent, should set it in the scene though!");
        }
    }
    ground = FindComponent<TerrainChunks>();
    // Places the camera without smoothing, so the first frame already shows the target.
    UpdateCamera(false);
    if (const Ref<ConversationSystem> conversations = ConversationSystem::Instance()) {
        conversations->conversationStartCallback.Add(this, &MapCamera::ComeCloserToTalk);
        conversations->conversationEndCallback.Add(this, &MapCamera::StepBackAfterTalking);
    }
}

void MapCamera::ComeCloserToTalk(Ref<SceneObject>) {
    // Taken from the original distance, not the current one, so repeated calls do not add up: 40
    // becomes 30 however often a conversation starts.
    orbitDistance = 0.75f * originalOrbitDistance;
}

void MapCamera::StepBackAfterTalking() {
    orbitDistance = originalOrbitDistance;
}

void MapCamera::OnLateUpdate() {
    UpdateCamera(true);
    // Once the camera stands where it shows this frame: the view is drawn without a clear while the ground covers it.
    const Ref<Camera> camera = GetComponent<Camera>();
    if (!camera) return;
    // The robots' batch draws nothing, so no view needs to know whether it may be drawn without a clear.
    const bool covered =
        !Platform::Facts().isBatchMode && ground && ground->mapCamera == camera && ground->CoversView();
    camera->coveredView = covered ? std::optional(camera->ProjectionMatrix() * camera->ViewMatrix()) : std::nullopt;
}

void MapCamera::UpdateCamera(bool smoothly) {
    if (!target) return;
    // Without smoothing the time step is zero: angles and distance stay as they are, and the
    // camera jumps to the followed point.
    const float dt = smoothly ? Time::deltaTime : 0;
    currentAngleVertical = Ease(currentAngleVertical, orbitAngleVertical, dt);
    currentAngleHorizontal = Ease(currentAngleHorizontal, orbitAngleHorizontal, dt);
    currentDistance = Ease(currentDistance, orbitDistance, dt * 0.75f);
    Vec3 followed = target->Position() + targetOffset;
    // Looks ahead of a walking figure: a speed of 4 with an advance of 0.5 shifts the view 2 units
    // in the walking direction.
    if (avatarNavMeshAgent) followed += avatarNavMeshAgent->velocity * targetDirectionAdvance;
    const Quat rotation = Math::Euler(currentAngleVertical, currentAngleHorizontal, 0);
    if (smoothFollow && smoothly) {
        cameraTargetPos = Math::SmoothDamp(cameraTargetPos, followed, cameraVelocity, cameraTrackingSmooth, dt);
    } else {
        cameraTargetPos = followed;
        // SmoothDamp carries this speed from frame to frame; after a jump the old value would drag
        // the camera away from its new place.
        cameraVelocity = Vec3(0);
    }
    Quat shownRotation = rotation;
    // The camera looks along its own forward axis, so stepping back along it keeps the followed
    // point in the middle of the view.
    Vec3 position = cameraTargetPos + rotation * Vec3(0, 0, -currentDistance);
    if (shakeTimer > 0) Shake(position, shownRotation);
    transform->SetRotation(shownRotation);
    transform->SetPosition(position);
}

// Alters only this frame's position and rotation, which UpdateCamera computes afresh each time, so
// shakes do not build up.
void MapCamera::Shake(Vec3& position, Quat& rotation) {
    angleX += Time::deltaTime * shakeSpeed;
    angleY += Time::deltaTime * shakeSpeed;
    rotationPhase += Time::deltaTime * shakeSpeed * 0.5f;
    shakeTimer -= Time::deltaTime;
    // On the frame when the time runs out, the camera is left at its unshaken place.
    if (shakeTimer < 0) {
        shakeTimer = 0;
        return;
    }
    // Full strength until the last second, then a linear fade: with 0.4 seconds left the strength
    // is 0.4.
    const float strength = std::min(shakeTimer, 1.0f);
    // A roll of at most a hundredth of a radian.
    rotation = rotation * Math::Euler(0, 0, strength * std::sin(rotationPhase) * 0.5729578f);
    position += Vec3(strength * std::sin(angleX), strength * std::cos(angleY), 0) * shakeDisplacement;
}

void MapObjectClickable::Describe(Description<MapObjectClickable>& d) {
    d.Field("clickActivationType", &MapObjectClickable::clickActivationType);
    d.Field("avatarActivationRadius", &MapObjectClickable::avatarActivationRadius);
    d.Field("navigationOffset", &MapObjectClickable::navigationOffset);
    d.Field("applyNavigationOffset", &MapObjectClickable::applyNavigationOffset);
    d.Field("avatarMustFaceObject", &MapObjectClickable::avatarMustFaceObject);
    d.Field("ObjectMustFaceAvatar", &MapObjectClickable::ObjectMustFaceAvatar);
    d.Field("onClick", &MapObjectClickable::onClick);
    d.Operation("FaceAvatar", &MapObjectClickable::FaceAvatar);
}

Vec3 MapObjectClickable::WalkTarget() const {
    return transform->Position() + (applyNavigationOffset ? navigationOffset : Vec3(0));
}

void MapObjectClickable::OnPointerClick(PointerEvent&) {
    if (!CanClick() || Game::Paused()) return;
    if (clickActivationType == ActivationType::UserClick) {
        onClick.Raise();
        return;
    }
    AvatarNavigator* navigator = AvatarNavigator::Instance();
    if (!navigator) {
        Log::Warning("Avatar navigator was not found in click handling?");
        return;
    }
    // Each tap that needs the figure opens a new round; FaceObject sets the flag again once the
    // activation is under way.
    clickHandled = false;
    // A negative radius means not yet read; it is taken from the agent at the first such tap and
    // then kept.
    if (avatarAgentRadius < 0) avatarAgentRadius = navigator->Agent()->radius;
    Vec3 target = WalkTarget();
    const Vec3 toAvatar = Flat(navigator->transform->Position() - target);
    // With no offset given, the walk aims one unit from the object's centre, on the figure's side.
    // The distance tested next is still the one to the centre.
    if (!applyNavigationOffset) target += Math::Normalized(toAvatar);
    if (glm::length(toAvatar) <= avatarActivationRadius) {
        // A figure that is already near needs no walk. If it is just passing by, the tap does
        // nothing.
        if (!navigator->IsMoving()) StartRoutine(FaceObject());
        return;
    }
    ComputeActivationDistance(*navigator);
    const Ref<MapObjectClickable> self(this);
    // The callback runs when the walk has ended, wherever that is, so PerformClick measures the
    // distance again before it activates anything.
    if (navigator->NavigateTo(target, self, -1, [self] {
            if (self) self->AvatarStopped();
        })) {
        if (Game::IsDebugBuild) Log::Info("Navigating to {}..", sceneObject->name);
    } else {
        Log::Warning("Cannot navigate to {}", sceneObject->name);
    }
}

// Finds how near the figure can come before it is slowed. An agent radius of 0.5 and a capsule 2
// wide give 0.5 + 0.3 + 1 = 1.8. Only a capsule that does not carve the mesh counts; otherwise the
// radius of the object's own agent is added, if it has one. The result is at least 0.5 and at
// least the activation radius.
void MapObjectClickable::ComputeActivationDistance(const AvatarNavigator&) {
    float distance = avatarAgentRadius + 0.3f;
    const Ref<NavMeshObstacle> obstacle = GetComponentInChildren<NavMeshObstacle>();
    if (obstacle && !obstacle->carve && obstacle->shape == NavObstacleShape::Capsule)
        distance += obstacle->size.x / 2;
    else if (const Ref<NavMeshAgent> agent = GetComponentInChildren<NavMeshAgent>())
        distance += agent->radius;
    currentActivationDistance = std::max({distance, 0.5f, avatarActivationRadius});
}

void MapObjectClickable::NavigationUpdate(AvatarNavigator& navigator, NavMeshAgent& agent) {
    const float distance = glm::length(Flat(WalkTarget() - navigator.transform->Position()));
    if (distance > currentActivationDistance) return;
    // Brakes the figure by 15 percent at each call inside the distance. It is stopped once slower
    // than about 1.7 units a second, the root of 3, or once within half the distance at any speed.
    agent.velocity *= 0.85f;
    if (Math::SqrMagnitude(agent.velocity) < 3 || distance < currentActivationDistance / 2) navigator.StopNavigating();
}

void MapObjectClickable::AvatarStopped() {
    PerformClick();
}

void MapObjectClickable::PerformClick() {
    AvatarNavigator* navigator = AvatarNavigator::Instance();
    // Ends a second report of the same arrival, and one where the object may no longer be clicked.
    if (clickHandled || !navigator || !CanClick()) return;
    // A walk can end early or be broken off; too far from the object, that does not count as an
    // arrival.
    if (glm::length(Flat(WalkTarget() - navigator->transform->Position())) > avatarActivationRadius) return;
    // An inactive object skips the turning and raises its event directly.
    if (sceneObject->ActiveInHierarchy())
        StartRoutine(FaceObject());
    else
        onClick.Raise();
}

Routine MapObjectClickable::FaceObject() {
    // Set before the first wait, so that a further PerformClick during the turn does not start a
    // second activation.
    clickHandled = true;
    if (ObjectMustFaceAvatar) FaceAvatar();
    if (!avatarMustFaceObject) {
        if (CanClick()) onClick.Raise();
        co_return;
    }
    while (AvatarNavigator* navigator = AvatarNavigator::Instance()) {
        // A new walk begun during the turn cancels the activation.
        if (navigator->IsMoving()) co_return;
        const Vec3 heading = Flat(transform->Position() - navigator->transform->Position());
        if (Math::SqrMagnitude(heading) < 0.0001f) break;
        const Quat wanted = Math::LookRotation(heading);
        // Within 10 degrees counts as facing. The turn slows towards its end, so waiting for an
        // exact match would hold up the click.
        if (Math::Angle(navigator->transform->Rotation(), wanted) < 10) break;
        // Turns by a share of the remaining angle: a frame of 0.02 seconds covers a fifth of it.
        navigator->transform->SetRotation(Math::Slerp(navigator->transform->Rotation(), wanted, Time::deltaTime * 10));
        co_await NextFrame();
    }
    // Frames may have passed since the last check, so whether the object can be clicked is asked
    // again.
    if (CanClick()) onClick.Raise();
}

void MapObjectClickable::FaceAvatar() {
    // A turn still running is stopped first, or two routines would both set the rotation.
    makeObjectFacePlayerRoutine.Stop();
    makeObjectFacePlayerRoutine = StartRoutine(TurnToAvatar());
}

// Mirrors the turning in FaceObject, a little slower and for the object itself. It runs beside
// that routine, so onClick may be raised before the object has finished turning.
Routine MapObjectClickable::TurnToAvatar() {
    while (AvatarNavigator* navigator = AvatarNavigator::Instance()) {
        if (navigator->IsMoving()) co_return;
        const Vec3 heading = Flat(navigator->transform->Position() - transform->Position());
        if (Math::SqrMagnitude(heading) < 0.0001f) co_return;
        const Quat wanted = Math::LookRotation(heading);
        if (Math::Angle(transform->Rotation(), wanted) < 10) co_return;
        transform->SetRotation(Math::Slerp(transform->Rotation(), wanted, Time::deltaTime * 8));
        co_await NextFrame();
    }
}

void TerrainClickHandler::Describe(Description<TerrainClickHandler>& d) {
    d.Field("blockingLayers", &TerrainClickHandler::blockingLayers);
}

void TerrainClickHandler::OnPointerClick(PointerEvent& event) {
    AvatarNavigator* navigator = AvatarNavigator::Instance();
    if (!navigator || Game::Paused()) return;
    AdventureMap* map = AdventureMap::Instance();
    if (!map) {
        Log::Error("Terrain click but no map instance!?");
        return;
    }
    const Ref<Camera> camera = map->MapCamera();
    if (!camera) {
        Log::Warning("Map camera not available for terrain click?");
        return;
    }
    // Reaches 150 units and tests only the blocking layers. The first hit must be terrain, so an
    // object on one of those layers in front of the ground stops the tap from starting a walk.
    const std::optional<RaycastHit> hit =
        Physics::Raycast(camera->ScreenPointToRay(event.position), 150, blockingLayers);
    if (!hit || hit->collider->sceneObject->layer != Layers::Index("Terrain")) return;
    navigator->NavigateTo(hit->point);
}

}
