#pragma once

#include "core/ItemCase.h"
#include "ingame/screens/QueuedScreen.h"
#include "player/LetterPerformance.h"

namespace WendraGame {

class LearnedLetter;
class RectTransform;
struct ProtoItemDistractorKnowledge;

/// The whole alphabet as tiles: it celebrates the letters just learned, marks the known and the troublesome ones, and
/// shows which letters a tapped one gets confused with.
class LearnedLettersScreen : public QueuedScreen {
public:
    static constexpr float LETTER_KNOWN_THRESHOLD = 4;
    /// The least error rate that the warning signs and the tints are scaled to.
    static constexpr float WORST_PERFORMANCE = 0.1f;

    /// The letters learned since the screen was last shown.
    static inline std::vector<std::string> newLetters;
    /// The case in which letters are shown and compared.
    static inline ItemCase letterCaseSetting = ItemCase::Undefined;

    static void Describe(Description<LearnedLettersScreen>& d);

    /// How many letters of the edition's alphabet the current player knows as a capital or as a small letter.
    static int GetLettersKnownInAnyCase();
    /// How many more times the distractor has to be passed over before that is twice as common as choosing it.
    static int CountDistractorRequiredTries(const ProtoItemDistractorKnowledge& knowledge,
                                            const std::string& distractor);
    /// The letter as it is shown, and as it is compared.
    static std::string HandleLetterCase(const std::string& letter);
    static std::string FilterLetterCase(const std::string& letter);

    void Show();
    /// The share of the target's recent answers that were the distractor.
    float GetPerformance(const std::string& target, const std::string& distractor) const;

    void LetterClicked(Ref<LearnedLetter> tile);
    void BackgroundClicked();
    void ChangeCase();

private:
    void OnStart() override;
    void OnDestroy() override { newLetters.clear(); }

    void ComputeLetterPerformance(const std::vector<std::string>& alphabet);
    void AnalyzeLogs();
    float KnowledgeOf(const std::string& letter) const;
    float TroubleWith(const std::string& letter) const;
    Ref<LearnedLetter> CreateTile(const std::string& letter);
    void LayOutTiles();
    void SetButtonsEnabled(bool enable);
    Routine Celebrate(Ref<LearnedLetter> tile, float delay);

    Ref<LearnedLetter> letterTemplate;
    Ref<SceneObject> learnedLetterEffectTemplate;
    Ref<RectTransform> LettersList;
    Ref<SceneObject> backgroundButton;
    /// Shows made-up knowledge, for working on the screen.
    bool testMode = false;

    std::vector<Ref<LearnedLetter>> letters;
    Ref<LearnedLetter> highlighted;
    OrderedMap<std::string, LetterPerformance> letterPerformance;
};

}
