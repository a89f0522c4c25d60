/*
 * Drives the group screens with simulated clicks and typing, then compares what is shown with the
 * data of the test servers. The fixture puts three players and one class there before each of its
 * tests; a typical test opens the manager, selects cards, clicks rows in the assign dialog and
 * confirms. Cards, rows and server groups are looked up by name at each use, so a lookup needs its
 * screen open and the name current. Two tests do without the fixture and check the rule for group
 * names and the names of group files.
 */
#include "accounts/UserHandler.h"
#include "accounts/creation/BasePlayerCreationForm.h"
#include "core/files/DataStorage.h"
#include "core/text/Language.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/text/Label.h"
#include "player/PlayerGroup.h"
#include "ui/front/OnlineManagerFixture.h"
#include "ui/front/groups/PlayerGroupDialogs.h"
#include "ui/front/manager/PlayerManager.h"
#include "ui/front/selector/PlayerGroupList.h"
#include "ui/layout/CustomCheckmarkToggle.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

using namespace std::string_literals;

class Grouping : public OnlineManagerFixture {
protected:
    // Aino and Leo are in 1A and Onni is in no group. The tests rely on this: Aino and Onni
    // together make a mixed row for 1A, Aino and Leo a row that is fully on.
    Grouping() {
        auto data = servers.Data();
        aino = data->AddPlayer(userID, "Aino");
        leo = data->AddPlayer(userID, "Leo");
        onni = data->AddPlayer(userID, "Onni");
        classGroup = data->AddGroup(userID, "1A", {aino, leo});
    }

    // Finds group cards as well as player cards, since both give their title through PlayerName().
    // A missing card throws, which lets a test check with ASSERT_NO_THROW that one exists.
    Ref<SceneObject> Card(const std::string& name) const {
        for (const Ref<PlayerManagerElement>& card : Manager()->PlayerElements())
            if (card->PlayerName() == name) return card->sceneObject;
        throw std::runtime_error("no card " + name);
    }

    // Reads the server's data, not the user's own copy. An unknown name gives {-1}, so a
    // comparison with an empty list passes only if the group exists and has no members.
    std::vector<int64_t> ServerMembers(const std::string& name) {
        auto data = servers.Data();
        for (const auto& [groupID, right] : data->accounts.at(userID).groups)
            if (right.group->name == name) return right.group->playerIDs;
        return {-1};
    }

    // The dialog has to be open. Rows are matched by the text they show, so the default group is
    // found by its translated name.
    Ref<PlayerGroupUIEntry> Row(const std::string& name) const {
        const Ref<PlayerGroupAssignDialog> dialog =
            harness.Find("PlayerGroupAssignDialog")->GetComponent<PlayerGroupAssignDialog>();
        for (const Ref<PlayerGroupUIEntry>& row : dialog->Entries())
            if (row->groupName->text == name) return row;
        throw std::runtime_error("no row " + name);
    }

    // Leaves the dialog open with its rows unchanged, so the caller can inspect and click them
    // before Confirm(). Each player needs a card in the group now shown.
    void Assign(std::initializer_list<const char*> players) {
        harness.Click("PlayersTab");
        for (const char* player : players)
            harness.Click(Card(player)->FindDescendant("Select"));
        harness.Click("GroupButton");
        harness.Run(0.5);
    }

    void Confirm() {
        harness.Click("AssignButton");
        Settle();
        harness.Run(0.5);
    }

    int64_t aino = 0, leo = 0, onni = 0, classGroup = 0;
};

TEST(GroupNames, FollowTheRule) {
    Harness harness;
    harness.StartSceneText("[{TolvaniInitializer: {}}]");
    // The lengths 3 and 64 pass here, while 2 and 65 in the list below fail, which fixes both
    // limits.
    for (const std::string& good : {"abc"s, std::string(64, 'x'), "Class 1A #2 & +"s, "Pöllöt"s, "Совы"s, "a-b_c!"s})
        EXPECT_TRUE(CreatePlayerGroup::ValidateGroupName(good)) << good;
    for (const std::string& bad : {"ab"s, std::string(65, 'x'), "class_default"s, "x_archived"s, "a/b"s, "a.b"s,
                                   "me@school"s, UserHandler::Instance().CurrentUser()->CurrentGroup()->groupName})
        EXPECT_FALSE(CreatePlayerGroup::ValidateGroupName(bad)) << bad;
}

