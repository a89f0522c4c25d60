/*
 * Drives a gauge whose needle, fill and colours all come from one position between 0 and 1.
 * SetValue stores a clamped target, OnUpdate moves the animated value towards it and adds a
 * tremble, and Show draws the result. Set minValue and maxValue before SetValue, with the minimum
 * no greater than the maximum, as std::clamp requires.
 */
#include "ingame/games/flashingwords/Speedometer.h"

#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/canvas/Image.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"

#include <cmath>

namespace WendraGame {

namespace {

/// How far the needle trembles, as a share of the dial's range.
constexpr float JITTER_SHARE = 0.00333f;

}

WENDRA_COMPONENT(Speedometer);

void Speedometer::Describe(Description<Speedometer>& d) {
    d.Field("needle", &Speedometer::needle);
    d.Field("needleImage", &Speedometer::needleImage);
    d.Field("colorizeNeedle", &Speedometer::colorizeNeedle);
    d.Field("needleGradient", &Speedometer::needleGradient);
    d.Field("needleArcAngle", &Speedometer::needleArcAngle);
    d.Field("meterFill", &Speedometer::meterFill);
    d.Field("meterFillRemap", &Speedometer::meterFillRemap);
    d.Field("colorizeFill", &Speedometer::colorizeFill);
    d.Field("valueText", &Speedometer::valueText);
    d.Field("valueTextFormat", &Speedometer::valueTextFormat);
    d.Field("minValue", &Speedometer::minValue);
    d.Field("maxValue", &Speedometer::maxValue);
    d.Field("animate", &Speedometer::animate);
    d.Field("animatedNeedleSmooth", &Speedometer::animatedNeedleSmooth);
    d.Field("jitter", &Speedometer::jitter);
    d.Field("continuousColoring", &Speedometer::continuousColoring);
}

void Speedometer::OnCreate() {
    // Read before SetValue, because Colorize writes this alpha back into the fill.
    if (meterFill) meterFillAlpha = meterFill->color.a;
    SetValue(minValue);
    // Starts the needle at the target instead of letting it travel from 0.
    animatedValue = value;
    // A random starting phase keeps several gauges from trembling in step.
    jitterTimer = Random::Value() * Math::PI;
    Show(animatedValue);
}

void Speedometer::SetValue(float shown) {
    value = std::clamp(shown, minValue, maxValue);
    // Colours for the target at once, so NeedleColor can give the final colour before the needle
    // arrives.
    Colorize(Position(shown));
    if (valueText && !valueTextFormat.empty()) valueText->text = Format::Composite(valueTextFormat, shown);
}

void Speedometer::SetTextualValue(const std::string& text) {
    if (valueText && !valueTextFormat.empty()) valueText->text = Format::Composite(valueTextFormat, text);
}

Color Speedometer::NeedleColor() const {
    return needleImage ? needleImage->color : Color::WHITE;
}

float Speedometer::NeedleAngle() const {
    if (!needle) return 0;
    const float z = needle->transform->LocalEulerAngles().z;
    // Turns angles of 0 to 360 into signed ones: 315 becomes -45.
    return z > 180 ? z - 360 : z;
}

float Speedometer::Position(float shown) const {
    // An empty range would divide by zero, so it counts as the minimum.
    if (maxValue <= minValue) return 0;
    return std::clamp((shown - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Speedometer::Colorize(float position) {
    const Color color = needleGradient.Evaluate(position);
    if (colorizeNeedle && needleImage) needleImage->color = color;
    if (colorizeFill && meterFill) meterFill->color = color.WithAlpha(meterFillAlpha);
}

void Speedometer::OnUpdate() {
    animatedValue =
        animate ? Math::SmoothDamp(animatedValue, value, animatedValueVelocity, animatedNeedleSmooth, Time::deltaTime)
                : value;
    float shown = animatedValue;
    if (jitter) {
        jitterTimer += Time::deltaTime * Random::Value() * 3;
        // Added only to the drawn value, so the tremble never feeds into the smoothing. In a range
        // of 3 it reaches about 0.01 either way.
        shown += (maxValue - minValue) * std::sin(5 * jitterTimer) * JITTER_SHARE;
    }
    Show(shown);
}

void Speedometer::Show(float shown) {
    const float position = Position(shown);
    if (meterFill) meterFill->fillAmount = meterFillRemap.Evaluate(position);
    if (continuousColoring) Colorize(position);
    // With an arc of 180, position 0.75 gives 90 - 0.75 * 180 = -45 degrees.
    if (needle)
        needle->transform->SetLocalEulerAngles(
            Vec3(0, 0, Math::Lerp(needleArcAngle / 2, -needleArcAngle / 2, position)));
}

}
