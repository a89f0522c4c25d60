#pragma once

#include "engine/animation/CrossFader.h"
#include "engine/animation/StateBehaviour.h"

#include <map>
#include <span>

namespace WendraGame {

class Rig;

/// One layer of a running state machine: the states it is in, and how far through them.
class LayerMachine {
public:
    using Values = std::span<const float>;

    /// The controller must outlive the machine.
    LayerMachine(const AnimatorController& controller, int layerIndex);

    void Enter(int state, float fadeSeconds, float normalizedTime);
    void Advance(float seconds, Values values, std::vector<ClipEvent>& events);
    /// Takes the first transition that is due and returns it; null when none is.
    const AnimatorController::Transition* TakeTransition(Values values);
    void AddToPose(Rig& rig, Ref<SceneObject> animated, Values values) const;
    /// Tells the behaviours of the state entered since the last call, if any.
    void NotifyEntered(Animator& animator, Values values);

    bool IsInTransition() const { return fader.IsFading(); }
    float TransitionProgress() const { return IsInTransition() ? fader.entries.back().weight : 0; }
    /// During a transition, the state being left.
    AnimatorStateInfo CurrentState(Values values) const { return Describe(Current(), values); }
    AnimatorStateInfo NewestState(Values values) const { return Describe(fader.entries.back(), values); }
    std::vector<AnimationClipPtr> CurrentClips(Values values) const;

    const AnimatorController::Layer& layer;
    float weight = 1;

private:
    struct Run {
        const AnimatorController::State* state = nullptr;
        /// Normalised, now and before the last advance.
        double time = 0;
        double timeBefore = 0;
        bool justStarted = true;
        float weight = 1;
    };

    const Run& Current() const { return fader.entries[fader.entries.size() - (IsInTransition() ? 2 : 1)]; }
    AnimatorStateInfo Describe(const Run& run, Values values) const;
    bool IsDue(const AnimatorController::Transition& transition, Values values) const;
    bool NeedsTrigger(const AnimatorController::Transition& transition) const;

    const AnimatorController& controller;
    int layerIndex;
    CrossFader<Run> fader;
    bool entered = false;
    std::map<const AnimatorController::State*, std::vector<std::shared_ptr<StateBehaviour>>> behaviours;
};

}
