#pragma once

#include "core/run/SceneName.h"
#include "ingame/LevelResultStats.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {

/// A started game with a current player, in which a test plays levels by pointer as a child would. What waits throws
/// when it has waited in vain. After a level, play goes on to an empty scene in place of the level selector.
class GameFixture : public testing::Test {
protected:
    static constexpr SceneName SELECTOR = SceneName::AnalysisTool;

    explicit GameFixture(GameID gameID = GameID::Pimora, int width = 1280, int height = 720);
    ~GameFixture() override;

    /// Replaces the levels database with the text of a levels file. Levels get the edition's folder of item sounds.
    void LoadLevels(const std::string& text);
    /// The StartLevel calls return when the level's first trial takes answers.
    /// One level, written as in a levels file but without its "#" line; it is named "Test:Level".
    void StartLevelText(const std::string& lines);
    /// By its full name, from the shipped levels unless others have been loaded.
    void StartLevel(const std::string& name);
    /// A level as a chooser has offered it.
    void StartLevel(std::shared_ptr<GameLevel> level);
    /// Passes every level that comes before this one and returns what the edition's chooser offers next.
    std::shared_ptr<GameLevel> NextAfterTheLevelsBefore(const std::string& name);
    /// Returns when the level's scene has started, before its instructions. Throws when the game drops the start,
    /// as it does within 5 s of loading the same scene.
    void LaunchLevel(const std::string& name);
    void LaunchLevel(std::shared_ptr<GameLevel> level);

    /// Until the trial takes answers, closing any instructions. False when the level ends first.
    bool WaitForAnswers();
    /// Waits until an answer of that kind can be clicked, and clicks it. False when the trial ends first, as a trial
    /// that ends by time may.
    bool Answer(bool right);
    /// One trial for each letter: "R" is answered right and "W" wrong, and then right while the trial goes on, also
    /// in a game whose taps never end a trial.
    void Play(std::string_view answers);
    /// Answers right until the level ends.
    void PlayToTheEnd();
    /// Sits through the ending and the summary, until the scene changes.
    void LeaveLevel();
    /// Until the summary has counted everything and shows its button to go on.
    Ref<class LevelSummaryBase> WaitForTheSummarysButton();
    /// The coins that a coin count shows: the level's counter, or the summary's under its chest.
    static std::string CoinsShown(const Ref<SceneObject>& holder);
    /// Leaves the level and then every screen queued after it, one a second.
    void LeaveLevelAndItsScreens();
    void WaitUntil(const std::function<bool()>& condition, std::string_view what, double limit = 60);
    /// What `pose` reads stays as it is through two seconds of a pause, and moves on within one after it.
    void ExpectAPauseHolds(const std::function<std::vector<Vec3>()>& pose);
    /// The memory that the process holds, for tests that play level after level: its resident set, or, under the
    /// address sanitizer, which keeps freed blocks resident for a while to catch their later use, the heap in use.
    static double ResidentMemoryMiB();
    /// Starts a level with `start` and plays it right to its end, `count` times; the resident memory after each.
    std::vector<double> ResidentAfterLevels(int count, const std::function<void()>& start);

    template <class T = BaseTrialGame>
    T& game() const {
        return *GameModule::FindModule<T>();
    }
    BaseTrialBehaviour& trial() const { return *game().trialBehaviour(); }
    Player& player() const { return *PlayerHandler::CurrentPlayer(); }
    PlayerProgress& progress() const { return *player().progress(); }
    PlayedLevels& playedLevels() const { return *player().playedLevels(); }

    Harness harness;

private:
    void CloseInstructions();
};

}
