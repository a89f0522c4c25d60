/*
 * Checks how stored play history turns into statistics and alerts. The fixture saves three logs of
 * two trials each, and a processor replays them to Recorder listeners, whose string shows which
 * trials arrived and in what order. One test opens a player twice through a stats provider. The
 * alert tests work on serialized data alone and don't read the logs.
 */
#include "player/alerts/PlayerAlerts.h"
#include "player/logs/MiniLogs.h"
#include "player/records/ProgressOverview.h"
#include "player/stats/PlayerStatsProvider.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

/// Notes what it is given, and wants only so many trials.
struct Recorder : DefaultPlayerStatsProvider {
    explicit Recorder(int wantedTrials) : wantedTrials(wantedTrials) {}

    int CurrentStatsVersion() const override { return 3; }
    StatRows GetBasicStatRows(Player&) override { return {}; }
    AlertRows GetAlertRows(Player&) override { return {}; }

    // False means enough: with 3 wanted the answers are true, true, false. The count keeps falling
    // if trials go on arriving, so a repeated run would still add to the string.
    bool OnPlayerDataProcessTrial(Player&, const ProtoMiniLogTrial& trial, const ProtoMiniLog&) override {
        seen += *trial.target;
        return --wantedTrials > 0;
    }
    // The dot marks where a log ends, so the string also shows which log a trial came from.
    bool OnPlayerDataEndProcessLog(Player&, const ProtoMiniLog&) override {
        seen += '.';
        return true;
    }
    // Storing the version here is what lets a later check see the statistics as current.
    void OnPlayerDataProcessEnd(Player& player) override {
        player.Alerts()->SetAlert("seen", std::make_shared<Alert>());
        player.progressOverview()->SetPlayerStatsVersion(CurrentStatsVersion());
    }

    int wantedTrials;
    std::string seen;
};

class StatisticsTest : public PlayerFixture {
protected:
    StatisticsTest() {
        // Start dates 1, 2 and 3 give the logs a definite order, so both directions of replay can
        // be predicted.
        int64_t startDate = 0;
        for (const std::string_view targets : {"ab", "cd", "ef"}) {
            const auto log = std::make_shared<ProtoMiniLog>();
            log->startDate = ++startDate;
            for (const char target : targets)
                log->trials.emplace_back().target = std::string(1, target);
            player().MiniLogs()->SaveMiniLog(log);
        }
    }
};

TEST_F(StatisticsTest, ListenersGetOnlyAsMuchHistoryAsTheyWant) {
    // Newest first, this one gets f, e, the end of that log, then d, where its third trial makes
    // it stop. The log it stopped in is still closed with a dot, and "ab" is never replayed to it.
    const auto newest = std::make_shared<Recorder>(3);
    const auto all = std::make_shared<Recorder>(100);
    PlayerDataProcessor processor;
    processor.AddListener(newest, true);
    processor.AddListener(all, false);
    // Adding the same listener again, even with the other direction, neither doubles its trials
    // nor turns their order.
    processor.AddListener(newest, false);
    processor.ProcessPlayerData(player());
    EXPECT_EQ(newest->seen, "fe.d.");
    EXPECT_EQ(all->seen, "ab.cd.ef.");
}

TEST_F(StatisticsTest, OldStatisticsAreRecomputedAndSavedOnce) {
    const auto provider = std::make_shared<Recorder>(1);
    GameSettings::PlayerDataProcessor() = std::make_shared<PlayerDataProcessor>();
    GameSettings::PlayerDataProcessor()->AddListener(provider, true);
    // The second opening must find version 3 saved by the first. Were it to recompute, the string
    // would grow to "f.f.".
    for (int opening = 0; opening < 2; ++opening) {
        bool ready = false;
        provider->UpdatePlayerStatsIfRequired(session.player, [&](bool success) { ready = success; });
        ASSERT_TRUE(harness.RunUntil([&] { return ready; }));
        session.Restart();
    }
    EXPECT_EQ(provider->seen, "f.");
    EXPECT_EQ(provider->GetPlayerAlertsCount(player()), 1);
    EXPECT_EQ(player().LocalWendraPoints(), 1);
}

TEST_F(StatisticsTest, AlertsComeBackFromTheOverview) {
    const auto detailed = std::make_shared<DetailedAlert>();
    detailed->AdditionalInfo = "12";
    const auto letters = std::make_shared<LetterMistakesAlert>();
    // "b" occurs in both pairs: its partner comes from the first pair, while its highest mistake
    // is the 0.5 of the second.
    letters->Mistakes = {{"a", "b", 0.2f}, {"b", "d", 0.5f}};
    PlayerAlerts alerts;
    alerts.SetAlert("lastPlayed", detailed);
    alerts.SetAlert("letterMistakes", letters);
    ProgressOverview overview;
    alerts.SerializeTo(overview);

    const auto read = PlayerAlerts::DeserializeFrom(overview);
    EXPECT_EQ(read->GetAlert("lastPlayed")->GetAlertText("{0} days"), "12 days");
    EXPECT_EQ(read->GetAlert("lastPlayed")->Timestamp, detailed->Timestamp);
    // A cast to a reference throws if the highest alert has another type, so the concrete class
    // must survive storage too.
    const auto& highest = dynamic_cast<LetterMistakesAlert&>(*read->GetHighestLevelAlert().second);
    EXPECT_EQ(highest.Mistakes, letters->Mistakes);
    EXPECT_EQ(highest.FindMistakePair("b"), "a");
    EXPECT_EQ(highest.GetHighestMistake("b", 0.1f), 0.5f);

    const ByteSpan stored = overview.GetVaryingData("alerts");
    // With its last three bytes gone, the data yields no alerts at all rather than the part that
    // could still be read.
    overview.SetVaryingData("alerts", Bytes(stored.begin(), stored.end() - 3));
    EXPECT_FALSE(PlayerAlerts::DeserializeFrom(overview)->HasAlerts());
}

TEST_F(StatisticsTest, AlertLevelsOfTheFirstVersionAreConverted) {
    PlayerAlerts alerts;
    alerts.Deserialize(FromHex("010100"
                               "0161"
                               "00"
                               "02"
                               "0000000000000000"));
    EXPECT_EQ(alerts.GetAlert("a")->AlertLevel, PlayerAlertLevel::HighAlert);
}

}
}
