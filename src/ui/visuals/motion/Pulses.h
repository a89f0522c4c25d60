// Relatives of PulseAnimation. Each puts back what it changed when it is disabled.
#pragma once

#include "engine/scene/Transform.h"

namespace WendraGame {

class PulseAnimation;

/// Swings the scale, and if asked the rotation, with a sine wave for each axis.
class PulseAnimation3D : public Component {
public:
    static void Describe(Description<PulseAnimation3D>& d);

    Vec3 animSpeed{4};
    /// Added to the scale, not a factor.
    Vec3 maxExtraScale{1};
    Vec3 maxExtraRotation{1};
    /// Radians.
    Vec3 animOffset{0};
    /// Keeps in step with every other synced pulse.
    bool synced = false;
    bool rotation = false;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    Vec3 defaultScale{1};
    Vec3 defaultRotation{0};
    float timer = 0;
};

/// One scale pulse for many objects.
class PulseAnimationSynched : public Component {
public:
    static void Describe(Description<PulseAnimationSynched>& d);

    void AddTarget(Ref<SceneObject> target);
    /// The targets keep the scale they have now.
    void Clear();

    float animSpeed = 4;
    float maxExtraScale = 0.05f;
    /// Targets take turns among this many lags, spread over a second.
    int phaseDiff = 1;

private:
    struct Target {
        Ref<Transform> transform;
        Vec3 defaultScale;
    };

    void OnEnable() override { timer = 0; }
    void OnUpdate() override;
    void OnDisable() override;

    std::vector<Target> targets;
    float timer = 0;
};

/// Moves to and fro between its own place and `moveMax` from there.
class PulseMove : public Component {
public:
    static void Describe(Description<PulseMove>& d);

    Vec3 moveMax{0};
    float animSpeed = 4;
    /// Keeps in step with every other synced pulse.
    bool synced = false;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    Vec3 originalPosition{0};
    float timer = 0;
};

/// Pulses while the pointer is over the object.
class HoverPulse : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleMouseEnter();
    void HandleMouseExit();

    Ref<PulseAnimation> pulseAnim;
};

}
