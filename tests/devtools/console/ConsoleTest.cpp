/*
 * Types commands into the debug console as a developer would, compares the replies, and checks
 * their effect on the player, the time scale, the scenes and the overlays. The usual path is that
 * Open presses F1, Enter types a line with Return and cuts the reply out of the scroll-back, and
 * the test then looks at the game state besides the text. The console goes with the scene it was
 * opened in, so after a scene change it has to be opened again before the next command.
 */
#include "adaptation/dimension/DimensionSettings.h"
#include "core/files/DataStorage.h"
#include "devtools/cheats/DebugCommands.h"
#include "devtools/console/ConsoleCommands.h"
#include "devtools/console/DebugConsole.h"
#include "devtools/overlays/FPSScript.h"
#include "devtools/visualizer/DimensionKnowledgeVisualizer.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/CardsMap.h"
#include "engine/Engine.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"
#include "player/SessionPlayTimes.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

/// The build's kind, set before the game starts as the program sets it.
struct BuildKind {
    explicit BuildKind(bool debug) { Platform::Facts().isDebugBuild = debug; }
};

// BuildKind must stay the first base: bases are built in declaration order, and GameFixture would
// otherwise start the game before the build kind is set.
class Console : public BuildKind, public GameFixture {
protected:
    explicit Console(bool debug = true, GameID edition = GameID::Pimora) : BuildKind(debug), GameFixture(edition) {}

    void Open() {
        harness.Press(KeyCode::F1);
        harness.Step(3);
        ASSERT_TRUE(DebugConsole::instance) << "F1 opens the console";
    }

    // Valid only while the console is open, since it dereferences the instance.
    InputField& line() const { return *DebugConsole::instance->inputField; }

    /// Types the line and Return as a developer would; what the console answered, mark-up and all.
    std::string Enter(const std::string& typed) {
        harness.Type(typed);
        harness.Press(KeyCode::Return);
        // The command may have closed the console, as exit does, so the instance is looked at
        // again before its text is read.
        if (!DebugConsole::instance) return "(closed)";
        const std::string& shown = DebugConsole::instance->ScrollBack();
        const std::string echo = "<color=\"green\">> " + typed + "</color>";
        // Searching from the end finds the latest run when the same line is entered twice. The
        // echo repeats the typed text exactly, leading spaces included.
        const size_t at = shown.rfind(echo);
        if (at == std::string::npos) return "(no echo)";
        const std::string reply = shown.substr(at + echo.size());
        // Drops the line break between echo and reply, and leaves an empty string for a command
        // that answers nothing.
        return reply.starts_with('\n') ? reply.substr(1) : reply;
    }

    int Coins() const { return progress().CoinCount(); }
    std::vector<CardInfo> Cards() const { return PlayerInventory::Of(progress())->GetCardList(); }
};

TEST_F(Console, ListsItsCommandsInTableOrderAndFiltersThem) {
    Open();
    const std::string all = Enter("LIST");
    EXPECT_TRUE(all.starts_with("Available commands:\nlist - [string] List available commands."));
    std::vector<std::string> names;
    // A command row has its name before the first dash. The heading has no dash and the parameter
    // rows start with a tab, so both fall out.
    for (const std::string& row : Text::Split(all, '\n'))
        if (const size_t dash = row.find(" - "); dash != std::string::npos && !row.starts_with('\t'))
            names.push_back(row.substr(0, dash));
    EXPECT_EQ(names, (std::vector<std::string>{"list", "exit", "fps", "testPlayer", "deletePlayer", "soundTest",
                                               "startAnalysis", "addCoins", "allCards", "giveCard", "allPets",
                                               "timeScale", "levelQueue", "robot", "startScene", "addSessionTime"}));

    // The $a keeps names that begin with a, in table order and not sorted; startAnalysis and
    // timeScale contain an a but are left out.
    const std::string filtered = Enter("  list $a");
    EXPECT_EQ(filtered, "Available commands:\naddCoins - Add n amount of silver coins\n"
                        "allCards - Gives all the cards to the player\n"
                        "allPets - Gives all the pets to the player\n"
                        "addSessionTime - Add player session time (sec)\n");
    EXPECT_EQ(Enter("list a b c"), "Max 1 parameter allowed with optional search limit");
    EXPECT_EQ(Enter("list players"), "Available commands:\n-7 - Aino\n");
    const CardInfo firstCard = CardsMap::Instance().GetFilteredCardInfoList().front();
    EXPECT_TRUE(Enter("list $a cards")
                    .starts_with(fmt::format("Available commands:\n{} - {}\n", firstCard.name, firstCard.prefabID)));
    // A number picks a list by position counted from 0, in the order the error below names them,
    // so 3 is the scenes. A number past the end gives the bare heading, whereas an unknown word is
    // an error.
    const std::string scenes = Enter("list 3");
    EXPECT_TRUE(scenes.starts_with("Available commands:\nnone\nNaggingScreen\n")) << scenes;
    EXPECT_EQ(Enter("list 7"), "Available commands:\n");

    harness.ExpectError("'sorts' is not a list");
    EXPECT_EQ(Enter("list sorts"),
              "<color=\"red\">'sorts' is not a list: give listCommands, players, cards or scenes</color>");
    EXPECT_EQ(Enter("xyz 1 2"), "<color=\"red\">Command xyz not found</color>");
    harness.SaveScreenshot("DebugConsole");
}

