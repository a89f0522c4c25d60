#pragma once

#include "engine/animation/AnimationDriver.h"
#include "engine/animation/Rig.h"
#include "engine/animation/Timeline.h"

namespace WendraGame {

/// Plays a timeline. An output goes to the object bound to its name, else to the descendant of that name; "self" is
/// the player's own object. Clips play over an object's Animator when it has one, and sounds on its AudioSource.
class TimelinePlayer : public AnimationDriver {
public:
    static void Describe(Description<TimelinePlayer>& d);

    /// From the start.
    void Play();
    void Play(TimelinePtr value, WrapMode mode = WrapMode::Once);
    void Stop();
    /// Also while it holds its last frame.
    bool IsPlaying() const { return phase == Phase::Playing; }

    float Duration() const { return timeline ? timeline->duration : 0; }
    /// In seconds; 0 when it does not play.
    float PlaybackTime() const { return IsPlaying() ? static_cast<float>(time) : 0; }

    /// Holds for every timeline from now on. An empty target silences the output.
    void SetBinding(const std::string& output, Ref<SceneObject> target) { bindings[output] = target; }
    Ref<SceneObject> GetBinding(const std::string& output) const;

    void Advance(float seconds) override;

    TimelinePtr timeline;
    /// Once, Loop or Hold.
    WrapMode wrapMode = WrapMode::Once;
    bool playOnEnable = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool AdvancesFirst() const override { return true; }

private:
    /// After the end, the last clips still fade out of their animators.
    enum class Phase { Stopped, Playing, FadingOut };

    /// The stretch of the timeline that one advance covers.
    struct Span {
        double from;
        double to;
    };

    void Evaluate(TimelinePtr playing, Span span);
    void Animate(const Timeline::Output& output, Ref<SceneObject> target, Span span, float fade);
    Rig& RigOf(Ref<SceneObject> target);

    std::map<std::string, Ref<SceneObject>> bindings;
    std::deque<std::pair<Ref<SceneObject>, Rig>> rigs;
    Phase phase = Phase::Stopped;
    double time = 0;
    bool justStarted = false;
};

}
