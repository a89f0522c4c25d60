#include "ingame/screens/QueuedScreen.h"

#include "core/run/Game.h"
#include "ingame/GameHandler.h"

namespace WendraGame {

bool QueuedScreen::ExitModule() {
    // A second request during the switch would use up the next screen unseen.
    if (!Game::IsLoadingNextModule()) GameHandler::Instance().StartNextModule();
    return true;
}

}