TEST_F(Console, ChangesThePlayersCoinsCardsAndSessionTime) {
    Open();
    EXPECT_EQ(Enter("addCoins 10"), "Player coint count: 10");
    EXPECT_EQ(Enter("addCoins -5"), "Player coint count: 5");
    EXPECT_EQ(Enter("addCoins many"),
              "Usage:\n\taddCoins [COIN_COUNT]\nOptions:\n\tCOIN_COUNT\tThe amount of silver coins.");
    // The sum 5 + 2147483647 = 2147483652 exceeds the largest 32-bit int, 2147483647, so the
    // command refuses and the count stays as it was.
    EXPECT_EQ(Enter("addCoins 2147483647"),
              "<color=\"red\">That many coins would not fit in the count; it stays 5</color>");
    EXPECT_EQ(Coins(), 5);

    EXPECT_EQ(Enter("giveCard"), "No parameters");
    // The reply is the same whether or not a card was found, so the inventory itself has to be
    // checked.
    EXPECT_EQ(Enter("giveCard 0,foo"), "Added cards to player inventory");
    EXPECT_TRUE(Cards().empty()) << "card 0 and an unknown name are both skipped";
    const std::vector<CardInfo> catalogue = CardsMap::Instance().GetFilteredCardInfoList();
    const CardInfo& first = catalogue.at(0);
    const CardInfo& second = catalogue.at(1);
    // One card is given by its prefabID and the other by its name in capitals, with a space after
    // the comma: either key works, the name's case and the space do not matter, and the cards
    // arrive in the order typed.
    EXPECT_EQ(Enter(fmt::format("giveCard {}, {}", first.prefabID, Text::ToUpper(second.name))),
              "Added cards to player inventory");
    EXPECT_EQ(Cards(), (std::vector<CardInfo>{first, second}));

    EXPECT_EQ(Enter("allCards"), "All items added to player inventory");
    // The first two cards come a second time, so with a catalogue of 40 the inventory holds 42;
    // allPets, by contrast, skips what is owned.
    EXPECT_EQ(Cards().size(), 2 + catalogue.size()) << "cards already owned are added again";

    progress().SetSetting(ProgressID::levelQueue, std::vector<std::string>{"A:1", "B:2"});
    EXPECT_EQ(Enter("levelQueue"), "Level queue is: A:1,B:2");

    const int64_t levelTime = PlayerHandler::CurrentPlayerSessionTimes()->sessionLevelPlayTimeMS();
    const int64_t totalTime = PlayerHandler::CurrentPlayerSessionTimes()->sessionTotalPlayTimeMS();
    // 1.25 lies exactly halfway between 1.2 and 1.3, and rounding half to even prints 1.2, while
    // the full 1250 ms are added.
    EXPECT_EQ(Enter("addSessionTime 1.25"), "Increased player's session play time by 1.2 seconds");
    EXPECT_EQ(PlayerHandler::CurrentPlayerSessionTimes()->sessionLevelPlayTimeMS(), levelTime + 1250);
    EXPECT_EQ(PlayerHandler::CurrentPlayerSessionTimes()->sessionTotalPlayTimeMS(), totalTime + 1250);
    harness.ExpectError("'soon' is not a number of seconds");
    EXPECT_EQ(Enter("addSessionTime soon"), "<color=\"red\">'soon' is not a number of seconds</color>");

    // Comes last, as the checks above need a current player. Without one levelQueue gives a plain
    // answer, while addCoins logs an error and answers in red.
    PlayerHandler::Reset();
    EXPECT_EQ(Enter("levelQueue"), "No player loaded!");
    harness.ExpectError("No player loaded!");
    EXPECT_EQ(Enter("addCoins 1"), "<color=\"red\">No player loaded!</color>");
}

