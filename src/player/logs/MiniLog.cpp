/*
 * Collects what happens in a level into one record, trial by trial. StartLog begins a new record,
 * StartTrial opens a trial, the player's answers go into that open trial, and TrialFinished moves
 * it into the record, which EndLevel then saves. The open trial is kept apart from the record, so
 * one that is still running when the level ends is not in what gets saved.
 */
#include "player/logs/MiniLog.h"

#include "engine/base/Text.h"
#include "player/PlayerHandler.h"
#include "player/logs/MiniLogs.h"

namespace WendraGame {

namespace {

constexpr const char* SEPARATOR = "|";

}

void MiniLog::StartLog(const std::string& levelName, int64_t startTimeStampUnix) {
    miniLog = std::make_shared<ProtoMiniLog>();
    miniLog->levelName = levelName;
    miniLog->startDate = startTimeStampUnix;
}

void MiniLog::StartTrial(const std::vector<std::string>& targets) {
    currentMiniLogTrial.emplace(ProtoMiniLogTrial{});
    CurrentTrial().target = Text::Join(SEPARATOR, targets);
}

ProtoMiniLogTrial& MiniLog::CurrentTrial() {
    if (!currentMiniLogTrial) throw InvalidOperationException("No trial being logged!");
    return *currentMiniLogTrial;
}

void MiniLog::PlayerSelectedAnswer(const std::string& item, TrialResult trialResult, TrialResult trialResultBefore) {
    if (trialResultBefore == TrialResult::Wrong) return;
    ProtoMiniLogTrial& trial = CurrentTrial();
    // Each recorded answer sets this anew, so the last one decides. Answers "a" and then "b" give
    // the text "a|b".
    trial.answerWasCorrect = trialResult == TrialResult::CorrectOnFirst;
    if (!trial.answer || trial.answer->empty())
        trial.answer = item;
    else if (*trial.answer != item)
        *trial.answer += SEPARATOR + item;
}

void MiniLog::TrialFinished(TimeSpan trialTime, TimeSpan trialSelectableTime, TimeSpan pauseTime) {
    // The exchange closes the trial, so a second call, or one without a started trial, adds
    // nothing.
    auto trial = std::exchange(currentMiniLogTrial, std::nullopt);
    if (!trial) return;
    trial->trialTime = static_cast<float>(trialTime.TotalSeconds());
    trial->trialSelectableTime = static_cast<float>(trialSelectableTime.TotalSeconds());
    trial->pauseTime = static_cast<float>(pauseTime.TotalSeconds());
    miniLog->trials.push_back(std::move(*trial));
}

void MiniLog::EndLevel(float levelTime) {
    miniLog->levelTime = levelTime;
    PlayerHandler::CurrentPlayer()->MiniLogs()->SaveMiniLog(miniLog, true);
}

float MiniLog::GetMedianAnswerTime() const {
    std::vector<float> times;
    for (const ProtoMiniLogTrial& trial : miniLog->trials)
        times.push_back(trial.trialSelectableTime);
    if (times.empty()) return 0;
    std::ranges::sort(times);
    // Of the sorted times 2, 3, 5 and 9, index 2 gives 5.
    return times[times.size() / 2];
}

}
