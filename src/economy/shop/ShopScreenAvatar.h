#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Animator;
class AvatarAnimationAdjuster;
class Camera;
class RectTransform;
class ScrollView;
class ShopButtonScroll;
class ShopCard;
class ShowCardSelector;
class Transform;

/// The child's figure in the shop: it looks at the card the child taps and catches the card it buys.
class ShopScreenAvatar : public Component {
public:
    static void Describe(Description<ShopScreenAvatar>& d);

    /// The eyes turn to where the tapped tile is on the screen.
    void CardSelected(Ref<ShopCard> shopCard);
    void CardBought(Ref<ShopCard> shopCard);

    Ref<ShowCardSelector> cardSelector;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindParts();

    bool partsFound = false;
    Ref<Animator> animator;
    Ref<AvatarAnimationAdjuster> avatarAnims;
    Ref<Camera> guiCam;
    Ref<Camera> mainCam;
};

/// Walks the child's figure along the stall as the card grid scrolls: from one end of the scroll to the other its
/// follow target travels `scrollSize`, a distance measured from the grid's width and the camera that shows the figure.
class AvatarSyncWithScrollBar : public Component {
public:
    static void Describe(Description<AvatarSyncWithScrollBar>& d);

    /// Measures the walk; called once the grid has its tiles.
    void Init();
    /// To be called whenever the grid scrolls.
    void UpdatePosition();
    /// Gives the grid a push of two view widths a second; -1 or 1, the sign of the push.
    void AutoScrollToPos(float direction);
    /// Whether the tiles are wider than the scroll view.
    bool CanScroll() const { return canScroll; }
    float ScrollSize() const { return scrollSize; }

    Ref<AvatarAnimationAdjuster> avatar;
    Ref<Transform> targetTransform;
    Ref<ScrollView> scrollRect;
    Ref<RectTransform> itemsPanel;
    Ref<ShopButtonScroll> scrollButtons;
    Ref<Camera> perspectiveCamera;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    /// The width of the camera's view at that distance, a third of the way up.
    float WorldWidthAt(float distance) const;

    Vec3 initialTargetPos{0};
    bool initialized = false;
    bool started = false;
    float scrollSize = 0;
    float targetDeltaX = 0;
    float screenWorldWidthAtPlayer = 0;
    float scrollPanelWidth = 0;
    float contentWidth = 0;
    bool canScroll = false;
};

}
