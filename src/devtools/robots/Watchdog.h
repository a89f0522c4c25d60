#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

/// Notices when too much game time has passed without a Reset. It warns, tells its listeners and starts counting again.
class Watchdog : public Component {
public:
    static constexpr float DEFAULT_WATCHDOG_TIMEOUT = 1000;

    static void Describe(Description<Watchdog>& d);

    void Reset();

    float timeoutValue = DEFAULT_WATCHDOG_TIMEOUT;
    Event<Ref<Watchdog>> WatchdogTimeoutListeners;

private:
    void OnEnable() override { Reset(); }
    void OnUpdate() override { CheckWatchdog(); }
    void CheckWatchdog();
    void WatchdogTimeout();

    /// The game time of the last reset.
    double watchdogTimer = 0;
};

}
