/*
 * Compares the game time with the last reset on each update. On a timeout it logs, raises the
 * event and then resets, so a lasting standstill is reported again after another full timeout.
 */
#include "devtools/robots/Watchdog.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"

namespace WendraGame {

WENDRA_COMPONENT(Watchdog);

void Watchdog::Describe(Description<Watchdog>& d) {
    d.Field("timeoutValue", &Watchdog::timeoutValue);
}

void Watchdog::Reset() {
    Log::Info("Watchdog ({}) reset.", sceneObject->name);
    watchdogTimer = Time::time;
}

void Watchdog::CheckWatchdog() {
    // With a reset at 100 and a timeout of 600, this fires on the first update past 700.
    if (Time::time > watchdogTimer + timeoutValue) WatchdogTimeout();
}

void Watchdog::WatchdogTimeout() {
    Log::Warning("Wathdog ({}) timed out in \"{}\"! - Timeout: {} seconds, Playtime: {} seconds - {}",
                 sceneObject->name, Scenes::Active()->name, timeoutValue, static_cast<float>(Time::time),
                 DateTime::Now().ToString());
    WatchdogTimeoutListeners.Raise(this);
    Reset();
}

}
