#pragma once

#include "engine/base/Color.h"
#include "engine/base/OrderedMap.h"
#include "ingame/games/freestyleforming/FreestyleFormingParams.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class FreeStyleItemKnownChecker;
class HintWord;
class SentencePanel;

/// The child forms words of its own from a set of letter tiles. A row of hint words shows which words can be made,
/// each with only a few of its letters; the forward button checks the word in the cloud, and a word not found yet is
/// revealed. The letter set stays until every hint word is found, and the words found are kept for the player, so a
/// returning child sees them revealed already.
class FreestyleForming : public BaseTrialGame {
public:
    using ModuleParams = FreestyleFormingParams;

    /// The tint of a word found now or found before.
    static constexpr Color FOUND_TINT{0.5f, 1, 0.5f, 1};
    static constexpr Color WRONG_TINT{1, 0.5f, 0.5f, 1};

    static void Describe(Description<FreestyleForming>& d);

    std::optional<TrialItems> GenerateTrial() override;
    /// The forward button's action: checks the word formed in the cloud.
    void ApplySentence();
    /// Every hint word of the letter set is found: the next trial is the next set.
    void ReallyFinishTrial();
    void SetupWordHolders();
    /// The masked form of a hint word: a letter in brackets shows, every other one is a dot.
    static std::string MaskedWord(const std::string& hint);

    Ref<SentencePanel> sentencePanel;
    Ref<SceneObject> hintWordsPanel;
    Ref<HintWord> hintWordTemplate;
    Color unknownColor{0.5f, 0.5f, 0.5f, 1};
    Color knownColor{1, 1, 1, 1};
    /// Faded out at the level's end.
    Ref<SceneObject> itemsCanvas;
    /// The hint words of the letter set, by the word the child forms.
    OrderedMap<std::string, Ref<HintWord>> freestyleMatches;
    int knownAnswers = 0;

protected:
    void SetUpGame() override;
    void UpdateGame() override;
    void RecordItemMistake() override {}
    Routine PlayEndingAnimationRoutine() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

private:
    Ref<HintWord> GetHintWord();
    void SetWordKnown(HintWord& hint, const std::string& word);
    void AddHintWord(const TrialItem& item);
    void TrialShown();
    void NewWordFound(Ref<HintWord> hint, std::string word);
    void WrongWordFormed(std::string loggingSentence);
    void LevelTimedOut();

    /// The trial's tiles and words stay for the next trial start, which gives the same letter set.
    bool reuseTrial = false;
    std::shared_ptr<FreeStyleItemKnownChecker> itemKnownChecker;
};

/// Collects the cloud's slots as each trial becomes active; between two words of a letter set it only clears the
/// cloud, and after the last one it puts the tiles and slots away.
class FreestyleTrialBehaviour : public BaseTrialBehaviour {
public:
    static void Describe(Description<FreestyleTrialBehaviour>& d);

    /// The tile that belongs in the first free slot, as the content orders the letters.
    Ref<BaseTrialObject> GetTargetAnswerObject(bool target, bool testClickability = true) override;

    Ref<SentencePanel> sentencePanel;
    /// The trial now ending finishes its letter set.
    bool reallyFinished = false;

protected:
    void OnStart() override;
    Routine PlayTrialEndAnimationRoutine() override;

private:
    void TrialActive();
};

}
