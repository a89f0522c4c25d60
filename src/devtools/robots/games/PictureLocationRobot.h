#pragma once

#include "devtools/robots/TestRobot.h"

namespace WendraGame {

class PictureLocationGame;

/// Closes the picture location game's intro and then moves objects as a child would, mostly to the place the
/// sentence names and now and then to another one.
class PictureLocationRobot : public TestRobot {
protected:
    Routine TryToFindTargetAnswer() override;

private:
    void MoveAnObject(PictureLocationGame& game);
};

}
