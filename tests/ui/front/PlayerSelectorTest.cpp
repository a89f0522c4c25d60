/*
 * Plays through the player selector with simulated taps, drags and typing, and checks what the
 * strip shows and who ends up playing. A test saves its players and settings first, then opens the
 * selector and reads the strip back as one line of text, where "+" is the entry for a new player
 * and brackets mark the centred one. Order, search and selection thus come down to comparing
 * strings. Two subclasses repeat the setup for other editions and screen shapes.
 */
#include "accounts/ArchivedPlayers.h"
#include "accounts/LatestPlayers.h"
#include "accounts/UserHandler.h"
#include "avatar/PlayerAvatarSettings.h"
#include "core/sound/SoundEngine.h"
#include "engine/Engine.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/Dropdown.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "ingame/logging/GameLogger.h"
#include "player/PlayerGroup.h"
#include "support/Files.h"
#include "ui/front/SelectorFixture.h"
#include "ui/front/selector/PlayerGroupList.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

namespace fs = std::filesystem;

class Selecting : public SelectorFixture {
protected:
    using SelectorFixture::SelectorFixture;

    // Adds six players from oldest to newest. With no latest players on file the strip runs newest
    // first, so it reads the other way round: Aino, Väinö, Johanna, Leo, Anna, Onni.
    void AddClass() {
        const std::pair<const char*, std::vector<int32_t>> looks[] = {
            {"Onni", {104, 304}},         {"Anna", {107, 303, 402}},  {"Leo", {102, 301, 601}},
            {"Johanna", {106, 305, 501}}, {"Väinö", {201, 302, 502}}, {"Aino", {103, 209, 303, 402}}};
        for (const auto& [name, items] : looks) {
            const std::shared_ptr<Player> player = AddPlayer(name);
            player->avatarSettings()->GetEquippedItems() = items;
            player->SaveLocalData();
        }
    }
};

TEST_F(Selecting, AnEmptyGroupPointsAtTheNewPlayerButton) {
    Open();
    EXPECT_EQ(Strip(), "[+] ");
    EXPECT_TRUE(SceneObject::Find("NewPlayerButton/Hint"));
    harness.SaveScreenshot("PlayerSelectorEmpty");
    harness.Click("NewPlayerEntry");
    EXPECT_EQ(Game::Instance()->CurrentSceneName(), SceneName::NewPlayerForm);
}

TEST_F(Selecting, LatestPlayersComeFirstThenTheNewestAndNoArchivedOne) {
    const auto a = AddPlayer("Aatu"), b = AddPlayer("Bea");
    AddPlayer("Cecil");
    AddPlayer("Dan");
    ArchivedPlayers::SetArchived(AddPlayer("Gone")->playerID(), true);
    ArchivedPlayers::SaveArchivedPlayers();
    // 999 belongs to none of the players added here and is passed over. Bea and Aatu keep the
    // order of this list although they are the oldest, and Dan, added after Cecil, then comes
    // first of the rest.
    LatestPlayers::SaveLatestPlayersFile({b->playerID(), 999, a->playerID()});
    Open();
    EXPECT_EQ(Strip(), "+ [Bea] Aatu Dan Cecil ");
    EXPECT_FALSE(SceneObject::Find("SearchField")) << "four players need no search";

    // No frame is run before the strip is read again, so the deletion itself must bring the strip
    // up to date. It then rests on the new player entry, no longer on Bea.
    PlayerHandler::DeletePlayer(a);
    EXPECT_EQ(Strip(), "[+] Bea Dan Cecil ");
}

TEST_F(Selecting, APlayerInNoGroupIsTakenIn) {
    PlayerGroup& group = *UserHandler::Instance().CurrentUser()->CurrentGroup();
    // AddPlayer leaves the player in the current group, so the membership has to be removed and
    // saved to get a player whom the group does not list.
    group.RemovePlayer(AddPlayer("Stray")->playerID());
    group.SaveToFile();
    Open();
    EXPECT_EQ(Strip(), "+ [Stray] ");
}

