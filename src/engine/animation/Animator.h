#pragma once

#include "engine/animation/AnimationDriver.h"
#include "engine/animation/InverseKinematics.h"
#include "engine/animation/StateBehaviour.h"

namespace WendraGame {

class LayerMachine;
class Rig;

/// A component beside an Animator that also derives from this is called, while enabled, after each pose.
class AnimatorListener {
public:
    virtual void OnAnimatorMove() {}
    /// The moment to set `Animator::ik`. There is one pass for all layers, given as layer 0.
    virtual void OnAnimatorIK(int layer) {}

protected:
    ~AnimatorListener() = default;
};

/// Runs a state machine on its object and those below it. Disabling it holds the pose and the state; deactivating its
/// object starts the machine over. An unknown parameter, state or layer is a warning and does nothing.
class Animator : public AnimationDriver {
public:
    static void Describe(Description<Animator>& d);

    Animator();
    ~Animator() override;

    const AnimatorControllerPtr& Controller() const { return controller; }
    void SetController(AnimatorControllerPtr value);

    bool HasParameter(AnimationId id) const;
    /// A parameter of another kind takes the value as best it can: a trigger reads as a flag, and setting a flag as a
    /// trigger raises it.
    float GetFloat(AnimationId id) const;
    int GetInteger(AnimationId id) const { return static_cast<int>(GetFloat(id)); }
    bool GetBool(AnimationId id) const { return GetFloat(id) != 0; }
    void SetFloat(AnimationId id, float value);
    void SetInteger(AnimationId id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetBool(AnimationId id, bool value) { SetFloat(id, value); }
    /// It stays set until a transition uses it.
    void SetTrigger(AnimationId id) { SetFloat(id, 1); }
    void ResetTrigger(AnimationId id) { SetFloat(id, 0); }

    int LayerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    /// A state is given by its name or by "Layer.State".
    bool HasState(int layer, AnimationId state) const;
    /// Layer -1 is the first that has the state.
    void Play(AnimationId state, int layer = -1, float normalizedTime = 0) {
        CrossFade(state, 0, layer, normalizedTime);
    }
    void CrossFade(AnimationId state, float seconds, int layer = -1, float normalizedTime = 0);

    /// During a transition, the state being left.
    AnimatorStateInfo CurrentState(int layer = 0) const;
    /// During a transition, the state being entered; otherwise the current one.
    AnimatorStateInfo NextState(int layer = 0) const;
    std::vector<AnimationClipPtr> CurrentClips(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    /// From 0 to 1.
    float TransitionProgress(int layer = 0) const;

    void Advance(float seconds) override;
    /// Lays a clip over all layers for the next pose only; a timeline plays its clips this way.
    void Overlay(AnimationClipPtr clip, float time, float weight);

    bool fireEvents = true;
    bool logWarnings = true;
    Skeleton skeleton;
    /// Used by the next pose, then cleared.
    IKGoals ik;

protected:
    void OnDisable() override;

private:
    struct Machine;
    struct OverlaidClip {
        AnimationClipPtr clip;
        float time;
        float weight;
    };

    void Restart();
    void StepMachine(float seconds, std::vector<ClipEvent>& events);
    void Pose();
    void NotifyListeners();
    LayerMachine* FindLayer(int layer) const;
    int FindParameter(AnimationId id) const;
    void Warn(std::string_view kind, AnimationId id) const;
    void FireTrigger(const std::string& name) { SetTrigger(name); }
    void ClearFlag(const std::string& name) { SetBool(name, false); }
    void PlayState(const std::string& name) { Play(name); }

    AnimatorControllerPtr controller;
    std::shared_ptr<Machine> machine;
    std::unique_ptr<Rig> rig;
    std::vector<OverlaidClip> overlays;
    InverseKinematics solver;
    mutable std::vector<AnimationId> warned;
};

}
