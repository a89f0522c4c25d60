#pragma once

#include "ui/front/passcode/HouseParts.h"
#include "ui/front/passcode/PINBaseMenu.h"

namespace WendraGame {

class CanvasGroup;
class RectTransform;

/// The pass code of things put into the rooms of a house: "1_" and a digit for each room, the thing's place on the
/// side bar or 0. When checking a code it recognises the right placement by itself.
class HousePassCodeDialog : public PINBaseMenu {
public:
    /// ClickObject: a picture has been tapped, and waits for a tap on a room.
    enum class HouseDialogState { Idle, DragObject, ClickObject };

    static constexpr std::string_view SHEET = "HousePassCode";

    static void Describe(Description<HousePassCodeDialog>& d);

    /// The room's digit; 0 in a code that is too short to be a house's.
    static int GetSlotAssignment(std::string_view code, int room);

    void OnShowMenu() override;
    void OnHideMenu() override;
    void Apply() override { Finish(GetPassCode()); }

    /// Empty for an empty house.
    std::string GetPassCode() const;
    int CountAssignedRooms() const;
    bool IsRoomForMoreObjects() const { return allowInputs && CountAssignedRooms() < maxObjectsInHouse; }

    // The rest is for the pictures and the rooms.

    bool AllowInputs() const { return allowInputs; }
    HouseDialogState CurrentState() const { return currentState; }
    void SetCurrentState(HouseDialogState state);
    void UpdateCurrentState();

    Ref<HouseDraggableObject> DraggedObject() const { return draggedObject; }
    void BeginDrag(Ref<HouseDraggableObject> object, const PointerEvent& event);
    bool IsDraggedBy(const PointerEvent& event) const;
    void UpdateDraggedImpostor(Vec2 screenPosition, Vec2 dragOffset);
    /// A picture that no room has taken goes up in smoke.
    void EndDrag();

    void ObjectClicked(Ref<HouseDraggableObject> object);
    /// Returns the picture that was picked, if any.
    Ref<HouseDraggableObject> ReleaseClickedObject();

    void ObjectPlaced();
    void ObjectRemoved(Vec3 position, bool playSound);
    void RoomChanged(bool needToVerify);

private:
    void OnStart() override;
    void OnUpdate() override;
    void RandomizeImages() override;

    void AddPicture(const HouseItem& item);
    void PrepareToVerify();
    void LayOutPresentCode();
    void SetAllowInputs(bool allow);
    void SetDraggedObject(Ref<HouseDraggableObject> object);
    void SetRoomHighlights(bool shown);
    void ShowForgetPINButton();
    Routine CodeRecognised();
    Routine ShowEffect(Ref<SceneObject> effect, Vec3 position, double seconds);

    std::shared_ptr<HouseItemCollection> itemCollection;
    /// In the order of a code's digits.
    std::vector<Ref<HouseRoomRegion>> roomRegions;
    /// Its first child is `movableImageModel`.
    Ref<CanvasGroup> sideBar;
    int movableImagesCount = 6;
    int maxObjectsInHouse = 3;
    Ref<HouseDraggableObject> movableImageModel;
    Ref<Image> draggedObjectImpostor;
    float waitAfterCorrectCode = 1;
    Ref<SceneObject> helpText;
    Ref<Label> helpTextRich;
    Ref<SceneObject> forgotPINButton;
    float forgotButtonTimeToAppear = 30;
    Ref<SceneObject> removeObjectEffect;
    AudioClipPtr removeObjectSound;
    Ref<SceneObject> codeCorrectEffect;

    HouseDialogState currentState = HouseDialogState::Idle;
    Ref<HouseDraggableObject> draggedObject;
    Ref<HouseDraggableObject> ClickedObject;
    int DragPointerID = 0;
    bool allowInputs = true;
    std::vector<Ref<SceneObject>> smokeEffects;
    int verifyPassCodeNumSlotsUsed = 0;
    double menuShownAtTime = 0;
    bool showForgotPINHelp = false;
    int objectsPlacedCounter = 0;
};

}
