/*
 * Turns a tap on an answer into digging, and holds back the follow-up until the digger allows it.
 * ItemClicked lets the base class judge the tap, then either greys a right answer while others
 * remain or starts Dig. Dig moves step by step from the blocks' centre to the clicked cell, or
 * strikes a rock beside the figure. The last clicked coordinate, compared with the centre, tells
 * the waiting routines when the final block is reached. BlockTrialObject keeps an answer's text
 * colour and its block's state in step.
 */
#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "ingame/games/digging/BlockDigger.h"
#include "ingame/games/digging/Blocks.h"
#include "ingame/games/digging/DiggingGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"

namespace WendraGame::digging {
namespace {

constexpr Color GREY{0.5f, 0.5f, 0.5f, 1};

/// The neighbour of `from` that way.
Coordinate Beside(Coordinate from, DigStep direction) {
    // Sideways, the enum's own number is added to the column, so Left has to be -1 and Right 1.
    // From (2, 0), Down gives (3, 0) and Right gives (2, 1).
    return direction == DigStep::Down ? Coordinate{from.row + 1, from.column}
                                      : Coordinate{from.row, from.column + int(direction)};
}

}

WENDRA_COMPONENT(DiggingGameItemBehaviour);
WENDRA_COMPONENT(BlockTrialObject);

void DiggingGameItemBehaviour::Describe(Description<DiggingGameItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
}

// Looked up on first use and then kept; a failed lookup is tried again at the next call, so
// callers test for null.
Ref<DiggingGame> DiggingGameItemBehaviour::Module() const {
    if (!module) module = GameModule::FindModule<DiggingGame>();
    return module;
}

// True while the digger is still active but the centre has already become the clicked cell. On the
// way from (0, 0) to (1, 1) it stays false while the centre is (0, 1).
bool DiggingGameItemBehaviour::IsDiggingLastBlock() const {
    const Ref<DiggingGame> game = Module();
    return game && game->digger->IsActive() && game->blocks->Center() == lastClickedCoordinate;
}

void DiggingGameItemBehaviour::ItemClicked(const BaseEvent& e) {
    // Block and item are read before the base class handles the tap, because ResetTrialObject
    // clears the answer's block.
    const Ref<BlockTrialObject> answer = e.sender ? e.sender->GetComponent<BlockTrialObject>() : nullptr;
    const Ref<ItemBlock> block = answer ? answer->Block : nullptr;
    const TrialItemPtr item = answer ? answer->Item() : nullptr;
    const bool answered = Module() && Module()->activeTrial() && item;
    BaseItemBehaviour::ItemClicked(e);
    if (!answered || !block) return;
    lastClickedCoordinate = block->GetCoordinate();

    const Ref<DiggingGame> game = Module();
    const BaseTrialBehaviour::Feedback& feedback = game->trialBehaviour()->feedback;
    const bool moreToFind = HasMoreCorrectAnswers();
    // With right answers still to find, a right tap starts no digging; the figure moves only for
    // the last one.
    if (moreToFind && item->IsTarget()) {
        if (feedback.HasCorrectTrialFeedback()) answer->SetGrayOutText(true);
        return;
    }
    if (!moreToFind)
        for (const Ref<BlockTrialObject>& target : game->TargetObjects())
            if (target) target->SetGrayOutText(false);
    // A wrong answer meets a rock only if wrong answers get feedback; otherwise the figure digs to
    // it as to a right one.
    const bool obstacle = !item->IsTarget() && feedback.HasWrongTrialFeedback();
    StartRoutine(Dig(lastClickedCoordinate, obstacle));
}

// The level counts as animating from the first step to the last, so the flag is raised and lowered
// around both branches.
Routine DiggingGameItemBehaviour::Dig(Coordinate targetCoordinate, bool hitObstacle) {
    const Ref<DiggingGame> game = Module();
    const Ref<Blocks> blocks = game->blocks;
    const Ref<BlockDigger> digger = game->digger;
    game->SetLevelAnimPlaying(true);
    if (hitObstacle) {
        const Coordinate center = blocks->Center();
        DigStep direction = DigStep::Down;
        Ref<Transform> group;
        // The rock goes into the next cell towards the answer, not into the answer's own cell.
        // From (2, 0), a tap on (2, 2) puts it in (2, 1) if that is undug; a tap on (3, 1), or a
        // dug neighbour, puts it below in (3, 0).
        if (targetCoordinate.row == center.row) {
            const DigStep sideways = targetCoordinate.column < center.column ? DigStep::Left : DigStep::Right;
            const Ref<Transform> candidate = blocks->grid->GetBlockGroup(Beside(center, sideways));
            const Ref<BackgroundBlock> earth = Blocks::GetBlock<BackgroundBlock>(candidate);
            if (earth && !earth->IsDigged()) {
                group = candidate;
                direction = sideways;
            }
        }
        if (!group) group = blocks->grid->AddOrGetBlockGroup(center.row + 1, center.column);
        co_await HitObstacle(group, direction);
    } else {
        // The centre is read afresh on each pass, as MoveThrough changes it; these loops end only
        // because it does. Columns come before rows: from (2, 0) to (3, 2) the path is (2, 1), (2,
        // 2), (3, 2).
        while (targetCoordinate.column != blocks->Center().column) {
            const DigStep sideways = targetCoordinate.column < blocks->Center().column ? DigStep::Left : DigStep::Right;
            co_await digger->MoveThrough(blocks->grid->AddOrGetBlockGroup(Beside(blocks->Center(), sideways).row,
                                                                          Beside(blocks->Center(), sideways).column),
                                         sideways, true);
        }
        // Never up: the answers lie on the figure's row and below it.
        while (targetCoordinate.row > blocks->Center().row) {
            const Coordinate below = Beside(blocks->Center(), DigStep::Down);
            co_await digger->MoveThrough(blocks->grid->AddOrGetBlockGroup(below.row, below.column), DigStep::Down,
                                         true);
        }
    }
    game->SetLevelAnimPlaying(false);
}

Routine DiggingGameItemBehaviour::HitObstacle(Ref<Transform> blockGroup, DigStep direction) {
    const Ref<DiggingGame> game = Module();
    // A rock already in the group is struck again instead of a second being made; a new one starts
    // hidden.
    if (!Blocks::GetBlock<RockBlock>(blockGroup)) game->blocks->CreateRock(blockGroup)->SetIsVisible(false);
    co_await game->digger->HitObstacle(blockGroup, direction);
}

Routine DiggingGameItemBehaviour::EnableItemsAfterDelay(float delay) {
    if (delay > 0) co_await Seconds(delay);
    const Ref<DiggingGame> game = Module();
    while (game && game->digger->IsActive() && !IsDiggingLastBlock())
        co_await NextFrame();
    // The delay has been spent above, so the base class gets 0 and does not wait a second time.
    co_await BaseItemBehaviour::EnableItemsAfterDelay(0);
}

void DiggingGameItemBehaviour::ScheduleForceCorrectAfterWrong() {
    StartRoutine(ScheduleForceCorrectAfterWrongRoutine());
}

// Unlike EnableItemsAfterDelay, this waits until the digger is fully at rest, even in the last
// block.
Routine DiggingGameItemBehaviour::ScheduleForceCorrectAfterWrongRoutine() {
    co_await Seconds(GameSettings::generalSettings.defaultWaitAfterWrong);
    const Ref<DiggingGame> game = Module();
    while (game && game->digger->IsActive())
        co_await NextFrame();
    AfterWrongAnswersFaded();
}

void BlockTrialObject::Describe(Description<BlockTrialObject>& d) {
    d.Base<BaseTrialObject>();
}

void BlockTrialObject::OnCreate() {
    TrialObject::OnCreate();
    // Taken before anything can grey the text, so that SetGrayOutText(false) can restore it.
    if (text) textColor = text->color;
}

void BlockTrialObject::SetGrayOutText(bool value) {
    // Repeated calls change nothing, so a block's active state is touched only when the grey
    // really changes.
    if (value == grayOut) return;
    grayOut = value;
    if (text) text->color = value ? GREY : textColor;
    if (Block) Block->SetIsActive(!value);
}

void BlockTrialObject::ResetTrialObject() {
    TrialObject::ResetTrialObject();
    if (Block) Block->SetIsActive(false);
    // Must come before the grey is lifted: SetGrayOutText(false) on a greyed answer would switch
    // the block just turned off back on.
    Block = nullptr;
    SetGrayOutText(false);
}

}
