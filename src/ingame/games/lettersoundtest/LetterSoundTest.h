#pragma once

#include "ingame/games/lettersoundtest/LetterSoundTestParams.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

/// The letter-sound test: the letters stand on a board in rows, one is spoken, and the child taps the one heard.
/// A trial becomes active only once its sound has been played.
class LetterSoundTest : public BaseTrialGame {
public:
    using ModuleParams = LetterSoundTestParams;

    std::optional<TrialItems> GenerateTrial() override;

    /// Read from the level; nothing else in the game uses it.
    int AllowedWrongItemSelections() const { return allowedWrongItemSelections; }

private:
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    void InstructionsPlayed();

    int allowedWrongItemSelections = 0;
    int columnCount = 0;
};

}
