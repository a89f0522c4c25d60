#pragma once

#include "player/logs/GameLog.h"

#include <functional>

namespace WendraGame {

class BaseTrialGame;
class GameLevel;
class Trial;
class TrialItem;
enum class PauseCause : int32_t;

/// Keeps the current player's open session log and level log, and feeds them from the game's events. It exists only in
/// editions that keep full logs, so callers test that setting or Exists. Logging to a log that is not open does
/// nothing.
class GameLogger : public Object {
public:
    /// A second call does nothing.
    static void CreateInstance();
    static void DestroyInstance();
    static bool Exists();
    static GameLogger& Instance();
    /// What a level's log reads of a level, and of a trial of it.
    static LoggedLevel LoggedLevelOf(const GameLevel& level);
    static LoggedTrial LoggedTrialOf(const Trial& trial, const std::vector<std::shared_ptr<TrialItem>>& items);
    /// Sends the current player's logs after a level. The servers stand above the games, and the synchronisation with
    /// them hands this in when the program starts.
    static inline std::function<void()> sendPlayerLogs;

    /// Starts listening to the game, and logs the scene that is active now.
    void SubscribeEvents();
    bool IsSessionActive() const { return sessionLog != nullptr; }

    void LogSessionEvent(GameLogEventType eventType, LogEventParameters parameters = {});
    void LogLevelEvent(GameLogEventType eventType, LogEventParameters parameters = {});
    void LogTrialEvent(GameLogEventType eventType, LogEventParameters parameters = {});
    /// Throws outside a trial, and for an empty list.
    void LogTrialParameters(const LogEventParameters& parameters);
    /// See GameLog::AddParameterToExistingEvent.
    bool AddLevelEventParameter(GameLogEventType eventType, LogEventParameter eventParam, int64_t timeStamp = -1);
    void AddExtraFileToLevelLog(std::filesystem::path file);

    void StartScene(const std::string& sceneName);
    void EndScene();
    void PauseGame(bool paused, PauseCause cause);
    void QuitGame();
    void PlayerChanged();

    /// Opens a level log, if a session is open.
    void LevelStarted(std::shared_ptr<const GameLevel> level);
    /// Appends the result to the parameters, then saves and closes the level log.
    void LevelEnded(LevelResult result, LogEventParameters& levelResultParams);
    void LevelTimeOut();

    void TrialStarting();
    void TrialActive(const Trial& trial, const std::vector<std::shared_ptr<TrialItem>>& items);
    void TrialItemsClickable(bool value);
    void ItemSelected(const std::string& itemLoggingName, bool correct);
    void TrialTimeOut();
    void TrialEnding(TrialResult trialResult, int replayStimuliCount);
    void TrialFinished();

private:
    void StartSession();
    void QuitSession();
    void CurrentLevelStarted();
    void Follow(BaseTrialGame& game);
    void EndLevelLog(LogEventParameters resultParams);

    std::shared_ptr<GameLog> sessionLog;
    std::shared_ptr<GameLog> levelLog;
};

}
