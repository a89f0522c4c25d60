#pragma once

#include "adaptation/AdaptationBase.h"

namespace WendraGame {

/// Picking the members of a named category, such as all the animals, among members of other categories.
///
/// A content line is one category, its fields between "|": "1" for a category that is asked (anything else only lends
/// its members as wrong answers), the name, the members, then for an asked category the instruction with the names
/// of its sounds in brackets, and the names of the categories that lend it wrong answers:
/// `1 | animals | cat, dog, cow | Find the animals! [sound/instructions/animals] | fruit, toys`.
/// Each asked category gives `itemOccurs` trials, in random order.
class CategoryAdaptation : public AdaptationBase {
public:
    using AdaptationParams = CategoryAdaptationParams;

    struct Category {
        bool isTargetCategory = false;
        std::string categoryName;
        TrialItems targets;
        std::vector<std::string> distractorCategories;
        std::string instructionText;
        /// The names of the instruction's sounds, as a list.
        std::optional<std::string> instructionSoundName;
    };

    int GetTrialsLeft(bool) const override { return static_cast<int>(targetCategories.size()); }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

    const std::vector<Category>& Categories() const { return categories; }

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    /// None for a line that cannot be a category.
    std::optional<Category> ParseCategory(const std::string& line) const;
    /// Names that match no category are reported and dropped, so that a trial never looks for them.
    void CheckDistractorCategories();
    const Category* FindCategory(const std::string& name) const;
    void AddInstructionSounds(Trial& trial, const Category& category) const;
    TrialItems DistractorsFor(const Category& category) const;

    std::vector<Category> categories;
    /// Indices into `categories`, one entry for each trial still to play.
    std::vector<size_t> targetCategories;
    /// The entry of `targetCategories` that the current trial asks; -1 before one is chosen.
    int previousIndex = -1;
    int itemOccurs = 1;
    int targetCount = 999;
    int distractorCount = 6;
};

}
