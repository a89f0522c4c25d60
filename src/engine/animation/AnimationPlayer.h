#pragma once

#include "engine/animation/AnimationDriver.h"
#include "engine/animation/CrossFader.h"
#include "engine/animation/Rig.h"

namespace WendraGame {

/// Plays named clips on its object and those below it, one at a time. What a clip has moved stays where it ended.
/// Wherever a name is taken, an empty one means the default clip, and an unknown one is a warning.
class AnimationPlayer : public AnimationDriver {
public:
    static void Describe(Description<AnimationPlayer>& d);

    /// Null when there is no such clip.
    AnimationClipPtr GetClip(std::string_view name = {}) const;

    /// A clip that is playing already goes on from where it is.
    void Play(const std::string& name = {}) { CrossFade(name, 0); }
    void CrossFade(const std::string& name, float seconds);
    /// Starts it when the playing clip and those queued before have ended.
    void PlayQueued(const std::string& name);
    /// Stops whatever plays, and empties the queue.
    void Stop();
    void StopClip(const std::string& name);
    /// Takes the playing clip back to its start.
    void Rewind();
    /// Puts the objects at once into the pose that the clip has at that time, without playing it.
    void Sample(const std::string& name = {}, float time = 0);

    bool IsPlaying() const { return !fader.entries.empty(); }
    bool IsPlaying(std::string_view name) const;
    /// Seconds into the playing clip.
    float PlaybackTime() const;

    /// In place of every clip's own mode. A running loop that is told to play once finishes its cycle.
    void SetWrapMode(std::optional<WrapMode> mode);

    void Advance(float seconds) override;

    ClipLibrary clips;
    /// When empty, the first clip.
    std::string defaultClip;
    bool playOnEnable = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Run {
        AnimationClipPtr clip;
        double time = 0;
        bool justStarted = true;
        float weight = 1;
    };

    AnimationClipPtr Require(const std::string& name) const;
    WrapMode WrapOf(const Run& run) const { return wrapMode.value_or(run.clip->wrap); }
    void StartNextWhenEnded();

    std::optional<WrapMode> wrapMode;
    CrossFader<Run> fader;
    std::deque<AnimationClipPtr> queue;
    Rig rig;
};

}
