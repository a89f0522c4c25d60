/*
 * Runs the sharing of players and groups through the real menus against a fake server, and checks
 * the format rules for codes and sharer names on their own. The fixture seeds the server with
 * players and a second account; the tests then click through dialogs and look either at the screen
 * or at the server's stored shares. The longest test plays both sides on one device: the teacher
 * makes a code, the account changes, and the parent enters that same code. Its steps build on each
 * other, so each dialog must have opened before the next click looks inside it.
 */
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/text/Label.h"
#include "shell/settings/GameSettings.h"
#include "support/game/ScreenCheck.h"
#include "ui/front/OnlineManagerFixture.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/front/selector/PlayerStrip.h"
#include "ui/front/selector/SelectablePlayer.h"
#include "ui/front/sharing/SharingDialogs.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ParentalGate.h"
#include "ui/playerviews/PendingShareUIEntry.h"

namespace WendraGame {
namespace {

using namespace std::string_literals;

constexpr const char* PARENT = "parent@example.org";
constexpr const char* PARENT_PASSWORD = "moon-and-stars-9";

class Sharing : public OnlineManagerFixture {
protected:
    // Only Aino's id is kept, because the group test needs it. Leo gives the manager a second
    // card, so a test has to pick the right one by name.
    Sharing() {
        auto data = servers.Data();
        aino = data->AddPlayer(userID, "Aino");
        data->AddPlayer(userID, "Leo");
        data->AddAccount(PARENT, PARENT_PASSWORD);
    }

    std::string TopMenu() const { return MenuManager::Instance()->GetTopmostMenu()->name; }

    // Settles first, then runs another half second so that menus opened by the result are in
    // place. Used after steps that reach the server; plain menu changes just run the harness.
    void Wait() {
        Settle();
        harness.Run(0.5);
    }

    /// The teacher shares Aino and gets a code.
    std::string ShareAino() {
        OpenManager();
        // Without a matching card nothing is clicked and no error is raised here; the failure
        // shows up later, when the expected dialog is not on top.
        for (const Ref<PlayerManagerElement>& card : Manager()->PlayerElements())
            if (card->PlayerName() == "Aino") harness.Click(card->sceneObject->FindDescendant("Select"));
        harness.Click("ShareButton");
        harness.Run(0.5);
        // EXPECT rather than ASSERT, since GoogleTest's fatal assertions return without a value
        // and can't be used in a function that returns a string.
        EXPECT_EQ(TopMenu(), "ShareDialog");
        // The manager and the dialog both have a ShareButton, so the search starts from the
        // dialog.
        harness.Click(harness.Find("ShareDialog")->FindDescendant("ShareButton"));
        Wait();
        harness.SaveScreenshot("ShareCode");
        return harness.Find("ShareDialog")
            ->FindDescendant("CodeArea")
            ->FindChild("Code")
            ->GetComponent<InputField>()
            ->GetText();
    }

