/*
 * Feeds invented play histories to the statistics of two game editions and checks the alerts, rows
 * and graphs that come out. Play saves a level as a mini log, and Process runs the data processor,
 * which leaves alerts and overview values with the player; a stats provider then turns these into
 * rows for the cards. Results stay with the player, so an alert from an earlier run lasts until a
 * new run removes it. Some tests skip the logs and set overview values or record bytes themselves,
 * to reach one rule or one format at a time.
 */
#include "content/GameLevels.h"
#include "content/stats/WendraLearnPlayerStatsProvider.h"
#include "core/text/Language.h"
#include "data/LearningRecords.h"
#include "player/alerts/AlertRules.h"
#include "player/alerts/PlayerAlerts.h"
#include "player/logs/MiniLogs.h"
#include "player/records/AnalysisData.h"
#include "player/records/ProgressOverview.h"
#include "player/stats/LearningGraphs.h"
#include "player/stats/PimoraPlayerStatsProvider.h"
#include "player/stats/StatFormats.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

class EditionStatisticsTest : public PlayerFixture {
protected:
    // The game is a parameter so that the learning edition's tests below can reuse the fixture.
    explicit EditionStatisticsTest(GameID gameID = GameID::Pimora) : PlayerFixture(gameID) {}

    /// One level of these trials, played after the ones saved before; the last one is the newest.
    void Play(std::vector<ProtoMiniLogTrial> trials) {
        const auto log = std::make_shared<ProtoMiniLog>();
        // Counts up from 1, so logs saved later have later dates; a plain counter is enough where
        // only the order matters.
        log->startDate = ++startDate;
        log->levelName = "level";
        log->trials = std::move(trials);
        player().MiniLogs()->SaveMiniLog(log);
    }

    /// `right` of the newest 50 word trials answered right, among `total` word trials.
    void PlayWords(int total, int right) {
        std::vector<ProtoMiniLogTrial> trials;
        for (int i = 0; i < total; ++i) {
            // Zero is the last trial of the list. With 700 trials and 27 right, numbers 0 to 26
            // are right, 27 to 49 wrong and those from 50 on right, which makes 27 of the newest
            // 50, or 54 %.
            const int fromNewest = total - 1 - i;
            const bool correct = fromNewest >= 50 || fromNewest < right;
            trials.push_back(MiniLogTrial("kala", correct ? "kala" : "kana"));
        }
        Play(std::move(trials));
    }

    std::shared_ptr<Alert> Process(const std::string& key) {
        EXPECT_TRUE(GameSettings::PlayerDataProcessor()->ProcessPlayerData(player()));
        return player().Alerts()->GetAlert(key);
    }

    int64_t startDate = 0;
};

