/*
 * Records the events of a session or level in order and checks their nesting against a rule table
 * as they arrive. Ordinary events go through Append into the main list, while events inside a
 * trial go into the current trial's own list. Both paths use one stack of open events, and a
 * mismatch is logged and clears that stack without discarding the event. A level runs from
 * StartLevel through repeated StartTrial, EndTrial and TrialFinished calls to EndLevel, which
 * closes a trial that is still open.
 */
#include "player/logs/GameLog.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/scene/Scenes.h"

namespace WendraGame {

namespace {

using Type = GameLogEventType;

/// How an event moves the stack of open events, provided that `expected` is on top.
struct NestingRule {
    GameLogType logType;
    Type eventType;
    // None stands for an empty stack, which is how GetStackState reports one.
    Type expected;
    bool pops;
    // None pushes nothing.
    Type pushes;
};

// An event with two rules goes through both.
constexpr NestingRule NESTING_RULES[] = {
    {GameLogType::Session, Type::SceneStart, Type::None, false, Type::SceneStart},
    {GameLogType::Session, Type::SceneEnd, Type::SceneStart, true, Type::None},
    {GameLogType::Session, Type::Quit, Type::None, false, Type::Quit},
    {GameLogType::Session, Type::LevelStart, Type::SceneStart, false, Type::None},
    {GameLogType::Level, Type::LevelStart, Type::None, false, Type::LevelStart},
    {GameLogType::Level, Type::TrialStart, Type::LevelStart, false, Type::TrialStart},
    {GameLogType::Level, Type::TrialEnd, Type::TrialStart, true, Type::TrialEnd},
    {GameLogType::Level, Type::TrialFinished, Type::TrialEnd, true, Type::None},
    {GameLogType::Level, Type::LevelEnd, Type::LevelStart, true, Type::None},
    {GameLogType::Level, Type::LevelEnd, Type::None, false, Type::LevelEnd},
    {GameLogType::Level, Type::Quit, Type::LevelEnd, true, Type::None},
};

}

std::shared_ptr<GameLog> GameLog::StartLog(GameLogType logType, GameID gameID, int64_t userID, int64_t playerID,
                                           std::optional<std::string> researchCode) {
    auto log = std::make_shared<GameLog>();
    log->logType = logType;
    // This also becomes part of the archive's file name, so it has to stay the same for as long as
    // the log is saved to one file.
    log->startTime = DateTime::UtcNow().ToUnixMilliseconds();
    log->gameID = gameID;
    log->userID = userID;
    log->playerID = playerID;
    log->researchCode = std::move(researchCode);
    return log;
}

void GameLog::Append(std::unique_ptr<GameLogEvent> event) {
    CheckExpectedEventType(event->eventType);
    events.push_back(std::move(event));
}

void GameLog::LogEvent(GameLogEventType eventType, LogEventParameters parameters) {
    Append(std::make_unique<GameLogEvent>(eventType, std::move(parameters)));
}

// Searches the main list from the oldest event on. Events kept inside a trial are not reached.
bool GameLog::AddParameterToExistingEvent(GameLogEventType eventType, LogEventParameter parameter, int64_t timeStamp) {
    for (const auto& event : events) {
        if (event->eventType == eventType && (timeStamp <= 0 || event->timeStamp == timeStamp)) {
            event->AddParameter(std::move(parameter));
            return true;
        }
    }
    return false;
}

void GameLog::StartScene(const std::string& sceneName) {
    LogEvent(Type::SceneStart, {{"scene", sceneName}});
}

void GameLog::EndScene() {
    LogEvent(Type::SceneEnd);
}

void GameLog::StartLevel(LoggedLevel startedLevel) {
    // The type has to change before the event is logged, so that LevelStart is checked by the
    // level rules, which expect an empty stack.
    logType = GameLogType::Level;
    level = std::move(startedLevel);
    LogEvent(Type::LevelStart, level->description);
}

void GameLog::EndLevel(LogEventParameters resultParams, int replayStimuliCount) {
    if (logType != GameLogType::Level) throw InvalidOperationException("Log type not Level");
    // With LevelStart and TrialStart open, EndTrial replaces TrialStart by TrialEnd. The next
    // check then sees TrialEnd and finishes the trial, which leaves LevelStart on top as LevelEnd
    // expects.
    if (GetStackState() == Type::TrialStart) EndTrial(TrialResult::Canceled, replayStimuliCount);
    if (GetStackState() == Type::TrialEnd) TrialFinished();
    LogEvent(Type::LevelEnd, std::move(resultParams));
}

void GameLog::StartTrial() {
    if (logType != GameLogType::Level || !level) throw InvalidOperationException("Log type is not Level");
    auto trial = std::make_unique<GameLogTrial>(level->trialsNeedTarget);
    // The list owns the trial, and this pointer only observes it. It stays valid as the list
    // grows, because the trial is a separate heap object. It must be set before TrialStart is
    // logged, since LogTrialEvent drops events outside a trial.
    currentTrial = trial.get();
    Append(std::move(trial));
    LogTrialEvent(Type::TrialStart);
}

GameLogTrial& GameLog::OpenTrial() {
    if (!InTrial()) throw InvalidOperationException("Not in trial");
    return *currentTrial;
}

void GameLog::LogTrialValues(const LoggedTrial& trial) {
    OpenTrial().LogTrialValues(trial);
}

void GameLog::LogTrialParameters(const LogEventParameters& parameters) {
    GameLogTrial& trial = OpenTrial();
    if (parameters.empty()) throw ArgumentException("No parameters");
    trial.AddParameters(parameters);
}

void GameLog::LogTrialEvent(GameLogEventType eventType, LogEventParameters parameters) {
    // Unlike OpenTrial, this does not throw outside a trial: the event is reported and left out of
    // the log.
    if (!InTrial())
        return Log::Error("Trying to log trial event {} while not in trial! Scene: {}", eventType,
                          Scenes::Active()->name);
    currentTrial->trialEvents.emplace_back(eventType, std::move(parameters));
    CheckExpectedEventType(eventType);
}

void GameLog::ItemSelected(const std::string& itemLoggingName, bool correct) {
    LogTrialEvent(Type::TrialSelection, {{TRIAL_SELECTION, itemLoggingName}, {"correct", correct}});
}

// The trial stays current after this, so values and parameters can still be added until
// TrialFinished.
void GameLog::EndTrial(TrialResult trialResult, int replayStimuliCount) {
    LogEventParameters parameters{{"trialResult", trialResult}};
    // A count of zero or less is left out of the event.
    if (replayStimuliCount > 0) parameters.emplace_back("replayStimuliCount", replayStimuliCount);
    LogTrialEvent(Type::TrialEnd, std::move(parameters));
}

void GameLog::TrialFinished() {
    LogTrialEvent(Type::TrialFinished);
    currentTrial = nullptr;
}

GameLogEventType GameLog::GetStackState() const {
    return eventStack.empty() ? Type::None : eventStack.back();
}

void GameLog::CheckExpectedEventType(GameLogEventType eventType) {
    // A session that was opened in the middle of a scene never saw that scene start.
    if (eventType == Type::SceneEnd && eventStack.empty()) return;

    // Rules run in table order on the changing stack. For LevelEnd in a level log, the first rule
    // pops LevelStart, then the second finds the stack empty and pushes LevelEnd. Events without a
    // rule for this log type leave the stack alone.
    for (const NestingRule& rule : NESTING_RULES) {
        if (rule.logType != logType || rule.eventType != eventType) continue;
        // A failed check also skips the event's remaining rules, as the stack they would build on
        // is gone.
        if (!ConfirmExpectedEventType(rule.expected, eventType)) return;
        if (rule.pops) eventStack.pop_back();
        if (rule.pushes != Type::None) eventStack.push_back(rule.pushes);
    }
}

bool GameLog::ConfirmExpectedEventType(GameLogEventType expected, GameLogEventType eventType) {
    const Type found = GetStackState();
    if (found == expected) return true;
    // Nothing is open after a mismatch, so a TrialEnd that follows is reported too. Checks pass
    // again from the next event that expects an empty stack, such as LevelStart in a level log.
    eventStack.clear();
    Log::Error("Invalid log state, expecting {} but got {} when calling {} in log type {}", expected, found, eventType,
               logType);
    return false;
}

std::string GameLog::GetPlayerLogServerIdentifier() const {
    // An empty research code counts as none here, and the player's number is used instead.
    return researchCode && !researchCode->empty() ? *researchCode : std::to_string(playerID);
}

}
