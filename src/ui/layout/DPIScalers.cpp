/*
 * Corrects the size of touch targets by working out how large they come out on the screen and
 * multiplying by a factor. ComponentDPIScaler does this for each canvas scale it is told of and
 * whenever its rectangle changes size; the physical limits come first and the share of the screen
 * second, so the share wins where they conflict. ButtonDPIScaler only presets those limits.
 * ButtonScaler does a similar sum for a sprite when ResolutionChange broadcasts.
 */
#include "ui/layout/DPIScalers.h"

#include "engine/base/Exceptions.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "shell/settings/GameSettings.h"
#include "ui/layout/ResolutionChange.h"

namespace WendraGame {

WENDRA_COMPONENT(ComponentDPIScaler);

void ComponentDPIScaler::Describe(Description<ComponentDPIScaler>& d) {
    d.Requires<RectTransform>();
    d.Field("constraintDirection", &ComponentDPIScaler::constraintDirection);
    d.Field("constrainToPhysicalSize", &ComponentDPIScaler::constrainToPhysicalSize);
    d.Field("minSizeCM", &ComponentDPIScaler::minSizeCM);
    d.Field("maxSizeCm", &ComponentDPIScaler::maxSizeCm);
    d.Field("constrainToPercentage", &ComponentDPIScaler::constrainToPercentage);
    d.Field("constrainPercentageVertical", &ComponentDPIScaler::constrainPercentageVertical);
    d.Field("constrainPercentageHorizontal", &ComponentDPIScaler::constrainPercentageHorizontal);
    d.Field("constrainWithScale", &ComponentDPIScaler::constrainWithScale);
}

float ComponentDPIScaler::FindLimitedScale(float currentSize, float maxSize) {
    return currentSize > maxSize ? maxSize / currentSize : 1;
}

void ComponentDPIScaler::OnCreate() {
    rectTrans = sceneObject->GetOrAddComponent<RectTransform>();
    wendraRes = GetComponentInParent<WendraResolution>();
    layout = GetComponent<LayoutElement>();
    // OnCanvasScale overwrites the preferred size, so the first one is kept and each pass starts
    // from it; otherwise the factors would pile up.
    if (layout) originalSize = {layout->preferredWidth, layout->preferredHeight};
    rectTrans->sizeChanged.Add(this, &ComponentDPIScaler::ForceScaleUpdate);
}

void ComponentDPIScaler::OnStart() {
    // Looks again, since the object may have been put below its WendraResolution only after
    // creation.
    if (!wendraRes) wendraRes = GetComponentInParent<WendraResolution>();
    if (!wendraRes) throw InvalidOperationException("Could not find WendraResolution component");
    wendraRes->AddCanvasScaleListerer(this, &ComponentDPIScaler::OnCanvasScale, true);
}

void ComponentDPIScaler::ForceScaleUpdate() {
    // The rectangle can change size before OnStart has found the WendraResolution.
    if (wendraRes) wendraRes->CallListener(this, &ComponentDPIScaler::OnCanvasScale);
}

void ComponentDPIScaler::OnCanvasScale(const CanvasScale& scale) {
    // Without a layout element there is no preferred size to set, so the scale is used whatever
    // the flag says.
    const bool byScale = constrainWithScale || !layout;
    const float length = Measured(byScale ? rectTrans->Size() : originalSize);
    // PhysicalFactor divides by this length, so an empty rectangle is left as it is.
    if (length <= 0) return;
    const float factor = PhysicalFactor(length, scale);

    if (byScale) {
        // Set before measuring, because SizeOnCanvas reads the world corners, which include the
        // scale. The screen share is thus judged on the physically corrected size.
        transform->SetUniformScale(factor);
        const Vec2 pixels = SizeOnCanvas(*scale.canvas) * scale.scaleFactor;
        transform->SetUniformScale(factor * ScreenShareFactor(pixels, scale.screenSize));
        return;
    }
    Vec2 size = originalSize * factor;
    size *= ScreenShareFactor(size * scale.scaleFactor, scale.screenSize);
    layout->preferredWidth = size.x;
    layout->preferredHeight = size.y;
    // If this raises sizeChanged, the pass that follows starts from originalSize again and arrives
    // at the same size.
    rectTrans->SetSize(size);
}

float ComponentDPIScaler::Measured(Vec2 size) const {
    if (constraintDirection == ConstraintDirection::Both) return std::max(size.x, size.y);
    return constraintDirection == ConstraintDirection::Width ? size.x : size.y;
}

Vec2 ComponentDPIScaler::SizeOnCanvas(const Canvas& canvas) const {
    const std::array<Vec3, 4> corners = rectTrans->WorldCorners();
    // Corners 0 and 2 lie opposite each other, so their difference holds width and height. Taking
    // it into the root canvas's space counts the scale of every object in between.
    return canvas.RootCanvas().transform->InverseTransformVector(corners[2] - corners[0]);
}

float ComponentDPIScaler::PhysicalFactor(float length, const CanvasScale& scale) const {
    if (!constrainToPhysicalSize) return 1;
    const float centimetres = length * scale.scaleFactor * ScreenDPI::INCH_TO_CM / scale.dpi;
    // With a scale factor of 2 at 254 dots per inch, a length of 50 is 1 cm; a minimum of 1.35 cm
    // then gives a factor of 1.35.
    return Math::Clamp(centimetres, minSizeCM, maxSizeCm) / centimetres;
}

float ComponentDPIScaler::ScreenShareFactor(Vec2 pixels, Vec2 screenSize) const {
    if (!constrainToPercentage) return 1;
    const bool hasWidthShare = constrainPercentageHorizontal != 0;
    const float widthShare = hasWidthShare ? constrainPercentageHorizontal : constrainPercentageVertical;
    const float forWidth = FindLimitedScale(pixels.x, widthShare * screenSize.x);
    const float forHeight = FindLimitedScale(pixels.y, constrainPercentageVertical * screenSize.y);
    // A width share of its own makes both sides count, whatever the direction. Without one, a
    // direction of Height, a share of 0.15 and a screen 1000 pixels high bring 200 pixels down by
    // 150 / 200 = 0.75.
    if (hasWidthShare || constraintDirection == ConstraintDirection::Both) return std::min(forWidth, forHeight);
    return constraintDirection == ConstraintDirection::Width ? forWidth : forHeight;
}

WENDRA_COMPONENT(ButtonDPIScaler);

void ButtonDPIScaler::OnCreate() {
    // Replaces whatever these fields held before. constrainWithScale is not touched, so a button
    // can still be sized through its layout element.
    constraintDirection = ConstraintDirection::Height;
    constrainToPhysicalSize = true;
    minSizeCM = GameSettings::uiSettings.minButtonSizeCM;
    maxSizeCm = 2.2f;
    constrainToPercentage = true;
    constrainPercentageVertical = 0.15f;
    constrainPercentageHorizontal = 0;
    ComponentDPIScaler::OnCreate();
}

WENDRA_COMPONENT(ButtonScaler);

void ButtonScaler::Describe(Description<ButtonScaler>& d) {
    d.Field("buttonCam", &ButtonScaler::buttonCam);
}

void ButtonScaler::OnStart() {
    if (!buttonCam) buttonCam = ResolutionChange::GUIOrMainCamera(true);
    // Back to scale 1 before measuring, because ResolutionChanged sets its ratio as the whole
    // scale and so needs the height that belongs to scale 1.
    transform->SetLocalScale(Math::ONE);
    spriteHeight = GetComponent<SpriteRenderer>()->ShownSize().y;
    ResolutionChange::Instance().AttachListener(this, &ButtonScaler::ResolutionChanged, true);
}

void ButtonScaler::ResolutionChanged() {
    constexpr float MAX_SCREEN_SHARE = 0.2f;
    if (!Enabled() || !buttonCam || spriteHeight <= 0) return;
    const float screenInches = buttonCam->PixelHeight() / ScreenDPI::DPI();
    // The orthographic size is half the height in view. A sprite 1 high under a size of 5 fills a
    // tenth of the screen: 0.4 inches of 4, which leads to a scale of 0.5 / 0.4 = 1.25.
    const float inches = spriteHeight / (2 * buttonCam->orthographicSize) * screenInches;
    if (inches >= MIN_SIZE_INCH && inches <= MAX_SIZE_INCH) return;
    // The screen share is applied last and may go below the minimum: a screen 2 inches high allows
    // only 0.4 inches.
    const float wanted = std::min(Math::Clamp(inches, MIN_SIZE_INCH, MAX_SIZE_INCH), MAX_SCREEN_SHARE * screenInches);
    transform->SetLocalScale({Vec2(wanted / inches), 1});
}

}
