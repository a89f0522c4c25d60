/*
 * Keeps running animations in one table and moves them on once per update. A Tween is only an id:
 * its chained calls look up the entry and change it, and do nothing once the entry has ended.
 * Values of every type travel as four floats through a getter and a setter. An update advances
 * each entry, shows its value, runs callbacks and finally erases whatever has ended or lost its
 * target.
 */
#include "engine/tween/Tween.h"

#include "engine/routine/Time.h"
#include "engine/scene/Guarded.h"
#include "engine/scene/SceneObject.h"

#include <map>

namespace WendraGame {
namespace {

struct Motion {
    Ref<Object> target;
    std::function<Vec4()> get;
    std::function<void(Vec4)> set;
    Vec4 to;
    float seconds;

    // Empty until the start value has been read, which happens at the first show or in From.
    std::optional<Vec4> from;
    Ease ease = Ease::Linear;
    /// Negative during the delay.
    double elapsed = 0;
    int plays = 1;
    bool pingPong = false;
    bool relative = false;
    bool unscaled = false;
    // Marks the entry for removal; the map itself is left alone, because a callback may set this
    // while the map is being walked.
    bool ended = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    bool IsRunning() const { return !ended && target; }

    // Does its work once only. A second pass would add the offset to `to` again.
    void ReadStart() {
        if (from) return;
        from = get();
        if (relative) to += *from;
    }

    // With ping-pong, plays 1, 3 and so on run backwards: progress 0.25 of play 1 is eased as
    // 0.75.
    void Show(int play, float progress) {
        ReadStart();
        const float blend = Eased(ease, pingPong && play % 2 == 1 ? 1 - progress : progress);
        set(blend == 1 ? to : Math::LerpUnclamped(*from, to, blend));
        // The setter may have destroyed the target, so it is tested again before the callback.
        if (onUpdate && target) onUpdate();
    }

    // Ends first, so that callbacks already see the tween as not running. The last play decides
    // the resting value: two ping-pong plays finish on play 1, which is reversed, and so rest at
    // the start value. Endless tweens finish as play 0.
    void Finish() {
        ended = true;
        Show(std::max(plays - 1, 0), 1);
        if (onComplete && target) onComplete();
    }

