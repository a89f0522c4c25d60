// Components that keep a touch target about the size of a fingertip on any screen.
#pragma once

#include "engine/base/Enum.h"
#include "ui/layout/WendraResolution.h"

namespace WendraGame {

class Camera;
class LayoutElement;
class RectTransform;

/// Which side is measured; Both takes the longer.
WENDRA_ENUM(ConstraintDirection, int32_t, Width, Height, Both);

/// Holds a canvas element within a range of centimetres, and within a share of the screen. It needs a
/// WendraResolution on or above its object.
class ComponentDPIScaler : public Component {
public:
    static void Describe(Description<ComponentDPIScaler>& d);

    /// The factor that brings a size down to the limit; 1 when it is within it.
    static float FindLimitedScale(float currentSize, float maxSize);

    void ForceScaleUpdate();

    ConstraintDirection constraintDirection = ConstraintDirection::Both;
    bool constrainToPhysicalSize = true;
    float minSizeCM = 1.35f;
    float maxSizeCm = 2.2f;
    bool constrainToPercentage = false;
    /// The largest share of the screen's height, and of its width too when the next is 0.
    float constrainPercentageVertical = 1;
    float constrainPercentageHorizontal = 0;
    /// When false, sets the preferred size of the object's layout element instead of its scale.
    bool constrainWithScale = true;

protected:
    void OnCreate() override;

private:
    void OnStart() override;
    void OnCanvasScale(const CanvasScale& scale);
    float PhysicalFactor(float length, const CanvasScale& scale) const;
    float ScreenShareFactor(Vec2 pixels, Vec2 screenSize) const;
    float Measured(Vec2 size) const;
    Vec2 SizeOnCanvas(const Canvas& canvas) const;

    Ref<RectTransform> rectTrans;
    Ref<WendraResolution> wendraRes;
    Ref<LayoutElement> layout;
    /// The layout element's preferred size at creation.
    Vec2 originalSize{0};
};

/// For buttons: from the edition's least button height up to 2.2 cm, and at most 15 % of the screen's height.
class ButtonDPIScaler : public ComponentDPIScaler {
private:
    void OnCreate() override;
};

/// The same for a sprite under an orthographic camera.
class ButtonScaler : public Component {
public:
    static constexpr float MIN_SIZE_INCH = 0.5f;
    static constexpr float MAX_SIZE_INCH = 0.8f;

    static void Describe(Description<ButtonScaler>& d);

    /// The GUI camera, or else the main one, unless another is named.
    Ref<Camera> buttonCam;

private:
    void OnStart() override;
    void ResolutionChanged();

    float spriteHeight = 0;
};

}
