#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"

namespace WendraGame {

/// Clips, sounds and switches on one clock, each on a named output that a TimelinePlayer binds to an object.
/// docs/motion.md describes how one is written.
struct Timeline {
    enum class OutputKind { Animation, Activation, Sound };

    struct Cue {
        float start = 0;
        float end = 0;
        AnimationClipPtr clip;
        AudioClipPtr sound;
    };

    struct Output {
        std::string name;
        OutputKind kind = OutputKind::Animation;
        /// In time order.
        std::vector<Cue> cues;
    };

    static Timeline FromData(const DataNode& node, const ReadContext& context);

    /// In seconds.
    float duration = 0;
    /// How long a clip takes to come in over an animator's own pose, and to leave it after its end.
    float fade = 0.15f;
    std::vector<Output> outputs;
};

using TimelinePtr = std::shared_ptr<const Timeline>;

}
