/*
 * Builds keyframe curves and reads values off curves and colour gradients. Both Evaluate methods
 * search by halves for the first key later than the time, so the keys must already be in order.
 * Smooth and AddKey keep that order; code that writes the public key lists itself must keep it
 * too.
 */
#include "engine/base/Curve.h"

#include <algorithm>

namespace WendraGame {

namespace {

float Slope(Vec2 from, Vec2 to) {
    return to.x > from.x ? (to.y - from.y) / (to.x - from.x) : 0;
}

/// The harmonic mean of the slopes either side, which keeps a cubic from overshooting; level at a turning point.
float GentleSlope(float before, float after) {
    // Slopes 1 and 3 give 2 * 1 * 3 / 4 = 1.5. Opposite or zero slopes give 0, which also rules
    // out a zero divisor.
    return before * after > 0 ? 2 * before * after / (before + after) : 0;
}

}

AnimationCurve AnimationCurve::Smooth(std::vector<Vec2> points) {
    std::ranges::stable_sort(points, {}, [](Vec2 point) { return point.x; });
    AnimationCurve curve;
    for (size_t i = 0; i < points.size(); ++i) {
        const bool first = i == 0;
        const bool last = i + 1 == points.size();
        const float before = first ? 0 : Slope(points[i - 1], points[i]);
        const float after = last ? 0 : Slope(points[i], points[i + 1]);
        const float slope = first || last ? before + after : GentleSlope(before, after);
        curve.keys.push_back({points[i].x, points[i].y, slope, slope});
    }
    return curve;
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    return Smooth({{startTime, startValue}, {endTime, endValue}});
}

AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return {{{startTime, startValue}, {endTime, endValue}}};
}

AnimationCurve AnimationCurve::Constant(float value) {
    return {{Keyframe{0, value}}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // Finds the first key strictly later than the time, so among keys that share a time the last
    // one counts and the span below is above zero.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;

    const Keyframe& from = *(next - 1);
    // An infinite tangent times a t of 0 would be not-a-number, so a held key returns before the
    // cubic.
    if (std::isinf(from.outTangent) || std::isinf(next->inTangent)) return from.value;
    const float span = next->time - from.time;
    const float t = (time - from.time) / span;
    const float left = 1 - t;
    // The second term brings in the tangents and vanishes at both keys. With a span of 2, t = 0.25
    // and both slopes 2, it adds 2 * 0.25 * 0.75 * (1.5 - 0.5) = 0.375.
    return Math::SmoothStep(from.value, next->value, t) +
           span * t * left * (left * from.outTangent - t * next->inTangent);
}

void AnimationCurve::AddKey(Keyframe key) {
    keys.insert(std::ranges::upper_bound(keys, key.time, {}, &Keyframe::time), key);
}

Color Gradient::Evaluate(float time) const {
    if (keys.empty()) return Color::WHITE;
    const auto next = std::ranges::upper_bound(keys, time, {}, &GradientKey::time);
    if (next == keys.begin()) return keys.front().color;
    if (next == keys.end()) return keys.back().color;
    const GradientKey& from = *(next - 1);
    return Color::Lerp(from.color, next->color, Math::InverseLerp(from.time, next->time, time));
}

}
