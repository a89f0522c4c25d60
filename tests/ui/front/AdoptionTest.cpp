#include "engine/canvas/widgets/Toggle.h"
#include "engine/platform/Preferences.h"
#include "player/Player.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "player/records/RecordFile.h"
#include "ui/front/OnlineManagerFixture.h"
#include "ui/front/adoption/PlayerAdopter.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ParentalGate.h"
#include "ui/menus/ProgressDialogUI.h"

namespace WendraGame {
namespace {

// Builds on ServerFixture directly because these tests need a time before the sign-in, which
// OpenManager() would not leave them.
class Adopting : public ServerFixture {
protected:
    /// Players made before anyone signed in.
    void MakeLocalPlayers(std::initializer_list<const char*> names) {
        StartGame();
        int64_t id = -20;
        for (const char* name : names) {
            // The ID is lowered before use, so the first player gets -21 and the second -22. The
            // archive test relies on this when it names -21.
            const std::shared_ptr<Player> player = CreateSavedPlayer(name, --id);
            player->LoadLocalData();
            // One stored setting gives each player a progress of their own, so there is a game
            // state to send when the player is adopted.
            player->progress()->SetSetting(ProgressID::syllablesEnabledSetting, false);
            player->SaveLocalData();
        }
    }

    void OpenSelector() {
        harness.StartScene("PlayerSelector");
        Settle();
        harness.Run(0.5);
        Settle();
    }

    // Reads the button's own active flag through its parent, since the object must be found while
    // it is hidden as well.
    bool AdoptButtonShown() const { return harness.Find("Adoption")->FindChild("AdoptPlayersButton")->ActiveSelf(); }

