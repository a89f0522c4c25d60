#pragma once

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarNavigation.h"
#include "core/run/Game.h"
#include "player/PlayerHandler.h"
#include "shell/GameConstants.h"
#include "shell/settings/GameSettings.h"
#include "support/Harness.h"

#include <limits>
#include <string>

namespace WendraGame {

/// The first map of a new player, opened once as the program opens it (a program starts only once in a process).
/// Every benchmark of the process then draws or bakes that same map, driven by the one harness returned.
inline Harness* OpenMeadow() {
    static Harness* const opened = [] {
        auto* harness = new Harness;
        GameConstants::SelectEdition(GameID::Pimora);
        harness->StartSceneText("[{TolvaniInitializer: {}}]");
        PlayerHandler::SetTestPlayer();
        // The benchmarks run for minutes without a touch, which would pause a child's game.
        GameSettings::generalSettings.autoPauseSeconds = std::numeric_limits<float>::infinity();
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

/// The map scene `scene` of the adventure, gone to as a portal takes the child there, once the first map is open;
/// null when it does not open.
inline Harness* OpenMap(const std::string& scene) {
    Harness* const harness = OpenMeadow();
    if (!harness) return nullptr;
    AdventureMapLevelSelector& selector = *AdventureMapLevelSelector::Instance();
    if (selector.CurrentSceneName() == scene) return harness;
    selector.GotoMap(scene, AvatarNavigator::Instance()->transform->Position(), nullptr);
    const bool open = harness->RunUntil([&] {
        return !AdventureMapLevelSelector::MapSceneIsChanging && selector.CurrentSceneName() == scene &&
               AdventureMap::HasInstance() && AvatarNavigator::HasInstance() && selector.EnableInputs();
    });
    if (!open) return nullptr;
    harness->Run(1);
    return harness;
}

}
