#pragma once

#include "adaptation/tasks/PictureLocationGameAdaptation.h"
#include "engine/base/Color.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/input/PointerEvent.h"
#include "engine/routine/Routine.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

class Animator;
class AudioClip;
class BaseAvatarExpressions;
class Canvas;
class EyeFollower;
class Image;
class Label;
class RectTransform;
class SpriteRenderer;

class PictureLocationGameItem;

/// Sizes the grid of places: as many columns and rows as suit the room's shape, and square cells as large as fit.
class PictureLocationContents : public Component {
public:
    static void Describe(Description<PictureLocationContents>& d);

    /// Columns and rows for that many cells in the room; no rows for no cells.
    glm::ivec2 GuessGridCount(int count) const;
    /// Leaves the grid as it is when there is nothing to fit or no room.
    void Fit(int elementCount);

    Ref<GridLayoutGroup> grid;

private:
    void OnCreate() override;
    void SizeChanged();
};

/// A picture grid of places with objects lying on some of them. Each trial's sentence names an object and a place,
/// and the child drags the object there, or taps it and then taps the place. An object dropped on another swaps
/// places with it; one put right stays where it is. The child's avatar beside the grid cheers or sighs, and a
/// pointing hand shows the move to a child who is stuck.
class PictureLocationGame : public BaseTrialGame {
public:
    struct PictureLocationGameBackground {
        PictureLocationGameAdaptation::LocationBackgroundPtr model;
        Ref<SceneObject> o;
        Ref<PictureLocationGameItem> itemInSlot;
    };

    static constexpr float EXPRESSION_SECONDS = 2;
    static constexpr float WRONG_FREEZE_SECONDS = 2;
    static constexpr float RIGHT_FREEZE_SECONDS = 1;
    static constexpr float WRONG_TINT = 0.75f;

    static void Describe(Description<PictureLocationGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    Routine PlayEndingAnimationRoutine() override;

    void ContinueClicked();
    void LocateItem(PictureLocationGameBackground* back, Ref<SceneObject> itemObject, bool checkCorrect);
    void RevertBackToOwnSlot(Ref<SceneObject> itemObject);
    /// Lifts the object, with its sound.
    void ItemPicked(Ref<PictureLocationGameItem> item);
    void ItemDropped() { movingItem = nullptr; }
    Ref<PictureLocationGameItem> GetPickedItem() const { return movingItem; }
    void HighlightActiveItems();
    void StopHighlightingItems();
    void ShowTutorial();
    void PlayAvatarReaction(bool answerCorrect);
    /// Whether a drop may be judged now.
    bool AcceptsDrops() const;

    std::vector<Ref<PictureLocationGameItem>> Items() const { return items; }
    /// The slot whose cell's middle is nearest to the point; of equal ones the first.
    PictureLocationGameBackground* NearestSlot(Vec3 worldPoint);
    /// The item and the slot of the running trial's targets, for the robot and the tests.
    Ref<PictureLocationGameItem> TargetItem() const;
    PictureLocationGameBackground* TargetBack();

    std::vector<PictureLocationGameBackground> backs;
    Ref<EyeFollower> eyes;
    Ref<SceneObject> tutorialArrow;
    Ref<SceneObject> intro;
    int mistakesCount = 0;
    bool LevelStarted = false;

private:
    void StartGame() override;
    void UpdateGame() override;
    void OnPauseInternal(bool paused, PauseCause cause) override;
    std::string GetTrialInfoString() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    void LevelStart();
    void PlaceHost();
    void PositionTrialInfo();
    void SetMovable(bool movable, bool tint, Color color);
    Routine CorrectClick(Ref<PictureLocationGameItem> item);
    Routine AfterWrong();
    Routine MoveArrow(Ref<PictureLocationGameItem> targetItem, Ref<SceneObject> targetBack);
    Routine MoveBlueCircle();
    Ref<Animator> HostAnimator();

    Ref<RectTransform> contentGrid;
    Ref<PictureLocationContents> contentFitter;
    Ref<SceneObject> BackgroundElement;
    Ref<SceneObject> ItemElement;
    Ref<SceneObject> trialInstructionBack;
    Ref<Canvas> levelCanvas;
    Ref<Label> trialInstruction;
    Ref<Label> introText;
    Ref<SceneObject> SpeechBubble;
    Ref<SpriteRenderer> blueCircle;
    Ref<SceneObject> hostAvatar;
    /// Where the host stands at the end, in the world.
    Vec3 hostEndPosition{0, -1.2f, 0};
    /// From the screen's left edge to the host's middle, in world units.
    float hostMargin = 0.4f;
    std::vector<std::string> correctAnimationTriggers{"Correct1", "Correct2", "Correct3", "Correct4"};
    std::vector<std::string> wrongAnimationTriggers{"Wrong1", "Wrong2", "Wrong3"};
    /// An object lifted, set down in a place (or back in its own), and two objects trading places.
    std::shared_ptr<AudioClip> pickUpSound, putDownSound, swapSound;

    PictureLocationGameAdaptation* locationAdaptation = nullptr;
    std::vector<Ref<PictureLocationGameItem>> items;
    Ref<BaseAvatarExpressions> expressions;
    Ref<Animator> avatarAnimator;
    RoutineHandle TutorialRoutine;
    Ref<PictureLocationGameItem> movingItem;
};

/// An object of the picture location game. It follows a dragging pointer, or is picked up by a tap and put down by
/// the next one, and then goes to the place nearest to where it was let go.
class PictureLocationGameItem : public Component, public PressHandler, public ClickHandler, public DragHandler {
public:
    static void Describe(Description<PictureLocationGameItem>& d);

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

    void MoveToCursorPosition(Vec2 pointer);
    void DropDown(Vec2 pointer);
    static Vec3 GetWorldMiddle(const RectTransform& rect);
    /// Tints the picture and its shadow.
    void Tint(Color color);
    void SetSelectable(bool selectable);

    Ref<PictureLocationGame> gameModule;
    PictureLocationGame::PictureLocationGameBackground* slot = nullptr;
    PictureLocationGameAdaptation::LocationItemPtr itemModel;
    Ref<Image> itemImage;
    Ref<Image> shadowImage;
    Ref<SceneObject> selectedItemHighlight;
    bool movable = true;
    bool done = false;
    bool dragging = false;
    bool draggingByClicking = false;

private:
    void OnStart() override;
    void OnUpdate() override;

    Ref<Canvas> canvas;
    Ref<RectTransform> draggingLayer;
    Vec2 dragOffset{0};
    Vec3 velocity{0};
    int dragPointerID = 0;
    int64_t droppedOnFrame = -1;
    int64_t pickedOnFrame = -1;
};

}
