/*
 * Drives a whole game from a test: it opens a scene in place of the level selector, launches
 * levels, answers trials by clicking scene objects and leaves again. The waits go through
 * WaitUntil, which runs the harness until a condition holds and throws otherwise. A level usually
 * passes through LaunchLevel, WaitForAnswers, then Answer or Play, and last LeaveLevel, which must
 * come before the same scene is started again. The game() and trial() accessors look up the
 * running module at each call and dereference it, so they may be used only while a level's scene
 * is loaded.
 */
#include "support/game/GameFixture.h"
#include "content/GameLevels.h"
#include "content/choosers/GenericModuleChooser.h"
#include "core/run/Game.h"
#include "devtools/robots/Robot.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "ingame/GameHandler.h"
#include "ingame/instructions/InstructionsBubble.h"
#include "ingame/instructions/LevelInstructions.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/logging/GameLogger.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "levelselector/BaseLevelSelector.h"
#include "shell/GameConstants.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/menus/MenuManager.h"

#include <fmt/ranges.h>
#include <fstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WENDRA_ADDRESS_SANITIZER 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace WendraGame {
namespace {

/// A second request for the scene that has just been loaded is taken for a double click, and dropped.
constexpr std::string_view SAME_SCENE_WARNING = "Trying to activate the same scene twice in a short time";

}

GameFixture::GameFixture(GameID gameID, int width, int height) : harness(width, height) {
    GameConstants::SelectEdition(gameID);
    harness.StartScene(EnumName(SELECTOR));
    PlayerHandler::SetCurrentPlayer(CreateSavedPlayer("Aino", PlayerSession::PLAYER_ID));
    if (GameLogger::Exists()) GameLogger::Instance().StartScene(EnumName(SELECTOR));
    BaseLevelSelector::OverrideLevelSelector(SELECTOR);
}

GameFixture::~GameFixture() {
    Game::SetExited();
}

// The condition is evaluated repeatedly while the harness runs, so it may act as well as look:
// WaitForAnswers closes instructions in its condition and LeaveLevel clicks in its own. Such a
// condition must bear being repeated.
void GameFixture::WaitUntil(const std::function<bool()>& condition, std::string_view what, double limit) {
    if (!harness.RunUntil(condition, limit))
        throw InvalidOperationException(fmt::format("Waited in vain for {}", what));
}

// Call this while the thing is in motion. A pose that is the same one second after the resume,
// whether at rest or back at its starting point, fails the last check.
void GameFixture::ExpectAPauseHolds(const std::function<std::vector<Vec3>()>& pose) {
    Game::SetPaused(true, PauseCause::game);
    const std::vector<Vec3> before = pose();
    harness.Run(2);
    EXPECT_EQ(pose(), before) << "a pause holds everything where it is";
    Game::SetPaused(false, PauseCause::game);
    harness.Run(1);
    EXPECT_NE(pose(), before) << "and a resume goes on from there";
}

double GameFixture::ResidentMemoryMiB() {
#if WENDRA_ADDRESS_SANITIZER
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024 * 1024);
#endif
    // The kernel writes this figure in kB. From "VmRSS:   204800 kB" the text after the colon is
    // parsed; stod skips the spaces and stops at the unit, and 204800 / 1024 gives 200 MiB. Where
    // the file cannot be opened, the loop does not run and the result is 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}

std::vector<double> GameFixture::ResidentAfterLevels(int count, const std::function<void()>& start) {
    // Long enough that the next start of the same scene is not taken for a double click.
    constexpr double BETWEEN_LEVELS = 5.5;
    std::vector<double> resident;
    for (int level = 0; level < count; ++level) {
        start();
        PlayToTheEnd();
        LeaveLevel();
        // Read after the level's module has gone and before the idle time, so that each reading is
        // taken at the same point and the series can be compared.
        resident.push_back(ResidentMemoryMiB());
        harness.Run(BETWEEN_LEVELS);
    }
    fmt::print("resident after each level, MiB: {}\n", fmt::join(resident, " "));
    return resident;
}

void GameFixture::LoadLevels(const std::string& text) {
    // The defaults come first in a section of their own, and the line break added after them lets
    // the test's text open with its own section header.
    const std::string defaults = "[DefaultSettings]\ntrialSettings.soundFolder: " + GameSettings::defaultSoundFolder();
    GameLevels::Instance().Load(defaults + "\n" + text, "test levels");
}

void GameFixture::StartLevelText(const std::string& lines) {
    LoadLevels("#Test:Level\n" + lines);
    StartLevel("Test:Level");
}

void GameFixture::StartLevel(const std::string& name) {
    // A copy is handed over, so the object that is played is not the one that GameLevels holds.
    StartLevel(GameLevels::Instance().GetLevel(name)->DeepCopy());
}

void GameFixture::StartLevel(std::shared_ptr<GameLevel> level) {
    LaunchLevel(std::move(level));
    if (!WaitForAnswers()) throw InvalidOperationException("The level ended before its first trial");
}

// Records a play of each level in list order up to the named one, then asks the chooser for one
// level. With levels A, B, C and the name C, A and B are recorded. The result is whatever the
// chooser picks, which need not be C. A name that is not in the list leaves every level recorded.
std::shared_ptr<GameLevel> GameFixture::NextAfterTheLevelsBefore(const std::string& name) {
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        if (level->FullName() == name) break;
        playedLevels().AddTimes(level->FullName(), 1, 1);
    }
    DefaultGenericModuleChooser games;
    const LevelList offer = GameSettings::levelSelection->levelChooser->FindNextPlayLevels(1, games);
    if (offer.empty()) throw InvalidOperationException("The chooser offers nothing after the levels before " + name);
    return offer.front();
}

