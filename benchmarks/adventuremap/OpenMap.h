#pragma once

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarNavigation.h"
#include "core/run/Game.h"
#include "player/PlayerHandler.h"
#include "shell/GameConstants.h"
#include "support/Harness.h"

namespace WendraGame {

/// The first map of a new player, opened once as the program opens it (a program starts only once in a process).
/// Every benchmark of the process then draws or bakes that same map, driven by the one harness returned.
inline Harness* OpenMeadow() {
    static Harness* const opened = [] {
        auto* harness = new Harness;
        GameConstants::SelectEdition(GameID::Pimora);
        harness->StartSceneText("[{TolvaniInitializer: {}}]");
        PlayerHandler::SetTestPlayer();
        Game::Instance()->ActivateModule(SceneName::AdventureMapLevelSelector, true);
        const bool open = harness->RunUntil([] {
            return AdventureMapLevelSelector::HasInstance() && AdventureMap::HasInstance() &&
                   AvatarNavigator::HasInstance() && AdventureMapLevelSelector::Instance()->EnableInputs();
        });
        harness->Run(1);
        return open ? harness : nullptr;
    }();
    return opened;
}

}