TEST_F(Selecting, OneTapCentresAndTheNextStartsThePlayerWhoIsFirstNextTime) {
    AddClass();
    Open();
    harness.SaveScreenshot("PlayerSelector");
    // The strip opens on Aino, the newest, so the first tap on Väinö only brings him to the
    // centre. The second, on a centred entry, chooses him.
    harness.Click("Väinö");
    harness.Run(0.6);
    EXPECT_EQ(Playing(), "nobody");
    harness.Click("Väinö");
    EXPECT_EQ(Playing(), "Väinö");
    harness.Run(0.9);
    harness.SaveScreenshot("PlayerSelectorChosen");
    ASSERT_TRUE(harness.RunUntil(Game::IsLoadingNextModule, 3));
    EXPECT_TRUE(PlayerHandler::CurrentPlayer()->progress());
    std::vector<std::string> heard;
    SoundEngine::Instance()->OnPlayingStarted.Add(
        [&](const PlayingSound& sound) { heard.push_back(sound.sourceName()); });
    harness.Run(2);
    EXPECT_TRUE(SceneObject::Find("HeadPhoneReminder/Card"));
    EXPECT_TRUE(std::ranges::any_of(heard, [](const std::string& name) { return Text::Contains(name, "headphones"); }))
        << "the card is read out: " << Text::Join(" ", heard);
    harness.SaveScreenshot("HeadPhoneReminder");
    harness.Run(5);
    EXPECT_FALSE(SceneObject::Find("HeadPhoneReminder"));
    Open();
    EXPECT_EQ(Playing(), "nobody");
    EXPECT_EQ(Strip(), "+ [Väinö] Aino Johanna Leo Anna Onni ");
}

TEST_F(Selecting, CancellingStartsNobody) {
    AddPlayer("Aino");
    Open();
    // Aino is alone and so already centred: a single tap chooses her, and the cancel has a choice
    // to undo.
    harness.Click("Aino");
    harness.Click("CancelButton");
    harness.Run(3);
    EXPECT_EQ(Playing(), "nobody");
    EXPECT_EQ(Strip(), "+ [Aino] ");
}

/// What a child's session log holds: each event's type, and the scene of those that name one.
std::string SessionEvents(const Player& player) {
    const std::vector<fs::path> logs = player.GetLocalLogFiles(true);
    // Any other number of logs is returned as text, such as "0 logs", so the caller's comparison
    // fails and shows why.
    if (logs.size() != 1) return fmt::format("{} logs", logs.size());
    // Type and scene are run together, with a space between events: a SceneStart in PlayerSelector
    // gives "SceneStartPlayerSelector", and an event without a scene gives its bare type. Needs
    // unzip and python3 on the machine.
    return OutputOf(fmt::format("unzip -p '{}' '*.log' | python3 -c \"import json, sys; print(*[e['eventType'] + "
                                "e.get('scene', '') for e in json.load(sys.stdin)['events']], end='')\"",
                                logs[0].string()));
}

TEST(SelectorSessions, TheSelectorOpenedWhileAChildPlaysEndsInTheirLogBeforeTheNextChildIsChosen) {
    Harness harness;
    GameConstants::SelectEdition(GameID::Pimora);
    const PlayerSession aino;
    CreateSavedPlayer("Väinö", -8);
    // The selector is the first scene, and Aino is still the one playing as it starts.
    harness.StartScene("PlayerSelector");
    harness.Run(1);
    EXPECT_EQ(PlayerHandler::CurrentPlayer(), nullptr);
    harness.Click("Väinö");
    harness.Run(0.6);
    harness.Click("Väinö");
    EXPECT_EQ(PlayerHandler::CurrentPlayer()->playerName(), "Väinö");
    // Waits for the load to begin and then to end. The second wait alone could be met before the
    // load had started.
    ASSERT_TRUE(harness.RunUntil(Game::IsLoadingNextModule, 3));
    ASSERT_TRUE(harness.RunUntil([] { return !Game::IsLoadingNextModule(); }));
    EXPECT_EQ(SessionEvents(*aino.player), "SceneStartPlayerSelector SceneEnd Quit");
    EXPECT_TRUE(GameLogger::Instance().IsSessionActive()) << "Väinö's session begins with the scene he goes on to";
}

