/*
 * Advances a list of runs, the last of which counts as the playing clip, and blends them by weight
 * into the rig. Play and CrossFade hand a run to the fader, while PlayQueued lines a clip up until
 * StartNextWhenEnded finds the last run finished. Events are gathered while the runs move but
 * fired after the pose is applied, so that what they call finds the objects posed and may start or
 * stop clips.
 */
#include "engine/animation/AnimationPlayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(AnimationPlayer);

void AnimationPlayer::Describe(Description<AnimationPlayer>& d) {
    d.Base<AnimationDriver>();
    d.Field("clips", &AnimationPlayer::clips);
    d.Field("defaultClip", &AnimationPlayer::defaultClip);
    d.Field("playOnEnable", &AnimationPlayer::playOnEnable);
    d.Field("wrapMode", &AnimationPlayer::wrapMode);
    d.Operation("Play", &AnimationPlayer::Play);
    d.Operation("Stop", &AnimationPlayer::Stop);
    d.Operation("Rewind", &AnimationPlayer::Rewind);
}

void AnimationPlayer::OnEnable() {
    AnimationDriver::OnEnable();
    if (playOnEnable && !IsPlaying()) Play();
}

void AnimationPlayer::OnDisable() {
    AnimationDriver::OnDisable();
    Stop();
}

AnimationClipPtr AnimationPlayer::GetClip(std::string_view name) const {
    if (name.empty()) name = defaultClip;
    if (name.empty()) return clips.All().empty() ? nullptr : clips.All().front();
    return clips.Find(name);
}

AnimationClipPtr AnimationPlayer::Require(const std::string& name) const {
    AnimationClipPtr clip = GetClip(name);
    if (!clip) Log::Warning("{} has no clip '{}'", sceneObject->Path(), name);
    return clip;
}

void AnimationPlayer::CrossFade(const std::string& name, float seconds) {
    const AnimationClipPtr clip = Require(name);
    if (!clip) return;
    // A clip that is already playing goes on, yet the queue behind it is dropped; an unknown name
    // has returned above and changes nothing.
    queue.clear();
    if (!IsPlaying() || fader.entries.back().clip != clip) fader.Start({clip}, seconds);
}

void AnimationPlayer::PlayQueued(const std::string& name) {
    if (!IsPlaying())
        Play(name);
    else if (const AnimationClipPtr clip = Require(name))
        queue.push_back(clip);
}

void AnimationPlayer::Stop() {
    fader.entries.clear();
    queue.clear();
}

void AnimationPlayer::StopClip(const std::string& name) {
    if (IsPlaying() && fader.entries.back().clip == GetClip(name)) Stop();
}

void AnimationPlayer::Rewind() {
    // A fresh run, so justStarted is set again and events at time 0 are passed once more.
    if (IsPlaying()) fader.Start({fader.entries.back().clip}, 0);
}

void AnimationPlayer::Sample(const std::string& name, float time) {
    const AnimationClipPtr clip = Require(name);
    if (!clip) return;
    rig.Add(sceneObject, clip, time, 1);
    rig.FinishLayer();
    rig.Apply(Rig::Released::Leave);
    // The game is free to move things after a sample, so nothing counts as driven any more.
    if (!IsPlaying()) rig.Apply(Rig::Released::Leave);
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    return std::ranges::count(fader.entries, GetClip(name), &Run::clip) > 0;
}

float AnimationPlayer::PlaybackTime() const {
    if (!IsPlaying()) return 0;
    const Run& run = fader.entries.back();
    return run.clip->LocalTime(run.time, WrapOf(run));
}

void AnimationPlayer::SetWrapMode(std::optional<WrapMode> mode) {
    // Folded under the old mode before the new one applies: a loop of length 2 at time 5 goes to
    // 1, so Once still has a second to play instead of ending at once.
    for (Run& run : fader.entries)
        run.time = run.clip->LocalTime(run.time, WrapOf(run));
    wrapMode = mode;
}

void AnimationPlayer::Advance(float seconds) {
    if (!IsPlaying()) {
        rig.Apply(Rig::Released::Leave);
        return;
    }
    std::vector<ClipEvent> events;
    fader.Advance(seconds);
    for (Run& run : fader.entries) {
        // Only events later than `from` count, so a new run starts from -1 to take in those at 0.
        const double from = std::exchange(run.justStarted, false) ? -1 : run.time;
        run.time += seconds * speed;
        run.clip->CollectEvents(from, run.time, WrapOf(run), events);
        rig.Add(sceneObject, run.clip, run.clip->LocalTime(run.time, WrapOf(run)), run.weight);
    }
    // The ended run is already in the rig, so its last pose is still applied; the next clip poses
    // from the next advance on.
    StartNextWhenEnded();
    rig.FinishLayer();
    rig.Apply(Rig::Released::Leave);

    for (const ClipEvent& event : events)
        event.Fire(sceneObject);
}

void AnimationPlayer::StartNextWhenEnded() {
    const Run& run = fader.entries.back();
    // Loop, PingPong and Hold do not end, so a queue behind them waits.
    if (WrapOf(run) != WrapMode::Once || run.time < run.clip->length || fader.IsFading()) return;
    fader.entries.clear();
    if (queue.empty()) return;
    fader.Start({queue.front()}, 0);
    queue.pop_front();
}

}
