#pragma once

#include "devtools/robots/TestRobot.h"

namespace WendraGame {

/// Plays a game whose answers are places in a text: it undoes a wrong mark, else marks a place that is still
/// missing, and when nothing is left to mark it presses whatever is offered, such as the tick.
class TextClickingRobot : public TestRobot {
public:
    /// A made-up click at that point of the screen, for the object's own click handlers.
    static void ClickUIObjectAtPosition(Ref<SceneObject> object, float x, float y);

protected:
    Routine TryToFindTargetAnswer() override;
};

}
