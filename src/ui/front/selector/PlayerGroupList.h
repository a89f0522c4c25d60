#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class Dropdown;
class Label;
class PlayerGroup;
class Toggle;

using PlayerGroupChangedEvent = Event<int64_t>;
using PlayerGroupsAvailableEvent = Event<bool>;

/// The list from which an adult picks the current player group. It hides itself for a user with too few groups.
class PlayerGroupList : public Component {
public:
    static void Describe(Description<PlayerGroupList>& d);

    /// Refills the scene's list, if it has one.
    static void PopulateListStatic();

    void PopulateList();
    void GroupChanged(int option);
    /// Makes that group the user's current one.
    void ReloadPlayerGroup(int64_t groupID);

    PlayerGroupChangedEvent onPlayerGroupChanged;
    /// After each fill, with whether the list is shown.
    PlayerGroupsAvailableEvent onPlayerGroupsAvailable;

private:
    void OnEnable() override { PopulateList(); }
    void OnUpdate() override;

    void FillOptions();

    Ref<Dropdown> groupsDropdown;
    /// Leaves out the groups that have no player, or only archived ones.
    bool hideEmptyGroups = false;
    /// By option.
    std::vector<int64_t> groupIDs;
};

/// One row of the dialog that assigns players to groups, which fills and reads it.
class PlayerGroupUIEntry : public Component {
public:
    static void Describe(Description<PlayerGroupUIEntry>& d);

    Ref<Toggle> toggle;
    Ref<Label> groupName;
    Ref<Label> infoText;
    std::shared_ptr<PlayerGroup> Group;
    bool SelectionChanged = false;
};

}
