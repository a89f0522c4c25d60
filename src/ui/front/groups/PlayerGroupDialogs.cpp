/*
 * Lets an account's player groups be created, renamed and filled with players. CreatePlayerGroup
 * checks a name locally, queues the server call and handles both kinds of reply in Answered.
 * PlayerGroupAssignDialog builds one row per group and works in two modes: for a new player it
 * only writes the ticked group IDs into a list shared with the caller, while for existing players
 * it changes the groups on the device, sends each changed one and finishes when every reply is in.
 * Callers set the purpose, the selection and the callbacks before the dialog is shown, as
 * NewPlayerGroupsButton does through SwitchMenu.
 */
#include "ui/front/groups/PlayerGroupDialogs.h"

#include "accounts/UserHandler.h"
#include "accounts/Validators.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "net/GameServer.h"
#include "net/protocol/StatusText.h"
#include "player/NewPlayer.h"
#include "player/Player.h"
#include "player/PlayerGroup.h"
#include "ui/front/manager/PlayerManager.h"
#include "ui/front/selector/PlayerGroupList.h"
#include "ui/layout/CustomCheckmarkToggle.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ProgressDialogUI.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(CreatePlayerGroup);
WENDRA_COMPONENT(PlayerGroupAssignDialog);
WENDRA_COMPONENT(NewPlayerGroupsButton);

namespace {

// Both limits are inclusive and count UTF-16 units, not the bytes of the UTF-8 string.
constexpr int SHORTEST_NAME = 3;
constexpr int LONGEST_NAME = 64;
// The space is part of the set, so names of several words pass; a full stop or a slash does not.
constexpr std::u16string_view ALLOWED_MARKS = u" !#%&+-_";

bool IsValidCharacter(char16_t unit) {
    return Text::IsLetterOrDigit(unit) || ALLOWED_MARKS.find(unit) != std::u16string_view::npos;
}

}

void CreatePlayerGroup::Describe(Description<CreatePlayerGroup>& d) {
    d.Base<BaseMenu>();
    d.Field("nameField", &CreatePlayerGroup::nameField);
    d.Field("inputFieldValidator", &CreatePlayerGroup::inputFieldValidator);
    d.Field("submitButton", &CreatePlayerGroup::submitButton);
    d.Field("renameButton", &CreatePlayerGroup::renameButton);
    d.Field("titleText", &CreatePlayerGroup::titleText);
    d.Field("renameTitleText", &CreatePlayerGroup::renameTitleText);
    d.Operation("CreateGroup", &CreatePlayerGroup::CreateGroup);
    d.Operation("RenameGroup", &CreatePlayerGroup::RenameGroup);
}

// Cheap checks on the text come first, the comparison with the user's groups last. Length is
// measured after conversion: "éa" takes three bytes but is two units, so it is too short. Endings
// that mark default and archived groups are reserved. The comparison ignores case, so with a group
// "Owls" the name "owls" is refused, and it makes no exception for a group that is being renamed.
// A current user must exist.
bool CreatePlayerGroup::ValidateGroupName(const std::string& name) {
    const std::u16string units = Text::ToUtf16(name);
    if (std::ssize(units) < SHORTEST_NAME || std::ssize(units) > LONGEST_NAME) return false;
    if (name.ends_with(PlayerGroup::DEFAULT_GROUP_SUFFIX) || name.ends_with(PlayerGroup::ARCHIVED_GROUP_SUFFIX))
        return false;
    if (!std::ranges::all_of(units, IsValidCharacter)) return false;
    const std::string language = PlayerManager::SortLanguage();
    return std::ranges::none_of(UserHandler::Instance().CurrentUser()->GetAllPlayerGroups(), [&](const auto& group) {
        return Text::CompareIgnoreCase(group->groupName, name, language) == 0;
    });
}

// The validator runs this check on the field and OnUpdate reads its verdict; without a validator
// the buttons stay disabled.
void CreatePlayerGroup::OnCreate() {
    if (inputFieldValidator) inputFieldValidator->textValidator = ValidateGroupName;
}

void CreatePlayerGroup::OnShowMenu() {
    // One dialog serves both purposes, so each showing has to switch titles and buttons both ways,
    // or those of the previous use would remain.
    const bool renaming = dialogPurpose == DialogPurpose::RenameGroup;
    if (titleText) titleText->SetActive(!renaming);
    if (renameTitleText) renameTitleText->SetActive(renaming);
    submitButton->sceneObject->SetActive(!renaming);
    renameButton->sceneObject->SetActive(renaming);
    if (renaming) {
        if (!GroupToRename) return Log::Error("Trying to rename null-group!");
        nameField->SetText(GroupToRename->groupName);
        // Kept so that Answered can put the old name back if the server refuses the new one.
        previousGroupName = GroupToRename->groupName;
    } else {
        nameField->SetText("");
    }
    if (!Game::IsMobile) {
        nameField->Activate();
        // With the old name selected, typing replaces it at once.
        if (renaming) nameField->SelectAll();
    }
}