TEST_F(Grouping, AClassIsMadeRenamedFilledAndEmptiedByPointer) {
    OpenManager();
    harness.Click("GroupsTab");
    harness.Click("NewGroupButton");
    harness.Run(0.5);
    harness.Type("ow");
    harness.Step();
    EXPECT_FALSE(harness.Find("CreateButton")->GetComponent<Button>()->IsInteractable()) << "two letters are too few";
    // Selects the whole text so that the next typing replaces it; otherwise the field would go on
    // to "ow1a".
    harness.Press(KeyCode::A, {KeyCode::LeftControl});
    harness.Type("1a");
    harness.Step();
    EXPECT_FALSE(harness.Find("CreateButton")->GetComponent<Button>()->IsInteractable()) << "the class is 1A already";
    harness.Press(KeyCode::A, {KeyCode::LeftControl});
    harness.Type("Owls");
    harness.Step();
    harness.SaveScreenshot("PlayerGroupNew");
    harness.Click("CreateButton");
    Settle();
    harness.Run(0.5);
    EXPECT_EQ(ServerMembers("Owls"), std::vector<int64_t>{});
    ASSERT_NO_THROW(Card("Owls"));

    harness.Click(Card("Owls")->FindDescendant("Select"));
    harness.Click("RenameGroupButton");
    harness.Run(0.5);
    // Creating and renaming share this dialog, and the active block of texts tells the two uses
    // apart.
    const Ref<SceneObject> dialog = harness.Find("NewPlayerGroupDialog");
    EXPECT_FALSE(dialog->FindDescendant("CreateTexts")->ActiveInHierarchy()) << "no heading of a new group";
    EXPECT_TRUE(dialog->FindDescendant("RenameTexts")->ActiveInHierarchy());
    harness.SaveScreenshot("PlayerGroupRename");
    harness.Press(KeyCode::A, {KeyCode::LeftControl});
    harness.Type("Night owls");
    harness.Step();
    harness.Click("RenameButton");
    Settle();
    harness.Run(0.5);
    EXPECT_EQ(ServerMembers("Night owls"), std::vector<int64_t>{});
    ASSERT_NO_THROW(Card("Night owls"));
    harness.SaveScreenshot("PlayerGroupsTab");

    // Aino is in 1A and Onni is not: the class shows half-way until it is touched.
    Assign({"Aino", "Onni"});
    const auto mixed = Row("1A")->toggle.As<CustomCheckmarkToggle>();
    EXPECT_TRUE(mixed->ShowMixedValue());
    EXPECT_EQ(Row("1A")->infoText->text, "1/2 ryhmässä");
    harness.SaveScreenshot("PlayerGroupAssign");
    harness.Click(Row("Night owls")->toggle->sceneObject);
    Confirm();
    EXPECT_EQ(ServerMembers("Night owls"), (std::vector<int64_t>{aino, onni}));
    EXPECT_EQ(ServerMembers("1A"), (std::vector<int64_t>{aino, leo})) << "an untouched mixed row sends nothing";

    // Everyone out of the owls again.
    harness.Click("PlayersTab");
    harness.Click("SelectAllButton");
    harness.Click("GroupButton");
    harness.Run(0.5);
    // Aino and Onni are in the owls but Leo is not, so with all three selected the row starts
    // mixed. The two clicks end at off, which takes the members out.
    harness.Click(Row("Night owls")->toggle->sceneObject);
    harness.Click(Row("Night owls")->toggle->sceneObject);
    Confirm();
    EXPECT_EQ(ServerMembers("Night owls"), std::vector<int64_t>{});
}

