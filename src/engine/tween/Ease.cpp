/*
 * Bends a progress between 0 and 1 along a curve, deriving three forms of each family from a
 * single function.
 */
#include "engine/tween/Ease.h"

#include "engine/base/Math.h"

namespace WendraGame {
namespace {

float BounceIn(float t) {
    struct Arc {
        float end, middle, rest;
    };
    constexpr Arc ARCS[] = {{1, 0, 0}, {2, 1.5f, 0.75f}, {2.5f, 2.25f, 0.9375f}, {2.75f, 2.625f, 0.984375f}};
    // Counts backwards from the landing to pick a parabola. At t = 0.5, fall is 1.375, which lies
    // in the second arc: 1 - (0.125 * 0.125 + 0.75) = 0.234.
    const float fall = (1 - t) * 2.75f;
    const Arc* arc = ARCS;
    while (fall > arc->end && arc + 1 != std::end(ARCS))
        ++arc;
    return 1 - ((fall - arc->middle) * (fall - arc->middle) + arc->rest);
}

/// The "in" form of each family, in the order of the enumeration. The other two forms mirror it.
constexpr float (*FAMILIES[])(float) = {
    [](float t) { return 1 - std::cos(t * Math::PI / 2); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return t * t * t * t * t; },
    [](float t) { return std::exp2(10 * (t - 1)); },
    [](float t) { return 1 - std::sqrt(1 - t * t); },
    [](float t) { return t * t * (2.70158f * t - 1.70158f); },
    [](float t) { return -std::exp2(10 * (t - 1)) * std::sin((t - 1.075f) * 2 * Math::PI / 0.3f); },
    BounceIn,
};

}

float Eased(Ease ease, float progress) {
    if (ease == Ease::Linear || progress <= 0 || progress >= 1) return Math::Clamp01(progress);
    // Relies on the enumeration listing In, Out and InOut for each family in turn: QuadOut is 5,
    // so index 4 gives family 1 and form 1.
    const int index = static_cast<int>(ease) - 1;
    const auto in = FAMILIES[index / 3];
    if (index % 3 == 0) return in(progress);
    if (index % 3 == 1) return 1 - in(1 - progress);
    return progress < 0.5f ? in(2 * progress) / 2 : 1 - in(2 - 2 * progress) / 2;
}

}
