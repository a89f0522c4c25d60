#pragma once

#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

/// A demonstration of choosing: the answers stand in a row in a garden, the word is spoken, and the child taps the
/// one that was heard. Each trial is one line of the level's content, played as it is written.
class SelectionDemo : public BaseTrialGame {
public:
    std::optional<TrialItems> GenerateTrial() override;

protected:
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
};

}
