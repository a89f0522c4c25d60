/*
 * Starts an edition in a harness, saves players of known age and opens the selector, so that a
 * test can state the expected strip as plain text. Players must be added before Open() if they are
 * to be there from the start. The edition has to be selected before the first scene runs, which
 * the constructor sees to.
 */
#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "player/PlayerHandler.h"
#include "shell/GameConstants.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/front/selector/PlayerStrip.h"
#include "ui/front/selector/SelectablePlayer.h"

namespace WendraGame {

/// The runtime of an edition, with no player yet.
class SelectorFixture : public testing::Test {
protected:
    explicit SelectorFixture(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : harness(width, height) {
        GameConstants::SelectEdition(edition);
        harness.StartSceneText("[{TolvaniInitializer: {}}]");
    }

    /// Each is a day younger than the one before.
    std::shared_ptr<Player> AddPlayer(const std::string& name, std::optional<std::string> passCode = {}) {
        ++playerCount;
        // IDs run downwards from -101 while creation dates run upwards from 2 January 2024, so the
        // second player is -102, created on 3 January.
        const std::shared_ptr<Player> player = CreateSavedPlayer(name, -100 - playerCount);
        player->SetCreatedTimeStamp(DateTime::FromDate(2024, 1, 1).AddDays(playerCount));
        player->SetPassCode(std::move(passCode));
        // CreateSavedPlayer saved the player without this date and pass code, so they need a save
        // of their own.
        PlayerHandler::SavePlayerToDisk(*player);
        return player;
    }

    void Open() {
        PlayerSelector::StartPlayerSelector();
        // A failed ASSERT leaves only Open(); the test that called it goes on, with the failure
        // recorded.
        ASSERT_TRUE(harness.RunUntil([] { return !Game::IsLoadingNextModule(); }));
        harness.Run(1);
    }

    static Ref<PlayerSelector> Selector() { return GameModule::FindModule<PlayerSelector>(); }

    /// The names on the strip, each followed by a space, with the one at rest in the centre in brackets.
    static std::string Strip() {
        std::string names;
        for (const Ref<SelectablePlayer>& entry : Selector()->strip->VisibleEntries()) {
            const std::string name = entry->PlayerData ? entry->sceneObject->name : "+";
            names += Selector()->strip->IsCentred(entry) ? "[" + name + "] " : name + " ";
        }
        return names;
    }

    static std::string Playing() {
        return PlayerHandler::CurrentPlayer() ? PlayerHandler::CurrentPlayer()->playerName() : "nobody";
    }

    Harness harness;
    int playerCount = 0;
};

}
