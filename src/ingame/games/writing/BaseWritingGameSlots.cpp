// Moving blocks between the row of choices and the slots.
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/physics/Collider2D.h"
#include "ingame/games/writing/BaseWritingGame.h"
#include "ingame/wisp/Wisp.h"
#include "ui/input/GInput.h"

#include <algorithm>

namespace WendraGame {

// The block must be entered in `answer` before `ReturnToItsSlot` runs, which looks it up there and
// would drop it otherwise. Erasing it from `choiceObjects` keeps each block in one list only. A
// slot number out of range throws at the first line.
void BaseWritingGame::MoveToAnswerSlot(Block block, int freeAnswerSlot, bool checkAnswer, bool logAnswer) {
    answer.at(freeAnswerSlot) = block;
    answerSlots[freeAnswerSlot]->SetAttachedBlock(block);
    block->inSlot = true;
    std::erase(choiceObjects, block);
    ReturnToItsSlot(block);
    // A move by the game itself ends here, without a sound, a place in the child's history or a
    // verdict.
    if (!checkAnswer) return;

    if (placeSound) SoundEngine::Instance()->Play(placeSound);
    HandleAnswerChanging();
    lastChosenObject = block;
    lastChosenObjects.push_back(block);
    // With a slot still empty, or when the child must press the apply button, the word is not
    // judged yet. The history is updated before this point because `AcceptAnswer` reads
    // `lastChosenObject`.
    if (GetFreeAnswerSlot() >= 0 || !applyAnswerAutomatically) return;
    AllowInteraction = false;
    CheckAnswer(logAnswer);
}

// A block that is in no slot is simply dropped. The apply button ends up pressable only when the
// last gap is filled and the child may act.
void BaseWritingGame::ReturnToItsSlot(Block block) {
    const auto place = std::ranges::find(answer, block);
    if (place == answer.end()) return block->Drop();
    block->HoldAt(Vec2(answerSlots[place - answer.begin()]->transform->Position()));
    block->sceneObject->layer = slotItemsLayer;
    block->SendToBack();
    IgnoreBlockCollisions(block, true, true);
    SetApplyButtonPressable(AllowInteraction && GetFreeAnswerSlot() < 0);
}

// Does nothing for a block that is in no slot, so a second call is harmless. `lastChosenObject`
// may still point to the block, which is why `HandleBackSpace` checks `inSlot` first.
void BaseWritingGame::FreeSlot(Block block) {
    const auto place = std::ranges::find(answer, block);
    if (place == answer.end()) return;
    answerSlots[place - answer.begin()]->SetAttachedBlock(nullptr);
    *place = nullptr;
    choiceObjects.push_back(block);
    std::erase(lastChosenObjects, block);

    block->inSlot = false;
    block->sceneObject->layer = trialItemsLayer;
    block->Drop();
    IgnoreBlockCollisions(block, true, true);
    SetApplyButtonPressable(false);
}

void BaseWritingGame::IgnoreBlockCollisions(Block block, bool ignoreAnswers, bool ignoreChoices) {
    for (const Block& other : answer)
        if (other && other != block) block->coll2D->IgnoreCollision(other->coll2D, ignoreAnswers);
    for (const Block& other : choiceObjects)
        if (other != block) block->coll2D->IgnoreCollision(other->coll2D, ignoreChoices);
}

void BaseWritingGame::SetApplyButtonPressable(bool value) {
    applyButton->SetInteractable(value);
}

// Searches in reading order but returns the slot's own index: with three empty slots read from
// right to left, the result is 2.
int BaseWritingGame::GetFreeAnswerSlot() const {
    for (size_t index = 0; index < answer.size(); ++index)
        if (!answer[ReadingIndex(index)]) return static_cast<int>(ReadingIndex(index));
    return -1;
}

int BaseWritingGame::SlotAt(Vec2 worldPoint) const {
    for (size_t index = 0; index < answer.size(); ++index)
        if (answerSlots[index]->Surrounds(worldPoint)) return static_cast<int>(index);
    return -1;
}

// The parts are stored in reading order, so for four slots read from right to left, slot 0 takes
// part 3.
TrialItemPtr BaseWritingGame::PartForSlot(size_t slot) const {
    return correctPartsOrder ? correctPartsOrder->at(ReadingIndex(slot)) : nullptr;
}

BaseWritingGame::Block BaseWritingGame::FindBlock(const TrialItemPtr& item) const {
    for (const Block& block : choiceObjects)
        if (item && block->Item() && *block->Item() == *item) return block;
    return nullptr;
}

// Walks in reading order. If the part for the first gap is not free, it must sit in a wrong slot,
// so the walk goes on and looks only for misplaced blocks. For "cat" with just c placed, in the
// last slot, the first gap finds no free c, and the last slot then yields it.
BaseWritingGame::Block BaseWritingGame::GetTargetAnswerObject(bool) const {
    if (!correctPartsOrder) return nullptr;
    bool seekingMisplaced = false;
    for (size_t index = 0; index < answer.size(); ++index) {
        const size_t slot = ReadingIndex(index);
        const TrialItemPtr part = PartForSlot(slot);
        if (const Block placed = answer[slot]) {
            if (placed->Item() && *placed->Item() != *part) return placed;
        } else if (!std::exchange(seekingMisplaced, true)) {
            if (const Block wanted = FindBlock(part)) return wanted;
        }
    }
    return nullptr;
}

void BaseWritingGame::HandleAnswerChanging() {
    if (const Ref<Wisp> guide = WispInstance()) guide->UpdateWispTarget();
}

void BaseWritingGame::UpdateGame() {
    if (!Game::Paused()) HandleKeyboard();
}

void BaseWritingGame::HandleKeyboard() {
    if (!AllowInteraction || levelEnded() || GInput::GetKey(KeyCode::LeftControl)) return;
    // A frame in which Return or Enter goes down is dropped whole, with any letters typed in it.
    if (GInput::GetKeyDown(KeyCode::Return) || GInput::GetKeyDown(KeyCode::KeypadEnter)) return;
    if (GInput::GetKeyDown(KeyCode::Backspace)) {
        Log::Info("backspace");
        return HandleBackSpace();
    }
    // One frame may bring several characters. Once the word is full there is no free slot, so the
    // rest of them have no effect.
    for (const std::string& character : Text::Units(GInput::inputString()))
        HandleCharacter(character);
}

// Takes back the newest block first. After c, a and t, the first press sends t home; once
// `FreeSlot` has taken t off the list, the next press finds a at its end.
void BaseWritingGame::HandleBackSpace() {
    if (lastChosenObject && lastChosenObject->inSlot) return lastChosenObject->RevertToHomeSlot();
    if (lastChosenObjects.empty()) return;
    const Block newest = lastChosenObjects.back();
    lastChosenObjects.pop_back();
    if (newest->inSlot) newest->RevertToHomeSlot();
}

// The whole text of a block must match, ignoring case, so typing s does not pick a block "sh". Of
// equal blocks the first in `choiceObjects` is used.
void BaseWritingGame::HandleCharacter(const std::string& character) {
    const auto typed = std::ranges::find_if(
        choiceObjects, [&](const Block& block) { return Text::EqualsIgnoreCase(block->partText, character); });
    const int slot = GetFreeAnswerSlot();
    if (typed != choiceObjects.end() && slot >= 0) MoveToAnswerSlot(*typed, slot, true, true);
}

}
