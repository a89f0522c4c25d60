#pragma once

#include "shell/GameModule.h"

namespace WendraGame {

/// One of the screens that wait their turn after a level. Leaving it starts the next.
class QueuedScreen : public GameModule {
public:
    bool ExitModule() override;
};

}
