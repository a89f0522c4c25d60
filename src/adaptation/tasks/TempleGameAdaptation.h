#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/TargetSelector.h"
#include "engine/base/Curve.h"
#include "engine/base/Random.h"

#include <array>

namespace WendraGame {

/// The grammatical form in which a hint names a symbol, written in content files as one letter.
WENDRA_ENUM(WordForm, int32_t, Unknown = -1, Nominative, Genitive, Partitive, Elative, ElativePlural, Accusative,
            Dative, Compound, NUM_FORMS);

/// Drives the temple game. It reads the temple content file (symbols with their word forms, symbol sets and hint
/// sentences in groups of rising difficulty), moves the child through the groups as the answers come, and builds
/// each trial from one hint: a target and as many distractors as the hint and the child's progress call for. The
/// player's position across the groups outlives the level. docs/content.md describes the file.
class TempleGameAdaptation : public AdaptationBase {
public:
    using AdaptationParams = TempleGameAdaptationParams;

    static constexpr const char* DEFAULT_CONTENT_FILE = "levels/TempleGameContent.txt";
    static constexpr const char* DEFAULT_GROUP = "default";
    static constexpr int DISTRACTOR_COUNT_POINTS = 100;
    static constexpr int MAX_DISTRACTOR_SLOTS_IN_HINTS = 3;
    static constexpr std::string_view SYMBOL_SEPARATORS = " ,|";
    static constexpr std::string_view COMMA_SEPARATED = ",";

    /// One description of a symbol: its name in each form.
    struct ItemWithWordForms {
        /// The text of the form; the plural elative falls back on the elative, and an empty form on the nominative.
        const std::string& GetForm(WordForm form) const;
        void SetForm(WordForm form, std::string text);

        std::array<std::string, 8> wordForms;
        /// The first hint group, by index, in which this description may be used.
        int DifficultyRestriction = 0;
    };

    struct SymbolSet {
        std::string Name;
        std::vector<std::string> Symbols;

        bool Contains(const std::string& symbol) const;
    };

    struct HintGroup;

    /// One hint sentence with its slot marks, such as "{N0}" for the target in the nominative.
    struct Hint {
        int Difficulty() const { return DifficultyOffset + difficulty; }
        int NumDistractorSlots() const { return NumSlots - 1; }
        float DifficultyNormalized() const;

        HintGroup* ParentGroup = nullptr;
        std::string Text;
        std::string SymbolSet;
        std::string ForcedTarget;
        int DifficultyOffset = 0;
        int UsedCount = 0;
        int SortingFudge = 0;
        int difficulty = 0;
        int NumSlots = 0;
    };
    using HintPtr = std::shared_ptr<Hint>;

    /// The hints of one difficulty step, pooled by their number of distractor slots.
    struct HintGroup {
        float DifficultyProgress() const { return difficultyProgress; }
        void SetDifficultyProgress(float value) { difficultyProgress = std::clamp(value, 0.0f, 1.0f); }
        int NumHints() const;
        /// The most distractors that a hint of the group names; 0 without hints.
        int GetRequiredDistractorCount() const;
        void NormalizeHintDifficulty();

        std::string GroupName;
        std::array<std::vector<HintPtr>, MAX_DISTRACTOR_SLOTS_IN_HINTS + 1> HintTextPools;
        int minHintDifficulty = -1;
        int maxHintDifficulty = -1;

    private:
        float difficultyProgress = 0;
    };
    using HintGroupPtr = std::shared_ptr<HintGroup>;

    /// A slot mark found in a hint: where it starts and its text, "{N0}".
    struct SlotMatch {
        size_t position = 0;
        std::string mark;
    };

    /// Splits at any of the separators and drops empty pieces; separators between double quotes stay in their piece,
    /// and the quotes go.
    static std::vector<std::string> SplitWithQuotes(std::string_view separators, std::string_view input);
    /// "key=value" pieces separated by commas; a piece without a key is logged and skipped.
    static std::vector<std::pair<std::string, std::string>> ParseLineParameters(std::string_view text,
                                                                                bool quotesSupported);
    static WordForm ParseWordForm(char letter);
    /// The well-formed slot marks: "{", a letter or digit, a digit and "}". A brace of any other kind is plain text.
    static std::vector<SlotMatch> GetSlotMatches(std::string_view text);
    /// The number of distinct digits among the slot marks.
    static int CountUniqueFormatSlots(std::string_view text);
    /// Whether the last character before `position` that is not white space ends a sentence.
    static bool IsFirstWordInSentence(std::string_view text, size_t position);

    /// Reads the text of a content file; SetupAdaptation reads the level's own.
    void ParseContent(std::string_view text);

    int GetTrialsLeft(bool includePracticeTrials) const override { return trialsLeft; }
    void PlayerSelectedAnswer(const PlayerAnswer& answer) override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    /// Stores the player's position, unless it was never read because the content was missing.
    void EndAdaptation(const ProtoMiniLog* log, LevelResult result) override;

    float PlayerDifficultyProgress() const { return playerDifficultyProgress; }
    void SetPlayerDifficultyProgress(float value);
    /// The group for the next trial.
    int ChooseTrialDifficultyGroup();

    /// The current hint with its slots filled: digit 0 is the target, 1 to 3 the distractors in the order given.
    std::string GetCurrentHintText(const TrialItem& target, const TrialItems& distractors);
    /// One description of the symbol that the group may use, drawn at random; null for a symbol without any.
    const ItemWithWordForms* GetItemWordForms(const std::string& symbol, int groupIndex) const;

    AnimationCurve DistractorCurve = AnimationCurve::Linear(0, 0, 1, 1);

    // The content.
    OrderedMap<std::string, std::vector<ItemWithWordForms>> itemDefs;
    OrderedMap<std::string, SymbolSet> symbolSets;
    std::vector<HintGroupPtr> groupedHints;
    TrialItems trialItems;
    std::string contentFile = DEFAULT_CONTENT_FILE;

    // Difficulty.
    int trialDifficulty = 0;
    int correctAnswersInRowForFullDifficulty = 0;
    int wrongSelectionsMadeInTrial = 0;
    float difficultyAdvanceMul = 1;
    float difficultyReduceMul = 1;
    float globalDifficultyAdvanceMul = 1;
    float globalDifficultyReduceMul = 1;
    bool canReuseHints = true;
    int minNumberOfItems = 2;
    int maxNumberOfItems = 8;
    int trialsLeft = 0;

    HintPtr currentHint;
    std::vector<std::string> lastHintTextFormats;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;
    TrialItems ParseItemList(const std::vector<std::string>& content) const override;

private:
    // TempleGameContent.cpp
    HintGroup& GetHintTextGroup(const std::string& name);
    void ParseHintLine(const std::string& line, const std::string& groupName);
    void ParseSymbolSetLine(const std::string& line);
    void ParseSymbolLine(const std::string& line);
    void VerifySymbolDefinitions() const;
    TrialItemPtr ParseTempleItem(const std::string& line) const;

    // TempleGameAdaptation.cpp
    HintPtr PickNextHintText(int distractors);
    TrialItems Candidates(const Hint& hint) const;
    TrialItemPtr ChooseTarget(const Hint& hint, const TrialItems& candidates);
    std::optional<std::string> FillSlot(const SlotMatch& slot, const TrialItems& substitutions) const;

    float playerDifficultyProgress = 0;
    /// Whether the stored position was read, and so may be written back.
    bool positionRead = false;
    TargetSelector targetSelector;
    RandomSource rand_;
};

}
