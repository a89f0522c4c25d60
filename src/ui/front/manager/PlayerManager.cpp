/*
 * Fills one list with cards for active players, groups or archived players, and keeps the action
 * buttons in step with what is selected. Each tab switch ends in ShowTabContents, which throws the
 * old cards away, builds new ones, sets the background colour and group buttons, and then chooses
 * the sort. The listed cards are held in playerElements, from which selections are counted and
 * collected. ExpandCard opens one card enlarged after its statistics are updated, with the
 * progress indicator acting as a lock meanwhile. The enlarged card comes from a separate scene,
 * whose loading starts in OnCreate.
 */
#include "ui/front/manager/PlayerManager.h"

#include "accounts/ArchivedPlayers.h"
#include "accounts/UserHandler.h"
#include "core/text/Language.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "player/Player.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "player/stats/PlayerStatsProvider.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/manager/PlayerManagerExpandedElement.h"
#include "ui/front/selector/PlayerGroupList.h"
#include "ui/input/GInput.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(PlayerManager);

// Most widgets here are tested for null before use, so a scene can do without them. PlayersList is
// used untested and must be set, as must the card templates that are cloned into it.
void PlayerManager::Describe(Description<PlayerManager>& d) {
    d.Base<GameModule>();
    d.Field("playerCardTemplate", &PlayerManager::playerCardTemplate);
    d.Field("groupCardTemplate", &PlayerManager::groupCardTemplate);
    d.Field("infoCardTemplate", &PlayerManager::infoCardTemplate);
    d.Field("PlayersList", &PlayerManager::PlayersList);
    d.Field("scrollRect", &PlayerManager::scrollRect);
    d.Field("playerGroupList", &PlayerManager::playerGroupList);
    d.Field("playersTabObjects", &PlayerManager::playersTabObjects);
    d.Field("playersTabHighlight", &PlayerManager::playersTabHighlight);
    d.Field("groupsTabObjects", &PlayerManager::groupsTabObjects);
    d.Field("groupsTabHighlight", &PlayerManager::groupsTabHighlight);
    d.Field("archiveTabObjects", &PlayerManager::archiveTabObjects);
    d.Field("archiveTabHighlight", &PlayerManager::archiveTabHighlight);
    d.Field("sortingPanel", &PlayerManager::sortingPanel);
    d.Field("actionPanel", &PlayerManager::actionPanel);
    d.Field("archiveViewActionPanel", &PlayerManager::archiveViewActionPanel);
    d.Field("archiveViewActionButtons", &PlayerManager::archiveViewActionButtons);
    d.Field("groupActionPanel", &PlayerManager::groupActionPanel);
    d.Field("sortingButton", &PlayerManager::sortingButton);
    d.Field("selectAllButton", &PlayerManager::selectAllButton);
    d.Field("archiveButton", &PlayerManager::archiveButton);
    d.Field("unarchiveButton", &PlayerManager::unarchiveButton);
    d.Field("groupSelectorButton", &PlayerManager::groupSelectorButton);
    d.Field("sharePlayersButton", &PlayerManager::sharePlayersButton);
    d.Field("renamePlayerButton", &PlayerManager::renamePlayerButton);
    d.Field("levelQueueButton", &PlayerManager::levelQueueButton);
    d.Field("newPlayerGroupButton", &PlayerManager::newPlayerGroupButton);
    d.Field("renameGroupButton", &PlayerManager::renameGroupButton);
    d.Field("removePlayerGroupButton", &PlayerManager::removePlayerGroupButton);
    d.Field("sharePlayerGroupButton", &PlayerManager::sharePlayerGroupButton);
    d.Field("correctPercentageSortButton", &PlayerManager::correctPercentageSortButton);
    d.Field("alertLevelSortButton", &PlayerManager::alertLevelSortButton);
    d.Field("firstSort", &PlayerManager::firstSort);
    d.Field("mainCamera", &PlayerManager::mainCamera);
    d.Field("playersBackColor", &PlayerManager::playersBackColor);
    d.Field("archivedPlayersBackColor", &PlayerManager::archivedPlayersBackColor);
    d.Field("groupsBackColor", &PlayerManager::groupsBackColor);
    d.Field("mainCanvasGroup", &PlayerManager::mainCanvasGroup);
    d.Field("mainCanvasFade", &PlayerManager::mainCanvasFade);
    d.Field("progressIndicator", &PlayerManager::progressIndicator);
    d.Field("emptyListNote", &PlayerManager::emptyListNote);
    d.Operation("SwitchToPlayersTab", &PlayerManager::SwitchToPlayersTab);
    d.Operation("SwitchToGroupsTab", &PlayerManager::SwitchToGroupsTab);
    d.Operation("SwitchToArchiveTab", &PlayerManager::SwitchToArchiveTab);
    d.Operation("ToggleSortingPanel", &PlayerManager::ToggleSortingPanel);
    d.Operation("SelectAllPlayers", &PlayerManager::SelectAllPlayers);
    d.Operation("ExitSelectionMode", &PlayerManager::ExitSelectionMode);
    d.Operation("ArchiveSelectedPlayers", &PlayerManager::ArchiveSelectedPlayers);
    d.Operation("RenamePlayer", &PlayerManager::RenamePlayer);
    d.Operation("ConfirmDeleteGroups", &PlayerManager::ConfirmDeleteGroups);
    d.Operation("OpenPlayerGroupAssignmentDialog", &PlayerManager::OpenPlayerGroupAssignmentDialog);
    d.Operation("OpenPlayerSharingDialog", &PlayerManager::OpenPlayerSharingDialog);
    d.Operation("EditPlayerLevelQueue", &PlayerManager::EditPlayerLevelQueue);
    d.Operation("CreateNewPlayerGroup", &PlayerManager::CreateNewPlayerGroup);
    d.Operation("RenamePlayerGroup", &PlayerManager::RenamePlayerGroup);
    d.Operation("OpenGroupSharingDialog", &PlayerManager::OpenGroupSharingDialog);
    d.Operation("OpenForceSync", &PlayerManager::OpenForceSync);
    d.Operation("OnPlayerGroupChanged", &PlayerManager::OnPlayerGroupChanged);
}

