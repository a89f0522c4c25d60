/*
 * Moves a clock along a timeline and applies the stretch just passed to the bound objects. Advance
 * turns the time step into a span, handles holding, looping and ending, and hands the span to
 * Evaluate, which serves each output by its kind. Clips go to the target's Animator as an overlay
 * if it has one, or else through a rig kept here for that target.
 */
#include "engine/animation/TimelinePlayer.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(TimelinePlayer);

namespace {

float WeightOf(const Timeline::Cue& cue, double time, float fade) {
    if (time < cue.start || time > cue.end + fade) return 0;
    // Keeps the division below from meeting a fade of 0.
    if (fade <= 0) return 1;
    // The lower of the two ramps, at most 1. For a cue from 2 to 5 with a fade of 0.2, time 2.05
    // gives 0.25 and 5.1 gives 0.5.
    return static_cast<float>(std::min({1.0, (time - cue.start) / fade, 1 - (time - cue.end) / fade}));
}

float ClipTime(const Timeline::Cue& cue, double time) {
    // Past its end a clip stays at its last moment while it fades out.
    return cue.clip->LocalTime(std::min<double>(time, cue.end) - cue.start, cue.clip->wrap);
}

void Activate(const Timeline::Output& output, SceneObject& target, double time, float duration) {
    target.SetActive(std::ranges::any_of(output.cues, [&](const Timeline::Cue& cue) {
        // The end is exclusive, except that a cue reaching the timeline's end stays active there,
        // where a held timeline stops.
        return time >= cue.start && (time < cue.end || cue.end >= duration);
    }));
}

void PlaySounds(const Timeline::Output& output, SceneObject& target, double from, double to) {
    for (const Timeline::Cue& cue : output.cues) {
        // Open at the start and closed at the end, so spans that follow on from each other play a
        // cue once.
        if (cue.start > from && cue.start <= to) target.GetOrAddComponent<AudioSource>()->PlayOneShot(cue.sound);
    }
}

}

void TimelinePlayer::Describe(Description<TimelinePlayer>& d) {
    d.Base<AnimationDriver>();
    d.Field("timeline", &TimelinePlayer::timeline);
    d.Field("wrapMode", &TimelinePlayer::wrapMode);
    d.Field("playOnEnable", &TimelinePlayer::playOnEnable);
    d.Field("bindings", &TimelinePlayer::bindings);
    d.Operation("Play", static_cast<void (TimelinePlayer::*)()>(&TimelinePlayer::Play));
    d.Operation("Stop", &TimelinePlayer::Stop);
}

void TimelinePlayer::OnEnable() {
    AnimationDriver::OnEnable();
    if (playOnEnable) Play();
}

void TimelinePlayer::OnDisable() {
    AnimationDriver::OnDisable();
    Stop();
}

void TimelinePlayer::Play() {
    phase = timeline ? Phase::Playing : Phase::Stopped;
    time = 0;
    justStarted = true;
}

void TimelinePlayer::Play(TimelinePtr value, WrapMode mode) {
    timeline = std::move(value);
    wrapMode = mode;
    Play();
}

void TimelinePlayer::Stop() {
    phase = Phase::Stopped;
}

Ref<SceneObject> TimelinePlayer::GetBinding(const std::string& output) const {
    if (const auto bound = bindings.find(output); bound != bindings.end()) return bound->second;
    // An explicit binding goes first, even an empty one, and "self" is the player's own object;
    // other names are searched for beneath it.
    return output == "self" || !sceneObject ? sceneObject : FindAnimated(sceneObject, output);
}

void TimelinePlayer::Advance(float seconds) {
    if (phase == Phase::Stopped || !timeline) return;
    const float duration = timeline->duration;
    // A fresh start begins at -1, so that cues at time 0 lie inside the span.
    Span span{std::exchange(justStarted, false) ? -1 : time, time + seconds * speed};

    if (wrapMode == WrapMode::Hold) span.to = std::min<double>(span.to, duration);
    if (Repeats(wrapMode) && duration > 0 && span.to >= duration) {
        // The next advance starts the new round and passes whatever lies at its beginning.
        time = std::fmod(span.to, duration);
        justStarted = true;
        span.to = duration;
    } else {
        time = span.to;
        if (wrapMode == WrapMode::Once && time >= duration)
            phase = time < duration + timeline->fade ? Phase::FadingOut : Phase::Stopped;
    }
    // Comes last, so that a Play or Stop called by an event is not overwritten by the clock and
    // phase set above.
    Evaluate(timeline, span);
}

// Holds its own pointer, as an event may replace the player's timeline during the loop.
void TimelinePlayer::Evaluate(TimelinePtr playing, Span span) {
    // While a finished timeline fades out, only its clips are still served.
    const bool hasEnded = span.from >= playing->duration && wrapMode == WrapMode::Once;
    for (const Timeline::Output& output : playing->outputs) {
        const Ref<SceneObject> target = GetBinding(output.name);
        if (!target) continue;
        if (output.kind == Timeline::OutputKind::Animation)
            Animate(output, target, span, playing->fade);
        else if (output.kind == Timeline::OutputKind::Activation && !hasEnded)
            Activate(output, *target, span.to, playing->duration);
        else if (output.kind == Timeline::OutputKind::Sound && !hasEnded)
            PlaySounds(output, *target, span.from, span.to);
    }
}

void TimelinePlayer::Animate(const Timeline::Output& output, Ref<SceneObject> target, Span span, float fade) {
    const Ref<Animator> animator = target->GetComponent<Animator>();
    std::vector<ClipEvent> events;
    for (const Timeline::Cue& cue : output.cues) {
        // Compares the whole span, so a cue shorter than one step is not skipped: one from 2 to
        // 2.1 runs in a step from 1.9 to 2.2.
        const bool isRunning = span.to >= cue.start && span.from < cue.end;
        if (isRunning) {
            const double to = std::min<double>(span.to, cue.end) - cue.start;
            cue.clip->CollectEvents(span.from - cue.start, to, cue.clip->wrap, events);
        }
        if (animator) {
            const float weight = WeightOf(cue, span.to, fade);
            if (weight > 0) animator->Overlay(cue.clip, ClipTime(cue, span.to), weight);
        } else if (isRunning) {
            Rig& rig = RigOf(target);
            rig.Add(target, cue.clip, ClipTime(cue, span.to), 1);
            rig.FinishLayer();
            rig.Apply(Rig::Released::Leave);
            // Nothing is driven by now, so this writes nothing and only makes the rig forget the
            // channels of the ended clip. A value the game sets afterwards then counts as the new
            // rest when a clip takes it again.
            if (span.to >= cue.end) rig.Apply(Rig::Released::Leave);
            // Writing the pose runs hooks, which may have destroyed the target.
            if (!target) return;
        }
    }

    if (animator && !animator->fireEvents) return;
    // Fired after the loop, once the cues have been posed or overlaid.
    for (const ClipEvent& event : events)
        event.Fire(target);
}

// Keeps one rig per target between advances, since its slots remember rest values and what was
// last written.
Rig& TimelinePlayer::RigOf(Ref<SceneObject> target) {
    for (auto& [object, rig] : rigs) {
        if (object == target) return rig;
    }
    return rigs.emplace_back(target, Rig()).second;
}

}
