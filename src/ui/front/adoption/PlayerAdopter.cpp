/*
 * Registers local players on the server and lets the user force a transfer of registered ones. The
 * adoption menu lists the candidates, may pass through the group dialog, and then works off a
 * queue one player at a time: validate the code if required, register, send the game state, send
 * the minilogs, go on to the next. The adoption phase and the repopulate flag outlive the hiding
 * of the menu and tell OnShowMenu whether to start the run, keep the rows or build them anew. The
 * forced download instead drops the device's data and fetches it again. Network answers arrive
 * later, so the adoption callbacks hold a reference to the menu and test it before use.
 */
#include "ui/front/adoption/PlayerAdopter.h"
#include "sync/PlayerSync.h"

#include "accounts/ArchivedPlayers.h"
#include "accounts/UserHandler.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "net/GameServer.h"
#include "net/protocol/StatusText.h"
#include "player/Player.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerDataSaver.h"
#include "player/records/ProgressOverview.h"
#include "shell/GameModule.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/groups/PlayerGroupDialogs.h"
#include "ui/front/manager/PlayerManager.h"
#include "ui/front/selector/PlayerGroupList.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ParentalGate.h"
#include "ui/menus/ProgressDialogUI.h"

#include <algorithm>
#include <fmt/format.h>

namespace WendraGame {

WENDRA_COMPONENT(AdoptablePlayerEntry);
WENDRA_COMPONENT(PlayerAdopter);
WENDRA_COMPONENT(ForceSync);
WENDRA_COMPONENT(AdoptButtonVisibility);

namespace {

/// Rows beyond this stretch the menu to the screen's height.
constexpr size_t ROWS_IN_FRAME = 4;
/// A user with only the default and the archive group has no group to choose.
constexpr size_t FEWEST_RIGHTS_FOR_GROUPS = 3;

// Names the preference after the user, for instance "localPlayersChecked_42" for ID 42, so each
// user of the device has a mark of their own.
std::string CheckedKey() {
    return fmt::format("localPlayersChecked_{}", UserHandler::Instance().CurrentUser()->UserID());
}

/// The local players not yet on the server, leaving out the archived ones.
std::vector<std::shared_ptr<Player>> GetUserPlayers() {
    const Shared<PlayerGroup> local = User::LoadLocalUserPlayerGroup();
    if (!local || local->count() == 0) return {};
    // There may be no archive group; then nobody is left out on its account.
    const Shared<PlayerGroup> archive =
        PlayerGroup::LoadPlayerGroupByName(User::GetArchivedPlayerGroupName(UserHandler::LOCAL_USER_ID));
    std::vector<std::shared_ptr<Player>> players;
    for (const std::shared_ptr<Player>& player : local->iterablePlayers())
        if (!player->IsRegistered() && !(archive && archive->ContainsPlayerID(player->playerID())))
            players.push_back(player);
    return players;
}

}

void AdoptablePlayerEntry::Describe(Description<AdoptablePlayerEntry>& d) {
    d.Base<Component>();
    d.Field("playerImage", &AdoptablePlayerEntry::playerImage);
    d.Field("playerName", &AdoptablePlayerEntry::playerName);
    d.Field("playerDescription", &AdoptablePlayerEntry::playerDescription);
    d.Field("toggle", &AdoptablePlayerEntry::toggle);
}

// Fills one row. Both the adoption menu and the forced transfer use it.
void AdoptablePlayerEntry::SetPlayer(std::shared_ptr<Player> value) {
    player = std::move(value);
    playerName->text = player->playerName();
    playerDescription->text =
        Language::Get("playerManager_createdDate") + ": " + player->createdTimeStamp().ToString("dd.MM.yyyy");
    // Kept in the row because RegisterCallback looks the row up by the ID that the player had
    // before registration.
    PlayerID = player->playerID();
    // Populate sorts by the last played time in this overview and reads it without a test, so it
    // has to be loaded by now.
    if (!player->IsOverviewLoaded()) player->LoadLocalProgressOverview(true);
    // Hidden first, so that a player without a thumbnail shows no picture at all.
    playerImage->sceneObject->SetActive(false);
    if (const std::shared_ptr<Texture> picture = player->LoadThumbnail()) {
        playerImage->texture = picture;
        playerImage->sceneObject->SetActive(true);
    }
}

void PlayerAdopter::Describe(Description<PlayerAdopter>& d) {
    d.Base<BaseMenu>();
    d.Field("adoptablePlayerPrefab", &PlayerAdopter::adoptablePlayerPrefab);
    d.Field("playersHolder", &PlayerAdopter::playersHolder);
    d.Field("adoptButton", &PlayerAdopter::adoptButton);
    d.Field("frame", &PlayerAdopter::frame);
    d.Operation("RegisterSelected", &PlayerAdopter::RegisterSelected);
    d.Operation("Close", &PlayerAdopter::Close);
}

bool PlayerAdopter::HasUnregisteredPlayers() {
    const Shared<PlayerGroup> local = User::LoadLocalUserPlayerGroup();
    return local && local->HasUnregisteredPlayers();
}

// Offers the adoption once per user, but again and again as long as the user has no players. The
// mark is set only when there was something to offer, so local players that turn up later still
// lead to the menu.
void PlayerAdopter::OpenPlayerAdopterIfRequired(int currentPlayerCount) {
    const std::string key = CheckedKey();
    if (currentPlayerCount != 0 && Preferences::GetInt(key, 0) != 0) return;
    if (!HasUnregisteredPlayers()) return;
    Preferences::SetInt(key, 1);
    Preferences::Save();
    // Set before the switch, because OnShowMenu reads it to tick all rows and then clears it; a
    // menu opened in another way starts with nothing ticked.
    PlayersSelectedByDefault = true;
    MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_ADOPTION);
}