void PlayerManager::OnCreate() {
    mustHaveCurrentPlayer = false;
    // Started this early so that the enlarged card is likely to be ready when first wanted. Until
    // it is, ExpandCard ignores requests.
    StartRoutine(LoadExpandedCard());
    PlayerHandler::PlayerDeletedEvent.Add(this, &PlayerManager::OnPlayerDeleted);
}

void PlayerManager::OnStart() {
    const Ref<Tolvani> tolvani = Tolvani::TolvaniInstance();
    // Brings time back to normal speed, in case an earlier screen left it slowed or stopped. While
    // the test robot is active, the scale stays as it is.
    if (!tolvani || !tolvani->testRobotActive()) Time::timeScale = 1;
    const std::shared_ptr<IPlayerStatsProvider>& stats = GameSettings::PlayerStatsProvider();
    // Without a statistics provider both of these sort buttons are hidden.
    ShowButton(correctPercentageSortButton, stats && stats->showCorrectPercentageSorting);
    ShowButton(alertLevelSortButton, stats && stats->SupportsAlerts());
    sortFields.clear();
    // The panel may be closed; a button that the edition hides is no sort.
    sortFields = FindComponents<PlayerManagerSort>(Inactive::Include);
    // ActiveSelf looks at the button's own switch and not at its parents, so a closed panel
    // doesn't drop its buttons. This has to come after the two ShowButton calls above, which set
    // that switch.
    std::erase_if(sortFields, [](const auto& sort) { return !sort->sceneObject->ActiveSelf(); });
    SetCurrentMode(PlayerManagerMode::Normal);
    ArchivedPlayers::ResetArchivedList();
    ArchivedPlayers::archivedPlayerIDs();
    if (progressIndicator) progressIndicator->SetActive(false);
    // The indicator has to be off by now, or ExpandCard would return at its first test. If the
    // card's scene is still loading, the call only writes a log line, and LoadExpandedCard hides
    // the card when it is done.
    ExpandCard(nullptr);
    // Passes false because no sorting has been chosen on this screen yet, so there is none to
    // save.
    SwitchToPlayersTab(false);
    // Local users get no group features. ShowTabContents keeps the group buttons hidden for them
    // on later switches, and the objects of the groups tab are switched off here once.
    if (UserHandler::Instance().CurrentUser()->isLocal()) {
        SetGroupButtonsVisibility(false);
        for (const Ref<SceneObject>& object : groupsTabObjects)
            object->SetActive(false);
    }
    ShowButton(renamePlayerButton, GameSettings::playerCreation.allowRenamingPlayers);
    ShowButton(levelQueueButton, GameSettings::uiSettings.userEditableLevelQueue);
    if (archiveViewActionButtons) {
        // Each copy is moved to the front, so the one made last leads: the sorting button comes
        // first, then select all, then whatever the panel already held.
        if (selectAllButton) Clone(selectAllButton->sceneObject, archiveViewActionButtons)->SetAsFirstSibling();
        if (sortingButton) Clone(sortingButton->sceneObject, archiveViewActionButtons)->SetAsFirstSibling();
    }
}

