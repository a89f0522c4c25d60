#pragma once

#include "engine/base/Color.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

class UITrialObject;

/// Shows a minimal pair, two words that differ in one sound, each with its picture: each word alone and spoken, then
/// both, spoken in turn while the other is dimmed, and last both in full with the forward button. Nothing is judged.
class MinimalPairDemo : public BaseTrialGame {
public:
    static void Describe(Description<MinimalPairDemo>& d);

    std::optional<TrialItems> GenerateTrial() override;
    /// The forward button's action.
    void ForwardClick();

    Color normalColor{1, 1, 1, 1};
    Color disabledColor{1, 1, 1, 0.5f};
    Color hiddenColor{1, 1, 1, 0};
    std::vector<Ref<UITrialObject>> trialObjects;

protected:
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

private:
    Routine TrialRoutine();
    /// Speaks the word, or waits the long wait when it has no sound.
    Routine PlayAndWait(std::optional<RandomSound> sound, float shortWait, float longWait);
    Routine OneWordAlone(size_t shown);
    Routine OneWordOfBoth(size_t spoken);
    void Show(size_t index, const Color& word, const Color& picture, bool pictureOn);
};

}