// Evaluated on every update, because the connection can drop or return while the name stays the
// same. CreateGroup and RenameGroup rely on the result as their own check.
void CreatePlayerGroup::OnUpdate() {
    const bool ready = inputFieldValidator && inputFieldValidator->IsValid && GameServer::ConnectionAvailable();
    submitButton->SetInteractable(ready);
    renameButton->SetInteractable(ready);
}

// The purpose and the button state are tested here too, so a call that does not come from an
// enabled button does nothing. The name is copied into the queued call, which makes later edits of
// the field harmless to it. The reply may arrive after the dialog is gone, hence the test of self.
void CreatePlayerGroup::CreateGroup() {
    if (dialogPurpose != DialogPurpose::CreateNewGroup || !submitButton->IsInteractable()) return;
    const std::string name = nameField->GetText();
    Log::Info("Creating group named {}", name);
    ProgressDialogUI::ShowProgressDialog(Language::Get("playerGroups_progressCreateGroup"));
    GameServer::Instance().QueueNetworkCall([self = GetComponent<CreatePlayerGroup>(), name] {
        GameServer::Instance().AddPlayerGroup(name, [self](WendraStatusCode status, std::string groupName, int64_t) {
            if (self) self->Answered(status, groupName, false);
        });
    });
}

// Works like CreateGroup, but also holds on to the group, so the queued call keeps its target even
// if GroupToRename is set to another one meanwhile. The reply's own second argument is ignored;
// Answered gets the name that was sent.
void CreatePlayerGroup::RenameGroup() {
    if (dialogPurpose != DialogPurpose::RenameGroup || !GroupToRename || !renameButton->IsInteractable()) return;
    const std::string name = nameField->GetText();
    Log::Info("Renaming group {} -> {}", GroupToRename->groupName, name);
    ProgressDialogUI::ShowProgressDialog(Language::Get("playerGroups_progressUpdatingGroups"));
    GameServer::Instance().QueueNetworkCall([self = GetComponent<CreatePlayerGroup>(), group = GroupToRename, name] {
        GameServer::Instance().RenamePlayerGroup(group, name, [self, name](WendraStatusCode status, auto) {
            if (self) self->Answered(status, name, true);
        });
    });
}

// Common end of creating and renaming. The progress box closes first, so that it does not cover
// what follows. A refused name is replaced in the field, by the old name when renaming and by
// nothing when creating; after other errors the typed name stays for another try. On both error
// paths the dialog stays open and OnGroupUpdated stays set.
void CreatePlayerGroup::Answered(WendraStatusCode status, const std::string& name, bool renaming) {
    ProgressDialogUI::CloseProgressDialog();
    MenuManager& menus = *MenuManager::Instance();
    if (status == WendraStatusCode::InvalidGroupName) {
        Log::Error("Invalid group name");
        nameField->SetText(renaming ? previousGroupName : "");
        return menus.ShowErrorDialog(Language::Get("playerGroups_error"),
                                     Language::Get("playerGroups_errorInvalidName"));
    }
    if (status != WendraStatusCode::OK) {
        Log::Error("{} player group failed: {}", renaming ? "Renaming" : "Creating", EnumName(status));
        const char* text = renaming ? "playerGroups_errorUpdatingGroups" : "playerGroups_errorCreatingGroup";
        return menus.ShowErrorDialog(Language::Get("playerGroups_error"),
                                     Language::Get(text) + " " + DescribeStatus(status));
    }
    Log::Info("Player group {} {}", name, renaming ? "renamed" : "created");
    menus.BackToPreviousMenu();
    // The callback is taken out of the member before it runs, so it fires once and may itself set
    // a new one.
    if (const auto updated = std::exchange(OnGroupUpdated, {})) updated();
}

void PlayerGroupAssignDialog::Describe(Description<PlayerGroupAssignDialog>& d) {
    d.Base<BaseMenu>();
    d.Field("groupItemModel", &PlayerGroupAssignDialog::groupItemModel);
    d.Field("groupsListContents", &PlayerGroupAssignDialog::groupsListContents);
    d.Field("assignGroupsButton", &PlayerGroupAssignDialog::assignGroupsButton);
    d.Field("newGroupButton", &PlayerGroupAssignDialog::newGroupButton);
    d.Field("assignmentInfoText", &PlayerGroupAssignDialog::assignmentInfoText);
    d.Field("newPlayerInfoText", &PlayerGroupAssignDialog::newPlayerInfoText);
    d.Operation("AssignPlayerGroups", &PlayerGroupAssignDialog::AssignPlayerGroups);
    d.Operation("CreateNewGroup", &PlayerGroupAssignDialog::CreateNewGroup);
}

