/*
 * Forms words in the free-style game, at most one touch per pass. Step compares what the sentence
 * panel holds with the word in mind and then takes a letter out, chooses a word, touches a tile or
 * touches the forward button. The word is kept between passes while the panel is read afresh each
 * time, so the robot recovers when the two disagree.
 */
#include "devtools/robots/games/FreestyleFormingRobot.h"

#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/scene/Description.h"
#include "ingame/games/freestyleforming/FreestyleForming.h"
#include "ingame/games/freestyleforming/HintWord.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/sentence/SentencePanel.h"
#include "shell/Tolvani.h"

namespace WendraGame {

WENDRA_COMPONENT(FreestyleFormingRobot);

void FreestyleFormingRobot::OnStart() {
    TestRobot::OnStart();
    formingGame = Module.As<FreestyleForming>();
}

Routine FreestyleFormingRobot::TryToFindTargetAnswer() {
    while (IsActiveAndEnabled() && Tolvani::TolvaniInstance() && Tolvani::TolvaniInstance()->testRobotActive()) {
        if (trialBehaviour && formingGame && !ClickRandomClickable()) Step(*formingGame);
        co_await PauseBetweenTries();
    }
}

std::string FreestyleFormingRobot::ChooseWord(const FreestyleForming& game) const {
    std::vector<std::string> unfound;
    for (const auto& [hintWord, hint] : game.freestyleMatches)
        if (hint && !hint->isKnown) unfound.push_back(hintWord);
    // A failed draw falls through to the random letters even while hint words are left.
    if (!unfound.empty() && DetermineCorrectness()) return unfound[Random::Range(0, static_cast<int>(unfound.size()))];
    // Two letters of the tray, which may or may not make a word.
    std::vector<std::string> letters;
    for (const TrialItemPtr& item : game.activeTrialItems())
        if (item->itemType != ItemType::MODEL) letters.push_back(item->PlainText());
    Random::Shuffle(letters);
    // With fewer than two letters the word stays empty, so a later Step chooses again.
    return letters.size() >= 2 ? letters[0] + letters[1] : std::string();
}

Ref<SentenceTrialObject> FreestyleFormingRobot::TileInTray(const FreestyleForming& game,
                                                           const std::string& rest) const {
    for (const Ref<BaseTrialObject>& object : game.trialItemFactory()->activeTrialObjects) {
        const Ref<SentenceTrialObject> tile = object.As<SentenceTrialObject>();
        // A tile may carry several letters: for a rest of "ship" both "s" and "sh" fit, and the
        // first one found is taken. An empty text would begin every rest, so it is ruled out.
        if (tile && tile->sceneObject->ActiveInHierarchy() && tile->draggable && !tile->draggable->InPlace() &&
            tile->Item() && !tile->Item()->PlainText().empty() && rest.starts_with(tile->Item()->PlainText()))
            return tile;
    }
    return nullptr;
}

void FreestyleFormingRobot::Step(FreestyleForming& game) {
    if (!game.activeTrial() || trialBehaviour->trialState() != TrialState::Active || trialBehaviour->trialAnimPlaying)
        return;
    SentencePanel& panel = *game.sentencePanel;
    bool full = false;
    const std::string formed = Text::Replace(panel.GetCurrentSentence(full), "|", "");
    // With "cat" in mind, "ca" or an empty panel lets the word go on, while "ct" is no beginning
    // of it and has to be taken apart, one letter per pass.
    if (word.empty() || !word.starts_with(formed)) {
        // A new word, or the cloud holds something else: take a letter out first.
        if (!formed.empty()) {
            for (const Ref<WordPosition>& position : panel.wordHolders)
                if (position && position->CurrentText()) return ClickObject(position->CurrentText()->sceneObject);
        }
        word = ChooseWord(game);
        return;
    }
    if (formed == word) {
        // The word is dropped whether or not the button can be touched; if letters remain in the
        // panel, the next steps take them out.
        word.clear();
        if (game.forwardButton && game.forwardButton->ActiveInHierarchy()) ClickObject(game.forwardButton);
        return;
    }
    // If no tile fits, the word is given up, and the next Step clears the panel or chooses anew.
    const Ref<SentenceTrialObject> tile = TileInTray(game, word.substr(formed.size()));
    if (tile)
        ClickObject(tile->sceneObject);
    else
        word.clear();
}

}
