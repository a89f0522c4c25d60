/*
 * Moves an object along a smooth curve through its points and turns it through its angles as time
 * passes. Play, Stop and OnUpdate only change `time` and `playing`; Apply then turns `time` into a
 * pose through PositionAt and RotationAt, which change nothing themselves. Both find their place
 * with Segment, each by the length of its own list.
 */
#include "engine/camerapath/CameraPath.h"

#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Transform.h"

namespace WendraGame {

WENDRA_COMPONENT(CameraPath);

namespace {

/// Where `time` falls among `count` evenly spread points: the segment and the share of it.
std::pair<size_t, float> Segment(size_t count, float time, float duration) {
    // Fewer than two points have no segment, and count - 2 would wrap around. Without a duration
    // the path stays on its first point.
    if (count < 2 || duration <= 0) return {0, 0};
    const float along = std::clamp(time / duration, 0.0f, 1.0f) * static_cast<float>(count - 1);
    // The end belongs to the last segment: 5 points over 8 seconds give {1, 0.5} at 3 seconds and
    // {3, 1} at 8, so segment + 1 is always a point.
    const size_t segment = std::min(static_cast<size_t>(along), count - 2);
    return {segment, along - static_cast<float>(segment)};
}

/// A Catmull-Rom curve, which passes through every point.
Vec3 CatmullRom(Vec3 before, Vec3 from, Vec3 to, Vec3 after, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Gives `from` at t = 0 and `to` at t = 1; the outer points only shape the bend.
    return 0.5f * (2.0f * from + (to - before) * t + (2.0f * before - 5.0f * from + 4.0f * to - after) * t2 +
                   (3.0f * from - before - 3.0f * to + after) * t3);
}

}

void CameraPath::Describe(Description<CameraPath>& d) {
    d.Field("positions", &CameraPath::positions);
    d.Field("rotations", &CameraPath::rotations);
    d.Field("duration", &CameraPath::duration);
    d.Field("loop", &CameraPath::loop);
    d.Field("reverse", &CameraPath::reverse);
    d.Field("playOnEnable", &CameraPath::playOnEnable);
    d.Field("unscaledTime", &CameraPath::unscaledTime);
    d.Field("onFinished", &CameraPath::onFinished);
    d.Operation("Play", &CameraPath::Play);
    d.Operation("Pause", &CameraPath::Pause);
    d.Operation("Resume", &CameraPath::Resume);
    d.Operation("Stop", &CameraPath::Stop);
}

void CameraPath::OnEnable() {
    if (playOnEnable) Play();
}

void CameraPath::Play() {
    time = reverse ? duration : 0;
    // Without points there is nothing to play, and onFinished is not raised.
    playing = !positions.empty();
    Apply();
}

void CameraPath::Stop() {
    playing = false;
    time = 0;
    Apply();
}

Vec3 CameraPath::PositionAt(float at) const {
    if (positions.empty()) return transform->LocalPosition();
    const auto [segment, t] = Segment(positions.size(), at, duration);
    if (positions.size() < 2) return positions.front();
    const Vec3 from = positions[segment];
    const Vec3 to = positions[segment + 1];
    // The ends lack an outer neighbour, so the near one is mirrored. Points 0 and 10 get -10 and
    // 20, which makes the way between them straight and even.
    const Vec3 before = segment > 0 ? positions[segment - 1] : 2.0f * from - to;
    const Vec3 after = segment + 2 < positions.size() ? positions[segment + 2] : 2.0f * to - from;
    return CatmullRom(before, from, to, after, t);
}

Quat CameraPath::RotationAt(float at) const {
    if (rotations.empty()) return transform->LocalRotation();
    const auto [segment, t] = Segment(rotations.size(), at, duration);
    if (rotations.size() < 2) return Math::Euler(rotations.front());
    // Eased within each stretch, so that the turn settles at every key.
    const float eased = t * t * (3 - 2 * t);
    return Math::Slerp(Math::Euler(rotations[segment]), Math::Euler(rotations[segment + 1]), eased);
}

void CameraPath::OnUpdate() {
    if (!playing) return;
    const float step = unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    time += reverse ? -step : step;
    const bool ended = reverse ? time <= 0 : time >= duration;
    if (ended && loop && duration > 0) {
        // Keeps the overshoot, so that a loop does not drift: with a duration of 4, 4.1 becomes
        // 0.1.
        time = reverse ? time + duration : time - duration;
    } else if (ended) {
        time = std::clamp(time, 0.0f, duration);
        playing = false;
    }
    Apply();
    // Raised last, when the final pose is set and `playing` is false, so a handler may call Play
    // again without its new state being overwritten.
    if (ended && !loop) onFinished.Raise();
}

void CameraPath::Apply() {
    if (positions.empty()) return;
    transform->SetLocalPosition(PositionAt(time));
    if (!rotations.empty()) transform->SetLocalRotation(RotationAt(time));
}

}
