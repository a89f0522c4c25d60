/*
 * Lets the child's figure follow what happens in the shop's interface. One component listens to
 * the card panel and carries a tapped tile's place over from the interface's view into the world
 * of the main camera, where the figure can look at it. The other turns the scroll position into a
 * walk: Init measures its length, UpdatePosition moves a target along it, and each update passes
 * the target on to the figure. The walk counts from the resting place that OnStart records, and
 * nothing moves until Init has found everything it measures.
 */
#include "economy/shop/ShopScreenAvatar.h"

#include "avatar/motion/AvatarAnimationAdjuster.h"
#include "core/run/Game.h"
#include "economy/shop/ShopCard.h"
#include "economy/shop/ShopScreen.h"
#include "economy/shop/ShowCardSelector.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

WENDRA_COMPONENT(ShopScreenAvatar);
WENDRA_COMPONENT(AvatarSyncWithScrollBar);

namespace {

constexpr AnimationId CATCH_TRIGGER = "CatchCard";
/// How far behind the figure the stall stands, which the walk is measured against.
constexpr float STALL_DEPTH = 1.5f;
/// The height on the screen at which the view's width is measured.
constexpr float MEASURE_HEIGHT = 0.33f;

// The screen's interface draws as an overlay when no camera is tagged for it. An overlay's world units are screen
// pixels, so it is measured as an orthographic camera would see it that shows the screen pixel for pixel.

Vec3 GuiViewportPoint(const Ref<Camera>& guiCam, Vec3 point) {
    if (guiCam) return guiCam->WorldToViewportPoint(point);
    // On a screen of 1920 by 1080 the point (960, 270) becomes (0.5, 0.25).
    return {point.x / static_cast<float>(Screen::Width()), point.y / static_cast<float>(Screen::Height()), 0};
}

// An orthographic size is half the height of the view, so an overlay on a screen 1080 pixels high
// gives 540.
float GuiOrthographicSize(const Ref<Camera>& guiCam) {
    return guiCam ? guiCam->orthographicSize : static_cast<float>(Screen::Height()) / 2;
}

}

void ShopScreenAvatar::Describe(Description<ShopScreenAvatar>& d) {
    d.Field("cardSelector", &ShopScreenAvatar::cardSelector);
}

// Searches once, even if something was not found. An empty guiCam is a valid outcome and means an
// overlay, while a missing animator is looked for again in CardBought.
void ShopScreenAvatar::FindParts() {
    if (partsFound) return;
    partsFound = true;
    animator = GetComponentInChildren<Animator>();
    avatarAnims = GetComponent<AvatarAnimationAdjuster>();
    guiCam = Game::GetGUICamera();
    mainCam = Camera::Main();
}

// Paired with OnDisable, so a disabled figure does not react. The selector must stay the same in
// between, or the listeners would be removed from the wrong one.
void ShopScreenAvatar::OnEnable() {
    FindParts();
    if (!cardSelector) return;
    cardSelector->CardSelectedListeners.Add(this, &ShopScreenAvatar::CardSelected);
    cardSelector->CardBoughtListeners.Add(this, &ShopScreenAvatar::CardBought);
}

void ShopScreenAvatar::OnDisable() {
    if (!cardSelector) return;
    cardSelector->CardSelectedListeners.Remove(this, &ShopScreenAvatar::CardSelected);
    cardSelector->CardBoughtListeners.Remove(this, &ShopScreenAvatar::CardBought);
}

void ShopScreenAvatar::CardSelected(Ref<ShopCard> shopCard) {
    if (!avatarAnims || !shopCard || !mainCam) return;
    const Vec3 viewport = GuiViewportPoint(guiCam, shopCard->transform->Position());
    // The distance from the camera to the plane z = 0, for a camera in front of it: at z = -10 it
    // is 10.
    const float depth = -mainCam->transform->Position().z;
    const Vec3 world = mainCam->ViewportToWorldPoint(Vec3(viewport.x, viewport.y, depth));
    // The point keeps the figure's own depth, so only its x and y come from the tile.
    avatarAnims->SetNextLookAtPosition(Vec3(world.x, world.y, transform->Position().z));
}

void ShopScreenAvatar::CardBought(Ref<ShopCard> shopCard) {
    if (!animator) animator = GetComponentInChildren<Animator>();
    if (!animator) return;
    // Clears a trigger that an earlier purchase may have left waiting before setting it for this
    // one.
    animator->ResetTrigger(CATCH_TRIGGER);
    animator->SetTrigger(CATCH_TRIGGER);
}

