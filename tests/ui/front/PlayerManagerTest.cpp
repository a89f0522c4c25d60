/*
 * Takes an adult through the parental gate into the player manager and checks its cards, sorting,
 * archive and statistics. The fixture first creates children with chosen play times, and logs of
 * play where a test needs statistics; the gate then leads to the manager scene, whose cards are
 * read back as one string in screen order. Children must be added before the gate is passed, as
 * the tests compare the cards right after it. The last two tests leave the manager out and fill
 * single statistic rows directly, to check how mistakes are grouped and how a graph divides its
 * axis.
 */
#include "ui/front/manager/PlayerManager.h"
#include "accounts/ArchivedPlayers.h"
#include "accounts/UserHandler.h"
#include "core/text/Language.h"
#include "data/LearningRecords.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Palette.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/platform/Preferences.h"
#include "engine/text/CanvasLabel.h"
#include "engine/text/Label.h"
#include "player/alerts/PlayerAlerts.h"
#include "player/logs/MiniLogs.h"
#include "player/records/AnalysisData.h"
#include "player/records/ProgressOverview.h"
#include "player/stats/ItemInfo.h"
#include "player/stats/PlayerDataProcessor.h"
#include "ui/controls/Tooltip.h"
#include "ui/front/SelectorFixture.h"
#include "ui/front/manager/GraphRowBehaviour.h"
#include "ui/front/manager/PlayerManagerExpandedElement.h"
#include "ui/front/manager/StatRowViews.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ParentalGate.h"

