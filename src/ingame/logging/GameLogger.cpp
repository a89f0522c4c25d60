/*
 * Writes what happens in the game into two logs, one for the player's session and one for the
 * level being played. Game, player and level events reach the single GameLogger through
 * SubscribeEvents, and once a level has started, Follow hooks it to the events of the running
 * trial game. A session must be open before a level log can be, and the level log is closed first
 * when both end. The helpers at the top turn levels, trials and items into the plain values that
 * the logs take.
 */
#include "ingame/logging/GameLogger.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "content/params/ModuleParams.h"
#include "core/LaunchConfig.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/scene/Scenes.h"
#include "ingame/GameHandler.h"
#include "ingame/level/BaseTrialGame.h"
#include "player/Adults.h"
#include "player/PlayerHandler.h"
#include "player/User.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

using Type = GameLogEventType;

constexpr const char* LEVEL_RESULT = "LevelResult";

// Owns the only logger; the open logs are members of it and go when it is destroyed.
std::unique_ptr<GameLogger> instance;

// Needs a current player and user. StartSession is reached only once a player is selected, and
// LevelStarted goes on only with a session open.
std::shared_ptr<GameLog> StartLogOfCurrentPlayer() {
    const Player& player = *PlayerHandler::CurrentPlayer();
    return GameLog::StartLog(GameLogType::Session, LaunchConfig::Instance().gameID,
                             Adults::Instance().CurrentUser()->UserID(), player.playerID(), player.ResearchCode());
}

LogEventParameters DescribeLevel(const GameLevel& level) {
    if (level.templateName.empty()) Log::Error("HOW THE HELL IS THE TEMPLATE NULL?");
    const auto& module = level.moduleSettings();
    LogEventParameters parameters{
        {"levelName", level.FullName()},
        {"template", level.templateName},
        {"module", module.gameModule},
        {"trialWrongFeedback",
         module.GetModuleParam(BaseModuleParams::TrialWrongFeedback, TrialWrongFeedback::ForceCorrect)},
        {"trialCorrectFeedback",
         module.GetModuleParam(BaseModuleParams::TrialCorrectFeedback, TrialCorrectFeedback::ShowCorrect)},
        {"repeatSoundAfterWrong", module.GetModuleParam(BaseModuleParams::RepeatSoundAfterWrong, true)},
    };

    const auto& analysis = level.analysisSettings();
    // From here on, only settings that differ from their defaults are written, so a missing entry
    // stands for the default.
    if (analysis.levelIntention != LevelIntention::LEVEL)
        parameters.emplace_back("levelIntention", analysis.levelIntention);
    if (!analysis.analysisType.empty()) parameters.emplace_back("analysisType", analysis.analysisType);
    if (analysis.analysisMethod != AnalysisMethod::Default)
        parameters.emplace_back("analysisMethod", analysis.analysisMethod);
    if (analysis.contentType != ContentType::Undefined) parameters.emplace_back("contentType", analysis.contentType);
    return parameters;
}

// One exemption is enough: a demo, either of the two adaptations or the memory game may have
// trials without a target.
bool LevelNeedsToHaveTarget(const GameLevel& level) {
    const AdaptationType adaptation = level.adaptationSettings().adaptation;
    return level.analysisSettings().levelIntention != LevelIntention::DEMO &&
           adaptation != AdaptationType::SentenceAdaptation && adaptation != AdaptationType::PimoraSynonymAdaptation &&
           level.moduleSettings().gameModule != IngameModule::MemoryGame;
}

TrialLogItem LogItemOf(const TrialItem& item) {
    TrialLogItem logItem;
    logItem.target = item.IsTarget();
    logItem.name = item.name;
    // The text is logged only where it differs from the name, and likewise the type only where it
    // is not the usual SELECTION.
    if (item.RichText() != item.name) logItem.text = item.RichText();
    if (!item.image.empty()) logItem.image = item.image;
    if (item.itemType != ItemType::SELECTION) logItem.type = EnumName(item.itemType);
    return logItem;
}

// Takes the member itself by reference and empties it before EndLog runs, so closing again does
// nothing. The Quit event has to go in while the log is still open.
void Close(std::shared_ptr<GameLog>& log) {
    if (!log) return;
    log->LogEvent(Type::Quit);
    std::exchange(log, nullptr)->EndLog();
}

}

void GameLogger::CreateInstance() {
    // The test matters: a new logger in place of the old one would drop its open logs.
    if (!instance) instance = std::make_unique<GameLogger>();
}

void GameLogger::DestroyInstance() {
    instance.reset();
}

bool GameLogger::Exists() {
    return instance != nullptr;
}

LoggedLevel GameLogger::LoggedLevelOf(const GameLevel& level) {
    return {level.FullName(), DescribeLevel(level), LevelNeedsToHaveTarget(level)};
}

