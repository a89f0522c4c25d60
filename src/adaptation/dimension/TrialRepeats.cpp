/*
 * Counts how often a trial is given again. After a failure `RequestRepeat` must come before
 * `TrialEnded`, which would otherwise clear the count, and `TakeRepeat` then uses up the pending
 * repeat.
 */
#include "adaptation/dimension/TrialRepeats.h"

namespace WendraGame {

bool TrialRepeats::RequestRepeat() {
    if (repeatPreviousTrialCount >= forceRepeatsAfterFailure) return false;
    repeatPreviousTrial = true;
    return true;
}

void TrialRepeats::TrialEnded() {
    if (!repeatPreviousTrial) repeatPreviousTrialCount = 0;
}

TrialPtr TrialRepeats::TakeRepeat() {
    repeatPreviousTrial = false;
    repeatPreviousTrialCount++;
    auto trial = previousTrial->Clone();
    trial->tryCount = repeatPreviousTrialCount;
    // With one repeat allowed, the first is already the last.
    if (highlightOnLastTry && repeatPreviousTrialCount == forceRepeatsAfterFailure) {
        trial->highLightCorrect = true;
        trial->practiceTrial = true;
    }
    return trial;
}

}
