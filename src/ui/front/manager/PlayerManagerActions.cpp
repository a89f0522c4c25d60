/*
 * Carries out the manager's actions on the selected cards: archiving, renaming, deleting, sharing,
 * group assignment and level queues. Work that runs on after its method returns, such as the
 * archive fade or the group removal, keeps its cards in elementsBeingProcessed and clears that
 * list when it ends. Answers from dialogs and the server arrive in callbacks; those that use the
 * manager hold a Ref to it and test it first, because the screen may be gone by then.
 */
#include "accounts/ArchivedPlayers.h"
#include "accounts/UserHandler.h"
#include "core/text/Language.h"
#include "core/util/CollectionExtensions.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/routine/Time.h"
#include "net/GameServer.h"
#include "net/protocol/StatusText.h"
#include "player/Player.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "sync/PlayerSync.h"
#include "ui/front/adoption/PlayerAdopter.h"
#include "ui/front/groups/PlayerGroupDialogs.h"
#include "ui/front/manager/LevelQueueEditor.h"
#include "ui/front/manager/PlayerManager.h"
#include "ui/front/selector/PlayerGroupList.h"
#include "ui/front/sharing/SharingDialogs.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ProgressDialogUI.h"

#include <algorithm>

namespace WendraGame {

namespace {

/// How long an archived card takes to fade away.
constexpr float ARCHIVE_ANIMATION_SECONDS = 0.25f;

}

// Restores at once in the archive view, but asks before archiving elsewhere. The early return
// while currentlyArchiving is set matters because the fade loops over elementsBeingProcessed
// across frames, and refilling the list here would change it under that loop.
void PlayerManager::ArchiveSelectedPlayers() {
    if (currentlyArchiving) return;
    GetSelectedElements(elementsBeingProcessed);
    if (elementsBeingProcessed.empty()) return;
    if (showingArchivedPlayers) {
        UnArchivePlayers();
        return SetCurrentMode(PlayerManagerMode::Normal);
    }
    MenuManager::Instance()->ShowConfirmDialog(Language::Get("playerManager_confirmPlayerDeleteTitle"),
                                               Language::Get("playerManager_confirmPlayerDeleteQuestion"),
                                               [self = GetComponent<PlayerManager>()](bool yes) {
                                                   // Declining leaves players and mode as they were. On
                                                   // a yes, ArchivePlayers works on the cards collected
                                                   // before the dialog opened, not on a new reading of
                                                   // the selection.
                                                   if (!yes || !self) return;
                                                   self->ArchivePlayers();
                                                   self->SetCurrentMode(PlayerManagerMode::Normal);
                                               });
}

// Marks all the cards, saves once for the whole batch, and only then starts the fade, which deals
// with nothing but the cards on screen.
void PlayerManager::ArchivePlayers() {
    currentlyArchiving = true;
    for (const Ref<PlayerManagerElement>& card : elementsBeingProcessed)
        ArchivedPlayers::SetArchived(card->playerID, true);
    ArchivedPlayers::SaveArchivedPlayers();
    StartRoutine(ArchiveAnimationRoutine(true));
}

void PlayerManager::UnArchivePlayers() {
    currentlyArchiving = true;
    for (const Ref<PlayerManagerElement>& card : elementsBeingProcessed)
        ArchivedPlayers::SetArchived(card->playerID, false);
    ArchivedPlayers::SaveArchivedPlayers();
    // False, because the archived players' info card is only refreshed after archiving.
    StartRoutine(ArchiveAnimationRoutine(false));
}

// Ends both archiving and restoring: blocks input on the cards, fades them, removes them, then
// empties the list and drops currentlyArchiving. Until that last step ArchiveSelectedPlayers
// refuses to start again.
Routine PlayerManager::ArchiveAnimationRoutine(bool refreshInfoCard) {
    for (const Ref<PlayerManagerElement>& card : elementsBeingProcessed) {
        if (const Ref<Button> button = card->GetComponent<Button>()) {
            button->SetEnabled(false);
            button->SetInteractable(false);
        }
        if (card->selectionToggle) card->selectionToggle->SetInteractable(false);
        // The fade loop below uses each card's CanvasGroup without a null check, so every card
        // must have one before it starts.
        card->sceneObject->GetOrAddComponent<CanvasGroup>();
    }
    float elapsed = 0;
    while (elapsed < ARCHIVE_ANIMATION_SECONDS) {
        for (const Ref<PlayerManagerElement>& card : elementsBeingProcessed) {
            const Ref<CanvasGroup> fade = card->GetComponent<CanvasGroup>();
            // Alpha falls by 4 per second, so a full fade from 1 fits the 0.25 seconds of the
            // loop. With frames of 0.125 seconds it goes 1, 0.5, 0, and the loop ends as elapsed
            // reaches 0.25.
            if (fade->alpha > 0) fade->alpha = std::max(0.0f, fade->alpha - 4 * Time::deltaTime);
        }
        elapsed += Time::deltaTime;
        co_await NextFrame();
    }
    for (const Ref<PlayerManagerElement>& card : elementsBeingProcessed) {
        // Dropped from playerElements before the object is destroyed, so that the list never holds
        // a dead card. The loop runs over the other list, so this erase doesn't disturb it.
        std::erase(playerElements, card);
        DestroyNow(card->sceneObject);
    }
    elementsBeingProcessed.clear();
    currentlyArchiving = false;
    if (refreshInfoCard) UpdateArchivedPlayersInfoCard();
    // Has to follow the erasing above, since the note depends on whether any cards are left.
    UpdateEmptyListNote();
}

// Works on exactly one selected card. The player is held by the callbacks themselves, so the
// rename can finish even if the card is gone by then.
void PlayerManager::RenamePlayer() {
    if (!GameSettings::playerCreation.allowRenamingPlayers) return;
    std::vector<Ref<PlayerManagerElement>> selected;
    GetSelectedElements(selected);
    if (selected.size() != 1) return;
    const std::shared_ptr<Player> player = selected.front()->playerRef;
    const auto renamed = [self = GetComponent<PlayerManager>(), player](std::optional<std::string> text) {
        // A cancelled dialog and a name that differs from the present one only in case both end
        // here without a message: for "Anna", typing "anna" does nothing.
        if (!text || !self || Text::CompareIgnoreCase(*text, player->playerName()) == 0) return;
        // The cleaned name, not the typed text, is what gets checked and sent.
        const std::string name = Player::CleanPlayerName(*text);
        const auto failed = [](const std::string& message) {
            MenuManager::Instance()->ShowErrorDialog(Language::Get("playerManager_renamePlayerError"),
                                                     Language::Get("playerManager_renamePlayerFailed") + message);
        };
        if (!Player::IsPlayerNameOK(name)) {
            Log::Info("Player name already in use or invalid: {}", name);
            return MenuManager::Instance()->ShowErrorDialog(Language::Get("playerManager_renamePlayerError"),
                                                            Language::Get("playerManager_renamePlayerInvalidName"));
        }
        ProgressDialogUI::ShowProgressDialog(Language::Get("contactingServer", "Servers"));
        // The progress dialog is closed first, whatever the status and even if the manager no
        // longer exists; otherwise it would stay open after a failure.
        PlayerSync::RenamePlayer(player, name, [self, failed](WendraStatusCode status, std::shared_ptr<Player>) {
            ProgressDialogUI::CloseProgressDialog();
            if (status == WendraStatusCode::OK) {
                // Lists the current tab again so that its cards are rebuilt after the rename.
                if (self) self->ShowTabContents(self->currentTab);
            } else if (status == WendraStatusCode::UnknownFailure) {
                failed("Server doesn't support renaming");
            } else {
                failed(DescribeStatus(status));
            }
        });
    };
    MenuManager::Instance()->ShowTextFieldDialog(Language::Get("playerManager_renamePlayer"),
                                                 Language::Get("playerManager_renamePlayerPlaceholder"), renamed,
                                                 player->playerName());
}

// Only counts the selection here; PerformDeleteGroups reads the cards after the user has agreed.
void PlayerManager::ConfirmDeleteGroups() {
    if (CountSelectedPlayers() == 0) return;
    MenuManager::Instance()->ShowConfirmDialog(Language::Get("playerGroups_removeGroup"),
                                               Language::Get("playerGroups_confirmRemoveGroup"),
                                               [self = GetComponent<PlayerManager>()](bool yes) {
                                                   if (yes && self) self->PerformDeleteGroups();
                                               });
}

// Starts one server call per group and returns without waiting. The counters must be reset before
// the first call is queued, because RemoveGroupsCallback compares them with the size of
// elementsBeingProcessed to find the last answer.
void PlayerManager::PerformDeleteGroups() {
    ProgressDialogUI::ShowProgressDialog(Language::Get("playerGroups_progressUpdatingGroups"));
    elementsProcessed = 0;
    elementsProcessedWithErrors = 0;
    GetSelectedElements(elementsBeingProcessed);
    for (const Ref<PlayerManagerElement>& card : elementsBeingProcessed) {
        if (!card->groupRef) continue;
        GameServer::Instance().QueueNetworkCall([self = GetComponent<PlayerManager>(), group = card->groupRef] {
            GameServer::Instance().RemovePlayerGroup(group,
                                                     [self](WendraStatusCode status, std::shared_ptr<PlayerGroup> g) {
                                                         if (self)
                                                             self->RemoveGroupsCallback(static_cast<int>(status), g);
                                                     });
        });
    }
}

// Runs once per answer, and failures count as processed too. With three groups of which one fails,
// the first two answers stop at the comparison with total; the third brings elementsProcessed to 3
// and does the closing work once, with one error to report.
void PlayerManager::RemoveGroupsCallback(int status, std::shared_ptr<PlayerGroup> group) {
    ++elementsProcessed;
    const int total = static_cast<int>(elementsBeingProcessed.size());
    if (static_cast<WendraStatusCode>(status) == WendraStatusCode::OK) {
        Log::Info(" - Removed group {}, {}/{}", group->groupName, elementsProcessed, total);
    } else {
        Log::Error("Failed to remove player group {},{} on the server: {}", group->groupName, group->groupID,
                   EnumName(static_cast<WendraStatusCode>(status)));
        ++elementsProcessedWithErrors;
    }
    if (elementsProcessed < total) return;
    ProgressDialogUI::CloseProgressDialog();
    Log::Info("All selected groups removed, errors: {}", elementsProcessedWithErrors);
    const Shared<User>& user = UserHandler::Instance().CurrentUser();
    // The current group may be among those just removed. It is therefore looked up again by its
    // ID, and the default group takes its place when nothing is found.
    std::shared_ptr<PlayerGroup> current = user->LoadPlayerGroup(user->CurrentGroup()->groupID);
    if (!current) current = user->LoadDefaultGroup();
    user->SetCurrentGroup(current);
    OnPlayerGroupChanged(current->groupID);
    if (playerGroupList) playerGroupList->PopulateList();
    // Failures are gathered into a single dialog at the end instead of one for each group.
    if (elementsProcessedWithErrors > 0)
        MenuManager::Instance()->ShowErrorDialog(Language::Get("playerGroups_error"),
                                                 Language::Get("playerGroups_errorUpdatingGroups"));
    elementsBeingProcessed.clear();
}

// The group chooser is refilled on any tab, but the cards are listed again only if the groups are
// showing.
void PlayerManager::RefreshGroups() {
    if (playerGroupList) playerGroupList->PopulateList();
    if (currentTab == PlayerManagerTab::GroupsTab) ShowTabContents(PlayerManagerTab::GroupsTab);
}

void PlayerManager::OpenPlayerGroupAssignmentDialog() {
    std::vector<Ref<PlayerManagerElement>> selected;
    GetSelectedElements(selected);
    if (selected.empty()) return;
    const Ref<PlayerManager> self = GetComponent<PlayerManager>();
    // Captures the local selection by reference, so this setup must run before the method returns.
    // The handlers set inside it are called later and therefore copy self.
    MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_GROUP_ASSIGN_DIALOG, [&](Ref<SceneObject> menu) {
        const Ref<PlayerGroupAssignDialog> dialog = menu->GetComponent<PlayerGroupAssignDialog>();
        // Emptied first, so that IDs already in the dialog don't mix with the new selection.
        dialog->SelectedPlayers.clear();
        for (const Ref<PlayerManagerElement>& card : selected)
            dialog->SelectedPlayers.push_back(card->playerID);
        dialog->ShowDefaultGroup = false;
        dialog->DialogPurpose = PlayerGroupAssignDialog::GroupDialogType::PlayerGroupAssignment;
        dialog->OnCreateNewGroup = [self] {
            if (self) self->CreateNewPlayerGroup();
        };
        dialog->OnCurrentGroupChanged = [self](int64_t groupID) {
            if (self) self->OnPlayerGroupChanged(groupID);
        };
    });
}

