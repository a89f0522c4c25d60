// Small components that steer an animator, or take their object away.
#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class Animator;

/// Writes a number into an animator's parameter every frame, so that clips and events can set it.
class SetAnimatorSpeed : public Component {
public:
    static void Describe(Description<SetAnimatorSpeed>& d);

    void SetSpeed(float value) { speedValue = value; }

    Ref<Animator> animator;
    float speedValue = 1;
    std::string speedParam = "Speed";

private:
    void OnUpdate() override;
};

/// Plays the default clip of its object's AnimationPlayer, then destroys the object.
class DestroyAfterAnimationEnds : public Component {
public:
    static void Describe(Description<DestroyAfterAnimationEnds>& d);

private:
    void OnStart() override;
};

/// Hides or destroys an object that is there only to help in laying out a scene.
class DeactivateOutsideEditor : public Component {
public:
    static void Describe(Description<DeactivateOutsideEditor>& d);

    bool destroyAsWell = false;

private:
    void OnEnable() override;
};

/// Destroys a stand-in model as soon as it is created.
class EditorModelDisable : public Component {
private:
    void OnCreate() override;
};

/// Marks a scene that is meant for trying out slow devices.
class LowPerformanceSimulator : public Component {};

}