TEST_F(Console, SetsTheTimeScaleOnlyToAFiniteNumberOfZeroOrMore) {
    Open();
    EXPECT_EQ(Enter("timeScale"), "Time scale is 1");
    EXPECT_EQ(Enter("timeScale 0.5"), "Time scale set to 0.5");
    // Text that is no number changes nothing and just reports the scale in force, without an
    // error.
    EXPECT_EQ(Enter("timeScale abc"), "Time scale set to 0.5");
    // NaN is the subtle one: an ordering comparison with it is false, so a bare test for less than
    // 0 would let it through.
    for (const char* refused : {"-1", "NaN", "Infinity", "-Infinity"})
        EXPECT_EQ(Enter(std::string("timeScale ") + refused),
                  "<color=\"red\">The time scale must be a finite number of 0 or more; it stays 0.5</color>")
            << refused;
    EXPECT_EQ(Time::timeScale, 0.5f);
    // Zero is allowed, and the console still takes the next line while the scale is 0.
    // Time::timeScale is static, so the last command also puts back the starting value of 1.
    EXPECT_EQ(Enter("timeScale 0"), "Time scale set to 0");
    EXPECT_EQ(Enter("timeScale 1"), "Time scale set to 1");
}

TEST_F(Console, TogglesTheOverlayAndTheRobotAndStartsScenes) {
    Open();
    EXPECT_EQ(Enter("fps"), "FPS info toggled");
    EXPECT_TRUE(FindComponent<FPSScript>());
    EXPECT_EQ(Enter("fps"), "FPS info toggled");
    harness.Step();
    EXPECT_FALSE(FindComponent<FPSScript>());

    EXPECT_EQ(Enter("robot"), "Test robot enabled");
    EXPECT_TRUE(Tolvani::TolvaniInstance()->testRobotActive());
    EXPECT_EQ(Enter("robot"), "Test robot disabled");
    EXPECT_FALSE(Tolvani::TolvaniInstance()->testRobotActive());

    // If the first comparison fails, the command is entered a second time for the other ending.
    // That changes nothing here, because it is refused both times in this scene.
    for (const char* elsewhere : {"testPlayer", "deletePlayer -7", "soundTest"})
        EXPECT_TRUE(Enter(elsewhere).ends_with("available in PlayerSelector!") ||
                    Enter(elsewhere).ends_with("available in PlayerSelector/PlayerManager!"))
            << elsewhere;
    // The name none stands first in the scene list but cannot be loaded, which gives a plain
    // answer; a name that is not in the list is an error.
    EXPECT_EQ(Enter("startScene none"), "Cannot load scene 'none'.");
    harness.ExpectError("There is no scene 'Nowhere'");
    EXPECT_EQ(Enter("startScene Nowhere"),
              "<color=\"red\">There is no scene 'Nowhere'; 'list scenes' names them</color>");
    harness.ExpectError("Give the scene to start");
    EXPECT_EQ(Enter("startScene"), "<color=\"red\">Give the scene to start: startScene sceneName</color>");
    EXPECT_EQ(Enter("startScene PlayerSelector"), "Loading scene PlayerSelector");
    WaitUntil([] { return Scenes::Active()->name == "PlayerSelector" && !Game::IsLoadingNextModule(); },
              "the player selector");
    EXPECT_FALSE(DebugConsole::instance) << "the window goes with its scene";
}