TEST_F(Selecting, DragsSwipesAndTheWheelComeToRestOnAPlayer) {
    AddClass();
    Open();
    harness.Drag({700, 360}, {640, 360}, 20);
    harness.Run(1);
    EXPECT_EQ(Strip(), "+ Aino [Väinö] Johanna Leo Anna Onni ") << "a nudge moves on by one";
    // Fewer frames over the same 300 pixels make a faster swipe, from 10 pixels a frame up to 50.
    // SkipTo(1) starts each one from Aino, as index 0 is the new player entry.
    for (const int frames : {30, 20, 12, 6}) {
        Selector()->strip->SkipTo(1);
        harness.Drag({900, 360}, {600, 360}, frames);
        harness.Run(4);
        // Asks both the strip and the screen: the entry must also be drawn within 2 pixels of 640,
        // half the width of 1280.
        const auto isInTheMiddle = [&](const Ref<SelectablePlayer>& entry) {
            return Selector()->strip->IsCentred(entry) &&
                   std::abs(harness.ScreenPointOf(entry->sceneObject).x - 640) < 2;
        };
        EXPECT_TRUE(std::ranges::any_of(Selector()->strip->VisibleEntries(), isInTheMiddle)) << frames;
    }
    harness.Scroll({640, 360}, 9);
    harness.Run(1);
    EXPECT_TRUE(Strip().ends_with("[Onni] "));
    EXPECT_FALSE(SceneObject::Find("Aino/AvatarHolder")) << "out of view, and so not drawn";
}

TEST_F(Selecting, SearchCleansTheTermAndShowsWhenNobodyMatches) {
    AddClass();
    Open();
    // Spaces and angle brackets are dropped, which leaves "anna". It matches anywhere in a name
    // and in either case, so Johanna is found as well as Anna, while the new player entry is left
    // out.
    harness.Type("  an<na>");
    EXPECT_EQ(harness.Find("SearchField")->GetComponent<InputField>()->GetText(), "anna");
    EXPECT_EQ(Strip(), "[Johanna] Anna ");
    harness.Type("x");
    EXPECT_EQ(Strip(), "");
    EXPECT_TRUE(SceneObject::Find("NoMatch"));
    // Five presses empty the field, which holds "annax". The whole strip returns, resting on the
    // new player entry and not on Aino as after opening.
    for (int i = 0; i < 5; ++i)
        harness.Press(KeyCode::Backspace);
    EXPECT_EQ(Strip(), "[+] Aino Väinö Johanna Leo Anna Onni ");
}

TEST_F(Selecting, AProfileFromANewerGameIsRefusedAndTheStripGoesOnFilling) {
    AddClass();
    AddPlayer("Future")->SetCurrentKnownServerDataVersion(5);
    // Open() would wait until the strip is full. Here the choice must come while it is still
    // filling, as soon as the entry for Future exists; the last check shows that the others
    // arrived all the same.
    PlayerSelector::StartPlayerSelector();
    ASSERT_TRUE(harness.RunUntil([] { return SceneObject::Find("Future") && Selector(); }));
    Selector()->PlayerSelected(harness.Find("Future")->GetComponent<SelectablePlayer>(), false);
    EXPECT_TRUE(MenuManager::Instance()->InMenus());
    harness.Run(1);
    harness.Press(KeyCode::Escape);
    EXPECT_EQ(Playing(), "nobody");
    EXPECT_EQ(Strip(), "+ [Future] Aino Väinö Johanna Leo Anna Onni ");
}

TEST_F(Selecting, TheEighthPlayerNeedsAnAdult) {
    AddClass();
    // Six from AddClass and this one make seven, so the button now asks for an adult where it
    // would otherwise lead to the form.
    AddPlayer("Seventh");
    Open();
    harness.Click("NewPlayerButton");
    EXPECT_EQ(MenuManager::Instance()->GetTopmostMenu()->name, "ParentalGate");
}

