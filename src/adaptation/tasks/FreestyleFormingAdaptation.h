#pragma once

#include "adaptation/AdaptationBase.h"

namespace WendraGame {

class FreeStyleItemKnownChecker;

/// Feeds the free-style forming game. Each group of the content is one letter set: its targets are the letter tiles
/// and every other item a word the child may form from them, written with its visible letters in brackets, as in
/// `a i e | [a]ie [e]i`. The groups come in content order, from the first one with a word the child has not found yet
/// (as the known-word store says), and a group stays on until the game says that all its words are found.
class FreestyleFormingAdaptation : public AdaptationBase {
public:
    using AdaptationParams = FreestyleFormingAdaptationParams;

    /// Fewer letter tiles than this make no letter set.
    static constexpr int MIN_LETTERS = 3;

    int GetTrialsLeft(bool includePracticeTrials) const override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

    /// The game sets it once every word of the current letter set is found, so that the next trial is the next set.
    bool readyForNewTrial = false;

    /// The word of a hint as the child forms it: without the brackets that mark its visible letters.
    static std::string CleanWord(const std::string& hint);

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    /// Whether the store knows every word of the group; true without a store.
    bool AllWordsKnown(const TrialItems& group, const std::string& trialName, std::string& report) const;
    void ChooseStart(int firstUnknown, int afterLastKnown, bool lastKnown);

    std::vector<TrialItems> itemSets;
    std::vector<std::string> trialNames;
    int trialIndex = -1;
    /// Counted on first demand, from the start position.
    mutable int trialsLeft = -1;
    TrialPtr previousTrial;
    TrialPtr forcedNextTrial;
    std::shared_ptr<FreeStyleItemKnownChecker> itemKnownChecker;
};

}
