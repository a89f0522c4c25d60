#pragma once

#include "player/LetterPerformance.h"

namespace WendraGame::stats {

/// How a player's recent trials of each letter went, in both cases. Computed from the mini-logs and never saved.
struct PlayerKnowledge {
    OrderedMap<std::string, LetterPerformance> letterPerf;

    /// An empty performance for a letter that has none.
    LetterPerformance GetPerformance(const std::string& letter) const {
        const LetterPerformance* performance = letterPerf.TryGet(letter);
        return performance ? *performance : LetterPerformance();
    }
};

}
