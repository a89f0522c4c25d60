#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Animator;

/// A state of a running state machine.
struct AnimatorStateInfo {
    std::string name;
    AnimationId shortNameHash;
    /// Of "Layer.State".
    AnimationId fullPathHash;
    /// 1 at the end of the first run through; it keeps growing.
    float normalizedTime = 0;
    /// In seconds, at speed 1.
    float length = 0;

    bool IsName(AnimationId id) const { return id == shortNameHash || id == fullPathHash; }
};

/// Code attached to a state, with an instance for each Animator. It is described and registered like a component, but
/// sits on no object and gets none of a component's hooks.
class StateBehaviour : public Component {
public:
    /// From an entry of class name and fields.
    static std::unique_ptr<StateBehaviour> Create(const DataNode& entry);

    /// As the state begins to fade in, before it is first posed.
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) = 0;
};

}