LoggedTrial GameLogger::LoggedTrialOf(const Trial& trial, const std::vector<std::shared_ptr<TrialItem>>& items) {
    LoggedTrial logged;
    if (trial.contentType != ContentType::Undefined) logged.values.emplace_back("contentType", trial.contentType);
    if (trial.GetItemCase() != ItemCase::Undefined) logged.values.emplace_back("itemCase", trial.GetItemCase());
    if (trial.practiceTrial) logged.values.emplace_back("practiceTrial", true);
    for (const auto& item : items)
        logged.items.push_back(LogItemOf(*item));
    // Asked of the trial's own list, not of the items handed in, which may come from elsewhere.
    logged.asksItems = !trial.items.empty();
    return logged;
}

GameLogger& GameLogger::Instance() {
    if (!instance) throw NullReferenceException("No GameLogger instance: full logs are off");
    return *instance;
}

void GameLogger::SubscribeEvents() {
    if (const Ref<Game> game = Game::Instance()) {
        game->SceneStartedEvent.AddUnique(this, &GameLogger::StartScene);
        game->SceneEndedEvent.AddUnique(this, &GameLogger::EndScene);
        game->QuitEvent.AddUnique(this, &GameLogger::QuitGame);
        game->PauseEvent.AddUnique(this, &GameLogger::PauseGame);
    }
    // Without a GameHandler, a level is logged only if LevelStarted is called directly.
    if (GameHandler::Exists())
        GameHandler::Instance().LevelStartEvent.AddUnique(this, &GameLogger::CurrentLevelStarted);
    PlayerHandler::PlayerChangedEvent.AddUnique(this, &GameLogger::PlayerChanged);
    // The active scene began before anyone listened, so its start is logged by hand. StartScene
    // does nothing if no player is selected yet.
    StartScene(Scenes::Active()->name);
}

void GameLogger::LogSessionEvent(GameLogEventType eventType, LogEventParameters parameters) {
    if (sessionLog) sessionLog->LogEvent(eventType, std::move(parameters));
}

void GameLogger::LogLevelEvent(GameLogEventType eventType, LogEventParameters parameters) {
    if (levelLog) levelLog->LogEvent(eventType, std::move(parameters));
}

void GameLogger::LogTrialEvent(GameLogEventType eventType, LogEventParameters parameters) {
    if (levelLog) levelLog->LogTrialEvent(eventType, std::move(parameters));
}

void GameLogger::LogTrialParameters(const LogEventParameters& parameters) {
    if (levelLog) levelLog->LogTrialParameters(parameters);
}

bool GameLogger::AddLevelEventParameter(GameLogEventType eventType, LogEventParameter eventParam, int64_t timeStamp) {
    // False also when no level log is open.
    return levelLog && levelLog->AddParameterToExistingEvent(eventType, std::move(eventParam), timeStamp);
}

void GameLogger::AddExtraFileToLevelLog(std::filesystem::path file) {
    if (levelLog) levelLog->AddExtraFile(std::move(file));
}

void GameLogger::StartSession() {
    // An open session is kept, so this may be called at each scene start and player change.
    if (!sessionLog) sessionLog = StartLogOfCurrentPlayer();
}

void GameLogger::QuitSession() {
    // Only a Quit event is added to a level log still open here; a result must have been written
    // before, as QuitGame does.
    Close(levelLog);
    // A player who leaves while a scene is open, as the player selector does when it opens, ends that scene in their
    // own log: the scene's end comes after the session has closed.
    if (sessionLog && sessionLog->GetStackState() == Type::SceneStart) sessionLog->EndScene();
    Close(sessionLog);
}

void GameLogger::StartScene(const std::string& sceneName) {
    if (!PlayerHandler::IsPlayerSelected()) return;
    // The first scene after a player is chosen opens that player's session.
    StartSession();
    sessionLog->StartScene(sceneName);
}

void GameLogger::EndScene() {
    if (!sessionLog) return;
    sessionLog->EndScene();
    // Saves at each scene's end, so the stored session holds the scenes finished so far and does
    // not wait for the session to close.
    sessionLog->SaveLocally();
}

void GameLogger::PauseGame(bool paused, PauseCause cause) {
    const Type eventType = paused ? Type::PauseStart : Type::PauseEnd;
    // A pause goes into both logs, so each can be read for lost time without the other.
    LogSessionEvent(eventType, {{GameLog::PAUSE_CAUSE, cause}});
    LogLevelEvent(eventType, {{GameLog::PAUSE_CAUSE, cause}});
}

void GameLogger::QuitGame() {
    if (sessionLog) sessionLog->EndScene();
    // EndLevelLog writes the result but leaves the log open; QuitSession then closes it, so the
    // result comes before the Quit event.
    if (levelLog) EndLevelLog({{LEVEL_RESULT, LevelResult::Quit}, {"LevelEndType", "AppQuit"}});
    QuitSession();
}

