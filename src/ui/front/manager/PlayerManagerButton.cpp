/*
 * Opens the player manager once the parental gate is passed, and keeps its button disabled while
 * the player selector must wait for a player to load. One component handles the click; the other
 * looks up the selector when enabled and asks it again on every update.
 */
#include "ui/front/manager/PlayerManagerButton.h"

#include "core/run/Game.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "shell/GameModule.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/menus/ParentalGate.h"

namespace WendraGame {

WENDRA_COMPONENT(PlayerManagerButton);
WENDRA_COMPONENT(PlayerManagerButtonVisibility);

void PlayerManagerButton::Describe(Description<PlayerManagerButton>& d) {
    d.Base<Component>();
    d.Operation("StartPlayerManager", &PlayerManagerButton::StartPlayerManager);
}

void PlayerManagerButton::StartPlayerManager() {
    ParentalGate::ShowParentalGate([](bool passed) {
        if (passed) Game::Instance()->ActivateModule(SceneName::PlayerManager, false);
    });
}

void PlayerManagerButtonVisibility::Describe(Description<PlayerManagerButtonVisibility>& d) {
    d.Base<Component>();
    d.Field("playerManagerButton", &PlayerManagerButtonVisibility::playerManagerButton);
}

void PlayerManagerButtonVisibility::OnEnable() {
    playerSelector = GameModule::FindModule<PlayerSelector>();
    // Sets the button right away, so it doesn't show an old state until the next update.
    OnUpdate();
}

void PlayerManagerButtonVisibility::OnUpdate() {
    if (playerManagerButton) playerManagerButton->SetInteractable(CanShowPlayerManager());
}

bool PlayerManagerButtonVisibility::CanShowPlayerManager() const {
    // Without a selector there is nothing to wait for, and the button stays usable.
    return !playerSelector || !playerSelector->MustWaitForPlayerLoad();
}

}
