/*
 * Turns at most one card per round of a polling loop, and only while the trial is active and
 * ClickRandomClickable returned false. The robot keeps no memory of its own: the game's state
 * tells TurnACard whether a first card is already picked. If so, a draw against performanceChance
 * decides whether Partners is used to find the match; otherwise a random card is turned.
 */
#include "devtools/robots/games/TestRobotMemoryGame.h"

#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/scene/Description.h"
#include "ingame/games/memorygame/MemoryGame.h"
#include "ingame/games/memorygame/MemoryGameItemObject.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

WENDRA_COMPONENT(TestRobotMemoryGame);

Routine TestRobotMemoryGame::TryToFindTargetAnswer() {
    while (IsActiveAndEnabled()) {
        const Ref<MemoryGame> game = Module.As<MemoryGame>();
        if (trialBehaviour && !ClickRandomClickable() && game && trialBehaviour->trialState() == TrialState::Active)
            TurnACard(*game);
        co_await PauseBetweenTries();
    }
}

void TestRobotMemoryGame::TurnACard(MemoryGame& game) {
    if (game.state == MemoryGame::GameState::Waiting) return;
    std::vector<Ref<MemoryGameItemObject>> faceDown;
    // The picked card must not be offered again, so exposed cards are left out along with those
    // that can't be pressed now.
    for (const Ref<MemoryGameItemObject>& card : game.cardObjects)
        if (card && !card->Exposed && card->selectable && card->selectable->IsInteractable()) faceDown.push_back(card);
    if (faceDown.empty()) return;

    const Ref<MemoryGameItemObject> first = game.state == MemoryGame::GameState::PickedCard ? game.pickedCard : nullptr;
    if (first && Random::Chance(performanceChance)) {
        for (const Ref<MemoryGameItemObject>& card : faceDown)
            if (Partners(*first, *card)) return ClickObject(card->sceneObject);
    }
    // Reached for the first card, after a failed draw, and when no partner lies face down. The
    // partner is not excluded here: with performanceChance 0.8 and five cards including one
    // partner, it is turned with a chance of 0.8 + 0.2 / 5 = 0.84.
    ClickObject(faceDown[Random::Index(faceDown.size())]->sceneObject);
}

/// A word card and the card of its picture, which the game compares by the word and the picture's name.
bool TestRobotMemoryGame::Partners(const MemoryGameItemObject& one, const MemoryGameItemObject& other) {
    const TrialItemPtr a = one.Item(), b = other.Item();
    // Exactly one of the two must have text. Two words or two pictures give equal answers to
    // empty() and are no pair.
    if (!a || !b || a->PlainText().empty() == b->PlainText().empty()) return false;
    const TrialItem& word = a->PlainText().empty() ? *b : *a;
    const TrialItem& picture = a->PlainText().empty() ? *a : *b;
    return Text::EqualsIgnoreCase(word.PlainText(), picture.name);
}

}