void GameFixture::LaunchLevel(const std::string& name) {
    LaunchLevel(GameLevels::Instance().GetLevel(name)->DeepCopy());
}

void GameFixture::LaunchLevel(std::shared_ptr<GameLevel> level) {
    // Taken now because the level is moved away in the call below, while the error messages still
    // need its name.
    const std::string name = level->FullName();
    // The log may already hold this warning from an earlier launch, so only a rise in the count
    // tells that this start was dropped: 1 before and 2 after throws, 1 and 1 goes on.
    const int dropped = harness.CountLogged(SAME_SCENE_WARNING);
    if (!GameHandler::Instance().StartLevel(std::move(level))) throw InvalidOperationException("Cannot start " + name);
    if (harness.CountLogged(SAME_SCENE_WARNING) > dropped)
        throw InvalidOperationException("The game dropped the start of " + name +
                                        ", since its scene was loaded less than 5 s ago: leave the level first");
    // Loading has to be over before the next wait, whose condition dereferences the module that
    // game() finds.
    WaitUntil([] { return !Game::IsLoadingNextModule(); }, "the level's scene");
    WaitUntil([this] { return game().levelStarted(); }, "the level's start");
    harness.Step();
}

// The two kinds of instructions are dealt with independently. A bubble is clicked only once it
// shows its button; until then nothing happens, and the next round of WaitForAnswers tries again.
void GameFixture::CloseInstructions() {
    if (const Ref<InstructionsBubble> bubble = FindComponent<InstructionsBubble>(); bubble && bubble->ShowButton())
        harness.Click(bubble->GetComponentInChildren<Button>()->sceneObject);
    if (FindComponent<LevelInstructions>()) MenuManager::Instance()->BackToPreviousMenu();
}

bool GameFixture::WaitForAnswers() {
    WaitUntil(
        [this] {
            CloseInstructions();
            // A game without a trial item factory has no items to become clickable, so it is not
            // held up by that status.
            const bool clickable = trial().ItemsClickableStatus || !game().trialItemFactory();
            // The end of the level also ends the wait, since no trial would follow; the return
            // value below tells the two outcomes apart.
            return game().levelEnded() || (trial().trialState() == TrialState::Active && clickable &&
                                           !game().levelAnimPlaying() && !trial().trialAnimPlaying);
        },
        "a trial that takes answers");
    return !game().levelEnded();
}

bool GameFixture::Answer(bool right) {
    if (!WaitForAnswers()) throw InvalidOperationException("The level has ended");
    // Remembered so that a move to the next trial during the wait is noticed, and the click does
    // not land on an answer of another trial.
    const int number = game().trialNumber();
    // In a game whose trial ends by time, the answers of a kind may run out before the trial ends.
    WaitUntil(
        [&] {
            return static_cast<bool>(trial().GetTargetAnswerObject(right)) || game().levelEnded() ||
                   game().trialNumber() != number || trial().trialState() != TrialState::Active;
        },
        "an answer to click");
    // Looked up again because the wait may have ended for a reason other than an answer being
    // there.
    const Ref<BaseTrialObject> answer = trial().GetTargetAnswerObject(right);
    if (!answer || game().levelEnded() || game().trialNumber() != number) return false;
    harness.Click(answer->sceneObject);
    return true;
}

void GameFixture::Play(std::string_view answers) {
    // Long enough for a trial that ends by time; a trial that right answers should end ends far sooner.
    constexpr double TRIAL_LIMIT = 180;
    // Any letter but "R" counts as wrong. For "WR", the first trial gets one wrong answer and then
    // right ones until the trial number changes, and the second gets right ones only. A letter
    // left over when the level has ended makes Answer throw.
    for (const char answer : answers) {
        const int number = game().trialNumber();
        const double start = Time::time;
        Answer(answer == 'R');
        // Also stops when the level ends, as the last trial has no successor to change the number.
        while (WaitForAnswers() && game().trialNumber() == number) {
            if (Time::time - start > TRIAL_LIMIT) throw InvalidOperationException("Right answers do not end the trial");
            Answer(true);
        }
    }
}

void GameFixture::PlayToTheEnd() {
    while (WaitForAnswers())
        Play("R");
}

void GameFixture::LeaveLevel() {
    // Held from before the scene changes: the reference reads as empty once the module is
    // destroyed, which is how the wait knows that the level has really gone.
    const Ref<BaseTrialGame> finished = &game();
    WaitUntil(
        [&] {
            const Ref<LevelSummaryBase> summary = FindComponent<LevelSummaryBase>();
            // Tried at each check, so a summary that appears late, or needs more than one click,
            // is still passed.
            if (const auto next = summary ? summary->GetComponentInChildren<TestRobotClickable>() : nullptr)
                harness.Click(next->sceneObject);
            return !finished && !Game::IsLoadingNextModule();
        },
        "the scene after the level");
}

Ref<LevelSummaryBase> GameFixture::WaitForTheSummarysButton() {
    Ref<LevelSummaryBase> summary;
    WaitUntil(
        [&] {
            summary = FindComponent<LevelSummaryBase>();
            return summary && summary->sceneObject->FindDescendant("EndButton")->ActiveSelf();
        },
        "the summary's button");
    return summary;
}

std::string GameFixture::CoinsShown(const Ref<SceneObject>& holder) {
    return holder->FindDescendant("Amount")->GetComponent<Label>()->text;
}

void GameFixture::LeaveLevelAndItsScreens() {
    LeaveLevel();
    // The lookup is repeated after each exit, and the second in between gives the next queued
    // screen time to appear. The loop ends when no module is found.
    while (const Ref<GameModule> screen = GameModule::FindModule()) {
        screen->ExitModule();
        harness.Run(1);
    }
}

}