TEST_F(Grouping, AMoveBetweenGroupsLosesNoneAlsoWhenARowFails) {
    servers.Data()->AddGroup(userID, "2B", {});
    OpenManager();
    // The current group may be the class itself, which the first row empties.
    Manager()->SwitchToPlayersTab(false);
    UserHandler::Instance().CurrentUser()->SetCurrentGroup(
        UserHandler::Instance().CurrentUser()->LoadPlayerGroup(classGroup));
    Manager()->OnPlayerGroupChanged(classGroup);
    Assign({"Aino", "Leo"});
    // Both players are in 1A and neither is in 2B, so one click each turns the first row off and
    // the second on.
    harness.Click(Row("1A")->toggle->sceneObject);
    harness.Click(Row("2B")->toggle->sceneObject);
    ASSERT_FALSE(Row("1A")->toggle->IsOn());
    Confirm();
    EXPECT_EQ(ServerMembers("1A"), std::vector<int64_t>{});
    EXPECT_EQ(ServerMembers("2B"), (std::vector<int64_t>{aino, leo})) << "both arrive although 1A lost them first";

    // Back again, with the second update lost on the way: the error is told, and the device keeps both moves.
    harness.ExpectError("Failed to update player group");
    servers.Fail(Command::UPDATE_PLAYERGROUP, Fault::HttpError, 1);
    UserHandler::Instance().CurrentUser()->SetCurrentGroup(UserHandler::Instance().CurrentUser()->LoadPlayerGroup(
        UserHandler::Instance().CurrentUser()->GetAllPlayerGroups().back()->groupID));
    Manager()->OnPlayerGroupChanged(0);
    Assign({"Aino", "Leo"});
    // The players have changed groups since the first move, so the same two clicks now turn 1A on
    // and 2B off.
    harness.Click(Row("1A")->toggle->sceneObject);
    harness.Click(Row("2B")->toggle->sceneObject);
    Confirm();
    EXPECT_EQ(MenuManager::Instance()->GetTopmostMenu()->name, "ErrorDialog");
    const Shared<User>& user = UserHandler::Instance().CurrentUser();
    for (const int64_t groupID : {classGroup}) {
        // Read from the user's own groups, since one of the two updates fails on the server.
        const Shared<PlayerGroup> group = user->LoadPlayerGroup(groupID);
        EXPECT_TRUE(group->ContainsPlayerID(aino) && group->ContainsPlayerID(leo));
    }
}

TEST_F(Grouping, ANewPlayerIsGivenGroupsOnTheFormsFirstPage) {
    SignIn();
    harness.StartScene("NewPlayerForm");
    harness.Run(0.5);
    harness.Click("GroupsButton");
    harness.Run(0.5);
    ASSERT_EQ(MenuManager::Instance()->GetTopmostMenu()->name, "PlayerGroupAssignDialog");
    const Ref<PlayerGroupUIEntry> own = Row(Language::Get("playerGroups_defaultGroupName"));
    EXPECT_TRUE(own->toggle->IsOn());
    EXPECT_FALSE(own->toggle->IsInteractable()) << "a new player always joins the default group";
    harness.Click(Row("1A")->toggle->sceneObject);
    harness.Click("AssignButton");
    harness.Run(0.3);
    // The default group is on in the dialog but is not in this list, which holds just the class
    // clicked above.
    EXPECT_EQ(playercreation::BasePlayerCreationForm::SelectedGroupsForNewPlayer(), std::vector<int64_t>{classGroup});
    EXPECT_FALSE(playercreation::NewPlayerAssignGroupsButton::ShouldSelectCurrentGroup);
    EXPECT_EQ(servers.Count(Command::UPDATE_PLAYERGROUP), 0) << "nothing goes to the server before the player exists";
}

TEST(ServerGroupFiles, AreNamedByTheirNumberWhateverTheirName) {
    Harness harness;
    harness.StartSceneText("[{TolvaniInitializer: {}}]");
    // The name equals that of the default group's file. If it decided the file name, both groups
    // would share 0_default.proto; the number 123 gives 123.proto instead.
    const Shared<PlayerGroup> sneaky = PlayerGroup::CreatePlayerGroup(123, "0_default", 0);
    EXPECT_EQ(sneaky->GetFileName().filename(), "123.proto");
    const Shared<PlayerGroup> own = PlayerGroup::CreatePlayerGroup(PlayerGroup::DEFAULT_GROUP_ID, "0_default", 0);
    EXPECT_EQ(own->GetFileName().filename(), "0_default.proto");
}

}
}
