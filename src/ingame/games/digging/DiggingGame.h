#pragma once

#include "ingame/games/digging/BlockGrid.h"
#include "ingame/items/objects/TrialObject.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"

#include <array>

namespace WendraGame::digging {

class BlockDigger;
class BlockTrialObject;
class Blocks;
class DiggingGameAvatar;
class DiggingGameSounds;
class ItemBlock;

/// The digging game: the child's figure stands in a shaft in the earth, and each trial buries the answers in the
/// blocks next to it and below it. A right answer digs sideways and then down into its block; a wrong one strikes a
/// rock on the way and the figure stays. At the end the figure digs one block deeper and lifts out a diamond.
class DiggingGame : public BaseTrialGame {
public:
    /// Where the answers go around the figure, the first free ones first. Every place one row down precedes every
    /// place two rows down, so each cell on the way down to an answer holds an answer too.
    static constexpr std::array<Coordinate, 14> blockOffsets{{{1, 0},
                                                              {0, -1},
                                                              {0, 1},
                                                              {1, -1},
                                                              {1, 1},
                                                              {0, -2},
                                                              {0, 2},
                                                              {1, -2},
                                                              {1, 2},
                                                              {2, 0},
                                                              {2, -1},
                                                              {2, 1},
                                                              {2, -2},
                                                              {2, 2}}};

    static void Describe(Description<DiggingGame>& d);

    /// Also while the digger moves.
    bool levelAnimPlaying() const override;
    std::optional<TrialItems> GenerateTrial() override;
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;

    /// The earth changes its look each time the child passes a level.
    void SelectTheme();
    Routine WaitAtBeginning(float seconds);
    /// One group per answer, from the free places around `center`; throws when there are too few.
    std::vector<Ref<Transform>> GetSurroundingBlockGroups(int count, Coordinate center) const;
    const std::vector<Ref<BlockTrialObject>>& TargetObjects() const { return targetObjects; }

    Ref<DiggingGameSounds> sounds;
    Ref<DiggingGameAvatar> avatarScript;
    Ref<Blocks> blocks;
    Ref<BlockDigger> digger;
    std::vector<Ref<ItemBlock>> currentTrialBlocks;
    std::vector<Ref<BlockTrialObject>> targetObjects;

private:
    void SetUpGame() override;
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    Routine PlayEndingAnimationRoutine() override;
};

/// A tap on an answer block: a right one digs to it, a wrong one meets a rock, and the level's feedback waits for the
/// digger before the answers take taps again.
class DiggingGameItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<DiggingGameItemBehaviour>& d);

    void ItemClicked(const BaseEvent& e) override;
    Routine Dig(Coordinate targetCoordinate, bool hitObstacle);
    Routine HitObstacle(Ref<Transform> blockGroup, DigStep direction);
    Coordinate LastClickedCoordinate() const { return lastClickedCoordinate; }
    bool IsDiggingLastBlock() const;
    Ref<DiggingGame> Module() const;

protected:
    Routine EnableItemsAfterDelay(float delay) override;
    void ScheduleForceCorrectAfterWrong() override;

private:
    Routine ScheduleForceCorrectAfterWrongRoutine();

    Coordinate lastClickedCoordinate = Coordinate::zero;
    mutable Ref<DiggingGame> module;
};

/// An answer laid over its block in the earth.
class BlockTrialObject : public TrialObject {
public:
    static void Describe(Description<BlockTrialObject>& d);

    bool GrayOutText() const { return grayOut; }
    /// A taken answer of a trial with several: its text turns grey and its block plain.
    void SetGrayOutText(bool value);
    void ResetTrialObject() override;

    Ref<ItemBlock> Block;

private:
    void OnCreate() override;

    bool grayOut = false;
    /// What the text shows when it is not greyed.
    Color textColor = Color::WHITE;
};

}