TEST_F(Console, DeletesAPlayerAndStartsTheTestPlayerFromThePlayerSelector) {
    const auto other = CreateSavedPlayer("Eero", -8);
    Game::Instance()->ActivateModule(SceneName::PlayerSelector);
    WaitUntil([] { return Scenes::Active()->name == "PlayerSelector" && !Game::IsLoadingNextModule(); },
              "the player selector");
    harness.Run(1);
    Open();
    EXPECT_EQ(Enter("deletePlayer Nobody"), "Could not find player Nobody");
    // Names match without regard to case, and a player can be given by number as well; after the
    // deletion the number finds nobody either.
    EXPECT_EQ(Enter("deletePlayer eero"), "Deleted player -8 - Eero");
    EXPECT_FALSE(std::filesystem::exists(DataStorage::Instance().GetPlayerDir(-8)));
    EXPECT_EQ(Enter("deletePlayer -8"), "Could not find player -8");

    EXPECT_EQ(Enter("testPlayer"), "Playing with test player");
    EXPECT_TRUE(MenuManager::Instance()->InMenus()) << "the selector asks first, as its own button does";
}

TEST_F(Console, OpensTheSoundBrowserFromThePlayerSelectorAndTheAnalysisFromAnywhere) {
    Game::Instance()->ActivateModule(SceneName::PlayerSelector);
    WaitUntil([] { return Scenes::Active()->name == "PlayerSelector" && !Game::IsLoadingNextModule(); },
              "the player selector");
    harness.Run(1);
    Open();
    EXPECT_EQ(Enter("soundTest"), "Loading sound test scene");
    WaitUntil([] { return Scenes::Active()->name == "SoundTest" && !Game::IsLoadingNextModule(); }, "the sounds");
    harness.Run(1);
    Open();
    EXPECT_EQ(Enter("startAnalysis"), "Loading analysis scene");
    WaitUntil([] { return Scenes::Active()->name == "Analysis" && !Game::IsLoadingNextModule(); }, "the analysis");
    harness.Run(1);
    Open();
    EXPECT_EQ(Enter("soundTest"), "Sound test only available in PlayerSelector!");
    // Gives a wrongly started scene load time to show before the active scene is checked.
    harness.Run(1);
    EXPECT_EQ(Scenes::Active()->name, "Analysis");
}

TEST_F(Console, CompletesACommandNameWithTab) {
    Open();
    const auto complete = [&](const std::string& typed) {
        line().SetText(typed);
        line().MoveTextEnd();
        harness.Press(KeyCode::Tab);
        return line().GetText();
    };
    EXPECT_EQ(complete("al"), "al") << "two commands start so";
    // Completion needs a single match and puts in the table's own spelling, so LIS becomes list;
    // several matches, none, an empty line or a line with a parameter are left as typed.
    EXPECT_EQ(complete("lev"), "levelQueue");
    EXPECT_EQ(complete("LIS"), "list");
    EXPECT_EQ(complete("xyz"), "xyz");
    EXPECT_EQ(complete("giveCard 12"), "giveCard 12");
    EXPECT_EQ(complete(""), "");
    EXPECT_EQ(line().CaretPosition(), 0);
    complete("tim");
    // The completed timeScale has 9 characters, so the caret ends up behind the name.
    EXPECT_EQ(line().CaretPosition(), 9);
}

TEST_F(Console, KeepsItsScrollBackToWholeLinesAndClosesWithExit) {
    Open();
    DebugConsole& console = *DebugConsole::instance;
    // An echo takes 34 characters with its mark-up, the line break 1 and the reply 15, so one
    // exchange is 50 and two exceed 60. Filling up to 60 would keep a piece of the earlier reply;
    // the cut falls on a line start instead.
    console.maxLength = 60;
    Enter("timeScale");
    Enter("timeScale");
    const std::string kept = console.ScrollBack();
    EXPECT_LE(Text::Length(kept), 60);
    EXPECT_TRUE(kept.starts_with("<color=\"green\">> timeScale</color>")) << kept;
    EXPECT_EQ(Enter("   "), "(no echo)") << "a blank line runs nothing";

    EXPECT_EQ(Enter("exit"), "(closed)");
    harness.Step();
    EXPECT_FALSE(harness.CountLogged("Show debug console") == 0);
    EXPECT_FALSE(FindComponent<DebugConsole>());
    Open();
    EXPECT_EQ(DebugConsole::instance->ScrollBack().find("timeScale"), std::string::npos)
        << "a new window starts afresh";
    DebugCommands::ShowDebugConsole();
    harness.Step();
    EXPECT_FALSE(FindComponent<DebugConsole>());
}

