#pragma once

#include "engine/base/Enum.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Layers.h"

namespace WendraGame {

class AvatarNavigator;
class NavMeshAgent;
class TerrainChunks;

/// The map's orbit camera: it follows the figure from a fixed pitch, yaw and distance, a little ahead of where it
/// walks, and eases towards new angles and distances.
class MapCamera : public Component {
public:
    static void Describe(Description<MapCamera>& d);

    void OverrideOrbitDistance(float distance) { currentDistance = distance; }
    float OriginalOrbitDistance() const { return originalOrbitDistance; }
    void UpdateCamera(bool smoothly);
    /// Seconds of shaking left; never more than 1.1.
    float ShakeTimer() const { return shakeTimer; }
    void SetShakeTimer(float seconds) { shakeTimer = std::min(seconds, MAX_SHAKE); }

    Ref<Transform> target;
    Vec3 targetOffset{0};
    Ref<NavMeshAgent> avatarNavMeshAgent;
    /// The figure stands in for a target or an agent that the scene leaves unset.
    bool alwaysTargetAvatar = true;
    float orbitDistance = 15;
    float orbitAngleHorizontal = 0;
    float orbitAngleVertical = 50;
    bool smoothFollow = true;
    float cameraTrackingSmooth = 0.3f;
    float targetDirectionAdvance = 1;
    /// World units of the sway, and radians a second of its phases.
    float shakeDisplacement = 0.2f;
    float shakeSpeed = 25;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    float currentDistance = 15;
    float currentAngleHorizontal = 0;
    float currentAngleVertical = 50;
    float originalOrbitDistance = 15;
    Vec3 cameraVelocity{0};
    Vec3 cameraTargetPos{0};

    /// The ground that hides the camera's background wherever it covers the whole view.
    Ref<TerrainChunks> ground;

    static constexpr float MAX_SHAKE = 1.1f;
    void Shake(Vec3& position, Quat& rotation);
    /// A conversation brings the view closer to the speakers for as long as it lasts.
    void ComeCloserToTalk(Ref<SceneObject> speaker);
    void StepBackAfterTalking();
    float shakeTimer = 0;
    float angleX = 0;
    float angleY = 0;
    float rotationPhase = 0;
};

WENDRA_ENUM(ActivationType, int32_t, AvatarActivated, UserClick);

/// Makes a map object answer a tap: at once, or by walking the figure up to it and turning it to face the object.
class MapObjectClickable : public Component, public ClickHandler {
public:
    static void Describe(Description<MapObjectClickable>& d);

    bool CanClick() const { return onClick.HasListeners() && Enabled(); }
    void OnPointerClick(PointerEvent& event) override;
    /// Each physics step of a walk towards this object: stops it once the figure is near enough.
    void NavigationUpdate(AvatarNavigator& navigator, NavMeshAgent& agent);
    void AvatarStopped();

    ActivationType clickActivationType = ActivationType::AvatarActivated;
    float avatarActivationRadius = 2;
    Vec3 navigationOffset{0};
    bool applyNavigationOffset = false;
    bool avatarMustFaceObject = true;
    /// The object turns to face the figure as well.
    bool ObjectMustFaceAvatar = false;
    Event<> onClick;

    /// Turns the object towards the figure, starting again when it already turns.
    void FaceAvatar();

private:
    Vec3 WalkTarget() const;
    void ComputeActivationDistance(const AvatarNavigator& navigator);
    void PerformClick();
    Routine FaceObject();
    Routine TurnToAvatar();

    float avatarAgentRadius = -1;
    float currentActivationDistance = 0;
    bool clickHandled = false;
    RoutineHandle makeObjectFacePlayerRoutine;
};

/// Turns a tap on the ground into a walk to that spot.
class TerrainClickHandler : public Component, public ClickHandler {
public:
    static void Describe(Description<TerrainClickHandler>& d);

    void OnPointerClick(PointerEvent& event) override;

    LayerMask blockingLayers{0};
};

}
