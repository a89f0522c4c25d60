#pragma once

#include "adaptation/Trial.h"

namespace WendraGame {

/// Keeps the last new trial so that it can be given again after a failure, as often as the level asks.
struct TrialRepeats {
    /// Makes a repeat pending if one is left. Returns whether it did.
    bool RequestRepeat();
    /// To call when a trial has ended: starts the count afresh unless a repeat is pending.
    void TrialEnded();
    /// The pending repeat: a copy of `previousTrial` with its try count, its items in the same order.
    TrialPtr TakeRepeat();

    /// An answer to a trial that was already shown tells nothing.
    float Reliability(float onFirstTry) const { return repeatPreviousTrialCount < 1 ? onFirstTry : 0; }

    int forceRepeatsAfterFailure = 1;
    /// The last repeat is a practice trial that shows its answer.
    bool highlightOnLastTry = false;

    TrialPtr previousTrial;
    bool repeatPreviousTrial = false;
    int repeatPreviousTrialCount = 0;
};

}