namespace WendraGame {
namespace {

class Managing : public SelectorFixture {
protected:
    explicit Managing(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : SelectorFixture(edition, width, height) {
        // EnterThroughTheGate() answers a question, so the gate has to be on whatever the settings
        // say.
        GameSettings::uiSettings.askForParentalGate = true;
    }

    /// A child with `minutes` in levels, last played `daysAgo` days ago.
    std::shared_ptr<Player> AddChild(const std::string& name, int minutes, int daysAgo) {
        const std::shared_ptr<Player> player = AddPlayer(name);
        ProgressOverview& overview = *player->progressOverview();
        // Times are kept in milliseconds: 95 minutes become 5,700,000, which the card shows as "1h
        // 35m". The total play time below counts 75 seconds for each of these minutes, so it is a
        // quarter longer than the time in levels.
        overview.SetTotalLevelTime(minutes * 60'000LL);
        overview.SetTotalPlayTime(minutes * 75'000LL);
        overview.SetLastPlayedTimeStamp(DateTime::UtcNow().AddDays(-daysAgo));
        overview.SaveToDisk(player->playerID());
        return player;
    }

    /// A month of play that leaves the child mixing up a and o, and reading few words right.
    void PlayAMonth(Player& player) {
        for (const char* letter : {"a", "i", "s", "k", "l"}) {
            auto record = std::make_shared<ProtoItemKnowledge>(letter);
            record->itemKnowledge = 4;
            player.analysisData()->SetItemKnowledge(letter, record);
        }
        for (int day = 0; day < 24; ++day) {
            std::vector<ProtoMiniLogTrial> trials;
            // Odd rounds are about "kala" and even ones about "sika". The answer is "kana" when i
            // % 5 is 0 or 1, which makes 12 of the 30 wrong and leaves 60 % right.
            for (int i = 0; i < 30; ++i)
                trials.push_back(MiniLogTrial(i % 2 ? "kala" : "sika", i % 5 < 2 ? "kana" : (i % 2 ? "kala" : "sika")));
            // The first three of eight rounds swap the letters: o, a and o are answered with a, o
            // and a. The pair is thus confused in both directions, 72 times over the 24 days.
            for (int i = 0; i < 8; ++i)
                trials.push_back(MiniLogTrial(i % 2 ? "a" : "o", i < 3 ? (i % 2 ? "o" : "a") : (i % 2 ? "a" : "o")));
            for (const char* letter : {"i", "s", "k", "l"})
                trials.push_back(MiniLogTrial(letter, letter));
            const auto log = std::make_shared<ProtoMiniLog>();
            // The logs run from 30 days ago (day 0) to 7 days ago (day 23), one for each day.
            log->startDate = DateTime::UtcNow().AddDays(day - 30).ticks;
            log->levelName = "level";
            log->levelTime = 300 + 40 * (day % 5);
            log->trials = std::move(trials);
            player.MiniLogs()->SaveMiniLog(log);
        }
        // Runs once after the whole month is saved, since the alerts and graphs are derived from
        // the logs.
        ASSERT_TRUE(GameSettings::PlayerDataProcessor()->ProcessPlayerData(player));
        player.UpdateProgressOverviewTimes();
        player.SaveLocalData();
    }

    void EnterThroughTheGate() {
        Open();
        ASSERT_TRUE(harness.Find("PlayerManagerButton")->ActiveSelf());
        harness.Click("PlayerManagerButton");
        // The question is asked again with a fixed number, so that the answer typed below is known
        // beforehand.
        harness.Find("ParentalGate")->GetComponent<ParentalGate>()->Ask(89);
        harness.Run(0.3);
        harness.Type("95");
        harness.Press(KeyCode::Return);
        // There is no manager until its scene has loaded, so it is tested for before its card is
        // asked for.
        ASSERT_TRUE(harness.RunUntil([] { return Manager() && Manager()->ExpandedCard(); }));
        harness.Run(0.5);
    }

    static Ref<PlayerManager> Manager() { return GameModule::FindModule<PlayerManager>(); }

    /// The names of the cards in their order on the screen.
    static std::string Cards() {
        // Each player card adds its name and a space, so the expected strings end in a space.
        // Another child of the list, such as the note of archived players, is added in brackets,
        // and only while it is active.
        std::string names;
        for (const Ref<SceneObject>& card : SceneObject::Find("Main/List/Viewport/Content")->Children())
            if (const auto element = card->GetComponent<PlayerManagerElement>())
                names += element->PlayerName() + " ";
            else if (card->ActiveSelf())
                names += "(" + card->GetComponentInChildren<Label>()->text + ") ";
        return names;
    }

    Ref<SceneObject> Card(const std::string& name) const {
        for (const Ref<PlayerManagerElement>& card : Manager()->PlayerElements())
            if (card->PlayerName() == name) return card->sceneObject;
        throw std::runtime_error("no card " + name);
    }

    void OpenCardOf(const std::string& name) {
        harness.Click(Card(name)->FindDescendant("StatsButton"));
        ASSERT_TRUE(harness.RunUntil([] { return !Manager()->ExpandedCard()->IsAnimating(); }));
        harness.Run(0.5);
    }

    // Gives one string for each row, with its non-empty labels joined by " | ", as in "Time played
    // | 55m". A row without text still gives an empty string, so positions match the rows on the
    // card.
    std::vector<std::string> RowTexts() const {
        std::vector<std::string> texts;
        for (const Ref<SceneObject>& row : SceneObject::Find("Card/Stats/Viewport/Content")->Children()) {
            std::string line;
            for (const Ref<Label>& label : row->GetComponentsInChildren<Label>())
                if (!label->text.empty()) line += (line.empty() ? "" : " | ") + label->text;
            texts.push_back(line);
        }
        return texts;
    }
};

TEST_F(Managing, AnAdultPassesTheGateToEveryChildOfTheGroupSortedAsLastChosen) {
    AddChild("Onni", 95, 1);
    AddChild("Aino", 12, 3);
    AddChild("Väinö", 40, 0);
    EnterThroughTheGate();
    EXPECT_EQ(Game::Instance()->CurrentSceneName(), SceneName::PlayerManager);
    EXPECT_EQ(Cards(), "Aino Onni Väinö ");
    EXPECT_EQ(Card("Onni")->FindDescendant("LevelTime")->GetComponentInChildren<Label>()->text, "1h 35m");
    harness.SaveScreenshot("PlayerManager");

    harness.Click("SortButton");
    // The first click on a field uses that field's own direction, here 95, 40 and 12 minutes; a
    // second click on the same field reverses it.
    harness.Click("Sorting/PlayTime");
    EXPECT_EQ(Cards(), "Onni Väinö Aino ") << "the most time first";
    harness.Click("Sorting/PlayTime");
    EXPECT_EQ(Cards(), "Aino Väinö Onni ");
    harness.Click("Sorting/Created");
    harness.SaveScreenshot("PlayerManagerSorting");
    harness.Click("SortButton");
    EXPECT_FALSE(SceneObject::Find("Sorting"));
    EXPECT_TRUE(Card("Aino")->FindDescendant("Extra")->ActiveSelf()) << "the sort's own field shows";

    // The choice is kept across tabs and by the next visit, for this user only.
    harness.Click("ArchiveTab");
    harness.Click("PlayersTab");
    // The newest comes first, which is the reverse of the order in which the children were added
    // above.
    EXPECT_EQ(Cards(), "Väinö Aino Onni ");
    EXPECT_EQ(Preferences::GetInt("playerManagerSorting_0"), static_cast<int>(SortField::CreationDate));
}

TEST_F(Managing, ArchivingAsksFirstAndRestoringFromTheArchiveAsksNothing) {
    const int64_t onni = AddChild("Onni", 95, 1)->playerID();
    AddChild("Aino", 12, 3);
    EnterThroughTheGate();
    harness.Click(Card("Onni")->FindDescendant("Select"));
    EXPECT_EQ(Manager()->CurrentMode(), PlayerManagerMode::Selection);
    harness.Click(Card("Aino"));
    EXPECT_EQ(Manager()->CountSelectedPlayers(), 2) << "in selection a click on a card selects it";
    // Takes Aino out of the selection again, so that Onni alone is archived.
    harness.Click(Card("Aino"));
    harness.Click("ArchiveButton");
    ASSERT_EQ(MenuManager::Instance()->GetTopmostMenu()->name, "ConfirmDialog");
    harness.SaveScreenshot("PlayerManagerArchive");
    harness.Click("YesButton");
    harness.Run(0.5);
    EXPECT_EQ(Cards(), "Aino ( + " + Format::Composite(Language::Get("playerGroups_archivedPlayersInGroup"), 1) + ") ");
    EXPECT_TRUE(ArchivedPlayers::IsArchived(onni));

    harness.Click("ArchiveTab");
    EXPECT_EQ(Cards(), "Onni ");
    harness.SaveScreenshot("PlayerManagerArchiveTab");
    harness.Click("SelectAllButton");
    harness.Click("RestoreButton");
    // No dialog may be open straight after the click, in contrast to archiving, which waits for
    // YesButton.
    EXPECT_FALSE(MenuManager::Instance()->InMenus());
    harness.Run(0.5);
    EXPECT_EQ(Cards(), "");
    harness.Click("PlayersTab");
    EXPECT_EQ(Cards(), "Aino Onni ");
    // Drops the list held in memory, so the next question is answered from what was saved.
    ArchivedPlayers::ResetArchivedList();
    EXPECT_FALSE(ArchivedPlayers::IsArchived(onni)) << "the restore was saved";
}

/// A whole class, one child archived: the cards follow each sort in both directions, and the note of the archived
/// child, which is no card and so equal to every card, neither stops a card on its way nor leaves the end.
TEST_F(Managing, AWholeClassFollowsEverySortAndTheArchiveNoteStaysLast) {
    struct Child {
        const char* name;
        int minutes;
        int daysAgo;
    };
    // No two children share a name, a number of minutes or a number of days. The sort that builds
    // the expected order does not keep equal elements in place, so a tie would make the
    // expectation uncertain. Urho, who is archived below, has the most minutes (99) and would lead
    // the play time sort if he had a card.
    const std::vector<Child> children{{"Veeti", 30, 4}, {"Aino", 12, 3},   {"Onni", 95, 1},    {"Lumi", 7, 9},
                                      {"Eetu", 61, 2},  {"Helmi", 44, 12}, {"Niilo", 3, 6},    {"Sofia", 88, 0},
                                      {"Iida", 25, 15}, {"Toivo", 50, 7},  {"Ella", 71, 5},    {"Oliver", 18, 11},
                                      {"Pihla", 9, 20}, {"Leo", 66, 8},    {"Kerttu", 39, 14}, {"Eino", 80, 10},
                                      {"Aada", 14, 18}, {"Vilho", 55, 13}, {"Siiri", 22, 16},  {"Mikael", 47, 17},
                                      {"Venla", 5, 19}, {"Urho", 99, 21}};
    std::vector<Child> shown;
    for (const Child& child : children) {
        const std::shared_ptr<Player> player = AddChild(child.name, child.minutes, child.daysAgo);
        if (std::string_view(child.name) == "Urho")
            ArchivedPlayers::SetArchived(player->playerID(), true);
        else
            shown.push_back(child);
    }
    ArchivedPlayers::SaveArchivedPlayers();
    const std::string note = "( + " + Format::Composite(Language::Get("playerGroups_archivedPlayersInGroup"), 1) + ") ";
    // Builds the expected text of Cards() for one sort. It sorts a copy, so each call starts from
    // the same children, and adds the note after the names, which demands that it stays last in
    // either direction.
    const auto inOrder = [&](auto before) {
        std::vector<Child> sorted = shown;
        std::ranges::sort(sorted, before);
        std::string names;
        for (const Child& child : sorted)
            names += std::string(child.name) + " ";
        return names + note;
    };

    EnterThroughTheGate();
    EXPECT_EQ(Cards(), inOrder([](const Child& a, const Child& b) { return Text::Compare(a.name, b.name, "fi") < 0; }));
    harness.Click("SortButton");
    harness.Click("Sorting/PlayTime");
    EXPECT_EQ(Cards(), inOrder([](const Child& a, const Child& b) { return a.minutes > b.minutes; }));
    harness.Click("Sorting/PlayTime");
    EXPECT_EQ(Cards(), inOrder([](const Child& a, const Child& b) { return a.minutes < b.minutes; }));
    // Play time was just reversed, yet this field starts in its own direction: Sofia (0 days),
    // Onni (1), Eetu (2).
    harness.Click("Sorting/LastPlayed");
    EXPECT_EQ(Cards(), inOrder([](const Child& a, const Child& b) { return a.daysAgo < b.daysAgo; }))
        << "the latest first";
}

/// The same screens at 16:9, 4:3 and 20:9.
class ManagingOnAScreen : public Managing, public testing::WithParamInterface<std::tuple<int, int, const char*>> {
protected:
    // The test parameter is set before the fixture is built, so the screen size can already be
    // read here for the base class.
    ManagingOnAScreen() : Managing(GameID::Pimora, std::get<0>(GetParam()), std::get<1>(GetParam())) {}

    // The suffix keeps the three runs from writing to the same name, for example
    // "PlayerManagerAlerts_4x3"; 16:9 has none.
    void Screenshot(const std::string& name) const { harness.SaveScreenshot(name + std::get<2>(GetParam())); }
};

INSTANTIATE_TEST_SUITE_P(Aspects, ManagingOnAScreen,
                         testing::Values(std::tuple(1280, 720, ""), std::tuple(1280, 960, "_4x3"),
                                         std::tuple(1600, 720, "_20x9")));

TEST_P(ManagingOnAScreen, ATeacherSeesWhatAChildConfusesWithinThreeClicks) {
    AddChild("Onni", 95, 1);
    PlayAMonth(*AddChild("Aino", 12, 3));
    EnterThroughTheGate();
    const Ref<PlayerManagerElement> aino = Card("Aino")->GetComponent<PlayerManagerElement>();
    EXPECT_EQ(aino->AlertLevel(), PlayerAlertLevel::HighAlert);
    EXPECT_TRUE(Card("Aino")->FindDescendant("Alert")->ActiveSelf());

    harness.Click("SortButton");
    harness.Click("Sorting/Alerts");
    EXPECT_EQ(Cards(), "Aino Onni ") << "the child who needs help first";
    Screenshot("PlayerManagerAlerts");
    harness.Click("SortButton");

    OpenCardOf("Aino");
    const std::vector<std::string> rows = RowTexts();
    // Looks for the text within single rows, so a match never spans two of them.
    const auto has = [&rows](const std::string& text) {
        return std::ranges::any_of(rows,
                                   [&text](const std::string& row) { return row.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has(Language::Get("playerManager_basicInfo"))) << testing::PrintToString(rows);
    EXPECT_TRUE(has(Language::Get("playerManager_levelTime") + " | "));
    EXPECT_TRUE(has(Language::Get("playerManager_alerts")));
    // The text holds a placeholder that the card fills in, so only the part before its brace can
    // be compared.
    const std::string lowReading = Language::Get("playerManager_alert_lowReadingLevel");
    EXPECT_TRUE(has(lowReading.substr(0, lowReading.find('{'))));
    EXPECT_TRUE(has("a,o")) << "the confused pair is on the card";
    const auto graphs = SceneObject::Find("Card")->GetComponentsInChildren<GraphRowBehaviour>();
    // An ASSERT rather than an EXPECT, because graphs[0] is used further down.
    ASSERT_GE(graphs.size(), 2u) << "the minutes and the letters learned";
    Screenshot("PlayerManagerCard");
    // Each month heading stands over the dots and lines of high values that reach the chart's top left corner.
    for (const Ref<GraphRowBehaviour>& graph : graphs) {
        ASSERT_TRUE(graph->Heading());
        // Later siblings are drawn over earlier ones, so the heading must be the last child to
        // stay above each point's bullet.
        EXPECT_EQ(graph->Heading()->SiblingIndex(), std::ssize(graph->sceneObject->Children()) - 1);
        for (const GraphRowBehaviour::GraphPointI& point : graph->Points())
            EXPECT_LT(point.bullet->SiblingIndex(), graph->Heading()->SiblingIndex());
        EXPECT_GT(graph->Heading()->GetComponent<CanvasLabel>()->outline, 0) << "a rim keeps it readable over them";
    }
    harness.Scroll(harness.ScreenPointOf(SceneObject::Find("Card/Stats")), -8);
    harness.Run(0.5);
    Screenshot("PlayerManagerGraphs");
    // Scrolls back by the same amount, so that the minutes graph is in view again for the mouse
    // below.
    harness.Scroll(harness.ScreenPointOf(SceneObject::Find("Card/Stats")), 8);
    harness.Run(0.5);

    // Hovering a day of the minutes graph tells its date and minutes.
    const Ref<GraphRowBehaviour> minutes = graphs[0];
    const GraphRowBehaviour::GraphPointI& point = minutes->Points().back();
    harness.MoveMouse(harness.ScreenPointOf(point.bullet));
    harness.Run(0.2);
    EXPECT_TRUE(Tooltip::TooltipActive());
    Screenshot("PlayerManagerGraphTooltip");

    // Further down, what the child confuses, with the advice for each alert.
    harness.Scroll(harness.ScreenPointOf(SceneObject::Find("Card/Stats")), -30);
    harness.Run(0.5);
    // The row of the low reading alert is the last one, which is why the list was scrolled far
    // down before the mouse is moved to it.
    const Ref<SceneObject> lowReadingRow = SceneObject::Find("Card/Stats/Viewport/Content")->Children().back();
    harness.MoveMouse(harness.ScreenPointOf(lowReadingRow->FindDescendant("Info")));
    harness.Run(0.3);
    Screenshot("PlayerManagerCardAlerts");

    harness.Press(KeyCode::Escape);
    ASSERT_TRUE(harness.RunUntil([] { return !SceneObject::Find("Card"); }, 2));
    EXPECT_EQ(Game::Instance()->CurrentSceneName(), SceneName::PlayerManager) << "escape closed only the card";
}

class ManagingInEnglish : public Managing {
protected:
    // Stored before a test opens any scene, so the agreement does not stand in the way of the
    // clicks.
    ManagingInEnglish() : Managing(GameID::WendraLearnEditable) { Preferences::SetInt("eula_Accepted", 1); }
};

TEST_F(ManagingInEnglish, TheCourseWithoutStatisticsShowsTheBasics) {
    AddChild("Ruby", 30, 2);
    const std::shared_ptr<Player> maya = AddChild("Maya", 0, 0);
    for (int day = 0; day < 6; ++day) {
        const auto log = std::make_shared<ProtoMiniLog>();
        log->startDate = DateTime::UtcNow().AddDays(day - 8).ticks;
        log->levelName = "level";
        // Level times are in seconds. The six days add up to 6 * 400 + 60 * (0 + 1 + 2 + 3 + 4 +
        // 5) = 3300, which is the 55 minutes expected on the card.
        log->levelTime = 400 + 60 * day;
        log->trials = {MiniLogTrial("cat", "cat"), MiniLogTrial("bed", "bad")};
        maya->MiniLogs()->SaveMiniLog(log);
    }
    ASSERT_TRUE(GameSettings::PlayerDataProcessor()->ProcessPlayerData(*maya));
    maya->UpdateProgressOverviewTimes();
    EnterThroughTheGate();
    harness.SaveScreenshot("PlayerManager_EN");
    OpenCardOf("Maya");
    // The last log has day 5, so it started 5 - 8 = -3 days from now. AddChild() had set the last
    // play to today; the update of the times above replaces that with the date of the log.
    const std::string lastPlayed = DateTime::UtcNow().AddDays(-3).ToLocalTime().ToString("dd.MM.yyyy");
    // The levels' minutes are minutes played too, though no scene time was recorded with them.
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Basic information", "Time played | 55m", "Time in levels | 55m",
                                                    "Last played | " + lastPlayed, "Created | 03.01.2024"}));
    EXPECT_FALSE(SceneObject::Find("Card/Stats/Viewport/Content")->GetComponentInChildren<GraphRowBehaviour>())
        << "this course keeps no daily minutes";
    harness.SaveScreenshot("PlayerManagerCard_EN");
}

TEST(ItemMistakeRowTest, TheFifthAndLaterAnswersAreGroupedInGrey) {
    Harness harness;
    harness.StartSceneText("[{TolvaniInitializer: {}}]");
    struct Case {
        std::vector<std::pair<std::string, int>> mistakes;
        std::vector<std::string> shown;
    };
    // Four different answers all get an entry of their own. With six, the first four stay and the
    // others are summed up: "bet" once and "bat" twice become "… x3". No mistakes give no entries.
    for (const Case& c :
         {Case{{{"bad", 3}, {"bud", 1}, {"bid", 1}, {"bod", 1}}, {"bad x3", "bud x1", "bid x1", "bod x1"}},
          Case{{{"bad", 6}, {"bud", 2}, {"bid", 1}, {"bod", 1}, {"bet", 1}, {"bat", 2}},
               {"bad x6", "bud x2", "bid x1", "bod x1", "… x3"}},
          Case{{}, {}}}) {
        ItemInfo item;
        item.target = "bed";
        item.correctCount = 4;
        for (const auto& [answer, count] : c.mistakes)
            item.wrongCount += count;
        // The row shows the answers in the order given here, so the list has to be sorted
        // beforehand.
        item.mistakesSorted = c.mistakes;
        CustomStatRow row("ItemMistakeRow");
        row.customParameters["item"] = item;
        const Ref<SceneObject> object = Instantiate("GUI/PlayerManager/ItemMistakeRow");
        object->GetComponent<ItemMistakeRowBehaviour>()->PopulateWithData(row);
        std::vector<std::string> shown;
        std::vector<Color> colors;
        for (const Ref<SceneObject>& entry : object->FindChild("Mistakes")->Children()) {
            const auto labels = entry->GetComponentsInChildren<Label>();
            shown.push_back(labels[0]->text + " " + labels[1]->text);
            colors.push_back(entry->GetComponent<Image>()->color);
        }
        EXPECT_EQ(shown, c.shown);
        if (c.mistakes.size() == 4) {
            // The colour of an entry depends on its count: three lies midway between the pale tone
            // and coral, and six reaches coral itself.
            EXPECT_EQ(colors[0], Color::Lerp(Color::FromHex(0xFFE2DC), Palette::CORAL, 0.5f)) << "three is half-way";
        } else if (c.mistakes.size() > 4) {
            EXPECT_EQ(colors[0], Palette::CORAL) << "six or more is the high colour";
            EXPECT_EQ(colors[4], (Color{0.85f, 0.85f, 0.85f, 1}));
            // The grey entry hides which answers it stands for, so its tooltip has to name them.
            EXPECT_EQ(object->FindChild("Mistakes")->Children()[4]->GetComponent<TouchTooltipTrigger>()->tooltipText,
                      "bet, bat");
        } else {
            EXPECT_EQ(object->FindDescendant("Percentage")->GetComponent<Label>()->text, "0 %");
        }
        DestroyNow(object);
    }
    // A row without the "item" parameter is refused with an exception rather than shown empty.
    CustomStatRow empty("ItemMistakeRow");
    const Ref<SceneObject> object = Instantiate("GUI/PlayerManager/ItemMistakeRow");
    EXPECT_THROW(object->GetComponent<ItemMistakeRowBehaviour>()->PopulateWithData(empty), InvalidOperationException);
}

TEST(GraphRowTest, BandsLabelsAndSlotsFollowTheAxis) {
    Harness harness;
    harness.StartSceneText("[{TolvaniInitializer: {}}]");
    struct Case {
        int days;
        std::vector<std::string> firstLabels;
    };
    // With 2 days of margin on each side the axis is 4 days longer than the graph.
    for (const Case& c : {Case{11, {"2/2026", "27", "28", "1", "2"}}, Case{26, {"2/2026", "27", "1", "3", "5"}},
                          Case{46, {"2/2026", "28", "1", "4", "7"}}}) {
        const Ref<SceneObject> row = Instantiate("GUI/PlayerManager/LetterLearningGraph");
        const Ref<GraphRowBehaviour> graph = row->GetComponentInChildren<GraphRowBehaviour>();
        GraphData data;
        // With the margin of 2 days the axis starts on 27 February, hence the heading "2/2026".
        // The labelled days fit a count that starts anew on the 1st of each month: in steps of one
        // for 11 days, of two for 26 (27, then 1, 3, 5) and of three for 46 (28, then 1, 4, 7).
        // The 27th is left out in the last case, as 26 days after the 1st is no multiple of three.
        data.startDate = DateTime::FromDate(2026, 3, 1);
        data.endDate = data.startDate.AddDays(c.days);
        data.yMax = 10;
        data.graphPoints = {{data.startDate, 2}, {data.startDate.AddDays(1), 4}, {data.endDate, 9}};
        graph->PopulateWithGraph(data, 1);
        // For the three cases this gives 15, 30 and 50 slots.
        EXPECT_EQ(graph->SlotCount(), c.days + 4);
        const std::vector<std::string> labels = graph->LabelTexts();
        EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 5), c.firstLabels) << c.days;
        // The midpoint of two consecutive days goes to the later one.
        EXPECT_EQ(graph->SlotPoint(1), 0);
        // Counted in days from 1 March, the axis starts at -2, so the middle of slot 1 is -0.5,
        // nearest to the point of day 0. The middle of slot 2 is 0.5, as far from day 0 as from
        // day 1, and the later point wins. Slot 3 has its middle at 1.5 and stays with day 1, as
        // the next point is the one on the end date.
        EXPECT_EQ(graph->SlotPoint(2), 1);
        EXPECT_EQ(graph->SlotPoint(3), 1);
        // The last slot lies in the margin behind the end date and still belongs to the last
        // point, so no slot at the edge is without one.
        EXPECT_EQ(graph->SlotPoint(graph->SlotCount() - 1), 2);
        DestroyNow(row);
    }
}

}
}