// Runs for a fresh opening as well as for the return from the group dialog, and tells the two
// apart by the phase.
void PlayerAdopter::OnShowMenu() {
    // Still in this phase means that the dialog was left without an assignment. The rows and their
    // ticks are kept, so the user can go on choosing.
    if (adoptionPhase == AdoptionPhase::AssignGroups) adoptionPhase = AdoptionPhase::AdoptablePlayerSelection;
    if (adoptionPhase == AdoptionPhase::GroupsAssigned) {
        if (Game::IsDebugBuild)
            Log::Info("Registering adopted players with following groups (+ default): {}",
                      fmt::join(*selectedGroupsForAdoptedPlayers, " , "));
        // Returns before the rows could be rebuilt, since Populate would empty the queue that the
        // run is about to work off.
        return StartAdoption();
    }
    // Reads and clears the flag in one step, so that showing the menu again does not throw away
    // the user's ticks.
    if (std::exchange(shouldRepopulate, false)) {
        adoptButton->SetInteractable(false);
        Populate();
        // Four rows still fit the frame as it is; the fifth makes it stretch.
        if (frame && playerEntries.size() > ROWS_IN_FRAME) {
            const Ref<RectTransform> rect = frame->GetComponent<RectTransform>();
            rect->SetOffsetMin({rect->OffsetMin().x, 10});
            rect->SetOffsetMax({rect->OffsetMax().x, -40});
        }
    }
    PlayersSelectedByDefault = false;
}

