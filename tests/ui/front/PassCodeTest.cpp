/*
 * Tests the two kinds of pass code, pictures in a row and things placed in the rooms of a house,
 * both when a child enters one and when an adult sets one. Codes are plain strings: "0_123" and
 * the older "529" are pictures, while "1_200050" is a house with one digit for each room. Most
 * tests add a player with such a code, open the selector, act through clicks and drags, and then
 * ask who is playing or what was saved. Two smaller tests check the random generator and the names
 * of the things.
 */
#include "core/text/Language.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Dropdown.h"
#include "engine/scene/Description.h"
#include "player/records/PlayerProgress.h"
#include "ui/front/SelectorFixture.h"
#include "ui/front/passcode/HousePassCodeDialog.h"
#include "ui/front/passcode/PlayerCodeDialog.h"
#include "ui/front/settings/PlayerSettingsMenu.h"
#include "ui/menus/MenuManager.h"

#include <set>

namespace WendraGame {
namespace {

class PassCodes : public SelectorFixture {
protected:
    static std::string TopMenu() {
        const Ref<SceneObject> menu = MenuManager::Instance()->GetTopmostMenu();
        return menu ? menu->name : "none";
    }

    void Click(std::initializer_list<const char*> names) {
        for (const char* name : names)
            harness.Click(name);
    }

    // The place in the side bar is also the digit written into the code: thing 4 in the living
    // room gives "1_000004", and 0 marks an empty room.
    Ref<SceneObject> Thing(int place) { return harness.Find("SideBar")->Child(place); }
    std::string House() { return FindComponent<HousePassCodeDialog>()->GetPassCode(); }

    void OpenSettings(const std::shared_ptr<Player>& player) {
        MenuManager::Instance()->SwitchMenu(MenuManager::PLAYER_SETTINGS_MENU, [&](Ref<SceneObject> menu) {
            menu->GetComponent<PlayerSettingsMenu>()->CurrentPlayer = player;
        });
        harness.Step(2);
    }

