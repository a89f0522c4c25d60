/*
 * Shows a player's card over the running game and opens two other screens, closing all menus first
 * in each case. The card lives in a scene of its own, which is loaded on the first request and
 * added to the running one; later requests reuse the two references that the load leaves behind.
 * Opening the card pauses the game and listens for Escape, and CloseCard undoes both. OnShowMenu
 * decides at each showing whether the card can be asked for.
 */
#include "ui/front/manager/PlayerInfoSubmenu.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "shell/GameModule.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/manager/PlayerManager.h"
#include "ui/front/manager/PlayerManagerExpandedElement.h"
#include "ui/input/GInput.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ProgressDialogUI.h"

namespace WendraGame {

WENDRA_COMPONENT(PlayerInfoSubmenu);

// The class assigns none of these three buttons itself, so their values have to come through this
// description.
void PlayerInfoSubmenu::Describe(Description<PlayerInfoSubmenu>& d) {
    d.Base<BaseMenu>();
    d.Field("playerCardButton", &PlayerInfoSubmenu::playerCardButton);
    d.Field("knownLettersButton", &PlayerInfoSubmenu::knownLettersButton);
    d.Field("progressButton", &PlayerInfoSubmenu::progressButton);
    d.Operation("OpenPlayerCard", &PlayerInfoSubmenu::OpenPlayerCard);
    d.Operation("OpenKnownLetters", &PlayerInfoSubmenu::OpenKnownLetters);
    d.Operation("OpenProgress", &PlayerInfoSubmenu::OpenProgress);
}

// Both buttons are optional. Their settings are read once, at creation, so a later change of a
// setting doesn't show or hide them.
void PlayerInfoSubmenu::OnCreate() {
    if (knownLettersButton) knownLettersButton->SetActive(!GameSettings::generalSettings.letterScreenLetters.empty());
    if (progressButton) progressButton->SetActive(GameSettings::adventureMapSettings.collectProgress);
}

void PlayerInfoSubmenu::OnDestroy() {
    GInput::OnEscapePressedEvent.Remove(this);
}

void PlayerInfoSubmenu::OnShowMenu() {
    const std::shared_ptr<Player> player = PlayerHandler::CurrentPlayer();
    // With no current player the test stops at the first part, before the player is used. It is
    // repeated at each showing because the player or the loaded data may have changed since.
    playerCardButton->SetInteractable(player && player->progress() && player->IsOverviewLoaded());
}

void PlayerInfoSubmenu::OpenPlayerCard() {
    MenuManager::Instance()->CloseAllMenus();
    Game::SetPaused(true, PauseCause::manual);
    PrepareOrOpenCard();
}

void PlayerInfoSubmenu::OpenScreen(SceneName scene) {
    MenuManager::Instance()->CloseAllMenus();
    Game::Instance()->ActivateModule(scene, false);
}

void PlayerInfoSubmenu::PrepareOrOpenCard() {
    if (expandedCardLoaded) return ExpandCard();
    // The menu is hidden while the scene loads, so the routine runs on the scene's module.
    if (const Ref<GameModule> module = GameModule::FindModule()) module->StartRoutine(LoadExpandedCardScene());
}

Routine PlayerInfoSubmenu::LoadExpandedCardScene() {
    const Ref<PlayerInfoSubmenu> self = GetComponent<PlayerInfoSubmenu>();
    Game::SetPaused(true, PauseCause::manual);
    // Set before the wait, so that a second request during the load goes to ExpandCard, which
    // returns while the card isn't ready, and the scene isn't loaded twice.
    expandedCardLoaded = true;
    ProgressDialogUI::ShowProgressDialog("");
    const SceneLoad load = Scenes::Load(PlayerManager::EXPANDED_CARD_SCENE, LoadMode::Additive);
    co_await load.AsWait();
    ProgressDialogUI::CloseProgressDialog();
    // The component may be gone after the wait, and then none of its members may be touched.
    if (!self) co_return;
    if (const Ref<Scene> scene = load.Result())
        for (const Ref<SceneObject>& root : scene->Roots())
            if (const Ref<Canvas> canvas = root->GetComponent<Canvas>()) {
                // The first root with a canvas is taken as the card's screen, and the search ends
                // there.
                canvas->camera = Game::GetGUICamera();
                expandedCardScreen = root;
                break;
            }
    // A card that cannot be shown must not leave the game paused.
    if (!expandedCardScreen) {
        Game::SetPaused(false, PauseCause::manual);
        Log::Error("Didn't find our expanded card canvas!");
        co_return;
    }
    // Inactive objects are searched too, because the card may be switched off in its scene.
    expandedCard = expandedCardScreen->GetComponentInChildren<PlayerManagerExpandedElement>(Inactive::Include);
    if (!expandedCard) {
        Game::SetPaused(false, PauseCause::manual);
        Log::Error("Didn't find the expanded card instance!");
        co_return;
    }
    expandedCard->OnExpandedCardClosed.Add(this, &PlayerInfoSubmenu::CloseCard);
    // Switches the loaded objects off first, since ExpandCard returns at once for a card that is
    // already active. The pause lifted here is set again by ExpandCard.
    CloseCard();
    ExpandCard();
}

void PlayerInfoSubmenu::ExpandCard() {
    if (!IsPlayerCardReady() || expandedCard->sceneObject->ActiveSelf()) return;
    const std::shared_ptr<Player> player = PlayerHandler::CurrentPlayer();
    // Nothing can be shown, so the pause that OpenPlayerCard set is lifted again.
    if (!player || !expandedCard->dummyPlayerCard) return Game::SetPaused(false, PauseCause::manual);
    Game::SetPaused(true, PauseCause::manual);
    GInput::OnEscapePressedEvent.Add(this, &PlayerInfoSubmenu::OnEscPressed);
    // Filled at every opening, so that the card shows the player and the numbers of now.
    expandedCard->dummyPlayerCard->Init(player, nullptr);
    expandedCardScreen->SetActive(true);
    expandedCard->sceneObject->SetActive(true);
    // There is no list of cards here, so null goes in for the manager and the card's own
    // dummyPlayerCard supplies the player.
    expandedCard->SetupExpandedCard(nullptr, expandedCard->dummyPlayerCard);
    expandedCard->AnimateIn(expandedCard->transform->Position());
}

// Runs when the card reports that it was closed and once right after loading, before Escape is
// listened for.
void PlayerInfoSubmenu::CloseCard() {
    Game::SetPaused(false, PauseCause::manual);
    GInput::OnEscapePressedEvent.Remove(this);
    if (expandedCard) expandedCard->sceneObject->SetActive(false);
    if (expandedCardScreen) expandedCardScreen->SetActive(false);
}

// Returns true only if the key press closed the card. The card is asked to close itself, and
// CloseCard follows through OnExpandedCardClosed.
bool PlayerInfoSubmenu::OnEscPressed() {
    if (!expandedCard || !expandedCardScreen || !expandedCard->sceneObject->ActiveInHierarchy()) return false;
    expandedCard->CloseExpandedCard();
    return true;
}

}
