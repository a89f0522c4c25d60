#pragma once

#include "engine/base/Enum.h"
#include "net/protocol/WendraStatusCode.h"
#include "ui/menus/BaseMenu.h"

#include <functional>

namespace WendraGame {

class Button;
class CanvasGroup;
class InputField;
class InputFieldValidator;
class PlayerGroup;
class PlayerGroupUIEntry;

/// Makes a player group on the game server, or renames one: a teacher's class, for example.
class CreatePlayerGroup : public BaseMenu {
public:
    WENDRA_NESTED_ENUM(DialogPurpose, int32_t, CreateNewGroup, RenameGroup);

    static void Describe(Description<CreatePlayerGroup>& d);

    /// 3 to 64 letters, digits, spaces or "!#%&+-_", not ending as a device-only group does, and no other group of the
    /// user's by that name in any letter case.
    static bool ValidateGroupName(const std::string& name);

    void OnShowMenu() override;
    void CreateGroup();
    void RenameGroup();

    DialogPurpose dialogPurpose = DialogPurpose::CreateNewGroup;
    std::shared_ptr<PlayerGroup> GroupToRename;
    /// Called once after a group is made or renamed.
    std::function<void()> OnGroupUpdated;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void Answered(WendraStatusCode status, const std::string& name, bool renaming);

    Ref<InputField> nameField;
    Ref<InputFieldValidator> inputFieldValidator;
    Ref<Button> submitButton;
    Ref<Button> renameButton;
    Ref<SceneObject> titleText;
    Ref<SceneObject> renameTitleText;
    std::string previousGroupName;
};

/// Puts the players chosen in the player manager into groups and takes them out; or, for players not yet on the
/// server, only collects the groups that they will join.
class PlayerGroupAssignDialog : public BaseMenu {
public:
    WENDRA_NESTED_ENUM(GroupDialogType, int32_t, PlayerGroupAssignment, NewPlayerGroupAssignment);

    static void Describe(Description<PlayerGroupAssignDialog>& d);

    void OnShowMenu() override;
    void OnLeavingMenus() override;
    void AssignPlayerGroups();
    void CreateNewGroup();
    void GroupSelected(Ref<PlayerGroupUIEntry> row);

    std::vector<int64_t> SelectedPlayers;
    /// Filled in the second mode; the caller's own list.
    std::shared_ptr<std::vector<int64_t>> SelectedGroups;
    bool ShowDefaultGroup = true;
    GroupDialogType DialogPurpose = GroupDialogType::PlayerGroupAssignment;
    bool ShouldSelectCurrentGroup = false;
    /// Called once when the dialog's work is done.
    std::function<void()> OnPlayerGroupsAssigned;
    /// The screen that opened the dialog makes the new-group dialog itself, so that it can refresh afterwards.
    std::function<void()> OnCreateNewGroup;
    /// Told the user's current group once the groups have changed.
    std::function<void(int64_t groupID)> OnCurrentGroupChanged;

    const std::vector<Ref<PlayerGroupUIEntry>>& Entries() const { return entries; }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void PopulateGroups();
    void AddGroup(const std::shared_ptr<PlayerGroup>& group);
    void SendChanges();
    void UpdateGroupsCallback(WendraStatusCode status, const std::shared_ptr<PlayerGroup>& group);

    Ref<SceneObject> groupItemModel;
    Ref<SceneObject> groupsListContents;
    Ref<Button> assignGroupsButton;
    Ref<Button> newGroupButton;
    Ref<SceneObject> assignmentInfoText;
    Ref<SceneObject> newPlayerInfoText;
    std::vector<Ref<PlayerGroupUIEntry>> entries;
    bool isDirty = false;
    int groupsUpdated = 0;
    int groupsWithErrors = 0;
    Ref<CanvasGroup> canvasGroup;
};

/// The new-player form's button that chooses the groups the new player will join, once registered.
class NewPlayerGroupsButton : public Component {
public:
    static void Describe(Description<NewPlayerGroupsButton>& d);

    void ChooseNewPlayerGroups();

private:
    void OnEnable() override;
};

}
