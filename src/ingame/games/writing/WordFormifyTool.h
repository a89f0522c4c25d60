#pragma once

#include "adaptation/Trial.h"

namespace WendraGame {

class MersenneTwister;

/// Turns any trial into one word and the pieces that spell it.
namespace WordFormifyTool {

/// Marks the model word, cuts it into syllables or letters unless the offered parts spell it, and shuffles the items.
/// A trial with a pre-placed part is neither cut nor shuffled. Throws for a trial without items.
TrialPtr WordFormifyTrial(TrialPtr trial, MersenneTwister* random = nullptr);

/// The pieces in the order that spells `targetWord`, which stands at `startIndex` in the whole word; nothing when
/// there is no such order. Distractors and instructions are left out.
std::optional<TrialItems> SortCorrectItemOrder(std::string targetWord, TrialItems itemList, int startIndex);

/// The piece that is bound to the position, or else the pieces that `word` begins with, one for each text.
TrialItems FindCandidates(const std::string& word, const TrialItems& items, int position);

}

}
