#pragma once

#include "devtools/robots/TestRobot.h"

namespace WendraGame {

class FreestyleForming;
class SentenceTrialObject;

/// Forms the free-style game's words as a child would: mostly one of the hint words not found yet, letter by letter,
/// now and then a word of two letters that may be no word at all, and then touches the forward button.
class FreestyleFormingRobot : public TestRobot {
protected:
    void OnStart() override;
    Routine TryToFindTargetAnswer() override;

private:
    void Step(FreestyleForming& game);
    std::string ChooseWord(const FreestyleForming& game) const;
    /// A tile in the tray whose letters begin the rest of the word.
    Ref<SentenceTrialObject> TileInTray(const FreestyleForming& game, const std::string& rest) const;

    Ref<FreestyleForming> formingGame;
    /// The word being formed now; empty between words.
    std::string word;
};

}