void AvatarSyncWithScrollBar::Describe(Description<AvatarSyncWithScrollBar>& d) {
    d.Field("avatar", &AvatarSyncWithScrollBar::avatar);
    d.Field("targetTransform", &AvatarSyncWithScrollBar::targetTransform);
    d.Field("scrollRect", &AvatarSyncWithScrollBar::scrollRect);
    d.Field("itemsPanel", &AvatarSyncWithScrollBar::itemsPanel);
    d.Field("scrollButtons", &AvatarSyncWithScrollBar::scrollButtons);
    d.Field("perspectiveCamera", &AvatarSyncWithScrollBar::perspectiveCamera);
    d.Operation("UpdatePosition", &AvatarSyncWithScrollBar::UpdatePosition);
    d.Operation("AutoScrollToPos", &AvatarSyncWithScrollBar::AutoScrollToPos);
}

void AvatarSyncWithScrollBar::OnStart() {
    if (!avatar || !targetTransform) return;
    const Ref<Transform> figure = avatar->positionTransform ? avatar->positionTransform : avatar->transform;
    // The figure's goal starts out as the place where it already stands, so it does not walk off
    // when the scene opens.
    avatar->targetPosition = figure->Position();
    initialTargetPos = targetTransform->Position();
    // Keeps the gap between figure and target. With the figure at 2 and the target at 5 it is -3,
    // so a target that moves on to 6 sends the figure to 3.
    targetDeltaX = figure->Position().x - initialTargetPos.x;
    if (scrollRect)
        if (const Ref<RectTransform> view = scrollRect->GetComponent<RectTransform>()) scrollPanelWidth = view->Width();
    started = true;
}

void AvatarSyncWithScrollBar::OnUpdate() {
    // Before OnStart has run the gap is still 0, and the figure would be sent onto the target
    // itself.
    if (started && avatar && targetTransform) avatar->SetTargetX(targetTransform->Position().x + targetDeltaX);
}

// Needs perspectiveCamera to be set; Init checks that before calling.
float AvatarSyncWithScrollBar::WorldWidthAt(float distance) const {
    const Vec3 left = perspectiveCamera->ViewportToWorldPoint(Vec3(0, MEASURE_HEIGHT, distance));
    const Vec3 right = perspectiveCamera->ViewportToWorldPoint(Vec3(1, MEASURE_HEIGHT, distance));
    return std::abs(right.x - left.x);
}

void AvatarSyncWithScrollBar::Init() {
    if (!avatar || !itemsPanel || !scrollRect || !scrollRect->content || !perspectiveCamera) return;
    const std::array<Vec3, 4> corners = itemsPanel->WorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their x values span the grid's full width.
    const float gridWidth = corners[2].x - corners[0].x;
    const float guiSize = GuiOrthographicSize(Game::GetGUICamera());
    const float distance = avatar->transform->Position().z - perspectiveCamera->transform->Position().z;
    screenWorldWidthAtPlayer = WorldWidthAt(distance);
    const float stallWidth = WorldWidthAt(distance + STALL_DEPTH);
    // Dividing by guiSize makes the grid's width comparable whether it is in pixels or in world
    // units. For example, a width of 100 with guiSize 5 gives 20; a stall width of 12 against 10
    // at the figure makes that 24, and taking off 10 leaves a walk of 14.
    scrollSize = gridWidth / guiSize * (stallWidth / screenWorldWidthAtPlayer) - screenWorldWidthAtPlayer;
    contentWidth = scrollRect->content->Width();
    if (const Ref<RectTransform> view = scrollRect->GetComponent<RectTransform>()) scrollPanelWidth = view->Width();
    initialized = true;
    // Has to be known before the arrows are updated, since they may ask CanScroll(). Content
    // exactly as wide as the view does not scroll.
    canScroll = scrollPanelWidth < contentWidth;
    if (scrollButtons) scrollButtons->UpdateButtons();
}

void AvatarSyncWithScrollBar::UpdatePosition() {
    if (!initialized || !canScroll || !targetTransform || !scrollRect) return;
    // Worked out from the resting place every time, so no error builds up. With a scrollSize of
    // 14, position 0.5 puts the target 7 to the right and position 1 puts it 14 to the right.
    targetTransform->SetPosition(initialTargetPos + Vec3(1, 0, 0) * scrollSize * scrollRect->HorizontalPosition());
    if (scrollButtons) scrollButtons->UpdateButtons();
}

// The sign goes to the content unchanged, unlike in ShopButtonScroll: with a view 800 wide,
// direction 1 adds 1600. Until a width has been measured the push is zero.
void AvatarSyncWithScrollBar::AutoScrollToPos(float direction) {
    if (scrollRect) scrollRect->velocity += Vec2(scrollPanelWidth * direction * 2, 0);
}

}
