#include "ingame/screens/QueuedScreen.h"

#include "levelselector/BaseLevelSelector.h"

namespace WendraGame {

bool QueuedScreen::ExitModule() {
    // PENDING(ingame): GameHandler::StartNextModule, which ends here when its queue is empty
    BaseLevelSelector::StartLevelSelector();
    return true;
}

}
