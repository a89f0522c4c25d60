/*
 * Turns timed keys into a curve that can be read at any time. The constructor sorts the keys and
 * works out the slopes once; Evaluate relies on that order and only searches and blends.
 */
#include "engine/animation/Track.h"

namespace WendraGame {

namespace {

/// The harmonic mean of the two sides' slopes, flat at a peak, keeps the curve between its keys' values.
glm::vec4 SlopeBetween(glm::vec4 before, glm::vec4 after) {
    glm::vec4 slope{};
    for (int i = 0; i < 4; ++i) {
        // Sides of opposite sign, or a flat one, leave 0. Slopes 1 and 3 give 2 * 1 * 3 / 4 = 1.5,
        // nearer the gentler side.
        if (before[i] * after[i] > 0.0f) slope[i] = 2.0f * before[i] * after[i] / (before[i] + after[i]);
    }
    return slope;
}

}

Track::Track(std::vector<Key> unsortedKeys, KeyBlend interpolation, bool cycle)
    : keys(std::move(unsortedKeys)), interpolation(interpolation) {
    std::ranges::sort(keys, {}, &Key::time);
    for (size_t i = 1; i + 1 < keys.size(); ++i)
        keys[i].slope = SlopeBetween(Secant(i - 1), Secant(i));
    if (cycle && keys.size() > 1)
        keys.front().slope = keys.back().slope = SlopeBetween(Secant(keys.size() - 2), Secant(0));
}

glm::vec4 Track::Secant(size_t segment) const {
    const float span = keys[segment + 1].time - keys[segment].time;
    return span > 0.0f ? (keys[segment + 1].value - keys[segment].value) / span : glm::vec4();
}

glm::vec4 Track::Evaluate(float time) const {
    // `next` is the first key later than `time`, so the span below is above 0 even where two keys
    // share a time.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin()) return next->value;
    const Key& from = *std::prev(next);
    if (next == keys.end() || interpolation == KeyBlend::Step) return from.value;

    const float span = next->time - from.time;
    const float t = (time - from.time) / span;
    const glm::vec4 change = next->value - from.value;
    if (interpolation == KeyBlend::Linear) return from.value + change * t;

    // Both slope terms vanish at t = 0 and t = 1, so the curve meets its keys exactly.
    const float rest = 1.0f - t;
    return from.value + change * (t * t * (3.0f - 2.0f * t)) +
           (from.slope * rest - next->slope * t) * (t * rest * span);
}

}