TEST(StatFormatsTest, DurationsAndSharesShowAsOnTheCards) {
    // The hour form starts at 3 600 000 ms, and the choice comes before the rounding: 59 minutes
    // 59 seconds shows as 60m, not 1h 0m. Half a minute shows as 1m on its own but is dropped from
    // 1 hour 30 minutes 30 seconds. Hours are not turned into days.
    for (const auto& [milliseconds, text] : std::vector<std::pair<int64_t, std::string>>{{0, "0m"},
                                                                                         {30'000, "1m"},
                                                                                         {3'599'000, "60m"},
                                                                                         {3'600'000, "1h 0m"},
                                                                                         {5'430'000, "1h 30m"},
                                                                                         {90'000'000, "25h 0m"}})
        EXPECT_EQ(StatFormats::GetPlayTimeString(milliseconds), text) << milliseconds;
    // An exact half goes to the even number: 12.5 becomes 12 and 37.5 becomes 38.
    EXPECT_EQ(StatFormats::WholePercent(0.125), "12%");
    EXPECT_EQ(StatFormats::WholePercent(0.375), "38%");
    EXPECT_EQ(StatFormats::WholePercent(0.5), "50%");
}

TEST_F(EditionStatisticsTest, LowReadingLevelAlertsOnlyAfterLongPlay) {
    const auto provider = GameSettings::PlayerStatsProvider();
    ASSERT_TRUE(std::dynamic_pointer_cast<PimoraPlayerStatsProvider>(provider));
    // A history one trial short removes the alert of the run before, however low the level.
    player().Alerts()->SetAlert("lowReadingLevel", std::make_shared<Alert>());
    PlayWords(699, 0);
    EXPECT_FALSE(Process("lowReadingLevel"));
    EXPECT_FLOAT_EQ(player().progressOverview()->GetVaryingFloat("readingLevel"), 0);

    // The newest 50 word trials decide: 27 right is 0.54, 28 is 0.56, 32 is 0.64 and 33 is 0.66,
    // so one limit lies between 27 and 28 and the other between 32 and 33. Older runs stay in the
    // history but fall outside the 50.
    for (const auto& [right, level] : std::vector<std::pair<int, PlayerAlertLevel>>{{27, PlayerAlertLevel::HighAlert},
                                                                                    {28, PlayerAlertLevel::MediumAlert},
                                                                                    {32, PlayerAlertLevel::MediumAlert},
                                                                                    {33, PlayerAlertLevel::NoAlert}}) {
        PlayWords(700, right);
        const auto alert = Process("lowReadingLevel");
        EXPECT_EQ(alert ? alert->AlertLevel : PlayerAlertLevel::NoAlert, level) << right;
    }

    // The loop ended at 33 right with no alert left, so the severe case is played once more for
    // the rows.
    PlayWords(700, 27);
    Process("lowReadingLevel");
    int detailed = 0;
    EXPECT_EQ(provider->GetPlayerAlertLevel(player(), detailed), PlayerAlertLevel::HighAlert);
    const AlertRows rows = provider->GetAlertRows(player());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->alertText, "Lukee vain harvat sanat oikein: 54 %");
    EXPECT_EQ(rows[0]->tooltip, Language::Get("playerManager_alert_lowReadingLevel_tip_severe"));
    EXPECT_FALSE(rows[0]->tooltip.empty());

    const StatRows stats = provider->GetBasicStatRows(player());
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_EQ(stats[0]->statName, "Lukeminen");
    EXPECT_FALSE(stats[0]->statValue);
    EXPECT_EQ(stats[1]->statValue, "54 %");
    EXPECT_EQ(stats[2]->statValue, "120 kirjainta minuutissa");
}

TEST_F(EditionStatisticsTest, ConfusedLettersAndReversedWordsRaiseAlerts) {
    std::vector<ProtoMiniLogTrial> trials;
    // Three of 20 answers to a were o, which is 0.15 and enough for the list; one of 12 answers to
    // o was a, which is 0.083 and is left out.
    for (int i = 0; i < 20; ++i)
        trials.push_back(MiniLogTrial("a", i < 3 ? "o" : "a"));
    for (int i = 0; i < 12; ++i)
        trials.push_back(MiniLogTrial("o", i < 1 ? "a" : "o"));
    Play(trials);
    const auto alert = std::dynamic_pointer_cast<LetterMistakesAlert>(Process("letterMistakesLower"));
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->Mistakes.size(), 1u);
    EXPECT_EQ(alert->Mistakes[0], (LetterMistake{"a", "o", 0.15f}));
    EXPECT_EQ(alert->AlertLevel, PlayerAlertLevel::MediumAlert);
    // Mistakes among small letters go under a key of their own, so this one stays unset.
    EXPECT_FALSE(player().Alerts()->HasAlert("letterMistakes"));

    // Ten reversed words are too few to tell; the eleventh makes every counted wrong answer a reversal.
    Play(std::vector<ProtoMiniLogTrial>(10, MiniLogTrial("sika", "akis")));
    EXPECT_FALSE(Process("reverseReading"));
    Play({MiniLogTrial("sika", "akis"), MiniLogTrial("otto", "otto2")});
    const auto reversed = std::dynamic_pointer_cast<DetailedAlert>(Process("reverseReading"));
    ASSERT_TRUE(reversed);
    EXPECT_EQ(reversed->AlertLevel, PlayerAlertLevel::HighAlert);
    EXPECT_EQ(reversed->AdditionalInfo, "(91%)   sika,akis");
    EXPECT_FALSE(ReverseReadingAlertProcessor::IsReversedAnswer("Otto", "otto"));
    EXPECT_TRUE(AuditoryDurationAlertProcessor::IsDoubleLetterMistake("tuli", "tulli"));
    // The u is doubled here too, but the extra 2 means that a doubled letter is not the whole
    // difference.
    EXPECT_FALSE(AuditoryDurationAlertProcessor::IsDoubleLetterMistake("tuli", "tuuli2"));
}

