/*
 * Returns to the level selector through a callback, logging an error when none is set.
 */
#include "economy/ScreenExits.h"

#include "engine/base/Log.h"

namespace WendraGame {

void ScreenExits::StartLevelSelector() {
    if (startLevelSelector)
        startLevelSelector();
    else
        Log::Error("No level selector to go back to");
}

}