void PlayerAdopter::Populate() {
    adoptionPhase = AdoptionPhase::AdoptablePlayerSelection;
    ClearEntries();
    for (const std::shared_ptr<Player>& player : GetUserPlayers()) {
        const Ref<SceneObject> row = Clone(adoptablePlayerPrefab, playersHolder);
        row->SetActive(true);
        const Ref<AdoptablePlayerEntry> entry = row->GetComponent<AdoptablePlayerEntry>();
        entry->SetPlayer(player);
        // Set silently and before the handler is added, so building the list does not call
        // SelectionChanged for every row; one call at the end covers them all.
        entry->toggle->SetIsOnWithoutNotify(PlayersSelectedByDefault);
        entry->toggle->onValueChanged.Clear();
        entry->toggle->onValueChanged.Add(this, &PlayerAdopter::SelectionChanged);
        playerEntries.push_back(entry);
    }
    const std::string language = PlayerManager::SortLanguage();
    // Earliest played first, then by name: one order of two keys, which any sort may take.
    std::ranges::stable_sort(playerEntries, [&language](const auto& a, const auto& b) {
        const DateTime first = a->GetPlayer()->progressOverview()->lastPlayedTimeStamp();
        const DateTime second = b->GetPlayer()->progressOverview()->lastPlayedTimeStamp();
        if (first != second) return first < second;
        return Text::Compare(a->GetPlayer()->playerName(), b->GetPlayer()->playerName(), language) < 0;
    });
    // The rows were cloned in loading order, so the sorted order has to be carried over to the
    // scene. Numbering starts at 1 and leaves index 0 alone.
    for (size_t i = 0; i < playerEntries.size(); ++i)
        playerEntries[i]->sceneObject->SetSiblingIndex(static_cast<int>(i) + 1);
    SelectionChanged(PlayersSelectedByDefault);
}

// The queue refers to the same rows as the list, so both are emptied together; otherwise it would
// point to destroyed rows.
void PlayerAdopter::ClearEntries() {
    for (const Ref<AdoptablePlayerEntry>& entry : playerEntries)
        DestroyNow(entry->sceneObject);
    playerEntries.clear();
    selectedEntries.clear();
}

// One row that was just ticked is enough to enable the button. After a row was unticked, the
// others have to be searched, as one of them may still be on.
void PlayerAdopter::SelectionChanged(bool selected) {
    adoptButton->SetInteractable(
        selected || std::ranges::any_of(playerEntries, [](const auto& entry) { return entry->toggle->IsOn(); }));
}

// Builds the queue from the ticked rows and either starts at once or asks for groups first. In the
// second case the run starts from OnShowMenu, after the dialog has reported its groups.
void PlayerAdopter::RegisterSelected() {
    selectedEntries.clear();
    for (const Ref<AdoptablePlayerEntry>& entry : playerEntries)
        if (entry->toggle->IsOn()) selectedEntries.push_back(entry);
    if (selectedEntries.empty()) return;
    const Shared<User>& user = UserHandler::Instance().CurrentUser();
    if (user->protoData.playerGroupRights.size() < FEWEST_RIGHTS_FOR_GROUPS) {
        // Groups left from an earlier choice would otherwise be sent along with these players.
        selectedGroupsForAdoptedPlayers->clear();
        return StartAdoption();
    }
    adoptionPhase = AdoptionPhase::AssignGroups;
    // Keeps the rows while the dialog covers the menu; the queue points to them.
    shouldRepopulate = false;
    const Ref<PlayerAdopter> self = GetComponent<PlayerAdopter>();
    MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_GROUP_ASSIGN_DIALOG, [&](Ref<SceneObject> menu) {
        const Ref<PlayerGroupAssignDialog> dialog = menu->GetComponent<PlayerGroupAssignDialog>();
        dialog->DialogPurpose = PlayerGroupAssignDialog::GroupDialogType::NewPlayerGroupAssignment;
        dialog->SelectedGroups = selectedGroupsForAdoptedPlayers;
        dialog->ShowDefaultGroup = true;
        dialog->ShouldSelectCurrentGroup = shouldSelectCurrentGroup;
        // Only records the result. The dialog may outlive this menu, hence the test. From the next
        // assignment on, the dialog is told not to select the current group by itself.
        dialog->OnPlayerGroupsAssigned = [self] {
            if (!self) return;
            self->shouldSelectCurrentGroup = false;
            self->adoptionPhase = AdoptionPhase::GroupsAssigned;
        };
    });
}

// Opens the progress dialog once for the whole run; PlayerRegistrationDone closes it after the
// last player.
void PlayerAdopter::StartAdoption() {
    ProgressDialogUI::ShowProgressDialog(Language::Get("registerLocalPlayersWait", "Servers"));
    RegisterNextQueued();
}

