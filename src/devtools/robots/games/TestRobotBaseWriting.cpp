/*
 * Plays a writing game by polling. While the component is enabled, a round first tries
 * ClickRandomClickable and turns to the answer slots only when that returns false. FillSlots then
 * walks the slots in order, and ChooseBlock picks a block for a slot by a draw against
 * performanceChance.
 */
#include "devtools/robots/games/TestRobotBaseWriting.h"

#include "engine/base/Random.h"
#include "engine/scene/Description.h"
#include "ingame/games/writing/BaseWritingGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(TestRobotBaseWriting);

Routine TestRobotBaseWriting::TryToFindTargetAnswer() {
    while (IsActiveAndEnabled()) {
        if (trialBehaviour && !ClickRandomClickable()) FillSlots(*Module.As<BaseWritingGame>());
        co_await PauseBetweenTries();
    }
}

void TestRobotBaseWriting::FillSlots(BaseWritingGame& game) {
    for (int slot = 0; slot < std::ssize(game.answer) && game.AllowInteraction; ++slot) {
        // The free slot is asked for again at each step, so a move that advances it from 0 to 1
        // lets the same pass go on with slot 1.
        if (slot != game.GetFreeAnswerSlot()) continue;
        const Ref<WordFormingItem> block = ChooseBlock(game, slot);
        if (block && GameObjectExtensions::IsClickable(block->sceneObject))
            game.MoveToAnswerSlot(block, slot, true, true);
    }
}

Ref<WordFormingItem> TestRobotBaseWriting::ChooseBlock(const BaseWritingGame& game, int slot) const {
    const TrialItemPtr part = game.PartForSlot(slot);
    const bool answerRight = Random::Value() < performanceChance;
    std::vector<Ref<WordFormingItem>> wrongBlocks;
    for (const Ref<WordFormingItem>& block : game.choiceObjects) {
        // Blocks are matched by rich text, so another block with the same text serves as well. A
        // slot without a part makes all blocks wrong.
        if (!part || block->Item()->RichText() != part->RichText())
            wrongBlocks.push_back(block);
        else if (answerRight)
            return block;
    }
    // Reached also when a right answer was drawn but no block matches; a wrong one is then played.
    if (wrongBlocks.empty()) return nullptr;
    return wrongBlocks[Random::Range(0, static_cast<int>(wrongBlocks.size()))];
}

}
