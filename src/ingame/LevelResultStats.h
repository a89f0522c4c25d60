#pragma once

#include "adaptation/LevelFeedback.h"

#include <algorithm>
#include <memory>

namespace WendraGame {

struct ProtoMiniLog;

/// How one level went. The trial game shares it with the coin collector and the summary.
struct LevelResultStats {
    bool HasFeedback(LevelFeedbackID type) const {
        return std::ranges::find(feedback, type, &LevelFeedback::id) != feedback.end();
    }

    bool levelPassed = false;
    int answersCorrect = 0;
    int answersWrong = 0;
    /// Localised, one line for each reason.
    std::string failReason;
    int rewardCoins = 0;
    /// The messages that the summary chooses from.
    std::vector<LevelFeedback> feedback;
    /// Wrong answers that came too fast to have been meant.
    int speedClickedCount = 0;
    /// In seconds. This and `log` are filled only for a level that keeps a mini-log.
    float medianAnswerTime = 0;
    std::shared_ptr<ProtoMiniLog> log;
};

}
