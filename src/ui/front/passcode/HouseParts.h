#pragma once

#include "core/sound/BaseSoundEngine.h"
#include "engine/base/Color.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Button;
class HousePassCodeDialog;
class Image;
class Label;
struct Sprite;

/// A thing that can be put into the house.
struct HouseItem {
    static constexpr std::string_view HOUSE_ITEM_TRANSLATION_KEY = "houseItem_";

    static void Describe(Description<HouseItem>& d);

    /// The initial of its name in the game's language.
    std::string LetterText() const;

    std::string id;
    std::shared_ptr<Sprite> sprite;
    Color letterColor;
};

struct HouseItemCollection {
    static void Describe(Description<HouseItemCollection>& d);

    std::vector<HouseItem> items;
};

/// A picture on the side bar. It stays there: a room shows a copy, so one picture may be in several rooms.
class HouseDraggableObject : public Component, public PressHandler, public DragHandler {
public:
    static void Describe(Description<HouseDraggableObject>& d);

    /// Its place on the side bar, from 1: its digit in a code.
    int Index() const;
    void SetHighlighted(bool highlighted);
    void SetLetterText(const std::string& letter, Color color);

    void OnPointerDown(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

    Ref<Image> image;
    Ref<Label> text;
    Ref<Button> button;
    Ref<HousePassCodeDialog> House;
    bool WasPlacedInRoom = false;

private:
    void OnCreate() override { SetHighlighted(false); }

    Ref<Image> highlight;
    Vec2 dragOffset;
};

/// A room of the house, which holds one picture.
class HouseRoomRegion : public Component,
                        public DropHandler,
                        public HoverHandler,
                        public ClickHandler,
                        public DragHandler {
public:
    static void Describe(Description<HouseRoomRegion>& d);

    Ref<HouseDraggableObject> ObjectInSlot() const { return objectInSlot; }
    /// A new picture makes the dialog check its code; emptying the room does not.
    void SetObjectInSlot(Ref<HouseDraggableObject> object);
    /// Where the room's picture is, in the world.
    Vec3 SlotPosition() const;
    void SetHighlighted(bool highlighted);
    void PlayRoomSound();
    void StopRoomSound();

    void OnDrop(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    void OnWired() override;
    void OnEnable() override;

    void Receive(Ref<HouseDraggableObject> object);

    Ref<Image> slotImage;
    /// Marks the room while a picture is looking for one.
    Ref<Image> highlight;
    Color highlightColorHover{0, 1, 0, 1};
    Color highlightColorNormal;
    Ref<Label> text;
    AudioClipPtr roomSound;
    float roomSoundVolume = 1;

    double roomSoundPlayedAt = 0;
    PlayingSound currentRoomSound;
    Ref<HouseDraggableObject> objectInSlot;
    Ref<HousePassCodeDialog> house;
    bool isDraggingFromSlot = false;
};

}
