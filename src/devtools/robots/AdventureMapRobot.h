#pragma once

#include "devtools/robots/Robot.h"

namespace WendraGame {

/// Walks the adventure map as a child would: taps the nearest level node, picks one of its levels, and once no level
/// node is left on the map, taps the portal that leads on.
class AdventureMapRobot : public Robot {
private:
    void OnEnable() override;
    Routine RunRobot();
    static bool Step();
};

}
