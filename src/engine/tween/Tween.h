#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"

#include <cstring>

namespace WendraGame {

/// Names a value on its way from one state to another. Ids are above 0 and never reused, so a stale or empty
/// Tween is harmless. A tween first moves in the frame's tween step, reads its start value then (after its delay),
/// and dies with its target. A routine can await it.
class Tween {
public:
    int id = 0;

    /// The default is linear.
    Tween Ease(WendraGame::Ease ease) const;
    Tween Delay(float seconds) const;
    /// Runs on real time.
    Tween Unscaled(bool unscaled = true) const;
    /// The given value is the start, set at once, and the present value the end.
    Tween From() const;
    /// The given value is an offset from the start value. Call it before From.
    Tween Relative() const;
    /// Plays that many times in all; negative is for ever.
    Tween Repeat(int times = -1) const;
    /// Like Repeat, but every other play runs backwards.
    Tween PingPong(int times = -1) const;
    Tween OnUpdate(std::function<void()> callback) const;
    Tween OnComplete(std::function<void()> callback) const;

    bool IsRunning() const;
    bool IsDone() const { return !IsRunning(); }
    /// Leaves the value where it is and skips the completion.
    void Stop() const;
    /// Jumps to the end value and runs the completion.
    void Complete() const;

    /// The general form, over up to four numbers.
    static Tween Start(Ref<Object> target, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to,
                       float seconds);
};

/// Stops the tweens of a component, or those of a scene object and all of its components.
void StopTweens(Ref<Object> target);
void StopAllTweens();

namespace tweens {

/// Moves every tween on by the frame's time.
void Update();

template <class V>
Vec4 Pack(const V& value) {
    static_assert(sizeof(V) <= sizeof(Vec4) && !std::is_integral_v<V> && !std::same_as<V, double>);
    Vec4 numbers(0);
    std::memcpy(static_cast<void*>(&numbers), &value, sizeof value);
    return numbers;
}

template <class V>
V Unpack(const Vec4& numbers) {
    V value;
    std::memcpy(static_cast<void*>(&value), &numbers, sizeof value);
    return value;
}

}

/// Any getter and setter of a float, vector or colour.
template <class Getter, class Setter, class V = std::remove_cvref_t<std::invoke_result_t<Getter>>>
Tween TweenValue(Ref<Object> target, Getter get, Setter set, std::type_identity_t<V> to, float seconds) {
    return Tween::Start(
        target, [get] { return tweens::Pack<V>(get()); }, [set](Vec4 value) { set(tweens::Unpack<V>(value)); },
        tweens::Pack(to), seconds);
}

/// A plain field of `target`.
template <class V>
Tween TweenField(Ref<Object> target, V& field, std::type_identity_t<V> to, float seconds) {
    return TweenValue(target, [&field] { return field; }, [&field](V value) { field = value; }, to, seconds);
}

/// Calls `set` with a number that runs from `from` to `to`.
Tween TweenNumber(Ref<Object> target, float from, float to, float seconds, std::function<void(float)> set);

Tween TweenPosition(Ref<Transform> transform, Vec3 to, float seconds);
Tween TweenLocalPosition(Ref<Transform> transform, Vec3 to, float seconds);
/// One axis (0 is x), leaving the others to whoever else moves them.
Tween TweenPositionAxis(Ref<Transform> transform, int axis, float to, float seconds);
Tween TweenLocalPositionAxis(Ref<Transform> transform, int axis, float to, float seconds);
Tween TweenScale(Ref<Transform> transform, Vec3 to, float seconds);
/// Euler angles move as plain numbers: from 350 to 10 turns back by 340 degrees.
Tween TweenRotation(Ref<Transform> transform, Vec3 degrees, float seconds);
Tween TweenLocalRotation(Ref<Transform> transform, Vec3 degrees, float seconds);

/// Anything with a `color` field.
template <class T>
Tween TweenColor(Ref<T> target, Color to, float seconds) {
    return TweenField(target, target->color, to, seconds);
}

/// Anything with an `alpha` or a `color` field.
template <class T>
Tween TweenAlpha(Ref<T> target, float to, float seconds) {
    if constexpr (requires { target->alpha; })
        return TweenField(target, target->alpha, to, seconds);
    else
        return TweenField(target, target->color.a, to, seconds);
}

}
