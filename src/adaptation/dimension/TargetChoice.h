#pragma once

#include "adaptation/Trial.h"
#include "adaptation/dimension/ContentData.h"

namespace WendraGame {

/// The row that a trial is about and the text of it that the child is asked.
struct TargetChoice {
    const ContentData& row;
    std::string text;
};

/// A new trial that holds only its target.
TrialPtr TrialWithTarget(const std::string& text);

/// Builds trials until it has seen three different targets and lists those. None when a trial cannot be built.
std::optional<std::string> PreviewTargets(const std::function<TrialPtr()>& buildTrial);

/// Draws a place with the chance of its weight's share. With no weight above 0 there is none.
std::optional<size_t> DrawByWeight(const std::vector<float>& weights);

}
