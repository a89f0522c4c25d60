/*
 * Shows one text box beside a target and keeps it there. A trigger asks MenuManager for the
 * tooltip; ShowTooltip stores the target and placement, and OnLateUpdate then sizes, places and
 * clamps the box anew at each run. Those steps depend on their order, as placing needs the final
 * width and clamping needs the final position.
 */
#include "ui/controls/Tooltip.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

WENDRA_COMPONENT(Tooltip);
WENDRA_COMPONENT(TouchTooltipTrigger);

void Tooltip::Describe(Description<Tooltip>& d) {
    d.Field("tooltipText", &Tooltip::tooltipText);
    d.Field("maxTextWidth", &Tooltip::maxTextWidth);
    d.Field("upperArrow", &Tooltip::upperArrow);
    d.Field("lowerArrow", &Tooltip::lowerArrow);
    d.Field("blocker", &Tooltip::blocker);
    d.Operation("HideTooltip", &Tooltip::HideTooltip);
}

void Tooltip::ShowTooltip(std::string text, Ref<RectTransform> target, Vec3 newOffset, TooltipAnchor newAnchor,
                          bool blockInputOnMobiles) {
    shown = this;
    blocker->raycastTarget = blockInputOnMobiles && Platform::IsMobile();
    tooltipText->text = std::move(text);
    targetTransform = target;
    offset = newOffset;
    anchor = newAnchor;
    sceneObject->SetActive(true);
    // Lays the box out at once, so it does not appear with the size and place of its previous use.
    // A null target hides it again right here.
    OnLateUpdate();
}

void Tooltip::HideTooltip() {
    blocker->raycastTarget = false;
    sceneObject->SetActive(false);
}

void Tooltip::OnLateUpdate() {
    // Also ends a tooltip whose target has gone while it was showing.
    if (!targetTransform) return HideTooltip();
    tooltipText->rectTransform->SetSize(tooltipText->PreferredSize(maxTextWidth) + 1.0f);
    Layout::Rebuild(sceneObject);
    PointAtTarget();
    KeepOnScreen();
}

void Tooltip::PointAtTarget() {
    constexpr float PIVOT_X[] = {0.5f, 0.175f, 0.825f};
    // Relies on the order of TooltipAnchor: the placements below the target come first, then those
    // above, each group running centre, arrow near the left end, arrow near the right end.
    const int side = static_cast<int>(anchor) % 3;
    const bool below = anchor < TooltipAnchor::AboveTargetCenter;
    RectTransform& rect = *GetComponent<RectTransform>();
    // The pivot is the point put on the target's edge: the box hangs from its top when below and
    // stands on its bottom when above.
    rect.SetPivot({PIVOT_X[side], below ? 1 : 0});

    const Rect box = targetTransform->LocalRect();
    const Vec2 edge = targetTransform->LocalToScreen({box.Center().x, below ? box.Min().y : box.Max().y});
    transform->SetPosition(Vec3(edge, 0) + offset);

    upperArrow->sceneObject->SetActive(below);
    lowerArrow->sceneObject->SetActive(!below);
    RectTransform& arrow = below ? *upperArrow : *lowerArrow;
    // For a box 400 wide and an arrow 20 wide, the inset is min(75, 40) + 10 = 50, which puts the
    // arrow at -150 or 150 from the centre. From a width of 750 on, the first part stays at 75.
    const float inset = std::min(75.0f, 0.1f * rect.Width()) + arrow.Width() / 2;
    const float fromCenter[] = {0, inset - rect.Width() / 2, rect.Width() / 2 - inset};
    arrow.SetAnchoredPosition({fromCenter[side], arrow.AnchoredPosition().y});
}

void Tooltip::KeepOnScreen() {
    const Bounds box = GetComponent<RectTransform>()->WorldBounds();
    const Vec2 room = Vec2(Screen::Width(), Screen::Height()) - Vec2(box.Max());
    // On a screen 1000 wide, a box from 700 to 1040 has room -40 and moves 40 left; one starting
    // at -30 moves 30 right. For a box too wide to fit, the outer max lets the left and lower
    // edges win.
    const Vec2 shift = glm::max(-Vec2(box.Min()), glm::min(room, Vec2(0)));
    if (shift == Vec2(0)) return;
    transform->Translate(Vec3(shift, 0));
    // A shifted box no longer lines up with its target, so neither arrow would point at it.
    // PointAtTarget turns the right one on again at the next update.
    upperArrow->sceneObject->SetActive(false);
    lowerArrow->sceneObject->SetActive(false);
}

void TouchTooltipTrigger::Describe(Description<TouchTooltipTrigger>& d) {
    d.Field("tooltipText", &TouchTooltipTrigger::tooltipText);
    d.Field("targetTransform", &TouchTooltipTrigger::targetTransform);
    d.Field("anchor", &TouchTooltipTrigger::anchor);
    d.Field("tooltipOffset", &TouchTooltipTrigger::tooltipOffset);
}

void TouchTooltipTrigger::OnPointerEnter(PointerEvent&) {
    if (!Platform::IsMobile()) Show();
}

void TouchTooltipTrigger::OnPointerExit(PointerEvent&) {
    if (!Platform::IsMobile()) OnDisable();
}

void TouchTooltipTrigger::OnPointerClick(PointerEvent&) {
    // While a tooltip is showing, a tap opens no other.
    if (Platform::IsMobile() && !Tooltip::TooltipActive()) Show();
}

void TouchTooltipTrigger::OnDisable() {
    // Covers a trigger that is disabled when there is no manager, as Instance is then not touched.
    if (MenuManager::IsInitialized()) MenuManager::Instance()->HideTooltip();
}

void TouchTooltipTrigger::Show() {
    if (tooltipText.empty()) return;
    const Ref<RectTransform> target = targetTransform ? targetTransform : GetComponent<RectTransform>();
    MenuManager::Instance()->ShowTooltip(tooltipText, target, anchor, tooltipOffset);
}

}
