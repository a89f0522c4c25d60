#pragma once

#include "engine/animation/AnimatedProperty.h"

#include <deque>
#include <map>

namespace WendraGame {

/// Mixes clips into a pose, layer upon layer, and puts an object tree into it. Whatever share of a value no clip
/// claims comes from the layers beneath, and in the end from the value it had before it was animated.
class Rig {
public:
    /// What becomes of a value that was driven by the last pose and is not by this one.
    enum class Released { Restore, Leave };

    /// The weights of one layer's clips add up to 1 at most.
    void Add(Ref<SceneObject> animated, const AnimationClipPtr& clip, float time, float weight);
    void FinishLayer(float weight = 1);
    /// Writes the finished layers and starts a new pose.
    void Apply(Released released);

private:
    struct Slot {
        AnimatedProperty property;
        Vec4 rest{0};
        Vec4 written{std::numeric_limits<float>::quiet_NaN()};
        /// The finished layers, and what the open one adds to them.
        Vec4 pose{0};
        Vec4 change{0};
        /// One bit a channel, for this pose and the one before.
        unsigned driven = 0;
        unsigned lastDriven = 0;

        void Drive(unsigned channels);
        void Write(Released released);
    };

    struct Binding {
        /// One for each track; null where the target is missing.
        std::vector<Slot*> slots;
        int64_t lastPose = -2;
    };

    Binding& Bind(Ref<SceneObject> animated, const AnimationClipPtr& clip);
    Slot* SlotFor(const AnimatedProperty& property);

    std::deque<Slot> slots;
    std::map<AnimationClipPtr, Binding> bindings;
    int64_t poseCount = 0;
};

}