void PlayerManager::OpenPlayerSharingDialog() {
    OpenShareDialog(static_cast<int>(SharePlayersDialog::ShareDialogType::SharePlayers));
}

// Serves both players and groups: purpose tells the dialog which kind of ID it receives in
// SelectedIDs.
void PlayerManager::OpenShareDialog(int purpose) {
    std::vector<Ref<PlayerManagerElement>> selected;
    GetSelectedElements(selected);
    if (selected.empty()) return;
    MenuManager::Instance()->SwitchMenu(MenuManager::SHARE_PLAYERS_DIALOG, [&](Ref<SceneObject> menu) {
        const Ref<SharePlayersDialog> dialog = menu->GetComponent<SharePlayersDialog>();
        dialog->DialogPurpose = static_cast<SharePlayersDialog::ShareDialogType>(purpose);
        dialog->SelectedIDs.clear();
        // A group's card stands for the group, and has no player.
        for (const Ref<PlayerManagerElement>& card : selected)
            dialog->SelectedIDs.push_back(card->groupRef ? card->groupRef->groupID : card->playerID);
    });
}

void PlayerManager::CreateNewPlayerGroup() {
    const Ref<PlayerManager> self = GetComponent<PlayerManager>();
    MenuManager::Instance()->SwitchMenu(MenuManager::NEW_PLAYERGROUP_DIALOG, [self](Ref<SceneObject> menu) {
        const Ref<CreatePlayerGroup> dialog = menu->GetComponent<CreatePlayerGroup>();
        dialog->dialogPurpose = CreatePlayerGroup::DialogPurpose::CreateNewGroup;
        dialog->OnGroupUpdated = [self] {
            if (self) self->RefreshGroups();
        };
    });
}