// Needs a queue that is not empty. The player stays at its front until PlayerRegistrationDone
// removes it, so the steps between them always concern the first entry.
void PlayerAdopter::RegisterNextQueued() {
    const std::shared_ptr<Player> player = selectedEntries.front()->GetPlayer();
    // Loaded before the research code is read from the player.
    player->LoadLocalData();
    const std::optional<std::string> code = player->ResearchCode();
    const auto& creation = GameSettings::playerCreation;
    const Shared<User>& user = UserHandler::Instance().CurrentUser();
    // The code is checked only if the settings ask for one and want it validated, servers are in
    // use, and the user is not a local one. In all other cases the player is registered directly.
    if (!(creation.askPlayerResearchCode && GameSettings::onlineSettings.useServers() && !user->isLocal() &&
          creation.validatePlayerCode))
        return Register(player, code);
    const Ref<PlayerAdopter> self = GetComponent<PlayerAdopter>();
    // A refused code does not stop the run: the player stays local with its row in the list, and
    // the next one takes its turn.
    PlayerSync::ValidateLocalPlayerCode(user, player, code.value_or(""),
                                        [self, code](bool valid, std::shared_ptr<Player> checked, auto newCode) {
                                            if (!self) return;
                                            if (!valid) {
                                                Log::Warning("Failed to validate research code {} for player {}",
                                                             code.value_or(""), checked->playerName());
                                                return self->PlayerRegistrationDone();
                                            }
                                            if (newCode && newCode != code) checked->SetResearchCode(newCode);
                                            self->Register(checked, code);
                                        });
}

// Passes the player's present ID along, and the answer brings it back as the old ID next to the
// new one. If the menu is gone by then, the answer is dropped.
void PlayerAdopter::Register(const std::shared_ptr<Player>& player, std::optional<std::string> researchCode) {
    const Ref<PlayerAdopter> self = GetComponent<PlayerAdopter>();
    PlayerSync::RegisterLocalPlayer(
        player, player->playerID(), std::move(researchCode),
        [self](WendraStatusCode status, std::shared_ptr<Player> updated, int64_t oldID, int64_t newID) {
            if (self) self->RegisterCallback(status, updated, oldID, newID);
        },
        *selectedGroupsForAdoptedPlayers);
}

// Handles the server's answer for the player at the front of the queue. Every branch, here and in
// the nested callbacks, ends in exactly one call of PlayerRegistrationDone as long as the menu
// exists; without it the run would stand still under the progress dialog, and a second call would
// skip a player.
void PlayerAdopter::RegisterCallback(WendraStatusCode status, std::shared_ptr<Player> player, int64_t oldID,
                                     int64_t newID) {
    if (status != WendraStatusCode::OK) {
        MenuManager::Instance()->ShowErrorDialog(
            "",
            fmt::format("{}{}, {}", Language::Get("playerCreationFailed", "Servers"), oldID, DescribeStatus(status)));
        // The row stays in the list, so the player can be chosen again after the run.
        return PlayerRegistrationDone();
    }
    // Remembered until the menu is hidden, when OnHideMenu reloads the player selector because of
    // it.
    registered = true;
    Log::Info("Local player {} registered as {}", oldID, newID);
    const auto row =
        std::ranges::find_if(playerEntries, [oldID](const auto& entry) { return entry->PlayerID == oldID; });
    // A registered player is no longer a candidate. Only the row goes; the queue entry is removed
    // later, in PlayerRegistrationDone.
    if (row != playerEntries.end()) {
        DestroyNow((*row)->sceneObject);
        playerEntries.erase(row);
    }
    // The player's data is loaded, changed and written to disk before anything is sent, so a
    // failed transfer finds it saved on the device.
    player->LoadLocalData();
    player->ChangeWendraPointsCount(1);
    PlayerHandler::SavePlayerToDisk(*player);
    PlayerDataSaver::Instance().SaveToDisk();
    const Ref<PlayerAdopter> self = GetComponent<PlayerAdopter>();
    // Captures the player by value, as it may be called long after this method has returned.
    const auto failed = [player](const std::string& what, WendraStatusCode result) {
        MenuManager::Instance()->ShowErrorDialog("Error sending data",
                                                 fmt::format("Failed to send {} of player{}, result code: {}", what,
                                                             player->playerName(), DescribeStatus(result)));
    };
    // The minilogs are queued only after the game state has been accepted. If the state fails,
    // they are not tried at all; if only they fail, the error is shown, but the player remains
    // registered and its row is gone.
    GameServer::Instance().QueueNetworkCall([self, player, failed] {
        GameServer::Instance().SetGameState(
            player,
            [self, failed](WendraStatusCode result, std::shared_ptr<Player> sent, auto&&...) {
                if (!self) return;
                if (result != WendraStatusCode::OK) {
                    failed("game data", result);
                    return self->PlayerRegistrationDone();
                }
                Log::Info("Game state set for player {}, sending minilogs", sent->playerID());
                GameServer::Instance().QueueNetworkCall([self, sent, failed] {
                    GameServer::Instance().SendMinilogs(sent, [self, sent, failed](WendraStatusCode logs, auto&&...) {
                        if (!self) return;
                        if (logs == WendraStatusCode::OK)
                            Log::Info("Minilogs sent for player {}", sent->playerID());
                        else
                            failed("minilogs", logs);
                        self->PlayerRegistrationDone();
                    });
                });
            },
            false);
    });
}

