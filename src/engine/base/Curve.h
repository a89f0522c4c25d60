#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

#include <vector>

namespace WendraGame {

/// Tangents are slopes; an infinite one holds the value until the next key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const Keyframe&) const = default;
};

/// A value over time: cubic between its keys, level before the first and after the last, 0 without keys.
class AnimationCurve {
public:
    /// A curve through (time, value) points that never swings beyond them.
    static AnimationCurve Smooth(std::vector<Vec2> points);
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);
    static AnimationCurve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    static AnimationCurve Constant(float value);

    float Evaluate(float time) const;
    /// The last key's time.
    float Duration() const { return keys.empty() ? 0 : keys.back().time; }
    void AddKey(Keyframe key);

    bool operator==(const AnimationCurve&) const = default;

    /// In order of time.
    std::vector<Keyframe> keys;
};

struct GradientKey {
    float time = 0;
    Color color;

    bool operator==(const GradientKey&) const = default;
};

/// A colour over time, blended evenly between its keys; white without keys.
class Gradient {
public:
    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const = default;

    /// In order of time.
    std::vector<GradientKey> keys;
};

}
