#pragma once

#include "engine/scene/SceneObject.h"

namespace WendraGame {

class MeshRenderer;

/// Points an avatar's eyes at something and, on the legacy model, makes them blink. It rests while no camera sees
/// the head.
class EyeFollower : public Component {
public:
    static constexpr float MIN_BLINK_INTERVAL = 1;
    static constexpr float MAX_BLINK_INTERVAL = 10;

    static void Describe(Description<EyeFollower>& d);

    /// Opens the eyes, and keeps them open for at least that long.
    void DontBlinkNow(float time);
    void RemoveBlink();
    /// Moves the eyes on by that many seconds at once: for an owner that poses the figure itself, now and then.
    void Step(float seconds);

    /// The target is `lookAt`, or else `lookAtPosition`; with neither, the eyes look straight ahead.
    Ref<Transform> lookAt;
    std::optional<Vec3> lookAtPosition;
    Vec3 lookAtOffset{0};
    /// How far a legacy pupil may slide.
    float eyeMoveRadius = 0.012f;
    /// How many degrees up or down a new eye may turn.
    float eyeVerticalLimit = 25;
    /// Set by an owner that calls `Step` whenever it poses the figure: the eyes then keep still between its poses,
    /// so that a blink or a glance is drawn with the pose rather than in a frame of its own.
    bool steppedByOwner = false;
    /// Set for a figure that a camera films on demand, which no camera counts as seeing: its eyes move all the same.
    bool filmedOnDemand = false;

    // The avatar sets these when it has built its model.
    Ref<Transform> leftEye;
    Ref<Transform> rightEye;
    Ref<Transform> head;
    Ref<SceneObject> headModel;
    float eyeHeight = 0;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void Blink(float seconds);
    void ShowClosed(float factor);
    /// To the target, along the head's own axes.
    Vec3 LookDirection() const;
    void TurnEyes(Vec3 direction, float seconds);
    void SlidePupils(Vec3 direction, float seconds);

    Ref<MeshRenderer> headRenderer;
    bool isNewAvatar = false;
    float eyeBlinkTime = 0;
    float eyesClosedFactor = 0;
    Vec3 eyeVelocity{0};
    float horVelo = 0;
    float verVelo = 0;
};

}
