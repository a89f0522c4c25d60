#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

/// A component that plays clips. All enabled ones are advanced once a frame, between the routines and OnLateUpdate.
class AnimationDriver : public Component {
public:
    static void Describe(Description<AnimationDriver>& d);
    static void AdvanceAll();

    /// Moves on, poses the objects and fires the events passed; may also be called by hand.
    virtual void Advance(float seconds) = 0;

    float speed = 1;
    /// Follows real time, and so goes on while the game is paused.
    bool unscaledTime = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Those that feed other drivers go ahead of them.
    virtual bool AdvancesFirst() const { return false; }
};

}
