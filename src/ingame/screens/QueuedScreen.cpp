#include "ingame/screens/QueuedScreen.h"

#include "ingame/GameHandler.h"
#include "shell/Game.h"

namespace WendraGame {

bool QueuedScreen::ExitModule() {
    // A second request during the switch would use up the next screen unseen.
    if (!Game::IsLoadingNextModule()) GameHandler::Instance().StartNextModule();
    return true;
}

}