// Closes one player's turn, whether it succeeded or not, and starts the next or ends the run. With
// three in the queue it is called three times, and only the third call gets to the clean-up,
// provided that the connection holds.
void PlayerAdopter::PlayerRegistrationDone() {
    if (!selectedEntries.empty()) selectedEntries.pop_front();
    // The connection is tested between players, so a lost one ends the run here instead of failing
    // for each that is left.
    if (!selectedEntries.empty() && GameServer::ConnectionAvailable()) return RegisterNextQueued();
    adoptionPhase = AdoptionPhase::AdoptablePlayerSelection;
    shouldRepopulate = true;
    // Passing false makes it look at the rows that remain, since those of registered players are
    // gone.
    SelectionChanged(false);
    ProgressDialogUI::CloseProgressDialog();
    // Rows are left when a player failed or was not ticked; then the menu stays open for another
    // try.
    if (playerEntries.empty()) CloseMenu();
}

void PlayerAdopter::OnHideMenu() {
    // Under the group dialog, or under a message in the middle of a run, the menu is only covered.
    if (adoptionPhase == AdoptionPhase::AssignGroups || !selectedEntries.empty()) return;
    // The menu is really being left, so the next opening starts afresh: new rows, no groups, and
    // the current group preselected in the dialog.
    shouldRepopulate = shouldSelectCurrentGroup = true;
    adoptionPhase = AdoptionPhase::AdoptablePlayerSelection;
    selectedGroupsForAdoptedPlayers->clear();
    ClearEntries();
    // The exchange stands first so that the mark is cleared whatever module is active; the reload
    // itself concerns only the player selector.
    if (std::exchange(registered, false) && Game::Instance()->CurrentModuleIs(SceneName::PlayerSelector)) {
        PlayerSelector::ForcePlayersReload();
        Game::Instance()->ActivateModule(SceneName::PlayerSelector, true);
    }
}

void ForceSync::Describe(Description<ForceSync>& d) {
    d.Base<BaseMenu>();
    d.Field("adoptablePlayerPrefab", &ForceSync::adoptablePlayerPrefab);
    d.Field("playersHolder", &ForceSync::playersHolder);
    d.Operation("ForceUploadSelected", &ForceSync::ForceUploadSelected);
    d.Operation("ForceDownloadSelected", &ForceSync::ForceDownloadSelected);
    d.Operation("Close", &ForceSync::Close);
}