void PlayerGroupAssignDialog::OnCreate() {
    canvasGroup = sceneObject->GetOrAddComponent<CanvasGroup>();
}

void PlayerGroupAssignDialog::OnShowMenu() {
    PopulateGroups();
    const bool newPlayers = DialogPurpose == GroupDialogType::NewPlayerGroupAssignment;
    if (newPlayerInfoText) newPlayerInfoText->SetActive(newPlayers);
    if (assignmentInfoText) assignmentInfoText->SetActive(!newPlayers);
    assignGroupsButton->sceneObject->SetActive(true);
    newGroupButton->sceneObject->SetActive(true);
}

// Choosing groups for a new player only fills a list on the device, so it works offline; changing
// existing players needs the server.
void PlayerGroupAssignDialog::OnUpdate() {
    assignGroupsButton->SetInteractable(DialogPurpose == GroupDialogType::NewPlayerGroupAssignment ||
                                        GameServer::ConnectionAvailable());
}

// Rebuilds all rows from the user's groups and undoes the lock that SendChanges put on the dialog.
// The row model is switched on while it is cloned, so that the copies start out active, and hidden
// again on the way out.
void PlayerGroupAssignDialog::PopulateGroups() {
    canvasGroup->interactable = true;
    const std::vector<Ref<SceneObject>> rows = groupsListContents->Children();
    // The first child is spared, because groupItemModel has to survive as the source of the clones
    // and must therefore be the first one. With four children, those at 3, 2 and 1 are destroyed.
    // The loop runs over a copy of the list, which the destruction does not disturb.
    for (size_t i = rows.size(); i > 1; --i)
        DestroyNow(rows[i - 1]);
    groupItemModel->SetActive(true);
    // Without players, AddGroup would find 0 of 0 held and tick every group, so the list is left
    // empty instead.
    if (DialogPurpose == GroupDialogType::PlayerGroupAssignment && SelectedPlayers.empty()) {
        Log::Error("Tried to show player group assignment dialog with no SelectedPlayers set!");
        return groupItemModel->SetActive(false);
    }
    isDirty = false;
    entries.clear();
    const Shared<User>& user = UserHandler::Instance().CurrentUser();
    // The default group goes in ahead of the sorting and so stays on top; the loop below skips it,
    // which avoids a second row.
    if (ShowDefaultGroup) AddGroup(user->LoadDefaultGroup());
    std::vector<std::shared_ptr<PlayerGroup>> groups = user->GetAllPlayerGroups();
    const std::string language = PlayerManager::SortLanguage();
    std::ranges::stable_sort(groups, [&language](const auto& a, const auto& b) {
        return Text::Compare(a->groupName, b->groupName, language) < 0;
    });
    for (const std::shared_ptr<PlayerGroup>& group : groups)
        if (!group->isDefaultOrArchived()) AddGroup(group);
    groupItemModel->SetActive(false);
}

// Sets the starting state of a row. For a new player, a tick comes from the caller's list, from
// the current group if that is wanted, or from being the default group, which is also locked on.
// For existing players it shows how many of them the group holds: with three selected, 3 gives a
// tick, 0 gives none, and 2 gives the mixed mark and a text with 2 and 3.
void PlayerGroupAssignDialog::AddGroup(const std::shared_ptr<PlayerGroup>& group) {
    const Ref<PlayerGroupUIEntry> row = Clone(groupItemModel, groupsListContents)->GetComponent<PlayerGroupUIEntry>();
    row->Group = group;
    row->SelectionChanged = false;
    row->groupName->text = group->isDefault() ? Language::Get("playerGroups_defaultGroupName") : group->groupName;
    row->infoText->sceneObject->SetActive(false);
    const auto mixed = row->toggle.As<CustomCheckmarkToggle>();
    if (mixed) mixed->SetShowMixedValue(false);
    if (DialogPurpose == GroupDialogType::NewPlayerGroupAssignment) {
        if (group->count() > 0) {
            row->infoText->text =
                Format::Composite(Language::Get("playerGroups_playerCountInfoSimple"), group->count());
            row->infoText->sceneObject->SetActive(true);
        }
        // The flag is tested first, so the current group is looked up only while it should be
        // preselected.
        const bool current = ShouldSelectCurrentGroup &&
                             group->groupID == UserHandler::Instance().CurrentUser()->CurrentGroup()->groupID;
        const bool chosen = SelectedGroups && std::ranges::count(*SelectedGroups, group->groupID) > 0;
        row->toggle->SetIsOnWithoutNotify(group->isDefault() || chosen || current);
        row->toggle->SetInteractable(!group->isDefault());
    } else {
        const auto held =
            std::ranges::count_if(SelectedPlayers, [&](int64_t id) { return group->ContainsPlayerID(id); });
        const bool all = held == std::ssize(SelectedPlayers);
        row->toggle->SetIsOnWithoutNotify(all);
        if (held > 0 && !all) {
            if (mixed) mixed->SetShowMixedValue(true);
            row->infoText->text =
                Format::Composite(Language::Get("playerGroups_playerCountInfo"), held, SelectedPlayers.size());
            row->infoText->sceneObject->SetActive(true);
        }
    }
    // The listener is attached after the starting state is set, and that state is set without
    // notification, so filling the list never marks a row as changed.
    row->toggle->onValueChanged.Clear();
    row->toggle->onValueChanged.Add(this, [this, row](bool) { GroupSelected(row); });
    entries.push_back(row);
}