TEST_F(EditionStatisticsTest, OverviewRulesReadTimesAndShares) {
    ProgressOverview& overview = *player().progressOverview();
    // Runs the closing step of a single rule, which reads the overview rather than the logs.
    // Clearing first keeps the last case's alert out of this one, and a missing alert counts as
    // NoAlert with an empty text.
    const auto levelOf = [&](IProcessPlayerData&& rule, const char* key) {
        player().Alerts()->Clear();
        rule.OnPlayerDataProcessEnd(player());
        const auto alert = std::dynamic_pointer_cast<DetailedAlert>(player().Alerts()->GetAlert(key));
        return alert ? std::pair(alert->AlertLevel, alert->AdditionalInfo) : std::pair(PlayerAlertLevel::NoAlert, "");
    };
    using enum PlayerAlertLevel;

    // The stored time is universal; read as local it would be off by the zone's offset, here 14 hours, which
    // moves every case below across its line.
    setenv("TZ", "LINT-14", 1);
    // Makes the C library read TZ anew. In this notation the sign is reversed, so LINT-14 is 14
    // hours ahead of universal time. The assertion stops the test if the zone did not take effect,
    // as the cases would then prove nothing about it.
    tzset();
    ASSERT_NEAR((DateTime::UtcNow().ToLocalTime() - DateTime::UtcNow()).TotalHours(), 14, 0.01);
    // Fourteen hours is 0.58 of a day, so an offset could turn 6.9 days into 7.48, or 14.2 into
    // 13.62. The cases 13.9 and 14.2 both show as 14 but differ in level, so the level comes from
    // the unrounded time.
    for (const auto& [days, expected] : std::vector<std::pair<double, std::pair<PlayerAlertLevel, std::string>>>{
             {6.9, {NoAlert, ""}}, {10.5, {LowAlert, "10"}}, {13.9, {LowAlert, "14"}}, {14.2, {MediumAlert, "14"}}}) {
        overview.SetLastPlayedTimeStamp(DateTime::UtcNow() - TimeSpan::FromDays(days));
        EXPECT_EQ(levelOf(LastPlayedAlertProcessor(), "lastPlayed"), expected) << days;
    }
    // A time of 0 gives no alert, unlike a short one. 299 seconds, just under five minutes, shows
    // as 5m, and at a full hour the alert is gone.
    for (const auto& [milliseconds, expected] :
         std::vector<std::pair<int64_t, std::pair<PlayerAlertLevel, std::string>>>{{0, {NoAlert, ""}},
                                                                                   {299'000, {MediumAlert, "5m"}},
                                                                                   {59 * 60'000, {LowAlert, "59m"}},
                                                                                   {3'600'000, {NoAlert, ""}}}) {
        overview.SetTotalLevelTime(milliseconds);
        EXPECT_EQ(levelOf(LevelTimeAlertProcessor(), "levelTime"), expected) << milliseconds;
    }
    // With 100 trials the number of right answers is also the percentage.
    overview.SetVaryingInt(ProgressOverview::KEY_TOTAL_TRIALS, 100);
    for (const auto& [right, expected] : std::vector<std::pair<int, std::pair<PlayerAlertLevel, std::string>>>{
             {66, {LowAlert, "66.0"}}, {65, {MediumAlert, "65.0"}}, {49, {HighAlert, "49.0"}}, {75, {NoAlert, ""}}}) {
        overview.SetVaryingInt(ProgressOverview::KEY_CORRECT_TRIALS, right);
        EXPECT_EQ(levelOf(OverallPercentageAlertProcessor(), "correctPercentage"), expected) << right;
    }
}

TEST_F(EditionStatisticsTest, TheLetterGraphCountsLettersByTheDayTheyWereLearned) {
    // The letter e gets no record, so its right answers on days two and four do not raise the
    // count.
    for (const char* letter : {"a", "b", "d"}) {
        auto record = std::make_shared<ProtoItemKnowledge>(letter);
        record->itemKnowledge = 4;
        analysisData().SetItemKnowledge(letter, record);
    }
    // Uses real dates, unlike Play, since the graphs have their points by day.
    const auto playOn = [&](int day, std::vector<ProtoMiniLogTrial> trials) {
        const auto log = std::make_shared<ProtoMiniLog>();
        log->startDate = DateTime::FromDate(2026, 3, day, 10).ticks;
        log->levelName = "level";
        log->levelTime = 90;
        log->trials = std::move(trials);
        player().MiniLogs()->SaveMiniLog(log);
    };
    // A wrong choice of "b" restarts its run, so it is learned on the third day, not the first.
    playOn(1, {MiniLogTrial("a", "a"), MiniLogTrial("a", "a"), MiniLogTrial("b", "b"), MiniLogTrial("a", "a"),
               MiniLogTrial("a", "a"), MiniLogTrial("b", "b"), MiniLogTrial("b", "b"), MiniLogTrial("e", "b"),
               MiniLogTrial("d", "d"), MiniLogTrial("d", "d"), MiniLogTrial("d", "d"), MiniLogTrial("d", "d")});
    playOn(2, {MiniLogTrial("e", "e"), MiniLogTrial("kala", "kala")});
    playOn(3, {MiniLogTrial("b", "b"), MiniLogTrial("b", "b"), MiniLogTrial("b", "b"), MiniLogTrial("b", "b")});
    playOn(4, {MiniLogTrial("e", "e")});
    ASSERT_TRUE(GameSettings::PlayerDataProcessor()->ProcessPlayerData(player()));

    const auto letters = LetterLearnedGraph::GetGraphDataFromPlayer(player());
    ASSERT_TRUE(letters);
    std::vector<float> counts;
    for (const GraphPoint& point : letters->graphPoints)
        counts.push_back(point.y);
    // The counts add up and repeat on days without a new letter: a and d on day one, nothing on
    // day two, b with four right answers in a row on day three, nothing on day four.
    EXPECT_EQ(counts, (std::vector<float>{2, 2, 3, 3}));
    EXPECT_EQ(letters->yMax, 46);
    EXPECT_EQ(letters->startDate, DateTime::FromDate(2026, 3, 1));
    EXPECT_EQ(letters->endDate, DateTime::FromDate(2026, 3, 4));
    EXPECT_TRUE(letters->graphPoints[0].extraInfo.ends_with("\na, d"));

    // Only the second day has words; every day has minutes.
    const auto words = ReadingLevelGraph::GetReadingGraphDataFromPlayer(player());
    ASSERT_TRUE(words);
    ASSERT_EQ(words->graphPoints.size(), 1u);
    EXPECT_EQ(words->graphPoints[0].y, 100);
    EXPECT_EQ(ReadingLevelGraph::GetTimesGraphDataFromPlayer(player())->graphPoints.size(), 4u);

    // The card shows the letter graph; the reading level has too few days for one.
    player().progressOverview()->SetVaryingFloat("readingLevel", 0.5f);
    const StatRows rows = GameSettings::PlayerStatsProvider()->GetBasicStatRows(player());
    // The kind of a row is known only at run time: the cast gives null for a row that is not a
    // graph. The count below then shows that the reading level added no second graph.
    const auto graph = std::ranges::find_if(rows, [](const auto& row) { return dynamic_cast<GraphRow*>(row.get()); });
    ASSERT_NE(graph, rows.end());
    EXPECT_EQ(static_cast<GraphRow&>(**graph).graph.zMax, 600);
    EXPECT_EQ(std::ranges::count_if(rows, [](const auto& row) { return dynamic_cast<GraphRow*>(row.get()); }), 1);
}

TEST(GraphDataTest, OlderRecordsTakeTheirRangeFromThePoints) {
    ByteWriter writer;
    // Writes the older layout by hand: a leading 1, a float, a two-byte count and the points, with
    // no dates for the range. Reading must therefore take the range from the first and the last
    // point.
    writer.WriteByte(1);
    writer.WriteFloat(20);
    writer.WriteInt16(2);
    for (const int day : {2, 5}) {
        writer.WriteInt64(DateTime::FromDate(2025, 1, day).ticks);
        writer.WriteFloat(static_cast<float>(day));
        writer.WriteFloat(7);
        writer.WriteString("");
    }
    const GraphData read = GraphData::Deserialize(writer.bytes);
    ASSERT_EQ(read.graphPoints.size(), 2u);
    EXPECT_EQ(read.graphPoints[1].z, 7);
    EXPECT_EQ(read.startDate, DateTime::FromDate(2025, 1, 2));
    EXPECT_EQ(read.endDate, DateTime::FromDate(2025, 1, 5));
    const GraphData again = GraphData::Deserialize(read.Serialize());
    EXPECT_EQ(again.endDate, read.endDate);
    EXPECT_EQ(again.graphPoints[0].y, 2);
    // Nine bytes are the seven of the head and two of the first point's time, so the read must
    // fail instead of giving half a graph.
    EXPECT_THROW(GraphData::Deserialize(ByteSpan(writer.bytes).first(9)), std::exception);
}

/// Fails the run half-way, as a damaged log would.
struct Failing : DefaultPlayerStatsProvider {
    StatRows GetBasicStatRows(Player&) override { return {}; }
    AlertRows GetAlertRows(Player&) override { return {}; }
    // Differs from the 0 stored for the player, so an update is required and the run starts.
    int CurrentStatsVersion() const override { return 1; }
    void OnPlayerDataProcessBegin(Player&) override { throw std::runtime_error("damaged"); }
};

TEST_F(EditionStatisticsTest, AFailedRunIsNotReportedAsReady) {
    harness.ExpectError("damaged");
    const auto provider = std::make_shared<Failing>();
    GameSettings::PlayerDataProcessor() = std::make_shared<PlayerDataProcessor>();
    GameSettings::PlayerDataProcessor()->AddListener(provider, true);
    std::optional<bool> ready;
    provider->UpdatePlayerStatsIfRequired(session.player, [&](bool success) { ready = success; });
    ASSERT_TRUE(harness.RunUntil([&] { return ready.has_value(); }));
    EXPECT_FALSE(*ready);
    // The stored version stays 0, so a failed run does not pass for finished statistics.
    EXPECT_EQ(player().progressOverview()->PlayerStatsVersion(), 0);
}

// The same fixture with the learning edition, which has its own stats provider.
class LearningStatisticsTest : public EditionStatisticsTest {
protected:
    LearningStatisticsTest() : EditionStatisticsTest(GameID::WendraLearn_EN_US_Rime) {
        GameLevels::SetInstance(std::make_unique<GameLevels>());
    }
};

TEST_F(LearningStatisticsTest, ItemMistakesKeepTheWorstAndSurviveDamage) {
    using Collector = WendraLearnPlayerStatsProvider::MistakeCollector;
    Collector collector(100);
    // The target cat|cat is filed under cat, and cat|dog makes no item of its own, so with sun and
    // pin there are three items.
    collector.Take(MiniLogTrial("cat|cat", "dog"), false);
    collector.Take(MiniLogTrial("cat|dog", "dog"), false);
    for (int i = 0; i < 10; ++i)
        collector.Take(MiniLogTrial("sun", i < 2 ? "son" : "sun"), false);
    for (int i = 0; i < 10; ++i)
        collector.Take(MiniLogTrial("pin", i < 3 ? "pen" : "pin"), false);
    ASSERT_TRUE(collector.items.contains("cat"));
    EXPECT_EQ(collector.items.size(), 3u);

    // Two wrong in ten is just under a fifth, and the answers that came after three wrong ones were not five right.
    const auto worst = collector.WorstItems();
    ASSERT_EQ(worst.size(), 1u);
    EXPECT_EQ(worst[0]->target, "pin");
    EXPECT_EQ(worst[0]->mistakesSorted, (std::vector<std::pair<std::string, int>>{{"pen", 3}}));

    Collector spelling(50);
    // With true the parts of the answer are joined, so c|a|t is filed as the wrong answer cat.
    spelling.Take(MiniLogTrial("cut", "c|a|t"), true);
    EXPECT_EQ(spelling.items["cut"]->mistakes->at("cat"), 1);

    const Bytes record = WendraLearnPlayerStatsProvider::SerializeMistakes(worst);
    const auto read = WendraLearnPlayerStatsProvider::DeserializeMistakes(record);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->mistakesSorted, worst[0]->mistakesSorted);
    EXPECT_EQ(read[0]->wrongCount, 3);
    // Two missing bytes empty the whole list; no half-read item gets through.
    EXPECT_TRUE(WendraLearnPlayerStatsProvider::DeserializeMistakes(ByteSpan(record).first(record.size() - 2)).empty());

    // A damaged record on the card gives no rows rather than an error.
    player().progressOverview()->SetPlayerStatsVersion(4);
    player().progressOverview()->SetVaryingData("otherMistakes", Bytes{1, 5, 9});
    const StatRows rows = GameSettings::PlayerStatsProvider()->GetBasicStatRows(player());
    EXPECT_EQ(rows.size(), 3u);
}

TEST_F(LearningStatisticsTest, TotalsAndAlertsComeFromTheWholeHistory) {
    const auto provider = GameSettings::PlayerStatsProvider();
    ASSERT_TRUE(std::dynamic_pointer_cast<WendraLearnPlayerStatsProvider>(provider));
    EXPECT_TRUE(provider->showCorrectPercentageSorting);
    // Nothing in this test sets the key again, so its absence later shows that the run removes
    // alerts left from before.
    player().Alerts()->SetAlert("stale", std::make_shared<Alert>());
    std::vector<ProtoMiniLogTrial> trials;
    for (int i = 0; i < 8; ++i)
        trials.push_back(MiniLogTrial("cat", i < 3 ? "cat" : "dog"));
    Play(trials);
    // Two levels of eight trials with three right in each give 6 of 16, or 37.5 %. One level alone
    // would give the same share, so the total of 16 is what proves that both were counted.
    Play(trials);
    // Ten minutes is under the hour at which the levelTime alert ends, so two alerts are raised,
    // and the more severe one, for the share of right answers, must come first.
    player().progressOverview()->SetTotalLevelTime(10 * 60'000);
    Process("correctPercentage");
    EXPECT_FALSE(player().Alerts()->HasAlert("stale"));
    EXPECT_EQ(player().progressOverview()->GetVaryingInt(ProgressOverview::KEY_TOTAL_TRIALS), 16);
    const auto share = std::dynamic_pointer_cast<DetailedAlert>(player().Alerts()->GetAlert("correctPercentage"));
    ASSERT_TRUE(share);
    EXPECT_EQ(share->AdditionalInfo, "37.5");
    EXPECT_TRUE(player().Alerts()->HasAlert("levelTime"));
    const AlertRows rows = provider->GetAlertRows(player());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->alertLevel, PlayerAlertLevel::HighAlert);
    EXPECT_EQ(rows[0]->alertText, "Answers right: 37.5%");
}

}
}
