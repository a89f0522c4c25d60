#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <functional>

namespace WendraGame {

class CanvasGroup;
class CanvasLabel;
class ConfigurableColorChooser;
class Image;
class InventoryHandler;
class InventoryItem;
class PlayerAvatar;
class RectTransform;
class Toggle;

/// The popup that grows out of a tapped wearable or pet in the inventory: the item large, a switch that puts it on or
/// takes it off, and for a colourable wearable the colours it can have while it is worn.
class InventoryEquipPopup : public Component {
public:
    static constexpr float ANIM_DURATION = 0.2f;
    static constexpr Vec3 ANIM_SCALE{0.2f, 0.2f, 0.2f};

    using OnEquipItem = std::function<void(Ref<InventoryItem> item, bool equipped)>;

    static void Describe(Description<InventoryEquipPopup>& d);

    /// Shows the item and whether it is worn, without wearing or taking off anything.
    void PopulatePopup(Ref<InventoryItem> item, Ref<PlayerAvatar> avatar, OnEquipItem equipAction);
    /// Grows out of that world position, unless it is already on its way.
    void ShowPopup(Vec3 fromPos);
    void HidePopup();
    void ShowColorChooser(bool visible);
    /// The switch's reaction.
    void OnItemEquip(bool equipped);
    bool IsAnimating() const { return isAnimating; }
    Ref<InventoryItem> CurrentItem() const { return currentItem; }
    Ref<Toggle> EquipToggle() const { return equipToggle; }

    Ref<InventoryHandler> inventoryHandler;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool OnESCPressed();
    void StopTweens();

    Ref<CanvasLabel> titleText;
    Ref<CanvasLabel> descriptionText;
    Ref<Image> itemImage;
    Ref<ConfigurableColorChooser> colorChooser;
    Ref<Toggle> equipToggle;
    Ref<RectTransform> contentHolder;
    Ref<InventoryItem> currentItem;
    bool isAnimating = false;
    Vec3 expandedFromPosition{0};
    int scaleTweenId = 0;
    int fadeTweenId = 0;
    int positionTweenId = 0;
    Ref<CanvasGroup> canvasGroup;
    OnEquipItem onEquipAction;
    bool escRegistered = false;
};

}