void PlayerManager::OnDestroy() {
    SaveSortingOrder();
    // The tween's completion callback writes to this object, so it must not outlive it. An ID of 0
    // means that no fade is running.
    if (backgroundDimTweenID != 0) Tween{backgroundDimTweenID}.Stop();
    PlayerHandler::PlayerDeletedEvent.Remove(this, &PlayerManager::OnPlayerDeleted);
    // Needed when the screen goes away with the enlarged card still open, since the listener is
    // otherwise removed when ExpandCard gets a null card.
    GInput::OnEscapePressedEvent.Remove(this);
}

// Finds the enlarged card in its own scene and leaves it switched off, ready for ExpandCard. If
// the canvas or the card isn't found, the error is logged, the list works on, and ExpandCard keeps
// ignoring requests.
Routine PlayerManager::LoadExpandedCard() {
    const SceneLoad load = Scenes::Load(EXPANDED_CARD_SCENE, LoadMode::Additive);
    co_await load.AsWait();
    const Ref<Scene> scene = load.Result();
    if (scene)
        for (const Ref<SceneObject>& root : scene->Roots()) {
            // The first root that has a canvas becomes the card's screen.
            if (const Ref<Canvas> canvas = root->GetComponent<Canvas>()) {
                canvas->camera = Game::GetGUICamera();
                expandedCardScreen = root;
                break;
            }
        }
    if (!expandedCardScreen) {
        Log::Error("Didn't find our expanded card canvas!");
        co_return;
    }
    expandedCard = expandedCardScreen->GetComponentInChildren<PlayerManagerExpandedElement>(Inactive::Include);
    if (!expandedCard) {
        Log::Error("Didn't find the expanded card instance!");
        co_return;
    }
    expandedCardScreen->SetActive(false);
    expandedCard->sceneObject->SetActive(false);
    // On this screen the enlarged card is always set up from a card in the list, so its built-in
    // dummy card isn't needed. The pointer is cleared as well, so that nothing uses the destroyed
    // object.
    if (expandedCard->dummyPlayerCard) {
        Destroy(expandedCard->dummyPlayerCard->sceneObject);
        expandedCard->dummyPlayerCard = nullptr;
    }
}

// Saves the sorting only when the user made the switch; OnStart passes false.
void PlayerManager::SwitchToPlayersTab(bool userInitiated) {
    if (userInitiated) SaveSortingOrder();
    if (actionPanel) actionPanel->SetActive(true);
    if (groupActionPanel) groupActionPanel->SetActive(false);
    ShowTabContents(PlayerManagerTab::PlayersTab);
}

void PlayerManager::SwitchToGroupsTab() {
    SaveSortingOrder();
    if (actionPanel) actionPanel->SetActive(false);
    // Hidden here because ListGroups doesn't touch this panel, and it would stay visible when
    // coming from the archive.
    if (archiveViewActionPanel) archiveViewActionPanel->SetActive(false);
    if (groupActionPanel) groupActionPanel->SetActive(true);
    ShowTabContents(PlayerManagerTab::GroupsTab);
}

// The action panel switched on here doesn't stay: ListPlayers, reached through ShowTabContents,
// replaces it with the archive's own panel.
void PlayerManager::SwitchToArchiveTab() {
    SaveSortingOrder();
    if (actionPanel) actionPanel->SetActive(true);
    if (groupActionPanel) groupActionPanel->SetActive(false);
    ShowTabContents(PlayerManagerTab::ArchiveTab);
}

