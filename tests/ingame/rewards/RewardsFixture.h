#pragma once

#include "adaptation/PlayerKnowledge.h"
#include "engine/base/Random.h"
#include "engine/canvas/Image.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "ingame/screens/LearnedLettersScreen.h"
#include "ingame/screens/ProgressFeedbackModule.h"
#include "ingame/screens/RewardScreen.h"
#include "player/logs/MiniLogs.h"
#include "shell/GameConstants.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {

/// The running game with a chosen player, in a scene that has only a level's canvases and a landscape.
class RewardsFixture : public testing::Test {
protected:
    explicit RewardsFixture(GameID edition = GameID::Pimora) {
        GameConstants::SelectEdition(edition);
        harness.StartSceneText(R"(
            - template: GUI/UIHolder
            - {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true}}
            - {Canvas: {mode: Camera, sortingLayer: Background}, children: [{template: GUI/SkyAndHills}]})",
                               "ClassicGame");
        PlayerHandler::SetCurrentPlayer(CreateSavedPlayer("Aino", -7));
    }

    static Player& player() { return *PlayerHandler::CurrentPlayer(); }
    static PlayerProgress& progress() { return *player().progress(); }
    static bool Shows(std::string_view path) { return static_cast<bool>(SceneObject::Find(path)); }

    std::string TextOf(std::string_view path) const { return harness.Find(path)->GetComponent<Label>()->text; }

    static ProtoMiniLogTrial Answer(const std::string& target, const std::string& answer, float seconds = 3) {
        return {
            .target = target, .answer = answer, .answerWasCorrect = target == answer, .trialSelectableTime = seconds};
    }

    /// Stores a level that is newer than all before it.
    void AddLog(const std::string& levelName, std::vector<ProtoMiniLogTrial> trials) {
        const ProtoMiniLog log{.levelName = levelName, .startDate = ++lastLogDate, .trials = std::move(trials)};
        player().MiniLogs()->SaveMiniLog(std::make_shared<ProtoMiniLog>(log));
    }

    /// A fluency level for each syllable, with a rising run of reading speeds.
    void AddFluencyLogs(std::initializer_list<const char*> syllables) {
        for (const char* syllable : syllables) {
            std::vector<ProtoMiniLogTrial> trials;
            for (int i = Random::Range(8, 34); i > 0; i--)
                trials.push_back(Answer(syllable, syllable, 1 + 0.08f * i + Random::Range(0.0f, 0.4f)));
            AddLog("Fluency", trials);
        }
    }

    /// Five letters known, two of them just learned, and M twice mistaken for N.
    void OpenLearnedLetters() {
        for (const char* letter : {"A", "I", "S", "U", "E"})
            PlayerKnowledge::IncreaseItemKnowledge(letter, 5);
        AddLog("Letters", {Answer("M", "N"), Answer("M", "M"), Answer("M", "N"), Answer("M", "M"), Answer("M", "M")});
        LearnedLettersScreen::newLetters = {"S", "U"};
        harness.StartScene("LearnedLettersScreen");
    }

    /// Five letters known in some case, words one point short of full, and points announced for all three bars.
    void OpenProgressBars() {
        for (const char* letter : {"A", "i", "S", "U", "e", "E"})
            PlayerKnowledge::IncreaseItemKnowledge(letter, 5);
        progress().PutToDictionary(ProgressID::ProgressFeedback, 1, 49);
        for (const int type : {0, 1, 1, 2})
            ProgressFeedbackModule::AddProgress(type);
        harness.StartScene("ProgressFeedback");
    }

    /// After a passed level of 11 right and 2 wrong answers that earned 14 coins, for a player who has 20.
    void OpenRewardScreen() {
        progress().ChangeCoinCount(20);
        RewardScreen::correctCount = 11;
        RewardScreen::wrongCount = 2;
        RewardScreen::coins = 14;
        RewardScreen::levelWasPassed = true;
        harness.StartScene("RewardScreen");
    }

    Harness harness;
    int64_t lastLogDate = 1'700'000'000'000;
};

}
