#pragma once

#include "ingame/games/ladder/Floor.h"
#include "ingame/games/ladder/Ghost.h"
#include "ingame/games/ladder/LadderGameParams.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/level/BaseTrialGame.h"

#include <span>

namespace WendraGame::laddergame {

/// A ghost climbs a tower, one floor for each trial, by the ladder nearest the child's answer. After the last trial it
/// rushes to the top, where a bell waits to be rung. In the classic kind the answers hang on the ladders; in the modern
/// kind they stand in rows above the floor.
class LadderGame : public BaseTrialGame {
public:
    using ModuleParams = LadderGameParams;

    /// How far below the origin the ground is.
    static constexpr float baseLevelLogicalY = 4;

    static void Describe(Description<LadderGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;
    /// A giant would not fit the balloon's basket.
    bool OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) override;
    /// The ghost, who climbs for the child.
    std::optional<Rect> CharacterOnScreen() const override;

    /// Empty for a floor that is not there yet, or any more.
    Ref<Floor> GetFloor(int id) const;
    /// Where the ghost would stand at the ladder of its floor that is nearest the position.
    Vec3 FindClosestLadder(Vec3 position) const;
    /// The ghost's response to `ClickedItem` or, at the `end`, its way to the top. Trials wait for it.
    Routine PlayGhostCinematics(bool end);
    void PlayAvatarReaction(bool answerCorrect);
    /// The objects stay where they are, but no longer count as answers.
    void TakeItemsOutOfTrial();
    /// A sign out of the trial fades where it stood, which is where the next trial's signs may stand: it takes no
    /// taps until the factory puts it in a trial again.
    static void TakeOutOfTrial(BaseItemFactory& factory, Ref<SceneObject> sign);

    /// The floor that the ghost stands on or is climbing to.
    int CurrentFloorId = 0;
    /// The answers of the running trial, and its first target.
    std::vector<Ref<ItemHolder>> CurrentFloorItems;
    TrialItemPtr TargetItem;
    Ref<ItemHolder> ClickedItem;
    Ref<Ghost> ghost;

private:
    using Items = std::span<const Ref<BaseTrialObject>>;

    void SetUpGame() override;
    void StartGame() override;
    void OnLateUpdate() override { UpdateCamera(); }
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    Routine PlayEndingAnimationRoutine() override;
    Routine RespondToAnswer();
    void CreateBell();
    void BellClicked();

    // LadderGameTower.cpp
    void InitializeGame();
    void AddFloor(int id, bool lastFloor);
    /// Keeps three floors above the ghost and two below.
    void UpdateFloors(bool createTopFloor);
    float CameraGoal() const;
    void UpdateCamera();

    // LadderGameItems.cpp
    TrialObjects PopulateCurrentFloor(const Trial& trial);
    int Capacity() const;
    TrialItems ChooseItems(const Trial& trial);
    Ref<BaseTrialObject> AddItem(const TrialItemPtr& item);
    /// Whether this floor's ladders and the next one's are enough.
    bool FitsOnLadders(Items items) const;
    int KeepTextReadable(Items items, bool onLadders) const;
    void HangOnLadders(Items items) const;
    void SlideAsideFromGhost(Items items) const;
    void LayoutRows(Items items, int rowLength) const;
    void StepAsideFromGhost(Items row, float itemWidth) const;
    void RiseAboveGhost(Items upper, Items lower) const;

    Ref<TrialResources> trialResources;
    Ref<SceneObject> floorsHolder;
    Ref<SceneObject> floorTemplate;
    Ref<SceneObject> bellTemplate;
    AudioClipPtr bellSound;
    /// Seconds of smoothing.
    float cameraTrackingSpeed = 0.2f;
    /// The avatar's reactions, one drawn at random.
    std::vector<std::string> correctAnimationTriggers{"Correct1", "Correct2", "Correct3"};
    std::vector<std::string> wrongAnimationTriggers{"Wrong1", "Wrong2", "Wrong3"};

    bool itemsOnLadders = true;
    bool timeRanOut = false;
    bool bellRung = false;
    /// Floors made so far, without the ground.
    int NumberOfFloors = 0;
    std::vector<Ref<Floor>> floors;
    ObjectPool floorPool;
    Ref<SceneObject> bell;
    Ref<Animator> avatarAnimator;
    Ref<Camera> mainCam;
    float cameraVelocity = 0;
};

}
