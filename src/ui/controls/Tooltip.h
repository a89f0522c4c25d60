#pragma once

#include "engine/base/Enum.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

class Graphic;
class Label;
class RectTransform;

WENDRA_ENUM(TooltipAnchor, int, BelowTargetCenter, BelowTargetLeft, BelowTargetRight, AboveTargetCenter,
            AboveTargetLeft, AboveTargetRight);

/// The one tooltip, which MenuManager owns: a text with an arrow at its target, kept inside the screen. It lies on
/// an overlay canvas, so its world positions are screen pixels.
class Tooltip : public Component {
public:
    static void Describe(Description<Tooltip>& d);

    static bool TooltipActive() { return shown && shown->sceneObject->ActiveSelf(); }

    void ShowTooltip(std::string text, Ref<RectTransform> target, Vec3 newOffset, TooltipAnchor newAnchor,
                     bool blockInputOnMobiles);
    void HideTooltip();

private:
    void OnLateUpdate() override;
    void PointAtTarget();
    void KeepOnScreen();

    static inline Ref<Tooltip> shown;

    Ref<Label> tooltipText;
    /// A longer text wraps.
    float maxTextWidth = 440;
    Ref<RectTransform> upperArrow;
    Ref<RectTransform> lowerArrow;
    /// Covers the screen on a touch device, so that any tap dismisses the tooltip.
    Ref<Graphic> blocker;
    Ref<RectTransform> targetTransform;
    Vec3 offset;
    TooltipAnchor anchor = TooltipAnchor::AboveTargetCenter;
};

/// Shows a tooltip for its object: on hover with a mouse, on a tap on a touch device.
class TouchTooltipTrigger : public Component, public HoverHandler, public ClickHandler {
public:
    static void Describe(Description<TouchTooltipTrigger>& d);

    void OnPointerEnter(PointerEvent&) override;
    void OnPointerExit(PointerEvent&) override;
    void OnPointerClick(PointerEvent&) override;

    std::string tooltipText;
    /// Its own rectangle unless another is named.
    Ref<RectTransform> targetTransform;
    TooltipAnchor anchor = TooltipAnchor::AboveTargetCenter;
    Vec3 tooltipOffset;

private:
    void OnDisable() override;
    void Show();
};

}