void PlayerManager::ToggleSortingPanel() {
    if (sortingPanel) sortingPanel->SetActive(!sortingPanel->ActiveSelf());
}

void PlayerManager::SetCurrentTab(PlayerManagerTab tab) {
    currentTab = tab;
    if (playersTabHighlight) playersTabHighlight->SetActive(tab == PlayerManagerTab::PlayersTab);
    if (groupsTabHighlight) groupsTabHighlight->SetActive(tab == PlayerManagerTab::GroupsTab);
    if (archiveTabHighlight) archiveTabHighlight->SetActive(tab == PlayerManagerTab::ArchiveTab);
}

// Rebuilds the whole list for the tab, also when it is already the current one, which is how
// changes to groups and players reach the screen. Group buttons are hidden on the archive tab for
// every user and on the other two tabs only for local users.
void PlayerManager::ShowTabContents(PlayerManagerTab tab) {
    SetCurrentTab(tab);
    const bool local = UserHandler::Instance().CurrentUser()->isLocal();
    if (tab == PlayerManagerTab::ArchiveTab) {
        ListPlayers(PlayerType::ARCHIVED);
        if (mainCamera) mainCamera->backgroundColor = archivedPlayersBackColor;
        SetGroupButtonsVisibility(false);
    } else if (tab == PlayerManagerTab::GroupsTab) {
        ListGroups();
        if (mainCamera) mainCamera->backgroundColor = groupsBackColor;
        SetGroupButtonsVisibility(!local);
    } else {
        ListPlayers(PlayerType::ACTIVE);
        if (mainCamera) mainCamera->backgroundColor = playersBackColor;
        SetGroupButtonsVisibility(!local);
    }
    // Comes last, because the cards it concerns have only just been created.
    ChooseSortingField();
}

void PlayerManager::SetGroupButtonsVisibility(bool visible) {
    for (const Ref<Selectable>& button :
         std::initializer_list<Ref<Selectable>>{groupSelectorButton, newPlayerGroupButton, removePlayerGroupButton,
                                                sharePlayerGroupButton, sharePlayersButton, renameGroupButton})
        ShowButton(button, visible);
}

// A missing button is passed over, so callers needn't test for it.
void PlayerManager::ShowButton(Ref<Selectable> button, bool shown) {
    if (button) button->sceneObject->SetActive(shown);
}