void PlayerManager::RenamePlayerGroup() {
    GetSelectedElements(elementsBeingProcessed);
    if (elementsBeingProcessed.size() != 1 || !elementsBeingProcessed.front()->groupRef) return;
    const Ref<PlayerManager> self = GetComponent<PlayerManager>();
    // Copied out of the shared list, which other actions refill, so the dialog keeps the right
    // group.
    const std::shared_ptr<PlayerGroup> group = elementsBeingProcessed.front()->groupRef;
    MenuManager::Instance()->SwitchMenu(MenuManager::NEW_PLAYERGROUP_DIALOG, [self, group](Ref<SceneObject> menu) {
        const Ref<CreatePlayerGroup> dialog = menu->GetComponent<CreatePlayerGroup>();
        dialog->dialogPurpose = CreatePlayerGroup::DialogPurpose::RenameGroup;
        dialog->GroupToRename = group;
        dialog->OnGroupUpdated = [self] {
            if (self) self->RefreshGroups();
        };
    });
}

void PlayerManager::OpenGroupSharingDialog() {
    OpenShareDialog(static_cast<int>(SharePlayersDialog::ShareDialogType::SharePlayerGroups));
}

void PlayerManager::OpenForceSync() {
    MenuManager::Instance()->SwitchMenu(ForceSync::MENU);
}