void GameLogger::PlayerChanged() {
    if (!PlayerHandler::IsPlayerSelected()) return QuitSession();
    const Ref<Game> game = Game::Instance();
    // Choosing a player inside the selector opens no session; the next scene to start does that.
    // The same holds while there is no Game.
    if (game && !game->CurrentModuleIs(SceneName::PlayerSelector)) StartSession();
}

void GameLogger::LevelStarted(std::shared_ptr<const GameLevel> level) {
    // Without a session, as when no player is selected, the level is not logged and the game's
    // events are not followed from here.
    if (!sessionLog) return;
    levelLog = StartLogOfCurrentPlayer();
    levelLog->StartLevel(LoggedLevelOf(*level));
    if (const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>()) Follow(*game);
    // The session log names the level log's file, which ties the two together.
    LogSessionEvent(Type::LevelStart, {{"LevelLog", levelLog->GetLogFileName()}});
}

// The start event hands over no level, so the current one is fetched from the GameHandler.
void GameLogger::CurrentLevelStarted() {
    LevelStarted(GameHandler::Instance().CurrentLevel);
}

void GameLogger::Follow(BaseTrialGame& game) {
    game.LevelResultEvent().AddUnique(this, &GameLogger::LevelEnded);
    game.LevelTimeOutEvent().AddUnique(this, &GameLogger::LevelTimeOut);
    game.itemEvents().TrialSelectedEvent.AddUnique(this, &GameLogger::ItemSelected);

    TrialEvents& events = game.trialEvents();
    events.TrialStartingEvent.AddUnique(this, &GameLogger::TrialStarting);
    // These two events bring no values, so the lambdas read them from the game at the moment the
    // event fires. They hold the game by reference, which must therefore live as long as its
    // events can fire.
    events.TrialActiveEvent.Add(this, [this, &game] { TrialActive(*game.activeTrial(), game.activeTrialItems()); });
    events.ItemsClickableEvent.AddUnique(this, &GameLogger::TrialItemsClickable);
    events.TrialTimeOutEvent.AddUnique(this, &GameLogger::TrialTimeOut);
    events.TrialEndingEvent.Add(
        this, [this, &game] { TrialEnding(game.trialResult(), game.ReplayedStimuliCountWithButtonClicks()); });
    events.TrialFinishedEvent.AddUnique(this, &GameLogger::TrialFinished);
}

// Needs an open level log, which both callers test. The game may be gone by now, and then the
// replay count is 0.
void GameLogger::EndLevelLog(LogEventParameters resultParams) {
    const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>();
    levelLog->EndLevel(std::move(resultParams), game ? game->ReplayedStimuliCountWithButtonClicks() : 0);
}

void GameLogger::LevelEnded(LevelResult result, LogEventParameters& levelResultParams) {
    if (!levelLog) return;
    // The list belongs to the caller, who sees the added result too; EndLevelLog gets a copy of
    // it.
    levelResultParams.emplace_back(LEVEL_RESULT, result);
    EndLevelLog(levelResultParams);
    // The member is emptied first, so anything logged to the level from here on is ignored.
    std::exchange(levelLog, nullptr)->EndLog();
    // Sending comes after the level log is closed. The function itself is tested last, because
    // calling an empty std::function throws.
    const LoggingSettings& logging = GameSettings::logging;
    if (logging.sendLogs && logging.sendLogsAfterEachLevel && GameSettings::onlineSettings.useServers() &&
        sendPlayerLogs)
        sendPlayerLogs();
}

void GameLogger::LevelTimeOut() {
    LogLevelEvent(Type::LevelTimeOut);
}

void GameLogger::TrialStarting() {
    // Opens the trial in the log; TrialActive then fills in its content, TrialEnding its result,
    // and TrialFinished concludes it.
    if (levelLog) levelLog->StartTrial();
}

void GameLogger::TrialActive(const Trial& trial, const std::vector<std::shared_ptr<TrialItem>>& items) {
    // The trial is turned into log values only when a level log is open to take them.
    if (levelLog) levelLog->LogTrialValues(LoggedTrialOf(trial, items));
}

void GameLogger::TrialItemsClickable(bool value) {
    // One event with a flag becomes two kinds of log event, which mark when the items could be
    // chosen and when not.
    LogTrialEvent(value ? Type::TrialItemsSelectable : Type::TrialItemsUnselectable);
}

void GameLogger::ItemSelected(const std::string& itemLoggingName, bool correct) {
    if (levelLog) levelLog->ItemSelected(itemLoggingName, correct);
}

void GameLogger::TrialTimeOut() {
    LogTrialEvent(Type::TrialTimeOut);
}

void GameLogger::TrialEnding(TrialResult trialResult, int replayStimuliCount) {
    if (levelLog) levelLog->EndTrial(trialResult, replayStimuliCount);
}

void GameLogger::TrialFinished() {
    if (levelLog) levelLog->TrialFinished();
}

}