void PlayerManager::SetButtonInteractable(Ref<Selectable> button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

// Forgets the cards before destroying them, so that neither playerElements nor infoCard refers to
// a destroyed object. With infoCard null, UpdateArchivedPlayersInfoCard makes a new one when it
// next needs it.
void PlayerManager::ClearList() {
    infoCard = nullptr;
    playerElements.clear();
    // The loop runs over its own copy of the children, so destroying them can't disturb it.
    const std::vector<Ref<SceneObject>> children = PlayersList->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        DestroyNow(*child);
}

// Builds the cards for one kind of player. ACTIVE takes the current group without its archived
// players, ARCHIVED takes the archive group, and ALL takes the current group unfiltered. With ALL,
// neither the archive nor the unarchive button is shown.
void PlayerManager::ListPlayers(PlayerType type) {
    ShowButton(archiveButton, type == PlayerType::ACTIVE);
    ShowButton(unarchiveButton, type == PlayerType::ARCHIVED);
    showingArchivedPlayers = type == PlayerType::ALL || type == PlayerType::ARCHIVED;
    if (archiveViewActionPanel) archiveViewActionPanel->SetActive(type == PlayerType::ARCHIVED);
    if (actionPanel) actionPanel->SetActive(type != PlayerType::ARCHIVED);
    // After the panels are shown, so that their buttons show whether they can be pressed.
    SetCurrentMode(PlayerManagerMode::Normal);
    ClearList();

    const Shared<User>& user = UserHandler::Instance().CurrentUser();
    std::vector<std::shared_ptr<Player>> players;
    if (type == PlayerType::ARCHIVED) {
        const Shared<PlayerGroup> archive = user->LoadArchivedGroup();
        // IDs for which the archive group has no player object are skipped.
        for (const int64_t playerID : archive->playerIDs)
            if (const std::shared_ptr<Player> player = archive->GetPlayer(playerID)) players.push_back(player);
    } else {
        players = user->CurrentGroup()->iterablePlayers();
    }
    for (const std::shared_ptr<Player>& player : players) {
        const bool archived = ArchivedPlayers::IsArchived(player->playerID());
        // Archived players can still be members of the current group, so ACTIVE has to filter them
        // out. For ALL neither half of the test holds, and nobody is skipped.
        if ((type == PlayerType::ACTIVE && archived) || (type == PlayerType::ARCHIVED && !archived)) continue;
        // Loaded before Init, so that the card has the player's progress to show.
        if (!player->IsOverviewLoaded()) player->LoadLocalProgressOverview(true);
        const Ref<PlayerManagerElement> card =
            Clone(playerCardTemplate, PlayersList)->GetComponent<PlayerManagerElement>();
        card->sceneObject->SetActive(true);
        card->Init(player, GetComponent<PlayerManager>());
        playerElements.push_back(card);
    }
    // The card about archived members makes sense only where they were left out of the list.
    if (type == PlayerType::ACTIVE) UpdateArchivedPlayersInfoCard();
    UpdateEmptyListNote();
}

// Counts only real cards. A group whose members are all archived therefore shows this note
// together with the card that tells how many there are.
void PlayerManager::UpdateEmptyListNote() {
    if (emptyListNote) emptyListNote->SetActive(playerElements.empty());
}

// Tells how many members of the current group are missing from the list because they are archived.
// With members 4, 7 and 9 and an archive of 7, 9 and 12, the count is 2; player 12 belongs to
// another group and isn't counted.
void PlayerManager::UpdateArchivedPlayersInfoCard() {
    const Shared<User>& user = UserHandler::Instance().CurrentUser();
    const Shared<PlayerGroup> archive = user->LoadArchivedGroup();
    int archived = 0;
    for (const int64_t playerID : user->CurrentGroup()->playerIDs)
        if (archive->ContainsPlayerID(playerID)) ++archived;
    if (archived == 0) {
        if (infoCard) infoCard->SetActive(false);
        return;
    }
    if (!infoCard) infoCard = Clone(infoCardTemplate, PlayersList);
    infoCard->SetActive(true);
    // Keeps the note below the player cards, also when an existing one is reused.
    infoCard->SetAsLastSibling();
    if (const Ref<Label> label = infoCard->GetComponentInChildren<Label>())
        label->text = " + " + Format::Composite(Language::Get("playerGroups_archivedPlayersInGroup"), archived);
}

// Lists the user's own groups by name. The default and archive groups are left out.
void PlayerManager::ListGroups() {
    SetCurrentMode(PlayerManagerMode::Normal);
    if (sortingPanel) sortingPanel->SetActive(false);
    ClearList();
    std::vector<std::shared_ptr<PlayerGroup>> groups = UserHandler::Instance().CurrentUser()->GetAllPlayerGroups();
    std::erase_if(groups, [](const auto& group) { return group->isDefaultOrArchived(); });
    const std::string language = SortLanguage();
    // Names are compared by the rules of the sort language, not by character codes. Groups whose
    // names compare equal keep the order in which the user's list gave them.
    std::ranges::stable_sort(groups, [&language](const auto& a, const auto& b) {
        return Text::Compare(a->groupName, b->groupName, language) < 0;
    });
    const Shared<PlayerGroup> archive = UserHandler::Instance().CurrentUser()->LoadArchivedGroup();
    for (const std::shared_ptr<PlayerGroup>& group : groups) {
        const Ref<PlayerManagerElement> card =
            Clone(groupCardTemplate, PlayersList)->GetComponent<PlayerManagerElement>();
        card->sceneObject->SetActive(true);
        // The archive is fetched once before the loop and handed to each group card.
        card->Init(group, GetComponent<PlayerManager>(), archive);
        playerElements.push_back(card);
    }
    UpdateEmptyListNote();
}

// Switches on the buttons that act on selected cards, or off in any other mode, and closes the
// sorting panel. It leaves the cards' own selection alone, so a caller that wants them deselected
// has to do that itself, as ExitSelectionMode does.
void PlayerManager::SetCurrentMode(PlayerManagerMode mode) {
    currentMode = mode;
    if (sortingPanel) sortingPanel->SetActive(false);
    const bool selecting = mode == PlayerManagerMode::Selection;
    for (const Ref<Selectable>& button :
         std::initializer_list<Ref<Selectable>>{archiveButton, unarchiveButton, groupSelectorButton, sharePlayersButton,
                                                removePlayerGroupButton, sharePlayerGroupButton, levelQueueButton})
        SetButtonInteractable(button, selecting);
    // Renaming depends on the number of selected cards as well as on the mode, so it is decided
    // separately.
    UpdateRenameButtons();
}

void PlayerManager::UpdateRenameButtons() {
    // Exactly one card must be selected: with 0 or 2 selected, both buttons are off. Outside
    // selection mode the cards aren't counted.
    const bool one = currentMode == PlayerManagerMode::Selection && CountSelectedPlayers() == 1;
    SetButtonInteractable(renameGroupButton, one);
    SetButtonInteractable(renamePlayerButton, one);
}

int PlayerManager::CountSelectedPlayers() const {
    return static_cast<int>(std::ranges::count_if(playerElements, [](const auto& card) { return card->IsSelected(); }));
}

// Replaces whatever the caller's vector held with the selected cards, in the order of
// playerElements.
void PlayerManager::GetSelectedElements(std::vector<Ref<PlayerManagerElement>>& selected) const {
    selected.clear();
    for (const Ref<PlayerManagerElement>& card : playerElements)
        if (card->IsSelected()) selected.push_back(card);
}

// Selects every card, or deselects them all if they were all selected already. With 3 of 5
// selected, the other 2 join them; with 5 of 5, none stays selected. On the groups tab it works on
// the group cards.
void PlayerManager::SelectAllPlayers() {
    const bool all = CountSelectedPlayers() == static_cast<int>(playerElements.size());
    // The loop runs over a copy, so it stays valid even if selecting a card leads to a change of
    // playerElements.
    const std::vector<Ref<PlayerManagerElement>> cards = playerElements;
    for (const Ref<PlayerManagerElement>& card : cards)
        card->SetSelected(!all);
}

void PlayerManager::ExitSelectionMode() {
    const std::vector<Ref<PlayerManagerElement>> cards = playerElements;
    for (const Ref<PlayerManagerElement>& card : cards)
        card->SetSelected(false);
    // Set after the cards are deselected, so that the mode ends as Normal whatever deselecting
    // them sets off.
    SetCurrentMode(PlayerManagerMode::Normal);
}

// The group's ID isn't needed, since the current tab is rebuilt from the user's data. The sorting
// is saved first because the rebuild chooses it anew.
void PlayerManager::OnPlayerGroupChanged(int64_t) {
    SaveSortingOrder();
    ShowTabContents(currentTab);
}

// The deleted player's card disappears with the rebuild, and any selection is lost with it.
void PlayerManager::OnPlayerDeleted(std::shared_ptr<Player>) {
    SaveSortingOrder();
    ShowTabContents(currentTab);
}

// Fills the player's card again in place, which spares a rebuild and keeps the card's position.
// The match is by object, not by ID, so the player passed in must be the same object that the card
// holds.
void PlayerManager::ImmigrantLanguageChanged(const std::shared_ptr<Player>& player) {
    for (const Ref<PlayerManagerElement>& card : playerElements)
        if (card->playerRef == player) card->Init(player, GetComponent<PlayerManager>());
}

// Loads a player's thumbnail on the first request and answers from the cache after that. An empty
// result is stored too, so a player without a picture isn't loaded again for each card.
std::shared_ptr<Texture> PlayerManager::GetCachedThumbnail(Player& player) {
    const auto found = thumbnailCache.find(player.playerID());
    if (found != thumbnailCache.end()) return found->second;
    return thumbnailCache[player.playerID()] = player.LoadThumbnail();
}

// Opens the given card enlarged, or closes the enlarged one when the card is null. While the
// indicator is visible an opening is under way, and both kinds of request are ignored.
void PlayerManager::ExpandCard(Ref<PlayerManagerElement> card) {
    if (progressIndicator && progressIndicator->ActiveSelf()) return;
    if (!expandedCard || !expandedCardScreen) return Log::Info("The expanded card is not yet loaded, ignoring..");
    if (!card) {
        GInput::OnEscapePressedEvent.Remove(this);
        expandedCardScreen->SetActive(false);
        expandedCard->sceneObject->SetActive(false);
        return;
    }
    if (progressIndicator) progressIndicator->SetActive(true);
    // The screen goes on at once while the card on it stays off. UpdateStatsAndShow later takes an
    // inactive screen as the sign that the opening was abandoned.
    expandedCardScreen->SetActive(true);
    expandedCard->sceneObject->SetActive(false);
    StartRoutine(UpdateStatsAndShow(card));
}

// Brings the player's statistics up to date before the card is shown. With no provider it goes
// straight to showing the card, without waiting.
Routine PlayerManager::UpdateStatsAndShow(Ref<PlayerManagerElement> card) {
    const std::shared_ptr<IPlayerStatsProvider> stats = GameSettings::PlayerStatsProvider();
    const std::shared_ptr<Player> player = card->playerRef;
    if (stats) {
        // Lets a frame pass first, so that the indicator can appear before the update starts.
        co_await NextFrame();
        // Empty means no answer yet, while false and true are the answer itself. It is shared with
        // the callback, so the callback can still write to it if this routine has ended. If the
        // answer comes during the call, the wait below is over at once.
        auto finished = std::make_shared<std::optional<bool>>();
        stats->UpdatePlayerStatsIfRequired(player, [finished](bool ready) { *finished = ready; }, false);
        co_await Until([finished] { return finished->has_value(); });
        // The first star reaches the optional and the second its value. A failed update is only
        // logged, and the card still opens with the numbers there are.
        if (!**finished)
            Log::Error("Failed to update stats for player {} / {}!", player->playerName(), player->playerID());
        // The screen or the list card may have gone during the wait. The indicator must be
        // switched off on this path too, or ExpandCard would refuse every later request.
        if (!expandedCard || !expandedCardScreen || !expandedCardScreen->ActiveInHierarchy() || !card) {
            if (progressIndicator) progressIndicator->SetActive(false);
            co_return;
        }
        // The list card is filled again, because it is the source for the enlarged one and still
        // holds the numbers from before the update.
        card->Init(player, GetComponent<PlayerManager>());
    }
    ShowExpandedCard(card);
}

// Switching the indicator off at the end releases the lock, so that ExpandCard accepts a request
// again, including the one to close. The enlarged card grows from the place of the card in the
// list.
void PlayerManager::ShowExpandedCard(Ref<PlayerManagerElement> card) {
    GInput::OnEscapePressedEvent.Add(this, &PlayerManager::OnEscPressed);
    expandedCard->sceneObject->SetActive(true);
    expandedCard->SetupExpandedCard(GetComponent<PlayerManager>(), card);
    expandedCard->AnimateIn(card->transform->Position());
    if (progressIndicator) progressIndicator->SetActive(false);
}

// Returns false when no enlarged card is visible, which tells the caller that the key press wasn't
// used here.
bool PlayerManager::OnEscPressed() {
    if (!expandedCard || !expandedCardScreen || !expandedCard->sceneObject->ActiveInHierarchy()) return false;
    expandedCard->CloseExpandedCard();
    return true;
}

// Fades the list towards mainCanvasFade over a quarter of a second. Unscaled time keeps the fade
// running while the game's time scale is 0.
void PlayerManager::DimBackground() {
    if (!mainCanvasGroup) return;
    // Two fades at once would fight over the same alpha, so the running one is stopped first.
    if (backgroundDimTweenID != 0) Tween{backgroundDimTweenID}.Stop();
    backgroundDimTweenID = TweenField(mainCanvasGroup, mainCanvasGroup->alpha, mainCanvasFade, 0.25f)
                               .Unscaled()
                               .OnComplete([this] { backgroundDimTweenID = 0; })
                               .id;
}

// Starts from the alpha of the moment, so a fade that is interrupted turns round without a jump:
// if dimming got from 1.0 down to 0.7, this one runs from 0.7 back to 1.0.
void PlayerManager::RestoreBackground() {
    if (!mainCanvasGroup) return;
    if (backgroundDimTweenID != 0) Tween{backgroundDimTweenID}.Stop();
    backgroundDimTweenID = TweenField(mainCanvasGroup, mainCanvasGroup->alpha, 1.0f, 0.25f)
                               .Unscaled()
                               .OnComplete([this] { backgroundDimTweenID = 0; })
                               .id;
}

}