// Opens the editor only if all selected players have the same level queue, since it edits one
// queue for all of them. Cards without a player are passed over.
void PlayerManager::EditPlayerLevelQueue() {
    if (!GameSettings::uiSettings.userEditableLevelQueue) return;
    GetSelectedElements(elementsBeingProcessed);
    std::vector<std::shared_ptr<Player>> players;
    for (const Ref<PlayerManagerElement>& element : elementsBeingProcessed)
        if (element->playerRef) players.push_back(element->playerRef);
    if (players.empty()) return;
    EditLevelQueueMenu::EnsurePlayerDataIsLoaded(players, [players](bool loaded) {
        if (!loaded) return Log::Error("Could not load player data, cannot edit level queues!");
        std::optional<std::vector<std::string>> queue;
        std::optional<int32_t> reference;
        for (const std::shared_ptr<Player>& player : players) {
            const PlayerProgress* progress = player->progress().get();
            std::optional<std::vector<std::string>> own;
            // A player without progress or without this setting keeps an empty optional, which is
            // hashed like an empty queue.
            if (progress && progress->Contains(ProgressID::levelQueue))
                own = progress->GetSetting<std::vector<std::string>>(ProgressID::levelQueue);
            // No queue and an empty one are the same to the editor.
            const int32_t hash = CollectionExtensions::GetHashForContents(own.value_or(std::vector<std::string>{}));
            // The first player sets the reference, and the others must match it. If the first has
            // no queue and the second an empty one, the hashes agree and the editor gets the first
            // player's missing queue; a third with one level in its queue normally stops
            // everything with the error dialog.
            if (!reference) {
                reference = hash;
                queue = own;
            } else if (hash != *reference) {
                Log::Info("Level queues are not identical within selection, cannot edit level queue!");
                MenuManager::Instance()->ShowErrorDialog(Language::Get("playerManager_editLevelQueueErrorTitle"),
                                                         Language::Get("playerManager_editLevelQueueError"));
                return;
            }
        }
        MenuManager::Instance()->SwitchMenu(
            MenuManager::EDIT_LEVEL_QUEUE_MENU, [players, queue](Ref<SceneObject> menu) {
                const Ref<EditLevelQueueMenu> editor = menu->GetComponent<EditLevelQueueMenu>();
                editor->SelectedPlayers = players;
                editor->LevelQueue = queue;
                // Set after the queue is filled in, so the editor opens as unchanged.
                editor->IsDirty = false;
            });
    });
}

}