TEST_F(Selecting, NamesakesGetTheirCodesWhereTheEditionAsks) {
    GameSettings::uiSettings.showIdInPlayerSelectorIfSameNames = true;
    AddPlayer("Anna");
    AddPlayer("Leo");
    // The second Anna shows her research code. The first has none and shows her player ID, -101,
    // instead, while Leo shares his name with nobody and gets no addition.
    const auto studied = AddPlayer("Anna");
    studied->SetResearchCode("1234");
    Open();
    Selector()->PlayerGroupChanged(PlayerGroup::DEFAULT_GROUP_ID);
    harness.Run(1);
    EXPECT_EQ(Strip(), "+ [Anna (1234)] Leo Anna (-101) ");
}

TEST_F(Selecting, EveryAvatarIsPhotographedAndAgainWhenThePictureIsLost) {
    // Added before the class, so this player is the oldest and last on the strip, beyond the
    // screen's edge, and must still get a picture: opaque in the middle, transparent at the
    // corner.
    const auto outOfView = AddPlayer("Oldest");
    AddClass();
    Open();
    const Picture picture = outOfView->LoadThumbnail()->ReadPixels();
    EXPECT_EQ(picture.width, 256);
    EXPECT_EQ(picture.At(128, 128).a, 255);
    EXPECT_EQ(picture.At(2, 2).a, 0);
    EXPECT_FALSE(outOfView->ThumbnailNeedsUpdating());

    std::filesystem::remove(outOfView->GetThumbnailFile());
    Open();
    EXPECT_TRUE(std::filesystem::exists(outOfView->GetThumbnailFile()));
}

TEST_F(Selecting, AnEditionThatHidesAvatarsShowsAPictureInstead) {
    GameSettings::uiSettings.showAvatarInPlayerSelector = false;
    AddPlayer("Aino");
    Open();
    EXPECT_TRUE(SceneObject::Find("Aino/AvatarHolder/AvatarReplacement"));
    EXPECT_FALSE(SceneObject::Find("Aino/AvatarHolder/Avatar"));
}

TEST_F(Selecting, ExitQuitsAtOnceWithNothingToSend) {
    Open();
    Selector()->ExitModule();
    EXPECT_TRUE(harness.RunUntil(Engine::IsQuitting, 1));
}

TEST(PlayerNames, LongOnesAreBrokenAtWordsOrElseEvenly) {
    // The first name has 21 letters and no place to break, so it is cut after 21 / 2 = 10; counted
    // in UTF-8 bytes, with two for "ä", the cut would fall after 11. The second gets a space
    // before its digits. In the third only the underscore at index 9, the one nearer the middle,
    // becomes a space.
    const std::pair<const char*, const char*> cases[] = {
        {"abcdefghijklmnopqrstä", "abcdefghij\nklmnopqrstä"},
        {"Anna Karoliin Player12", "Anna Karoliin Player 12"},
        {"ab_cdefgh_ijklmnopqrstu", "ab_cdefgh ijklmnopqrstu"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(PlayerStrip::SplitName(name), shown);
}

class OnATablet : public Selecting {
protected:
    OnATablet() : Selecting(GameID::Pimora, 1024, 768) {}
};

TEST_F(OnATablet, TheFirstPlayerIsGreetedAndPointedAt) {
    AddPlayer("Maximiliana-Aleksandriina");
    // Works once: opening the selector shows the hint and clears the flag, so the next opening has
    // none.
    PlayerSelector::highlightNewPlayer = true;
    Open();
    EXPECT_TRUE(SceneObject::Find("Maximiliana-Aleksandriina/NamePlate/Hint"));
    EXPECT_FALSE(PlayerSelector::highlightNewPlayer);
    harness.SaveScreenshot("PlayerSelector4x3");
}

class OnAPhone : public Selecting {
protected:
    OnAPhone() : Selecting(GameID::WendraLearnEditable, 1600, 720) {}
};

TEST_F(OnAPhone, TheLastPlayerReachesTheCentre) {
    Preferences::SetInt("eula_Accepted", 1);
    AddClass();
    Open();
    harness.Click("Väinö");
    harness.Run(1);
    harness.SaveScreenshot("PlayerSelector20x9");
    // Index 0 is the new player entry, so the six players have 1 to 6 and Onni is last. 800 is
    // half the width of 1600.
    Selector()->strip->SkipTo(6);
    EXPECT_NEAR(harness.ScreenPointOf(harness.Find("Onni")).x, 800, 1);
}

}

}
