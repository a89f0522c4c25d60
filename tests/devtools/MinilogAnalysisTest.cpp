/*
 * Checks the tools of the analysis scene: histograms written from named statistics, a run of
 * levels answered with a given chance, and the fetching and analysing of players. The histogram
 * tests call WriteHistograms directly, while the others start the scene. The MinilogAnalysis tests
 * sign in as a researcher first, then wait on worker threads and settle before they check files
 * and logs. The analysis collects its results in the static AnalyseMinilogs::stats, from which the
 * histograms are written.
 */
#include "devtools/minilog/AnalyseMinilogs.h"
#include "devtools/testscenes/TestSceneParts.h"
#include "engine/base/Text.h"
#include "engine/text/Label.h"
#include "player/records/ProgressOverview.h"
#include "shell/GameConstants.h"
#include "support/Files.h"
#include "support/TemporaryHome.h"
#include "support/servers/ServerFixture.h"

namespace WendraGame {
namespace {

namespace fs = std::filesystem;

TEST(MinilogHistograms, CountEachValueAtItsHundredthsWithTheFractionCutOff) {
    const fs::path folder = TemporaryHome::Path() / "histograms";
    fs::create_directories(folder);
    AnalyseMinilogs::Statistics stats;
    stats["known"] = {{1, 0}, {2, 0.005f}, {3, 0.999f}, {4, 1}, {5, 0.567f}};
    // 1.5 and -0.1 lie outside 0 to 1, so 0.5 is the sole value counted.
    stats["odd"] = {{1, 1.5f}, {2, -0.1f}, {3, 0.5f}};
    AnalyseMinilogs::WriteHistograms(stats, folder);

    const std::vector<std::string> lines =
        Text::Split(FileContent(folder / "known.txt"), '\n', Text::SplitOptions::RemoveEmpty);
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[0], "0,2");
    EXPECT_EQ(lines[56], "56,1");
    EXPECT_EQ(lines[99], "99,1");
    EXPECT_EQ(lines[100], "100,1");
    EXPECT_EQ(lines[50], "50,0");
    // A value that has no counter is left out, not counted at an edge.
    const std::string odd = FileContent(folder / "odd.txt");
    EXPECT_TRUE(odd.starts_with("0,0\n")) << odd;
    EXPECT_TRUE(Text::Contains(odd, "\n50,1\n") && odd.ends_with("\n100,0\n")) << odd;
}

TEST(MinilogHistograms, NoStatisticWritesNoFileAndANameIsNeverAPath) {
    const fs::path folder = TemporaryHome::Path() / "none";
    fs::create_directories(folder);
    AnalyseMinilogs::WriteHistograms({}, folder);
    AnalyseMinilogs::Statistics stats;
    // A name that leads out of the folder yields no file, neither inside the folder nor beside it.
    stats["../escape"] = {{1, 0.5f}};
    AnalyseMinilogs::WriteHistograms(stats, folder);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(fs::exists(TemporaryHome::Path() / "escape.txt"));
}

TEST(LevelsTest, AHundredLevelsAreAnsweredByTheChanceGiven) {
    Harness harness;
    GameConstants::SelectEdition(GameID::Pimora);
    harness.StartScene("Analysis");
    harness.Step(2);
    const Ref<LevelsTest> levels = FindComponent<LevelsTest>();
    EXPECT_FALSE(levels->StartTest(1).empty());
    EXPECT_EQ(PlayerHandler::CurrentPlayer()->playerID(), 1);
    EXPECT_GT(levels->answers, 100);
    EXPECT_EQ(levels->rightAnswers, levels->answers);
    levels->StartTest(0);
    // The counters start afresh with each run; otherwise the right answers of the run before would
    // remain.
    EXPECT_EQ(levels->rightAnswers, 0);
    levels->StartTest(0.8f);
    EXPECT_NEAR(static_cast<double>(levels->rightAnswers) / levels->answers, 0.8, 0.05);
    harness.Click("LevelsRow/All");
    EXPECT_EQ(levels->rightAnswers, levels->answers);
    harness.SaveScreenshot("Analysis");
}

class MinilogAnalysis : public ServerFixture {
protected:
    void Open() {
        // Set before SignIn, so the account is already a researcher's when it signs in.
        servers.Data()->accounts[userID].isResearcher = true;
        SignIn();
        harness.StartScene("Analysis");
        harness.Step(2);
    }

    Ref<AnalyseMinilogs> Tool() const { return FindComponent<AnalyseMinilogs>(); }
};

TEST_F(MinilogAnalysis, FetchesTheStudysProfilesInBatchesOf41AndSavesNewPlayersFirst) {
    // Players of another adult, of whom this device knows nothing.
    const int64_t other = servers.Data()->AddAccount("school@example.org", "another-long-password");
    std::vector<int64_t> study;
    for (int i = 0; i < 100; ++i)
        study.push_back(servers.Data()->AddPlayer(other, fmt::format("Child {}", i)));
    Open();
    const int before = servers.Count(Command::GET_PLAYER_PROFILES);
    harness.Click("Analyse");
    // Batches of 41, 41 and 18 make three requests for 100 players. The count is checked again
    // after settling, so that a fourth would be noticed.
    ASSERT_TRUE(harness.AwaitThreads([&] { return servers.Count(Command::GET_PLAYER_PROFILES) == before + 3; }));
    Settle();
    harness.Run(1);
    EXPECT_EQ(servers.Count(Command::GET_PLAYER_PROFILES), before + 3);
    EXPECT_EQ(harness.CountLogged("Got ids: 100"), 1);
    for (const int64_t id : study)
        EXPECT_TRUE(fs::exists(PlayerHandler::GetPlayerFile(id))) << id;
    EXPECT_TRUE(Tool()->PlayerIDsToUpdate.empty());
}

TEST_F(MinilogAnalysis, AnalysesOnlyPlayersWithMoreThan1200MillisecondsOfLevelsAndWritesTheirHistograms) {
    Open();
    // 1200 is out and 1201 is in: the limit itself does not qualify.
    const std::pair<int64_t, int64_t> players[] = {{-21, 1200}, {-22, 1201}};
    for (const auto& [id, time] : players) {
        const std::shared_ptr<Player> player = CreateSavedPlayer(fmt::format("Player{}", -id), id);
        ProgressOverview overview;
        overview.SetTotalLevelTime(time);
        overview.SetVaryingInt(ProgressOverview::KEY_TOTAL_TRIALS, 4);
        overview.SetVaryingInt(ProgressOverview::KEY_CORRECT_TRIALS, 3);
        ASSERT_TRUE(overview.SaveToDisk(id));
    }
    // Drops the players held in memory, so the analysis has to load them from disk.
    PlayerHandler::ClearLoadedPlayerCache();
    harness.Click("RunLogs");
    ASSERT_TRUE(harness.AwaitThreads([&] { return harness.CountLogged("Analysed -22") > 0; }));
    Settle();
    harness.Run(0.5);
    EXPECT_EQ(harness.CountLogged("Analysed -21"), 0);
    EXPECT_EQ(AnalyseMinilogs::stats["totalCorrectPercentage"].size(), 1u);
    const fs::path histogram = AnalyseMinilogs::HistogramFolder() / "totalCorrectPercentage.txt";
    ASSERT_TRUE(fs::exists(histogram));
    EXPECT_TRUE(Text::Contains(FileContent(histogram), "\n75,1\n"));
    EXPECT_EQ(harness.Find("Progress/Analysing")->GetComponent<Label>()->text, "writing");
}

}
}