    // The cache is cleared first, so the player is loaded anew instead of coming back as the
    // object the dialog has just changed.
    static std::optional<std::string> CodeOnDisk(const Player& player) {
        PlayerHandler::ClearLoadedPlayerCache();
        return PlayerHandler::LoadPlayer(player.playerID())->passCode();
    }
};

TEST(PassCodeArrangement, TheGeneratorKeepsItsSequence) {
    const std::pair<int, std::vector<int>> cases[] = {{1, {36, 20, 95, 25, 90, 36}}, {0, {92, 25, 99, 15, 12, 62}}};
    for (const auto& [seed, expected] : cases) {
        SubtractiveRandom random(seed);
        for (const int value : expected)
            EXPECT_EQ(random.Next(100), value);
    }
    for (const int seed : {1'522'974'237, INT32_MAX - 1}) {
        SubtractiveRandom random(seed);
        // The cast lets one comparison check both ends: -1 would become 4294967295 and fail as
        // surely as 9 would.
        for (int i = 0; i < 200; ++i)
            ASSERT_LT(static_cast<unsigned>(random.Next(9)), 9u);
    }
}

TEST_F(PassCodes, NoTwoThingsOfTheHouseShareAnInitial) {
    const auto pool = Codec::LoadDataAsset<HouseItemCollection>("GUI/PassCodes/HouseItems");
    for (const LanguageCode language : {LanguageCode::EN, LanguageCode::FI}) {
        Language::SwitchLanguage(language);
        // A new set for each language, because a thing's initial may change with its name and has
        // to be unique only within one language.
        std::set<std::string> initials;
        for (const HouseItem& item : pool->items)
            EXPECT_TRUE(initials.insert(item.LetterText()).second) << item.id;
    }
}

TEST_F(PassCodes, WrongPicturesKeepOthersOutAndAnOldCodeWithoutATypeStillOpens) {
    AddPlayer("Aino", "529");
    Open();
    Click({"Aino", "Place5", "Place2"});
    EXPECT_FALSE(harness.Find("Done")->GetComponent<Button>()->interactable);
    // With 5 and 2 chosen, 1 completes the code as 521. The further press on 9 must not replace
    // the 1, or the result would be the right code, 529.
    Click({"Place1", "Place9", "Done"});
    EXPECT_EQ(TopMenu(), "ErrorDialog");
    harness.Press(KeyCode::Escape);
    Click({"Aino", "Done"});
    EXPECT_EQ(TopMenu(), "none");
    EXPECT_EQ(Playing(), "nobody");

    Click({"Aino", "Place5", "Place1", "ShowCode"});
    harness.Run(0.5);
    harness.SaveScreenshot("PlayerCodeDialog");
    // 9 completes 5, 1, 9. Pressing the second slot empties it and 2 fills it, which gives 529.
    Click({"Place9", "Slot2", "Place2", "Done"});
    EXPECT_EQ(Playing(), "Aino");
}

TEST_F(PassCodes, TheHouseOpensByItselfOnceOnlyTheRightThingsAreInTheirRooms) {
    AddPlayer("Aino", "1_200050");
    Open();
    harness.Click("Aino");
    harness.Step(2);
    harness.Drag(Thing(1), harness.Find("Kitchen"));
    harness.Drag(Thing(2), harness.Find("Playroom"));
    // A thing can also be placed by two clicks, first on the thing and then on the room, here the
    // hall.
    harness.Click(Thing(5));
    harness.Run(0.5);
    harness.SaveScreenshot("HousePassCode");
    harness.Click("Hall");
    harness.Drag(Thing(3), harness.Find("Bathroom"));
    // Playroom, kitchen and hall are the third, fourth and fifth digits, holding 2, 1 and 5. The
    // fourth thing, 3, is refused and the bathroom stays empty.
    EXPECT_EQ(House(), "1_002150") << "three things at most";
    // Moving 2 to the bedroom gives "1_200150". Every thing of the code is now in its room, but
    // the extra 1 in the kitchen must keep the house shut.
    harness.Drag(harness.Find("Playroom"), harness.Find("Bedroom"));
    harness.Run(2);
    EXPECT_EQ(Playing(), "nobody");
    EXPECT_FALSE(SceneObject::Find("ForgotButton"));
    harness.Run(30);
    EXPECT_TRUE(SceneObject::Find("ForgotButton"));

    // A click on a room empties it, which leaves exactly "1_200050". The house then opens after a
    // short delay, without a button.
    harness.Click("Kitchen");
    harness.Run(1.1);
    EXPECT_EQ(Playing(), "Aino");
}

TEST_F(PassCodes, AnAdultSetsAndRemovesAHouseCode) {
    const auto player = AddPlayer("Aino", "0_123");
    Open();
    OpenSettings(player);
    EXPECT_TRUE(SceneObject::Find("PinButton")) << "the old kind of code can still be changed";
    harness.SaveScreenshot("PlayerSettingsMenu");
    harness.Click("HouseButton");
    harness.Step(2);
    EXPECT_EQ(House(), "");
    const std::string thing = Thing(4)->name;
    harness.Drag(Thing(4), harness.Find("LivingRoom"));
    harness.Run(0.5);
    harness.SaveScreenshot("HousePassCodeSetting");
    harness.Click("Done");
    EXPECT_EQ(CodeOnDisk(*player), "1_000004");

    harness.Click("HouseButton");
    harness.Step(2);
    EXPECT_EQ(House(), "1_000004");
    // The things must be laid out the same way each time for this player, or the stored digit 4
    // would mean a different thing.
    EXPECT_EQ(Thing(4)->name, thing);
    harness.Drag(harness.ScreenPointOf(harness.Find("LivingRoom")), {640, 700});
    harness.Click("Cancel");
    EXPECT_EQ(CodeOnDisk(*player), "1_000004");
    Click({"HouseButton", "LivingRoom", "Done"});
    // Done with an empty house removes the code entirely instead of storing six zeros.
    EXPECT_EQ(CodeOnDisk(*player), std::nullopt);
}

TEST_F(PassCodes, SettingsAreStoredAtOnceAndEscapeFirstClosesAList) {
    const auto player = AddPlayer("Aino");
    Open();
    OpenSettings(player);
    harness.Find("LetterCase/Dropdown")->GetComponent<Dropdown>()->SetValue(2);
    harness.Find("ReadingLevel/Dropdown")->GetComponent<Dropdown>()->SetValue(3);
    harness.Click("Syllables");
    // Checked with the menu still open, so the settings must not wait for it to close.
    EXPECT_EQ(player->progress()->GetLetterCase(), ItemCase::UpperCase);
    EXPECT_EQ(player->progress()->GetReadingLevelSetting(),
              GameSettings::generalSettings.ReadingLevelSettingsAvailable[3]);
    EXPECT_FALSE(player->progress()->GetSetting(ProgressID::syllablesEnabledSetting, true));

    harness.Click("ReadingLevel/Dropdown");
    harness.Press(KeyCode::Escape);
    EXPECT_EQ(TopMenu(), "PlayerSettingsMenu");
    harness.Press(KeyCode::Escape);
    EXPECT_EQ(TopMenu(), "none");
}

}

}