// Builds the rows anew each time, from the current group only. Unregistered players have nothing
// on the server to exchange, and archived ones are left out as well.
void ForceSync::OnEnable() {
    ClearEntries();
    for (const std::shared_ptr<Player>& player :
         UserHandler::Instance().CurrentUser()->CurrentGroup()->iterablePlayers()) {
        if (!player->IsRegistered() || ArchivedPlayers::IsArchived(player->playerID())) continue;
        const Ref<SceneObject> row = Clone(adoptablePlayerPrefab, playersHolder);
        row->SetActive(true);
        const Ref<AdoptablePlayerEntry> entry = row->GetComponent<AdoptablePlayerEntry>();
        entry->SetPlayer(player);
        playerEntries.push_back(entry);
    }
}

void ForceSync::ClearEntries() {
    for (const Ref<AdoptablePlayerEntry>& entry : playerEntries)
        DestroyNow(entry->sceneObject);
    playerEntries.clear();
}

// Shows the error itself, so callers have only to return on false.
bool ForceSync::CanReachServer() const {
    if (GameSettings::onlineSettings.useServers() && !UserHandler::Instance().CurrentUser()->isLocal() &&
        GameServer::ConnectionAvailable())
        return true;
    MenuManager::Instance()->ShowErrorDialog("", Language::Get("forceSync_noConnection"));
    return false;
}

// Returns the players and not the rows, so the result stays usable after Close has destroyed the
// rows.
std::vector<std::shared_ptr<Player>> ForceSync::Selected() {
    std::vector<std::shared_ptr<Player>> players;
    for (const Ref<AdoptablePlayerEntry>& entry : playerEntries)
        if (entry->toggle->IsOn() && entry->GetPlayer()->IsRegistered()) players.push_back(entry->GetPlayer());
    return players;
}

void ForceSync::ForceUploadSelected() {
    if (!CanReachServer()) return;
    Log::Info("Force send player data");
    for (const std::shared_ptr<Player>& player : Selected()) {
        // The data on disk is loaded first, so that what is sent is not an empty or outdated state
        // in memory.
        player->LoadLocalData();
        PlayerSync::SendPlayerData(player, true);
    }
}

// Discards the device's copy of each selected player and leaves the fetching to Close. The
// connection is checked before the first file is deleted, because from then on only the server has
// the data.
void ForceSync::ForceDownloadSelected() {
    if (!CanReachServer()) return;
    Log::Info("Force load player data");
    discarded.clear();
    for (const std::shared_ptr<Player>& player : Selected()) {
        const std::filesystem::path file = PlayerHandler::GetPlayerFile(player->playerID());
        std::error_code error;
        if (std::filesystem::exists(file, error)) std::filesystem::remove(file, error);
        // The counter would have the device's copy count as the newer, and the player in memory would write the
        // file back: both now know of no data at all.
        player->SetLocalWendraPoints(0);
        player->SetServerWendraPoints(0);
        player->SetLoadedServerDataTimeStamp(DateTime{});
        // Noted by ID, because Close destroys the rows before the list is used.
        discarded.push_back(player->playerID());
    }
    Close(true);
}

// With reload it also brings the discarded players back. What happens then depends on the active
// module: the player selector is activated anew, while the player manager stays open and has the
// data fetched for it.
void ForceSync::Close(bool reload) {
    ClearEntries();
    CloseMenu();
    // Takes the list and leaves it empty in one step, even without a reload, so a later call
    // cannot fetch the same players twice.
    const std::vector<int64_t> playerIDs = std::exchange(discarded, {});
    if (!reload) return;
    // The group and the selector's players are dropped before either module is refreshed;
    // otherwise it would show what is in memory.
    UserHandler::Instance().CurrentUser()->ResetCurrentPlayerGroup();
    PlayerSelector::ForcePlayersReload();
    if (Game::Instance()->CurrentModuleIs(SceneName::PlayerSelector)) {
        Game::Instance()->ActivateModule(SceneName::PlayerSelector, false);
    } else if (const Ref<PlayerManager> manager = GameModule::FindModule<PlayerManager>()) {
        FetchDiscarded(manager, playerIDs);
    }
}

