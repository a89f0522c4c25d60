/*
 * Opens and closes the inventory panel inside a module and keeps the buttons around it in step.
 * InventoryActivator does the switching: it swaps the active scene, hides the module's parts,
 * passes the avatar's look back and forth and raises an event for each change.
 * ExitInventoryNotifier turns the exit button and Escape into a close request that the activator
 * listens to. AvatarButtonManager listens to the opened and closed events and works out from the
 * player's cards and colours which buttons show.
 */
#include "economy/inventory/InventoryActivator.h"

#include "avatar/AvatarColors.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/TimedAvatarScaler.h"
#include "economy/AdventureMapCards.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/inventory/InventoryPanels.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/GameModule.h"
#include "shell/RobotClicks.h"
#include "shell/WhereNext.h"
#include "shell/settings/GameSettings.h"
#include "ui/controls/ScreenSwitches.h"
#include "ui/controls/TutorialButton.h"
#include "ui/input/GInput.h"
#include "ui/limits/ExtraActivityLimits.h"

namespace WendraGame {

WENDRA_COMPONENT(ExitInventoryNotifier);
WENDRA_COMPONENT(InventoryActivator);
WENDRA_COMPONENT(AvatarButtonManager);

void ExitInventoryNotifier::Describe(Description<ExitInventoryNotifier>& d) {
    d.Field("inventory", &ExitInventoryNotifier::inventory);
    d.Operation("OnClick", &ExitInventoryNotifier::OnClick);
}

bool ExitInventoryNotifier::IsInventoryLoaded() const {
    return inventory && inventory->sceneObject->ActiveInHierarchy();
}

void ExitInventoryNotifier::OnCreate() {
    exitButton = GetComponent<Button>();
    if (!inventory) return;
    inventory->CardActivatedListeners.Add(this, &ExitInventoryNotifier::CardActivated);
    inventory->CardChangedListeners.Add(this, &ExitInventoryNotifier::CardChanged);
}

void ExitInventoryNotifier::OnEnable() {
    GInput::OnEscapePressedEvent.Add(this, &ExitInventoryNotifier::OnEscPressed);
}

void ExitInventoryNotifier::OnDisable() {
    GInput::OnEscapePressedEvent.Remove(this);
}

// Compares the panel's state with the last one seen, so the work below is done once for each
// opening or closing. The flag starts as false, so ExitModule is left as it is until the first
// opening.
void ExitInventoryNotifier::OnUpdate() {
    const bool loaded = IsInventoryLoaded();
    if (loaded == isInventoryActive) return;
    isInventoryActive = loaded;
    // The button leaves the module only while the inventory is closed.
    if (const Ref<ExitModule> leave = GetComponent<ExitModule>()) leave->SetEnabled(!loaded);
    // The panel may open long after OnEnable added this handler, so it is moved up again at each
    // opening.
    if (loaded) GInput::OnEscapePressedEvent.MoveToTop(this);
}

void ExitInventoryNotifier::OnClick() {
    // While the panel is closed, the click does nothing here and is left to ExitModule.
    if (IsInventoryLoaded()) NotifyExit();
}

bool ExitInventoryNotifier::OnEscPressed() {
    if (!IsInventoryLoaded()) return false;
    NotifyExit();
    return true;
}

// Only a card of the INVENTORY category locks the button; CardChanged unlocks it, whichever card
// it reports.
void ExitInventoryNotifier::CardActivated(Ref<Card> card) {
    if (card && card->Category() == CardCategory::INVENTORY) SetClickable(false);
}

void ExitInventoryNotifier::CardChanged(Ref<Card>) {
    SetClickable(true);
}

void ExitInventoryNotifier::SetClickable(bool clickable) const {
    if (exitButton) exitButton->interactable = clickable;
}

void InventoryActivator::Describe(Description<InventoryActivator>& d) {
    d.Field("inventory", &InventoryActivator::inventory);
    d.Field("module", &InventoryActivator::module);
    d.Field("exitButton", &InventoryActivator::exitButton);
    d.Field("revertAvatarScaleButton", &InventoryActivator::revertAvatarScaleButton);
    d.Field("enableOnActivation", &InventoryActivator::enableOnActivation);
    d.Field("enableOnDeactivation", &InventoryActivator::enableOnDeactivation);
    d.Field("disableOnActivation", &InventoryActivator::disableOnActivation);
    d.Field("disableOnDeactivation", &InventoryActivator::disableOnDeactivation);
    d.Field("robotExitButtonRestoreProbability", &InventoryActivator::robotExitButtonRestoreProbability);
    d.Field("inventoryAvatar", &InventoryActivator::inventoryAvatar);
    d.Operation("OpenInventory", &InventoryActivator::OpenInventoryTab);
    d.Operation("CloseInventory", &InventoryActivator::CloseInventory);
    d.Operation("ExitClicked", &InventoryActivator::ExitClicked);
}

bool InventoryActivator::IsInventoryOpen() const {
    return inventory && inventory->sceneObject->ActiveSelf();
}

BaseInventory::InventoryTab InventoryActivator::CurrentTab() const {
    return inventory ? inventory->CurrentTab() : BaseInventory::InventoryTab::None;
}

void InventoryActivator::OpenInventoryTab(const std::string& tabName) {
    const std::optional<BaseInventory::InventoryTab> tab = ParseEnum<BaseInventory::InventoryTab>(tabName, true);
    if (!tab) throw ArgumentException(fmt::format("'{}' is no inventory tab", tabName));
    OpenInventory(*tab);
}

// Opens in a fixed order: look and scene are taken over first, then the panel and its tab are set,
// then listeners are told, and the module's parts are hidden last. CloseInventory undoes these
// steps.
void InventoryActivator::OpenInventory(BaseInventory::InventoryTab tab) {
    if (!inventory) return;
    // An open panel only changes its tab. Going on would note the inventory's own scene as the one
    // to return to, and would raise the opened event a second time.
    if (IsInventoryOpen()) {
        inventory->SetCurrentTab(tab);
        return;
    }
    // A restriction ends the opening before anything has been changed, so there is nothing to
    // undo.
    if (LimitExtraActivitiesHandler::HandleRestriction()) return;
    SetExitButtonRobotProbability(1);
    Show(enableOnActivation, true);
    Show(disableOnActivation, false);
    if (revertAvatarScaleButton) revertAvatarScaleButton->SetActive(false);
    if (!moduleAvatar) FindModuleAvatar();
    // The look goes to the inventory's figure here, and CloseInventory hands it back with the
    // changes made meanwhile.
    if (moduleAvatar && inventoryAvatar) inventoryAvatar->SetPlayerAvatarSettings(moduleAvatar->playerAvatarSettings());
    StopAvatarScaling(true);
    // The active scene must be noted before the next line replaces it.
    activeScene = Scenes::Active();
    Scenes::SetActive(sceneObject->GetScene());
    inventory->sceneObject->SetActive(true);
    inventory->SetCurrentTab(tab);
    GInput::OnEscapePressedEvent.Add(this, &InventoryActivator::OnEscPressed);
    GInput::OnEscapePressedEvent.MoveToTop(this);
    // Listeners read IsInventoryOpen and CurrentTab, so the panel and the tab have to be set by
    // now. AvatarButtonManager also notes whether the menu button is on, which must happen before
    // the module's parts are switched off.
    InventoryOpenedListeners.Raise();
    for (const Ref<SceneObject>& part : module)
        if (part) part->SetActive(false);
}

void InventoryActivator::OnCreate() {
    if (const Ref<ExitInventoryNotifier> notifier =
            exitButton ? exitButton->GetComponent<ExitInventoryNotifier>() : nullptr)
        notifier->ClickedListeners.Add(this, &InventoryActivator::HandleInventoryExitButtonClicked);
    SetExitButtonRobotProbability(robotExitButtonRestoreProbability);
}

// The result is kept, so the lookup runs only until a mark has been found or added.
Ref<Component> InventoryActivator::GetExitButtonRobot() {
    if (!exitButtonRobot && exitButton) exitButtonRobot = RobotClicks::FindOrAdd(exitButton);
    return exitButtonRobot;
}

void InventoryActivator::SetExitButtonRobotProbability(float probability) {
    if (GetExitButtonRobot()) RobotClicks::SetProbability(exitButton, probability);
}

// Looks the avatar up by its object's name and only stores the reference; OpenInventory passes the
// look on. A failed search keeps the avatar known before, and the result tells whether there is
// one at all.
bool InventoryActivator::FindModuleAvatar() {
    if (const Ref<SceneObject> found = SceneObject::Find("PlayerMapAvatar"))
        if (const Ref<PlayerAvatar> avatar = found->GetComponentInChildren<PlayerAvatar>()) moduleAvatar = avatar;
    return static_cast<bool>(moduleAvatar);
}

void InventoryActivator::Show(const std::vector<Ref<SceneObject>>& objects, bool shown) {
    for (const Ref<SceneObject>& object : objects)
        if (object) object->SetActive(shown);
}

// Opening switches transitions off and cancels the running ones; closing allows them again and
// brings back the revert button that OpenInventory hid.
void InventoryActivator::StopAvatarScaling(bool stop) const {
    const Ref<TimedAvatarScaler> scaler = FindComponent<TimedAvatarScaler>();
    if (!scaler) return;
    scaler->DoTransitions = !stop;
    if (stop)
        scaler->CancelTransitions(true);
    else if (revertAvatarScaleButton)
        revertAvatarScaleButton->SetActive(true);
}

void InventoryActivator::CloseInventory() {
    // A card that is turning over is in the middle of being used; the way out waits for it.
    if (!IsInventoryOpen() || inventory->AnimatingCard()) return;
    GInput::OnEscapePressedEvent.Remove(this);
    SetExitButtonRobotProbability(robotExitButtonRestoreProbability);
    // The selection is cleared while the panel is still active.
    inventory->SetSelectedItem(nullptr);
    inventory->sceneObject->SetActive(false);
    // Hiding the panel leaves the chooser's own active flag alone, so the chooser is switched off
    // separately.
    if (inventory->infoPanelSwitcher && inventory->infoPanelSwitcher->colorChooser)
        inventory->infoPanelSwitcher->colorChooser->SetActive(false);
    Show(enableOnDeactivation, true);
    Show(disableOnDeactivation, false);
    if (activeScene) Scenes::SetActive(activeScene);
    StopAvatarScaling(false);
    for (const Ref<SceneObject>& part : module)
        if (part) part->SetActive(true);
    // The module's parts are back by now, so listeners set their buttons after that and have the
    // last word.
    InventoryClosedListeners.Raise();
    if (moduleAvatar && inventoryAvatar) moduleAvatar->SetPlayerAvatarSettings(inventoryAvatar->playerAvatarSettings());
}

// One button has two meanings: with the panel open it closes the panel, and only with the panel
// closed does it reach the module. If a card is turning over, CloseInventory refuses and the click
// has no effect.
void InventoryActivator::ExitClicked() {
    if (IsInventoryOpen())
        CloseInventory();
    else if (const Ref<GameModule> owner = GameModule::FindModule())
        owner->ExitModule();
}

bool InventoryActivator::OnEscPressed() {
    // False leaves the key unclaimed while the panel is closed.
    if (!IsInventoryOpen()) return false;
    CloseInventory();
    return true;
}

void InventoryActivator::OnDestroy() {
    // The component can go while the panel is open, when CloseInventory has not yet removed the
    // handler.
    GInput::OnEscapePressedEvent.Remove(this);
}

void AvatarButtonManager::Describe(Description<AvatarButtonManager>& d) {
    d.Field("exitButton", &AvatarButtonManager::exitButton);
    d.Field("menuButton", &AvatarButtonManager::menuButton);
    d.Field("inventoryButton", &AvatarButtonManager::inventoryButton);
    d.Field("avatarButton", &AvatarButtonManager::avatarButton);
    d.Field("avatarColorsButton", &AvatarButtonManager::avatarColorsButton);
    d.Field("petsButton", &AvatarButtonManager::petsButton);
    d.Field("InventoryActivatorNew", &AvatarButtonManager::InventoryActivatorNew);
    d.Field("excludeDefaultColors", &AvatarButtonManager::excludeDefaultColors);
}

void AvatarButtonManager::UpdateButtonsAvailability() {
    // Scenes without a manager are allowed: the call then does nothing. The menu button's state is
    // not noted anew, so this can also be called while the inventory is open.
    if (const Ref<AvatarButtonManager> manager = FindComponent<AvatarButtonManager>())
        manager->UpdateButtonAvailability();
}

// A button set in the scene description wins over the search by name. The highlight is looked up
// among the button's children, starts switched off and stays empty without a button.
void AvatarButtonManager::FindButton(Ref<SceneObject>& button, std::string_view name, Ref<SceneObject>& highlight) {
    if (!button) button = SceneObject::Find(name);
    highlight = button ? button->FindChild("Highlight") : nullptr;
    if (highlight) highlight->SetActive(false);
}

void AvatarButtonManager::OnStart() {
    showMenuAndExit = !WhereNext::AtLevelSelector();
    FindButton(inventoryButton, "InventoryButton", inventoryButtonHilight);
    FindButton(avatarButton, "AvatarButton", avatarButtonHilight);
    // When the game offers no pets, the button is destroyed and its reference cleared, so the
    // later checks treat it as absent.
    if (!HasAny(GameSettings::cardSettings.availableCardCategories, CardCategory::PETS)) {
        if (petsButton) Destroy(petsButton);
        petsButton = nullptr;
    } else {
        FindButton(petsButton, "PetsButton", petsButtonHilight);
    }
    // The first pass notes the menu button's state, on which the later passes build.
    UpdateButtonAvailability(true);
    if (InventoryActivatorNew) {
        InventoryActivatorNew->InventoryOpenedListeners.Add(this, &AvatarButtonManager::InventoryOpened);
        InventoryActivatorNew->InventoryClosedListeners.Add(this, &AvatarButtonManager::InventoryClosed);
    }
}

void AvatarButtonManager::OnDestroy() {
    if (!InventoryActivatorNew) return;
    InventoryActivatorNew->InventoryOpenedListeners.Remove(this, &AvatarButtonManager::InventoryOpened);
    InventoryActivatorNew->InventoryClosedListeners.Remove(this, &AvatarButtonManager::InventoryClosed);
}

// The update must not note the menu button's state here: the button was hidden while the inventory
// was open, so it would be recorded as off and would not come back.
void AvatarButtonManager::InventoryClosed() {
    SwitchTab(BaseInventory::InventoryTab::None);
    UpdateButtonAvailability(false);
}

// Works everything out from scratch on each call; only the noted state of the menu button is
// carried over.
void AvatarButtonManager::UpdateButtonAvailability(bool checkMenuButtonStatus) {
    if (checkMenuButtonStatus && menuButton) wasMenuButtonEnabled = menuButton->ActiveSelf();
    bool menuShown = wasMenuButtonEnabled;
    // In a level selector with the menu button on, a closed inventory shows the menu button and no
    // exit button, and an open one shows the reverse. If the menu button was off when noted, the
    // exit button shows in either case.
    bool exitShown = wasMenuButtonEnabled ? showMenuAndExit : true;

    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    int colors = 0, wearables = 0, pets = 0, ordinary = 0;
    // Without a player all counts stay zero, which hides the inventory, avatar and pets buttons.
    if (player) {
        if (const auto& palette = player->avatarColors())
            colors = excludeDefaultColors ? palette->UnlockedNonDefaultColorsCount() : palette->UnlockedColorsCount();
        const bool onTheMap = AdventureMapCards::IsPlayingAdventureMap();
        // Each card falls into one group at most. One pet, two wearables and one PERMANENT_HIDDEN
        // card of another category show the pets and avatar buttons, but not the inventory button.
        // The hidden kind is tested last, so a hidden pet or wearable still counts.
        for (const CardInfo& card : PlayerInventory::Of(*player->progress())->GetCardList()) {
            // Cards barred from the adventure map are left out while it is being played, so they
            // cannot make a button appear there.
            if (onTheMap && AdventureMapCards::IsCardBlacklisted(card.prefabID)) continue;
            if (card.cardCategory == CardCategory::PETS)
                pets++;
            else if (card.cardCategory == CardCategory::WEARABLE)
                wearables++;
            else if (card.cardPermanentType != CardPermanentType::PERMANENT_HIDDEN)
                ordinary++;
        }
    }
    const bool open = InventoryActivatorNew && InventoryActivatorNew->IsInventoryOpen();
    if (InventoryActivatorNew) {
        menuShown = wasMenuButtonEnabled && !open;
        exitShown = exitShown || open;
    }
    // Without a menu button the exit button shows whatever was worked out above, so there is a way
    // out.
    if (menuButton)
        menuButton->SetActive(menuShown);
    else
        exitShown = true;
    if (exitButton) exitButton->SetActive(exitShown);
    if (inventoryButton) inventoryButton->SetActive(ordinary > 0);
    if (avatarButton) avatarButton->SetActive(colors > 0 || wearables > 0);
    if (petsButton) petsButton->SetActive(pets > 0);
    if (avatarColorsButton) {
        avatarColorsButton->SetActive(open &&
                                      InventoryActivatorNew->CurrentTab() == BaseInventory::InventoryTab::Wearables);
        // The toggle is turned off on each pass, even when its button stays visible.
        SwitchOffColorsToggle();
    }
}

void AvatarButtonManager::SwitchOffColorsToggle() const {
    if (const Ref<Toggle> toggle = avatarColorsButton ? avatarColorsButton->GetComponent<Toggle>() : nullptr)
        toggle->SetIsOn(false);
}

// Sets each highlight from the one tab given, so at most one is lit and None puts all of them out.
void AvatarButtonManager::SwitchTab(BaseInventory::InventoryTab tab) {
    using Tab = BaseInventory::InventoryTab;
    // Both main buttons are needed; with either missing, the pets highlight and the colours button
    // are left untouched too.
    if (!inventoryButton || !avatarButton) return;
    if (inventoryButtonHilight) inventoryButtonHilight->SetActive(tab == Tab::Cards);
    if (avatarButtonHilight) avatarButtonHilight->SetActive(tab == Tab::Wearables);
    if (petsButtonHilight) petsButtonHilight->SetActive(tab == Tab::Pets);
    if (avatarColorsButton) {
        avatarColorsButton->SetActive(tab == Tab::Wearables);
        if (tab == Tab::None) SwitchOffColorsToggle();
    }
    // Opening the pets tab closes the hint on its button, as the player has found the way.
    if (tab == Tab::Pets && petsButton)
        if (const Ref<TutorialButton> hint = petsButton->GetComponent<TutorialButton>()) hint->Close();
}

}
