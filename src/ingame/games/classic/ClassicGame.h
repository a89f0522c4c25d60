#pragma once

#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

/// The plainest game: the answers stand in a row, and the child taps the one that was spoken. A trial with the item
/// "skipTrial" is a rest, in which only a button to go on is shown.
class ClassicGame : public BaseTrialGame {
public:
    std::optional<TrialItems> GenerateTrial() override;
    void SkipTrial() override;

private:
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    void BeginRest();
    std::optional<Rect> FigureArea() const;

    Ref<SceneObject> skipButton;
};

}
