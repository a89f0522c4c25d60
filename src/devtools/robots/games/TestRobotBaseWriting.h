#pragma once

#include "devtools/robots/TestRobot.h"

namespace WendraGame {

class BaseWritingGame;
class WordFormingItem;

/// Fills the writing game's slots in order, now and then with a wrong block.
class TestRobotBaseWriting : public TestRobot {
protected:
    Routine TryToFindTargetAnswer() override;

private:
    void FillSlots(BaseWritingGame& game);
    Ref<WordFormingItem> ChooseBlock(const BaseWritingGame& game, int slot) const;
};

}