    void Advance() {
        elapsed += unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
        if (elapsed < 0) return;
        // The small margin keeps rounding in the summed frame times from costing an extra frame. A
        // duration of zero or less finishes at the first step after the delay, even when the plays
        // are endless.
        if (seconds <= 0 || (plays >= 0 && elapsed + 1e-6 >= double(seconds) * plays)) return Finish();
        const double played = elapsed / seconds;
        // The whole part is the play and the fraction its progress: 5 seconds into plays of 2
        // seconds is 2.5, halfway through play 2.
        Show(static_cast<int>(played), static_cast<float>(played - std::floor(played)));
    }
};

/// By id, which is also the order they were started in. Ended ones are erased only after a step.
std::map<int, Motion>& Motions() {
    // Never deleted, so it remains usable while other static objects are destroyed at exit.
    static auto& motions = *new std::map<int, Motion>;
    return motions;
}

int lastId = 0;

template <class Change>
Tween WithMotion(Tween tween, Change change) {
    // The test also guarantees that the entry exists, so `at` does not throw for an empty or old
    // id.
    if (tween.IsRunning()) change(Motions().at(tween.id));
    return tween;
}

using VectorGetter = Vec3 (Transform::*)() const;
using VectorSetter = void (Transform::*)(Vec3);

Tween TweenVector(Ref<Transform> transform, VectorGetter get, VectorSetter set, Vec3 to, float seconds) {
    // The getter and setter hold a plain pointer. They rely on the motion's reference to the same
    // transform, which is tested before each step.
    return TweenValue(transform, std::bind_front(get, &*transform), std::bind_front(set, &*transform), to, seconds);
}

Tween TweenAxis(Ref<Transform> transform, VectorGetter get, VectorSetter set, int axis, float to, float seconds) {
    Transform* moved = &*transform;
    // Reads the whole vector afresh for each write, so that movement of the other axes in the
    // meantime is kept.
    const auto setAxis = [=](float value) {
        Vec3 vector = (moved->*get)();
        vector[axis] = value;
        (moved->*set)(vector);
    };
    return TweenValue(transform, [=] { return (moved->*get)()[axis]; }, setAxis, to, seconds);
}

}

Tween Tween::Start(Ref<Object> target, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to,
                   float seconds) {
    Motions().emplace(++lastId, Motion{target, std::move(get), std::move(set), to, seconds});
    return {lastId};
}

Tween Tween::Ease(WendraGame::Ease ease) const {
    return WithMotion(*this, [&](Motion& motion) { motion.ease = ease; });
}

Tween Tween::Delay(float seconds) const {
    // Time starts below zero and has to climb to it before anything is shown. A negative delay
    // counts as none.
    return WithMotion(*this, [&](Motion& motion) { motion.elapsed = -std::max(seconds, 0.0f); });
}

Tween Tween::Unscaled(bool unscaled) const {
    return WithMotion(*this, [&](Motion& motion) { motion.unscaled = unscaled; });
}

Tween Tween::From() const {
    return WithMotion(*this, [](Motion& motion) {
        // The start has to be read now, before the swap. With a present value of 3 and a given 10,
        // the tween jumps to 10 and runs to 3; if 10 is relative, it jumps to 13.
        motion.ReadStart();
        std::swap(*motion.from, motion.to);
        motion.set(*motion.from);
    });
}

Tween Tween::Relative() const {
    return WithMotion(*this, [](Motion& motion) { motion.relative = true; });
}

Tween Tween::Repeat(int times) const {
    return WithMotion(*this, [&](Motion& motion) { motion.plays = times; });
}

Tween Tween::PingPong(int times) const {
    return WithMotion(Repeat(times), [](Motion& motion) { motion.pingPong = true; });
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    return WithMotion(*this, [&](Motion& motion) { motion.onUpdate = std::move(callback); });
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    return WithMotion(*this, [&](Motion& motion) { motion.onComplete = std::move(callback); });
}

bool Tween::IsRunning() const {
    const auto motion = Motions().find(id);
    return motion != Motions().end() && motion->second.IsRunning();
}

void Tween::Stop() const {
    WithMotion(*this, [](Motion& motion) { motion.ended = true; });
}

void Tween::Complete() const {
    WithMotion(*this, [](Motion& motion) { motion.Finish(); });
}

void StopTweens(Ref<Object> target) {
    if (!target) return;
    for (auto& [id, motion] : Motions()) {
        // A component matches by itself or through the object it sits on.
        const Ref<Component> component = motion.target.As<Component>();
        if (motion.target == target || (component && component->sceneObject == target)) motion.ended = true;
    }
}

void StopAllTweens() {
    for (auto& [id, motion] : Motions())
        motion.ended = true;
}

void tweens::Update() {
    const int newest = lastId; // what a callback starts first moves in the next frame
    for (auto& [id, motion] : Motions()) {
        if (id > newest) break;
        // A step that Guarded reports as failed ends its own tween, and the others still move.
        if (motion.IsRunning() && !Guarded(nullptr, "a tween", [&] { motion.Advance(); })) motion.ended = true;
    }
    // Erasing waits until the walk is over, so callbacks can start or stop tweens without
    // invalidating the iterator.
    std::erase_if(Motions(), [](const auto& entry) { return !entry.second.IsRunning(); });
}

Tween TweenNumber(Ref<Object> target, float from, float to, float seconds, std::function<void(float)> set) {
    // The getter is a constant, so the start is `from` whenever it is read.
    return TweenValue(target, [from] { return from; }, std::move(set), to, seconds);
}

Tween TweenPosition(Ref<Transform> transform, Vec3 to, float seconds) {
    return TweenVector(transform, &Transform::Position, &Transform::SetPosition, to, seconds);
}

Tween TweenLocalPosition(Ref<Transform> transform, Vec3 to, float seconds) {
    return TweenVector(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, to, seconds);
}

Tween TweenPositionAxis(Ref<Transform> transform, int axis, float to, float seconds) {
    return TweenAxis(transform, &Transform::Position, &Transform::SetPosition, axis, to, seconds);
}

Tween TweenLocalPositionAxis(Ref<Transform> transform, int axis, float to, float seconds) {
    return TweenAxis(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, axis, to, seconds);
}

Tween TweenScale(Ref<Transform> transform, Vec3 to, float seconds) {
    return TweenVector(transform, &Transform::LocalScale, &Transform::SetLocalScale, to, seconds);
}

Tween TweenRotation(Ref<Transform> transform, Vec3 degrees, float seconds) {
    return TweenVector(transform, &Transform::EulerAngles, &Transform::SetEulerAngles, degrees, seconds);
}

Tween TweenLocalRotation(Ref<Transform> transform, Vec3 degrees, float seconds) {
    return TweenVector(transform, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles, degrees, seconds);
}

}