    int64_t aino = 0;
};

TEST(ShareCodes, AreThreeGroupsOfFour) {
    // Case, underscores, outer spaces and letters such as Ä are accepted, and either hyphen may be
    // left out: "AB_D-EFGH1234" has just the first.
    for (const std::string& good : {"ABCD-EFGH-1234"s, "abcdefgh1234"s, " AB_D-EFGH1234 "s, "ÄÖÅ1-2345-6789"s})
        EXPECT_TRUE(ShareCodes::ValidateCode(good)) << good;
    // One character short, a doubled hyphen, spaces as separators, a trailing hyphen and empty
    // text must each fail.
    for (const std::string& bad : {"ABCD-EFGH-123"s, "ABCD--EFGH-1234"s, "ABCD EFGH 1234"s, "ABCD-EFGH-1234-"s, ""s})
        EXPECT_FALSE(ShareCodes::ValidateCode(bad)) << bad;
    EXPECT_TRUE(SharePlayersDialog::ValidateSharerName("Ms Laine"));
    EXPECT_TRUE(SharePlayersDialog::ValidateSharerName("laine@school.fi"));
    EXPECT_FALSE(SharePlayersDialog::ValidateSharerName("Ms <b>"));
    EXPECT_FALSE(SharePlayersDialog::ValidateSharerName("ab"));
}

TEST_F(Sharing, AParentEntersTheCodeAndSeesTheChildAndTheTeacherSeesItTaken) {
    const std::string code = ShareAino();
    ASSERT_TRUE(ShareCodes::ValidateCode(code)) << code;
    EXPECT_EQ(harness.CountLogged(code), 0) << "a share code is never logged";
    harness.Click("DoneButton");

    // The teacher's own list holds the share until it is taken.
    harness.Press(KeyCode::Escape);
    harness.Run(0.5);
    harness.Click(harness.Find("PlayerManagerExitMenu")->FindDescendant("SharingButton"));
    harness.Run(0.5);
    ASSERT_EQ(TopMenu(), "SharingSubmenu");
    harness.Click("MadeButton");
    Wait();
    const auto made = harness.Find("PendingSharesDialog")->GetComponent<PendingSharesDialog>();
    // Fatal, because the next line reads entry 0.
    ASSERT_EQ(made->Entries().size(), 1u);
    EXPECT_EQ(made->Entries()[0]->shareCode->GetText(), code);
    harness.SaveScreenshot("SharesMade");
    MenuManager::Instance()->CloseAllMenus();

    // The parent signs in on this device and enters the code in the player selector.
    SignIn(PARENT, PARENT_PASSWORD);
    GameSettings::uiSettings.askForParentalGate = true;
    harness.StartScene("PlayerSelector");
    Wait();
    harness.Click("SharingButton");
    // Asking again with a fixed argument makes the question one that 16 answers, so the 10 here
    // and the typed 16 must change together.
    harness.Find("ParentalGate")->GetComponent<ParentalGate>()->Ask(10);
    harness.Run(0.3);
    harness.Type("16");
    harness.Press(KeyCode::Return);
    harness.Run(0.5);
    ASSERT_EQ(TopMenu(), "SharingSubmenu");
    harness.Click("CodeButton");
    harness.Run(0.5);
    harness.Type(code);
    harness.Step();
    harness.Click(harness.Find("EnterSharedCodeDialog")->FindDescendant("AcceptButton"));
    Wait();
    ASSERT_EQ(TopMenu(), "ConfirmShareDialog");
    EXPECT_EQ(harness.Find("ConfirmShareDialog")->FindDescendant("Names")->GetComponent<Label>()->text, "Aino");
    harness.SaveScreenshot("ShareConfirm");
    const Ref<SceneObject> confirm = harness.Find("ConfirmShareDialog");
    const Rect frame = ScreenRectOf(*confirm->FindDescendant("Panel")->GetComponent<RectTransform>());
    for (const char* name : {"CancelButton", "DeclineButton", "AcceptButton"}) {
        const Rect button = ScreenRectOf(*confirm->FindDescendant(name)->GetComponent<RectTransform>());
        // The intersection equals the button only when no part of it sticks out: a button spanning
        // 90 to 110 in a frame ending at 100 would be cut to 90 to 100 and differ.
        EXPECT_EQ(frame.Intersection(button), button) << name << " stands inside the frame";
    }
    harness.Click(harness.Find("ConfirmShareDialog")->FindDescendant("AcceptButton"));
    Wait();
    EXPECT_EQ(TopMenu(), "MessageDialog");
    harness.Click("OKButton");
    Wait();
    harness.Press(KeyCode::Escape);
    Wait();
    const auto strip = GameModule::FindModule<PlayerSelector>()->strip;
    EXPECT_TRUE(std::ranges::any_of(strip->VisibleEntries(), [](const Ref<SelectablePlayer>& entry) {
        // An entry may carry no player, so the pointer is tested before the name is read.
        return entry->PlayerData && entry->PlayerData->playerName() == "Aino";
    })) << "the shared child is in the parent's selector";
    harness.SaveScreenshot("SharedPlayerInSelector");
    // Accepting uses the share up: the entry the teacher saw earlier under MadeButton must be gone
    // from the server.
    EXPECT_TRUE(servers.Data()->shares.empty()) << "the teacher's list of shares made is empty again";
}

TEST_F(Sharing, AGroupSharedFromTheManagerIsSentByItsNumber) {
    // The returned id is what the server must later receive as the key of the shared group; the
    // name "1A" serves just to find the card.
    const int64_t classGroup = servers.Data()->AddGroup(userID, "1A", {aino});
    OpenManager();
    harness.Click("GroupsTab");
    harness.Run(0.5);
    for (const Ref<PlayerManagerElement>& card : Manager()->PlayerElements())
        if (card->PlayerName() == "1A") harness.Click(card->sceneObject->FindDescendant("Select"));
    harness.Click("ShareGroupButton");
    harness.Run(0.5);
    ASSERT_EQ(TopMenu(), "ShareDialog");
    harness.Click(harness.Find("ShareDialog")->FindDescendant("ShareButton"));
    Wait();

    const auto data = servers.Data();
    ASSERT_EQ(data->shares.size(), 1u);
    const ServerData::Share& share = data->shares.begin()->second;
    // Checked fatally, like the share count above, because begin() is dereferenced next.
    ASSERT_EQ(share.groups.size(), 1u);
    EXPECT_EQ(share.groups.begin()->first, classGroup);
    EXPECT_EQ(share.groups.begin()->second.type, GroupRightsType::OWNER);
}

}
}
