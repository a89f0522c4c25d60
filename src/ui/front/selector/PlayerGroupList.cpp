/*
 * Fills a dropdown with the user's player groups and switches the current group when another is
 * picked. FillOptions builds the options and groupIDs side by side, and GroupChanged uses that
 * shared order to turn an option back into a group. ReloadPlayerGroup then loads the group, saves
 * the choice and tells the listeners.
 */
#include "ui/front/selector/PlayerGroupList.h"

#include "accounts/UserHandler.h"
#include "core/LaunchConfig.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/Dropdown.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "net/AuthServer.h"
#include "net/GameServer.h"
#include "net/LogServer.h"
#include "player/PlayerGroup.h"

namespace WendraGame {
namespace {

/// Every account has rights to its default group and its archive.
constexpr size_t MIN_RIGHTS_FOR_LIST = 3;

User& CurrentUser() {
    return *UserHandler::Instance().CurrentUser();
}

// A player counts as active unless the archive also lists it. Without an archive one player is
// enough; a group with no players is never active.
bool HasActivePlayer(const PlayerGroup& group, const PlayerGroup* archive) {
    return std::ranges::any_of(group.playerIDs, [&](int64_t id) { return !archive || !archive->ContainsPlayerID(id); });
}

}

WENDRA_COMPONENT(PlayerGroupList);
WENDRA_COMPONENT(PlayerGroupUIEntry);

void PlayerGroupList::Describe(Description<PlayerGroupList>& d) {
    d.Field("groupsDropdown", &PlayerGroupList::groupsDropdown);
    d.Field("hideEmptyGroups", &PlayerGroupList::hideEmptyGroups);
    d.Field("onPlayerGroupChanged", &PlayerGroupList::onPlayerGroupChanged);
    d.Field("onPlayerGroupsAvailable", &PlayerGroupList::onPlayerGroupsAvailable);
    d.Operation("GroupChanged", &PlayerGroupList::GroupChanged);
}

void PlayerGroupList::PopulateListStatic() {
    // Inactive lists are searched too, so a list that is switched off is also refilled.
    if (const Ref<PlayerGroupList> list = FindComponent<PlayerGroupList>(Inactive::Include)) list->PopulateList();
}

void PlayerGroupList::PopulateList() {
    const bool shown = CurrentUser().protoData.playerGroupRights.size() >= MIN_RIGHTS_FOR_LIST;
    groupsDropdown->sceneObject->SetActive(shown);
    if (shown)
        FillOptions();
    else
        Log::Info("User doesn't have multiple groups, hiding group selection. Current group: {}",
                  CurrentUser().CurrentGroup()->groupName);
    // Raised in both cases, after the options are in place, so listeners can also react to a
    // hidden list.
    onPlayerGroupsAvailable.Raise(shown);
}

void PlayerGroupList::FillOptions() {
    std::vector<std::shared_ptr<PlayerGroup>> groups = CurrentUser().GetAllPlayerGroups();
    // Names are ordered by the rules of the language in use, so the order can change with it.
    const std::string language = Text::ToLower(EnumName(Language::CurrentLanguage()));
    std::ranges::sort(
        groups, [&](const auto& a, const auto& b) { return Text::Compare(a->groupName, b->groupName, language) < 0; });
    // Looked up before the loop because HasActivePlayer needs the archive for each group, wherever
    // it falls in the sorted order.
    const auto archived = std::ranges::find_if(groups, &PlayerGroup::isArchived);
    const PlayerGroup* archive = archived == groups.end() ? nullptr : archived->get();

    groupsDropdown->options = {{Language::Get("playerGroups_defaultGroupName"), nullptr}};
    // Option 0 is the default group. From here on, each push to the options needs its twin in
    // groupIDs, or a pick would load the wrong group.
    groupIDs = {PlayerGroup::DEFAULT_GROUP_ID};
    // Stays 0 when the current group is the default one or is left out below.
    int current = 0;
    for (const std::shared_ptr<PlayerGroup>& group : groups) {
        if (group->isDefaultOrArchived() || (hideEmptyGroups && !HasActivePlayer(*group, archive))) continue;
        if (group->groupID == CurrentUser().CurrentGroup()->groupID) {
            Log::Info("Current group: {}", group->groupName);
            // The size before the push is the index this group is about to get: 2 when the default
            // and one other are already listed.
            current = static_cast<int>(groupIDs.size());
        }
        groupsDropdown->options.push_back({group->groupName, nullptr});
        groupIDs.push_back(group->groupID);
    }
    // Set without notifying, so that a refill does not count as a pick and run GroupChanged.
    groupsDropdown->SetValueWithoutNotify(current);
}

void PlayerGroupList::OnUpdate() {
    groupsDropdown->interactable =
        !AuthServer::InstanceProcessing() && !GameServer::InstanceProcessing() && !LogServer::InstanceProcessing();
}

void PlayerGroupList::GroupChanged(int option) {
    // Picking the group that is already current loads nothing. `at` throws for an option beyond
    // the list.
    if (groupIDs.at(option) != CurrentUser().CurrentGroup()->groupID) ReloadPlayerGroup(groupIDs[option]);
}

void PlayerGroupList::ReloadPlayerGroup(int64_t groupID) {
    Log::Info("Loading group {}", groupID);
    const std::shared_ptr<PlayerGroup> group = CurrentUser().LoadPlayerGroup(groupID);
    // The current group, the saved file and the listeners are left untouched in this case.
    if (!group) return Log::Error("User does not have rights to group {}", groupID);
    CurrentUser().SetCurrentGroup(group);
    UserHandler::Instance().SaveToFile();
    Log::Info("Current group: {}", group->groupName);
    // Raised last, so listeners already find the new group as the current one.
    onPlayerGroupChanged.Raise(groupID);
}

void PlayerGroupUIEntry::Describe(Description<PlayerGroupUIEntry>& d) {
    d.Field("toggle", &PlayerGroupUIEntry::toggle);
    d.Field("groupName", &PlayerGroupUIEntry::groupName);
    d.Field("infoText", &PlayerGroupUIEntry::infoText);
}

}