// Fetches in three stages, each started by the success of the one before: groups and players, then
// profiles, then the game state of each discarded player. A failure in the first two ends the
// chain at once through done.
void ForceSync::FetchDiscarded(Ref<PlayerManager> manager, std::vector<int64_t> playerIDs) {
    ProgressDialogUI::ShowProgressDialog(Language::Get("contactingServer", "Servers"));
    // The common end of all paths. The manager is refreshed after a failure too, because the local
    // data is already gone and its list has to reflect that.
    const auto done = [manager](bool fetched) {
        ProgressDialogUI::CloseProgressDialog();
        if (!fetched) MenuManager::Instance()->ShowErrorDialog("", Language::Get("playerLoadFailed", "Servers"));
        if (manager) manager->OnPlayerGroupChanged(UserHandler::Instance().CurrentUser()->CurrentGroup()->groupID);
    };
    const auto loadStates = [playerIDs, done] {
        // Shared by all the callbacks, which outlive this call. With three players the count goes
        // 3, 2, 1, 0, and done runs once, at 0; a single failure among them makes it report false.
        const auto left = std::make_shared<size_t>(playerIDs.size());
        const auto failed = std::make_shared<bool>(false);
        // Without players no callback would ever count down, so the end has to be called directly.
        if (playerIDs.empty()) return done(true);
        for (const int64_t playerID : playerIDs) {
            const Shared<Player> player = PlayerHandler::LoadPlayer(playerID);
            const auto loaded = [left, failed, done](bool succeeded) {
                // Answers are passed to the main thread, so the counter and the flag are changed
                // only there and need no lock.
                MainThread::Post([=] {
                    *failed |= !succeeded;
                    if (--*left == 0) done(!*failed);
                });
            };
            if (player)
                PlayerSync::LoadGameStateFromServer(player, nullptr, loaded);
            else
                loaded(false);
        }
    };
    // The callbacks capture by value, since this method has long returned when the answers come.
    GameServer::Instance().QueueNetworkCall([=] {
        GameServer::Instance().GetGroupsAndPlayers(
            [=](WendraStatusCode status, uint8_t, GameServer::PlayerList players, auto) {
                if (status != WendraStatusCode::OK) return done(false);
                PlayerGroupList::PopulateListStatic();
                GameServer::Instance().QueueNetworkCall([=] {
                    GameServer::Instance().UpdatePlayerProfiles(players, [=](WendraStatusCode updated, auto) {
                        if (updated != WendraStatusCode::OK) return done(false);
                        loadStates();
                    });
                });
            });
    });
}

void AdoptButtonVisibility::Describe(Description<AdoptButtonVisibility>& d) {
    d.Base<Component>();
    d.Field("adoptButton", &AdoptButtonVisibility::adoptButton);
    d.Operation("OpenAdoption", &AdoptButtonVisibility::OpenAdoption);
}

// Adoption needs servers in use, a user who is not local, and a connection. Only then are the
// players looked at: one unregistered player in the current group or in the local user's group is
// enough.
bool AdoptButtonVisibility::AdoptionPossible() {
    const Shared<User>& user = UserHandler::Instance().CurrentUser();
    if (!GameSettings::onlineSettings.useServers() || !user || user->isLocal() || !GameServer::ConnectionAvailable())
        return false;
    const Shared<PlayerGroup>& current = user->CurrentGroup();
    return (current && current->HasUnregisteredPlayers()) || PlayerAdopter::HasUnregisteredPlayers();
}

// The menu opens only after the parental gate has been passed; otherwise nothing happens.
void AdoptButtonVisibility::OpenAdoption() {
    ParentalGate::ShowParentalGate([](bool passed) {
        if (passed) MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_ADOPTION);
    });
}

// The button is set when this component is enabled, so a connection that comes or goes later shows
// only the next time.
void AdoptButtonVisibility::OnEnable() {
    if (adoptButton) adoptButton->SetActive(AdoptionPossible());
}

}
