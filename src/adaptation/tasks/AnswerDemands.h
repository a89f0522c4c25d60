#pragma once

#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

/// What a test-like level demands of the scored trials: not too many misses in a row, and enough first-try successes
/// in a group of trials. A level that falls short ends there and is not passed.
class AnswerDemands {
public:
    /// Which trials make up the group that is tested.
    enum class Grouping {
        /// Each full block in turn.
        Blocks,
        /// The last ones, before every trial.
        Sliding,
        /// All of them, once there are enough.
        RunningTotal,
    };

    struct Group {
        /// Reads "required/size". A text of another form is reported and gives none; an empty one just gives none.
        static std::optional<Group> Parse(const std::string& text);

        int required = 0;
        int size = 0;
    };

    void Record(bool correctOnFirst) { lastAnswerResults.push_back(correctOnFirst); }
    /// To ask before each new trial; it closes a block that is full.
    bool AllowNextTrial();
    bool AreMet() const { return !TooManyWrongAnswersInRow() && !NotEnoughCorrectAnswers(); }
    bool TooManyWrongAnswersInRow() const;

    /// 0 or less is no limit.
    int maxWrongAnswersInRow = 0;
    std::optional<Group> group;
    Grouping grouping = Grouping::Blocks;

private:
    int WrongAnswersInRow() const;
    bool NotEnoughCorrectAnswers() const;
    bool IsBlockFull() const;

    std::vector<bool> lastAnswerResults;
    /// The index of the first result of the current block.
    int blockStart = 0;
};

}
