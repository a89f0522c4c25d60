#pragma once

#include "data/LearningRecords.h"
#include "data/TrialResult.h"
#include "engine/base/DateTime.h"
#include "engine/scene/Object.h"

namespace WendraGame {

/// Builds the compact record of one level while it is played, and hands it to the player's store at the end.
class MiniLog : public Object {
public:
    /// The time is the start of the level's scene in Unix milliseconds, and is the record's identity.
    void StartLog(const std::string& levelName, int64_t startTimeStampUnix);
    /// Takes the logging names of the trial's targets.
    void StartTrial(const std::vector<std::string>& targets);
    /// Takes the trial's result after and before this answer. Answers after the first wrong one are not recorded.
    void PlayerSelectedAnswer(const std::string& item, TrialResult trialResult, TrialResult trialResultBefore);
    void TrialFinished(TimeSpan trialTime, TimeSpan trialSelectableTime, TimeSpan pauseTime);
    /// Saves the record for the current player. `levelTime` is the scene's time in seconds without its pauses.
    void EndLevel(float levelTime);

    const std::shared_ptr<ProtoMiniLog>& GetMiniLog() const { return miniLog; }
    float GetLevelTrialTime() const { return miniLog->GetTotalTrialTime(); }
    /// Of an even number of trials, the slower of the two in the middle.
    float GetMedianAnswerTime() const;

private:
    ProtoMiniLogTrial& CurrentTrial();

    std::shared_ptr<ProtoMiniLog> miniLog = std::make_shared<ProtoMiniLog>();
    std::optional<ProtoMiniLogTrial> currentMiniLogTrial;
};

}
