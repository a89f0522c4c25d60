#pragma once

#include "devtools/robots/TestRobot.h"

namespace WendraGame {

class MemoryGame;
class MemoryGameItemObject;

/// Turns the memory game's cards two at a time: after the first card it mostly remembers where its partner lies, and
/// now and then turns a wrong one.
class TestRobotMemoryGame : public TestRobot {
protected:
    Routine TryToFindTargetAnswer() override;

private:
    void TurnACard(MemoryGame& game);
    static bool Partners(const MemoryGameItemObject& one, const MemoryGameItemObject& other);
};

}