TEST_F(Console, GivesEveryPetOnce) {
    // The category is added before the map is loaded again, so that the filtered list below
    // contains pets.
    GameSettings::cardSettings.availableCardCategories |= CardCategory::PETS;
    CardsMap::Instance().Load(Text::SplitLines(Resources::Find("cards/CardsMap")->ReadAll()));
    Open();
    const std::vector<CardInfo> catalogue = CardsMap::Instance().GetFilteredCardInfoList();
    const auto pets = std::ranges::count_if(
        catalogue, [](const CardInfo& card) { return HasAny(card.cardCategory, CardCategory::PETS); });
    // Without pets the final comparison would hold as 0 = 0 and prove nothing.
    ASSERT_GT(pets, 0);
    EXPECT_EQ(Enter("allPets"), "All pets added to player inventory");
    EXPECT_EQ(Enter("allPets"), "All pets added to player inventory");
    EXPECT_EQ(Cards().size(), size_t(pets)) << "only pets, and a pet already owned is not given twice";
}

TEST_F(Console, OpensTheKnowledgeViewWhereTheEditionTeachesByDimensions) {
    // The flag is set before the console opens; dimensionVisualizer is absent from the command
    // list checked in the first test, which does not set it.
    GameSettings::dimensionSettings->isActive = true;
    harness.AllowError("Invalid letter contents"); // the view wants content of its own kind, which is not asked here
    Open();
    EXPECT_EQ(Enter("dimensionVisualizer"), "Menu opened");
    EXPECT_TRUE(FindComponent<dimensionvisualizer::DimensionKnowledgeVisualizer>());
}

class ReleaseBuild : public Console {
protected:
    ReleaseBuild() : Console(false) {}
};

TEST_F(ReleaseBuild, HasNoConsoleNorItsDevelopersCommands) {
    for (const KeyCode key : {KeyCode::F1, KeyCode::F2, KeyCode::F3, KeyCode::F4})
        harness.Press(key);
    DebugCommands::ShowDebugConsole();
    harness.Step(3);
    EXPECT_FALSE(FindComponent<DebugConsole>());
    EXPECT_FALSE(FindComponent<FPSScript>());
    EXPECT_TRUE(DebugCommands::Find()->commands.empty());

    // The table is built on its own because there is no console to ask. It lacks the developers'
    // commands, but levelQueue stays in a release build and is found in capitals.
    const ConsoleCommands table([] {});
    for (const char* name : {"robot", "startScene", "addSessionTime", "dimensionVisualizer"})
        EXPECT_FALSE(table.Find(name)) << name;
    EXPECT_TRUE(table.Find("LEVELQUEUE"));
}

}
}

namespace WendraGame {
namespace {

TEST_F(Console, DeveloperKeysFollowWhetherTheApplicationHasTheFocus) {
    // Reports whether F1 opened the console and closes it again, so each call starts from a closed
    // one.
    const auto consoleOpens = [&] {
        harness.Press(KeyCode::F1);
        harness.Step(3);
        const bool opened = static_cast<bool>(DebugConsole::instance);
        if (opened) DebugCommands::ShowDebugConsole();
        harness.Step();
        return opened;
    };
    Engine::SetFocused(false);
    EXPECT_FALSE(consoleOpens()) << "a lost focus is not taken for a gained one";
    Engine::SetFocused(true);
    EXPECT_TRUE(consoleOpens());
    // No SetFocused follows the pause: resuming alone must bring the keys back.
    Engine::SetSuspended(true);
    harness.Step();
    Engine::SetSuspended(false);
    harness.Step();
    EXPECT_TRUE(consoleOpens()) << "coming back from a pause gives the keys back";
}

}
}