// A click settles a mixed row: from now on its tick applies to all selected players. Ticking a row
// and unticking it again still counts as a change.
void PlayerGroupAssignDialog::GroupSelected(Ref<PlayerGroupUIEntry> row) {
    if (const auto mixed = row->toggle.As<CustomCheckmarkToggle>()) mixed->SetShowMixedValue(false);
    isDirty = true;
    row->SelectionChanged = true;
}

// A caller's handler takes the place of the menu switch and stays set for further clicks.
void PlayerGroupAssignDialog::CreateNewGroup() {
    if (OnCreateNewGroup) return OnCreateNewGroup();
    MenuManager::Instance()->SwitchMenu(MenuManager::NEW_PLAYERGROUP_DIALOG);
}

void PlayerGroupAssignDialog::AssignPlayerGroups() {
    if (DialogPurpose == GroupDialogType::NewPlayerGroupAssignment) {
        // Once the user has confirmed, the list alone decides; otherwise a current group that was
        // unticked would come back ticked at the next showing.
        ShouldSelectCurrentGroup = false;
        if (SelectedGroups) {
            // The list is emptied and refilled in place because the caller holds the same one. The
            // default group is left out, as its tick is fixed and no choice.
            SelectedGroups->clear();
            for (const Ref<PlayerGroupUIEntry>& row : entries)
                if (row->toggle->IsOn() && !row->Group->isDefault()) SelectedGroups->push_back(row->Group->groupID);
        }
        if (const auto done = std::exchange(OnPlayerGroupsAssigned, {})) done();
        return CloseMenu();
    }
    if (!assignGroupsButton->IsInteractable()) return;
    if (!isDirty) {
        if (Game::IsDebugBuild) Log::Info("No changes made to groups.");
        return CloseMenu();
    }
    SendChanges();
}

// Reduces the rows to those the user touched, applies them to the groups on the device, then
// queues one server call per row. The local change is saved without waiting for the reply, and a
// failing reply does not undo it.
void PlayerGroupAssignDialog::SendChanges() {
    canvasGroup->interactable = false;
    // What remains in entries is also the number of replies that UpdateGroupsCallback waits for.
    // With nothing left no reply would come, so the dialog closes right away.
    std::erase_if(entries, [](const Ref<PlayerGroupUIEntry>& row) {
        const auto mixed = row->toggle.As<CustomCheckmarkToggle>();
        const bool unchanged = !row->SelectionChanged || (mixed && mixed->ShowMixedValue());
        if (unchanged && Game::IsDebugBuild) Log::Info(" - no changes for group {}", row->Group->groupName);
        return unchanged;
    });
    if (entries.empty()) return CloseMenu();

    // Every player is fetched before any group changes: an earlier row may take them out of the current group.
    const Shared<User>& user = UserHandler::Instance().CurrentUser();
    std::vector<std::shared_ptr<Player>> players;
    for (const int64_t playerID : SelectedPlayers)
        if (const std::shared_ptr<Player> player = user->GetPlayer(playerID)) players.push_back(player);

    ProgressDialogUI::ShowProgressDialog(Language::Get("playerGroups_progressUpdatingGroups"));
    // Reset before the first call is queued, since each reply counts up from here.
    groupsUpdated = groupsWithErrors = 0;
    for (const Ref<PlayerGroupUIEntry>& row : entries) {
        const std::shared_ptr<PlayerGroup> group = row->Group;
        // Adding needs the loaded player and skips those already in the group, so a mixed group
        // gains only the missing ones. Removing goes by ID and therefore also covers players that
        // could not be loaded.
        if (row->toggle->IsOn()) {
            for (const std::shared_ptr<Player>& player : players)
                if (!group->ContainsPlayerID(player->playerID())) group->AddPlayer(player);
        } else {
            for (const int64_t playerID : SelectedPlayers)
                group->RemovePlayer(playerID);
        }
        group->SaveToFile();
        GameServer::Instance().QueueNetworkCall([self = GetComponent<PlayerGroupAssignDialog>(), group] {
            GameServer::Instance().UpdatePlayerGroup(group,
                                                     [self](WendraStatusCode status, std::shared_ptr<PlayerGroup> g) {
                                                         if (self) self->UpdateGroupsCallback(status, g);
                                                     });
        });
    }
}