    std::string TopMenu() const {
        const Ref<SceneObject> menu = MenuManager::Instance()->GetTopmostMenu();
        return menu ? menu->name : "";
    }
};

TEST_F(Adopting, TheSelectorOffersLocalPlayersOnceAndRegistersTheChosenWithTheirHistory) {
    MakeLocalPlayers({"Pekka", "Liisa"});
    SignIn();
    OpenSelector();
    ASSERT_EQ(TopMenu(), "PlayerAdoption");
    const Ref<PlayerAdopter> adopter = harness.Find("PlayerAdoption")->GetComponent<PlayerAdopter>();
    ASSERT_EQ(adopter->Entries().size(), 2u);
    EXPECT_TRUE(adopter->Entries()[0]->toggle->IsOn()) << "the automatic offer chooses everyone";
    harness.SaveScreenshot("PlayerAdoption");
    // Everyone starts out chosen, so one click takes the second entry out. Its name is read from
    // the entry instead of being assumed, which keeps the test independent of the order of the
    // list.
    harness.Click(adopter->Entries()[1]->toggle->sceneObject);
    const std::string kept = adopter->Entries()[1]->GetPlayer()->playerName();
    harness.Click("AdoptButton");
    ASSERT_TRUE(harness.AwaitThreads([] { return !ProgressDialogUI::progressDialogVisible(); }));
    Settle();
    harness.Run(1);
    Settle();

    auto data = servers.Data();
    int registered = 0;
    for (const auto& [playerID, player] : data->players) {
        if (player.name == kept) ADD_FAILURE() << kept << " was not chosen";
        // A player counts only when the server also holds a state for them, so registering a name
        // without its history would leave the count at 0.
        if (player.name != kept && player.state) ++registered;
    }
    EXPECT_EQ(registered, 1) << "one player, with their game state on the server";
    EXPECT_EQ(Preferences::GetInt("localPlayersChecked_" + std::to_string(userID)), 1);
}

TEST_F(Adopting, ArchivedLocalPlayersAreNeverOffered) {
    MakeLocalPlayers({"Pekka"});
    // The archive is changed and saved before the sign-in, while CurrentUser() still gives the
    // user under whom the local players were made.
    const Shared<PlayerGroup> archive = UserHandler::Instance().CurrentUser()->LoadArchivedGroup();
    ASSERT_TRUE(archive);
    archive->playerIDs.push_back(-21);
    archive->SaveToFile();
    SignIn();
    OpenSelector();
    // Two outcomes are right: no offer at all, or an offer without entries.
    if (TopMenu() == "PlayerAdoption")
        EXPECT_TRUE(harness.Find("PlayerAdoption")->GetComponent<PlayerAdopter>()->Entries().empty());
}

TEST_F(Adopting, TheSelectorsAdoptButtonShowsOnlyWhileAdoptionCanSucceedAndOpensTheOffer) {
    MakeLocalPlayers({"Pekka"});
    OpenSelector();
    EXPECT_FALSE(AdoptButtonShown()) << "nobody is signed in";

    SignIn();
    OpenSelector();
    ASSERT_EQ(TopMenu(), "PlayerAdoption");
    // Closing the offer without adopting leaves Pekka local, which is the state in which the
    // button must show.
    harness.Click("CloseButton");
    harness.Run(0.5);
    ASSERT_NE(TopMenu(), "PlayerAdoption");
    ASSERT_TRUE(AdoptButtonShown()) << "Pekka is still on this device only";
    harness.SaveScreenshot("AdoptButton");
    harness.Click("AdoptPlayersButton");
    harness.Run(0.3);
    ASSERT_EQ(TopMenu(), "ParentalGate") << "the offer is for an adult";
    // Asking with a fixed argument makes the question a known one, so that the typed answer can be
    // fixed too.
    harness.Find("ParentalGate")->GetComponent<ParentalGate>()->Ask(10);
    harness.Run(0.3);
    harness.Type("16");
    harness.Press(KeyCode::Return);
    harness.Run(0.5);
    EXPECT_EQ(TopMenu(), "PlayerAdoption") << "an adult opens the offer again";
}

class ForcingSync : public OnlineManagerFixture {
protected:
    static std::string TopMenu() {
        const Ref<SceneObject> menu = MenuManager::Instance()->GetTopmostMenu();
        return menu ? menu->name : "";
    }
};

TEST_F(ForcingSync, TheDevicesDataGoesOverTheServersOrIsThrownAwayForIt) {
    const int64_t aino = servers.Data()->AddPlayer(userID, "Aino");
    OpenManager();
    harness.Click("SyncButton");
    harness.Run(0.5);
    const Ref<ForceSync> sync = harness.Find("ForceSyncDialog")->GetComponent<ForceSync>();
    ASSERT_EQ(sync->Entries().size(), 1u);
    harness.Click(sync->Entries()[0]->toggle->sceneObject);
    harness.Run(0.3);
    harness.SaveScreenshot("ForceSync");
    // Counts are taken just before the click and compared as differences, because signing in and
    // opening the manager may already have sent commands.
    const int uploads = servers.Count(Command::SET_GAME_STATE);
    const std::shared_ptr<Player> player = sync->Entries()[0]->GetPlayer();
    player->LoadLocalData();
    // The upload carries false for this setting. It is then turned to true on the device alone, so
    // a later false can only have come from the download.
    player->progress()->SetSetting(ProgressID::syllablesEnabledSetting, false);
    player->SaveLocalData();
    harness.Click("UploadButton");
    Settle();
    EXPECT_EQ(servers.Count(Command::SET_GAME_STATE), uploads + 1) << "sent although the server is not behind";

    // Played on, here only; the download brings back what the server holds.
    player->progress()->SetSetting(ProgressID::syllablesEnabledSetting, true);
    player->SaveLocalData();
    player->SetLocalWendraPoints(player->LocalWendraPoints() + 5);
    PlayerHandler::SavePlayerToDisk(*player);
    ASSERT_TRUE(sync->Entries()[0]->toggle->IsOn()) << "the menu stays open after an upload";
    const int downloads = servers.Count(Command::GET_GAME_STATE);
    harness.Click("DownloadButton");
    // Checked before Settle(): a download closes the dialog at once, whereas an upload leaves it
    // open with its choice intact.
    EXPECT_FALSE(SceneObject::Find("ForceSyncDialog"));
    Settle();
    harness.Run(0.5);
    EXPECT_EQ(servers.Count(Command::GET_GAME_STATE), downloads + 1);
    EXPECT_EQ(TopMenu(), "") << "no error";

    // A fresh Player is filled from the file, so the values still held by the loaded object cannot
    // hide a download that never reached the disk.
    Player onDisk;
    ASSERT_TRUE(RecordFile::Read(PlayerHandler::GetPlayerFile(aino), [&](ByteSpan data) { onDisk.Deserialize(data); }));
    onDisk.LoadLocalData();
    // The default is true, so a missing setting would fail here just as the device's own value
    // would.
    EXPECT_FALSE(onDisk.progress()->GetSetting(ProgressID::syllablesEnabledSetting, true)) << "the server's copy";
    EXPECT_EQ(onDisk.LocalWendraPoints(), servers.Data()->players.at(aino).state->counter);
    EXPECT_TRUE(std::ranges::any_of(Manager()->PlayerElements(), [](const auto& card) {
        return card->PlayerName() == "Aino";
    })) << "the manager shows her again";
}

}
}
