/*
 * Carries play from one level to the next. StartLevel notes the player's best result, then
 * StartLevelInternal either starts the level or plays its next demonstration and parks the level
 * in nextLevel. When the trial game ends it calls LevelFinished, which starts the parked level, or
 * else goes to the next queued screen or the level selector. CancelLevel drops the parked level
 * and changes no scene itself. CreateInstance must run before Instance, which throws otherwise.
 */
#include "ingame/GameHandler.h"

#include "adaptation/AdaptationBase.h"
#include "engine/base/Log.h"
#include "ingame/DemoParser.h"
#include "ingame/IngameModuleFinder.h"
#include "player/ModuleTime.h"
#include "player/PlayerHandler.h"
#include "player/records/AnalysisData.h"
#include "player/records/PlayedLevels.h"
#include "player/stats/PlayerDataProcessor.h"
#include "shell/WhereNext.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {
namespace {

std::unique_ptr<GameHandler> instance;

bool HasDemo(const GameLevel& level) {
    return level.settings && level.settings->demoSettings.HasDemo();
}

}

void GameHandler::CreateInstance() {
    if (!instance) instance = std::make_unique<GameHandler>();
}

bool GameHandler::Exists() {
    return instance != nullptr;
}

GameHandler& GameHandler::Instance() {
    if (!instance) throw NullReferenceException("No GameHandler instance: the game has not started");
    return *instance;
}

bool GameHandler::StartLevel(std::shared_ptr<GameLevel> level) {
    const std::string& name = level->FullName();
    // Read before play, while the records still hold the earlier best. A level resumed after its
    // demonstration skips this step and keeps the same entry.
    lastFinishedLevelInfo = {name, PlayerHandler::CurrentPlayer()->playedLevels()->GetBestResult(name)};
    return StartLevelInternal(std::move(level), false);
}

// One pass takes one demonstration. With "#A|#B" as its only demonstrations, a level is parked
// while A plays, parked again for B, and then played itself.
bool GameHandler::StartLevelInternal(std::shared_ptr<GameLevel> level, bool force) {
    nextLevel = nullptr;
    if (HasDemo(*level)) {
        // GetDemoLevel uses up the settings it reads, so the copy keeps the caller's level
        // complete for another start.
        level = level->DeepCopy();
        DemoParser::DropTrailingSounds(*level);
    }
    // Asked again, because dropping trailing sounds may have left no demonstration.
    const std::shared_ptr<GameLevel> waiting = HasDemo(*level) ? level : nullptr;
    if (waiting) level = DemoParser::GetDemoLevel(*waiting);
    if (!level) {
        Log::Error("Error starting level: {}, whose demonstration does not exist", waiting->FullName());
        return false;
    }

    try {
        InitLevel(level);
        Game::Instance()->ActivateModule(IngameModuleFinder::GetGameModuleScene(adaptation->GetLevelModule()), force);
    } catch (const std::exception& error) {
        Log::Error("Error starting level: {}", level->FullName());
        Log::Exception(error);
        return false;
    }
    // Set only after the switch succeeded, so a failed start leaves no level waiting.
    nextLevel = waiting;
    return true;
}

void GameHandler::InitLevel(std::shared_ptr<GameLevel> level) {
    CurrentLevel = std::move(level);
    adaptation = AdaptationBase::CreateAdaptationInstance(CurrentLevel);
}

void GameHandler::LevelFinished(SceneName nextModule) {
    UpdateLevelTime();
    PlayerHandler::CurrentPlayer()->UpdateProgressOverviewTimes();
    CurrentLevel = nullptr;

    if (nextLevel) {
        if (StartWaitingLevel()) return;
        // InitLevel may have set it before the start failed.
        CurrentLevel = nullptr;
    } else if (nextModule != SceneName::none) {
        QueueModule(nextModule);
    }
    StartNextModule();
}

bool GameHandler::StartWaitingLevel() {
    // Catches what GetDemoLevel throws outside StartLevelInternal's own try block, so that
    // LevelFinished still goes on to the next screen.
    try {
        // Forced, because a short demonstration is often followed by a level in the same scene.
        return StartLevelInternal(nextLevel, true);
    } catch (const std::exception& error) {
        Log::Exception(error);
        return false;
    }
}

void GameHandler::CancelLevel() {
    UpdateLevelTime();
    if (const auto& processor = GameSettings::PlayerDataProcessor())
        processor->ProcessPlayerData(*PlayerHandler::CurrentPlayer());
    lastFinishedLevelInfo.reset();
    CurrentLevel = nullptr;
    nextLevel = nullptr;
}

void GameHandler::StartNextModule() {
    SceneName next = SceneName::none;
    if (!queuedModules.empty()) {
        next = queuedModules.front();
        queuedModules.pop_front();
    }
    Game::Instance()->ActivateModule(next != SceneName::none ? next
                                                             : WhereNext::SceneOf(WhereNext::Place::levelSelector));
}

void GameHandler::UpdateLevelTime() {
    const double milliseconds = ModuleTime::instance()->elapsedModuleTime().TotalMilliseconds();
    // Drops the fraction: 1234.9 milliseconds count as 1234.
    PlayerHandler::CurrentPlayer()->analysisData()->IncreaseLevelTime(Math::TruncateToInt(milliseconds));
}

std::optional<LastFinishedLevelInfo> GameHandler::UseLastFinishedLevelInfo() {
    return std::exchange(lastFinishedLevelInfo, std::nullopt);
}

}
