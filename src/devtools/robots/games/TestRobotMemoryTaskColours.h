#pragma once

#include "devtools/robots/TestRobot.h"

namespace WendraGame {

/// Taps the colour memory task's colours back, mostly in the order asked for, and touches the flower when it thinks
/// the row is done.
class TestRobotMemoryTaskColours : public TestRobot {
protected:
    void OnCreate() override;
    Routine TryToFindTargetAnswer() override;

private:
    void TryOnce();

    Ref<SceneObject> flower;
};

}
