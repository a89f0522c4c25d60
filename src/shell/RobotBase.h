#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

/// What the screens know of a robot that plays in a child's place: it is enabled exactly while the test robot is
/// switched on. The robots themselves are in the developer tools, which stand above every screen.
class RobotBase : public Component {};

}
