#pragma once

#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Image;
class Label;

/// A dial with a needle, a coloured fill and a number. The needle follows the value smoothly and trembles a little,
/// like a real gauge; the colours follow the needle along the gradient.
class Speedometer : public Component {
public:
    static void Describe(Description<Speedometer>& d);

    float Value() const { return value; }
    /// Held between `minValue` and `maxValue`; the text shows the value as given.
    void SetValue(float shown);
    /// Replaces the number with another text through the format, such as a time beside a speed.
    void SetTextualValue(const std::string& text);
    Color NeedleColor() const;
    /// The angle about the view axis that the needle has now, in degrees.
    float NeedleAngle() const;

    Ref<SceneObject> needle;
    Ref<Image> needleImage;
    bool colorizeNeedle = true;
    Gradient needleGradient;
    /// Degrees; the needle sweeps from half of it at the minimum to minus half at the maximum.
    float needleArcAngle = 180;
    Ref<Image> meterFill;
    /// From the needle's place between the ends to the fill's amount.
    AnimationCurve meterFillRemap = AnimationCurve::Linear(0, 0, 1, 1);
    bool colorizeFill = true;
    Ref<Label> valueText;
    std::string valueTextFormat = "{0}";
    float minValue = 0;
    float maxValue = 1;
    bool animate = true;
    /// Seconds.
    float animatedNeedleSmooth = 0.1f;
    bool jitter = true;
    bool continuousColoring = true;

private:
    void OnCreate() override;
    void OnUpdate() override;
    float Position(float shown) const;
    void Colorize(float position);
    void Show(float shown);

    float value = 0;
    float animatedValue = 0;
    float animatedValueVelocity = 0;
    float jitterTimer = 0;
    float meterFillAlpha = 1;
};

}
