#pragma once

#include "adaptation/TrialItem.h"
#include "data/LevelEnums.h"

namespace WendraGame {

class Trial;
using TrialPtr = std::shared_ptr<Trial>;

/// One question of a level: the items the child sees, which of them are right, and the instructions that go with it.
class Trial {
public:
    /// A trial to give again: copies of the items, with the spoken instructions, the practice and highlight marks, the
    /// try count, category, font and content type. The rest, the multiple-choice mark included, starts afresh.
    TrialPtr Clone() const;

    /// Appends the item itself.
    void AddItem(TrialItemPtr item) { items.push_back(std::move(item)); }
    /// Appends copies.
    void AddItems(const TrialItems& source);

    /// The first target, or null. Once found it is remembered, whatever happens to the items.
    TrialItemPtr firstTarget() const;
    TrialItems GetTargets() const;
    /// Every item that is not a target, whatever its type.
    TrialItems GetDistractors() const;
    bool IdenticalTargetTexts() const;
    /// Whether some item has this rich text, in any letter case.
    bool Contains(const std::string& text) const;
    /// The rich texts of all items run together, as a child would read them in a row.
    std::string getTexts() const;

    /// A sound that was not found is skipped.
    void AddSoundInstruction(const std::optional<RandomSound>& sound);
    void AddSoundInstruction(const std::vector<RandomSound>& sounds);
    void RemoveSoundInstructions() { instructions.clear(); }
    const std::vector<RandomSound>& GetInstructions() const { return instructions; }
    int GetInstructionCount() const { return static_cast<int>(instructions.size()); }
    bool HasInstructions() const { return !instructions.empty(); }

    ItemCase GetItemCase() const { return itemCase; }
    /// Also puts the items that are already there into that case.
    void SetItemCase(ItemCase value);

    int Category() const { return category; }
    void SetCategory(int value);

    std::string ToString() const;

    /// In display order.
    TrialItems items;
    /// Asks the game to show which items are right.
    bool highLightCorrect = false;
    /// Left out of the level's counts of right and wrong trials.
    bool practiceTrial = false;
    /// How often the trial has been given again after a failure.
    int tryCount = 0;
    bool isCategorySet = false;
    /// There are several targets to find, each an answer of its own.
    bool isMultipleChoice = false;
    /// A demonstration to show before this trial.
    TrialPtr demo;
    std::string trialName;
    /// The font of the items; empty for the game's own.
    std::string overrideFont;
    ContentType contentType = ContentType::Undefined;
    /// A written instruction; empty for none.
    std::string textInstruction;

private:
    std::vector<RandomSound> instructions;
    int category = 0;
    ItemCase itemCase = ItemCase::Undefined;
    mutable TrialItemPtr cachedFirstTarget;
};

}
