#pragma once

#include "ingame/games/sentenceforming/SentenceFormingParams.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

class SentencePanel;

/// The child hears a sentence, rises to it in a thought cloud, and builds it there from word cards: a tap moves a
/// card into the first free place, another tap takes it back. Once every place is filled the forward button judges
/// the sentence; wrong words are marked, sent back, and the child tries again.
class SentenceForming : public BaseTrialGame {
public:
    using ModuleParams = SentenceFormingParams;

    static void Describe(Description<SentenceForming>& d);

    std::optional<TrialItems> GenerateTrial() override;
    /// The forward button's action.
    void ApplySentence();
    void SetupWordHolders();

    Ref<SentencePanel> sentencePanel;
    bool freestyle = false;
    /// The current trial's words joined by "|".
    std::string modelSentence;

protected:
    void SetUpGame() override;
    void UpdateGame() override;
    void RecordItemMistake() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

private:
    void TrialShown();
    void RetryAfterWrong();
};

}