// Failed replies count as well, or one error would keep the progress box open for good. With three
// rows and one failure, the first two replies return early and the third finishes with one error.
void PlayerGroupAssignDialog::UpdateGroupsCallback(WendraStatusCode status, const std::shared_ptr<PlayerGroup>& group) {
    ++groupsUpdated;
    if (status == WendraStatusCode::OK) {
        Log::Info(" - Updated group {}, {}/{}", group->groupName, groupsUpdated, entries.size());
    } else {
        Log::Error("Failed to update player group {},{} on the server: {}", group->groupName, group->groupID,
                   EnumName(status));
        ++groupsWithErrors;
    }
    if (groupsUpdated < std::ssize(entries)) return;
    if (const auto done = std::exchange(OnPlayerGroupsAssigned, {})) done();
    ProgressDialogUI::CloseProgressDialog();
    CloseMenu();
    Log::Info("All groups updated, errors: {}", groupsWithErrors);
    const Shared<User>& user = UserHandler::Instance().CurrentUser();
    // The current group may be among those just saved, so it is loaded again under its ID; if that
    // yields nothing, the present one stays.
    if (const std::shared_ptr<PlayerGroup> current = user->LoadPlayerGroup(user->CurrentGroup()->groupID))
        user->SetCurrentGroup(current);
    // Unlike OnPlayerGroupsAssigned this callback is not used up, so it runs after each later
    // update too.
    if (OnCurrentGroupChanged) OnCurrentGroupChanged(user->CurrentGroup()->groupID);
    if (groupsWithErrors > 0)
        MenuManager::Instance()->ShowErrorDialog(Language::Get("playerGroups_error"),
                                                 Language::Get("playerGroups_errorUpdatingGroups"));
}

// The selection belongs to one visit: a caller has to set SelectedPlayers again before the next
// assignment.
void PlayerGroupAssignDialog::OnLeavingMenus() {
    BaseMenu::OnLeavingMenus();
    entries.clear();
    SelectedPlayers.clear();
}

void NewPlayerGroupsButton::Describe(Description<NewPlayerGroupsButton>& d) {
    d.Base<Component>();
    d.Operation("ChooseNewPlayerGroups", &NewPlayerGroupsButton::ChooseNewPlayerGroups);
}

void NewPlayerGroupsButton::OnEnable() {
    // Only an account has groups to choose from.
    const Shared<User>& user = UserHandler::Instance().CurrentUser();
    if (user->isLocal() || user->GetAllPlayerGroups().empty()) sceneObject->SetActive(false);
}

void NewPlayerGroupsButton::ChooseNewPlayerGroups() {
    // The setup runs on the menu's object. The pointer to the list is made from an empty owner, so
    // it tests as set but owns nothing and never deletes the static list it points to.
    MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_GROUP_ASSIGN_DIALOG, [](Ref<SceneObject> menu) {
        const Ref<PlayerGroupAssignDialog> dialog = menu->GetComponent<PlayerGroupAssignDialog>();
        dialog->DialogPurpose = PlayerGroupAssignDialog::GroupDialogType::NewPlayerGroupAssignment;
        // The form's own list, which the dialog fills in place and the avatar customization reads.
        dialog->SelectedGroups =
            std::shared_ptr<std::vector<int64_t>>(std::shared_ptr<void>{}, &NewPlayer::selectedGroups);
        dialog->ShowDefaultGroup = true;
        dialog->ShouldSelectCurrentGroup = NewPlayer::selectCurrentGroup;
        // The current group is preselected until the first confirmation. Leaving the dialog
        // without confirming keeps the preselection for the next time.
        dialog->OnPlayerGroupsAssigned = [] { NewPlayer::selectCurrentGroup = false; };
    });
}

}
