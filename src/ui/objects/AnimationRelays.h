#pragma once

#include "engine/animation/Animator.h"
#include "engine/scene/Event.h"

namespace WendraGame {

/// Passes the steps of the animator on its object to code elsewhere.
class AnimatorEventDispatcher : public Component, public AnimatorListener {
public:
    void OnAnimatorMove() override { onAnimatorMove.Raise(); }
    void OnAnimatorIK(int layer) override { onAnimatorIK.Raise(layer); }

    Event<> onAnimatorMove;
    Event<int> onAnimatorIK;
};

/// The receiver of a clip's AnimationFinished event.
class AnimEvent : public Component {
public:
    static void Describe(Description<AnimEvent>& d);

    void AnimationFinished() { animFinishedListener.Raise(); }

    Event<> animFinishedListener;
};

/// Silences the clip events of the animator on its object.
class DisableAnimatorEvents : public Component {
    void OnCreate() override;
};

/// Switches objects on and off in turn, in game time, and leaves them off.
class Blink : public Component {
public:
    static void Describe(Description<Blink>& d);

    std::vector<Ref<SceneObject>> objects;
    float interval = 1;

private:
    void OnEnable() override { ShowAll(true); }
    void OnDisable() override { ShowAll(false); }
    void OnUpdate() override;
    void ShowAll(bool shown);

    float timer = 0;
};

}
