/*
 * Drives the level, session and mini logs through whole levels and checks what ends up on disk.
 * Most tests call StartLevelAndTrial, which raises the events that open a level and a trial, then
 * end or quit the level and open the resulting zip archive. Ask hands the archive's JSON to
 * Python, so the format is judged by a reader that shares no code with the logger. The last two
 * tests leave GameLogger aside and work on MiniLog and MiniLogs directly.
 */
#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "core/files/DataStorage.h"
#include "core/files/FileOperations.h"
#include "ingame/logging/GameLogger.h"
#include "player/logs/MiniLog.h"
#include "player/logs/MiniLogs.h"
#include "support/Files.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

namespace fs = std::filesystem;
using enum TrialResult;
using testing::HasSubstr;

class LogsTest : public PlayerFixture {
protected:
    LogsTest() {
        // The non-ASCII letter and the quotation marks have to be escaped in the JSON and come
        // back unchanged once Python has decoded it.
        level->SetFullName("Main:Ä \"one\"");
        level->templateName = "Letters";
        level->settings.emplace();
        for (const char* text : {"k", "s", "m"})
            trial.AddItem(TrialItem::FromText(text));
        // k and s are targets while m is not. In the JSON the flag appears just for targets: s has
        // 'target': True, m has a name alone.
        trial.items[0]->SetTarget(true);
        trial.items[1]->SetTarget(true);
    }

    // The order of calls shapes the log: the level's start becomes events[0], and the trial that
    // follows becomes events[1] with its own nested trialEvents.
    GameLogger& StartLevelAndTrial() {
        GameLogger::CreateInstance();
        GameLogger& logger = GameLogger::Instance();
        logger.SubscribeEvents();
        logger.LevelStarted(level);
        logger.TrialStarting();
        logger.TrialActive(trial, trial.items);
        return logger;
    }

    // Looks the archive up anew at each call, so tests that rewrite it do not hold on to an old
    // path. at() throws if no archive was written.
    fs::path LevelArchive() const { return player().GetLocalLogFiles(false).at(0); }

    /// What Python prints of the archive's document, which it gets as `log`.
    static std::string Ask(const fs::path& archive, const std::string& expression) {
        // The Python program sits inside double quotes for the shell, so an expression must quote
        // its strings with single quotes. It becomes the argument list of print: "a, b" prints
        // both values with a space between, a leading * spreads a list, and end='' leaves no
        // newline to strip.
        return OutputOf(
            fmt::format("unzip -p '{}' '*.log' | python3 -c \"import json, sys; log = json.load(sys.stdin); "
                        "print({}, end='')\"",
                        archive.string(), expression));
    }

    std::shared_ptr<GameLevel> level = std::make_shared<GameLevel>();
    Trial trial;
};

TEST_F(LogsTest, ALevelsLogIsAZipOfJsonThatOtherProgramsRead) {
    GameLogger& logger = StartLevelAndTrial();
    // Added while the trial is already running, yet it belongs to the level's start: the 8 must
    // come out as the last value of events[0].
    logger.AddLevelEventParameter(GameLogEventType::LevelStart, {"predictedTrialCount", 8});
    logger.ItemSelected("k", true);
    logger.TrialEnding(CorrectOnFirst, 2);
    logger.TrialFinished();
    const fs::path recording = PutFile("voice.wav", "sound");
    logger.AddExtraFileToLevelLog(recording);
    // A file that does not exist must not keep the archive from being written with the rest of its
    // content.
    logger.AddExtraFileToLevelLog("never-made.wav");
    LogEventParameters results{{"coins", 3}};
    logger.LevelEnded(LevelResult::Passed, results);

    const fs::path archive = LevelArchive();
    // Spreading a dictionary yields its keys in the order of the document, so this also pins the
    // order in which they are written.
    EXPECT_EQ(Ask(archive, "*log"), "logVersion logType date gameID versionCode user player events");
    EXPECT_EQ(Ask(archive, "log['logVersion'], log['gameID'], log['player']"), "14 Pimora -7");
    EXPECT_EQ(Ask(archive, "*list(log['events'][0].values())[2:]"),
              "Main:Ä \"one\" Letters Generic ForceCorrect ShowCorrect True 8");
    EXPECT_EQ(Ask(archive, "log['events'][1]['trialItems'][1:]"), "[{'name': 's', 'target': True}, {'name': 'm'}]");
    EXPECT_EQ(Ask(archive, "*[e['eventType'] for e in log['events'][1]['trialEvents']]"),
              "TrialStart TrialSelection TrialEnd TrialFinished");
    EXPECT_EQ(Ask(archive, "*list(log['events'][2].values())[2:]"), "3 Passed");
    EXPECT_EQ(OutputOf(fmt::format("unzip -p '{}' voice.wav", archive.string())), "sound");
    // The recording is moved rather than copied: once it is in the archive, the original is gone.
    EXPECT_FALSE(fs::exists(recording));
}

TEST_F(LogsTest, QuittingInATrialClosesBothLogsInOrder) {
    // Neither the trial nor the level has been ended here, so QuitGame has to cancel the trial
    // first, then end the level, then close the scene and the session.
    StartLevelAndTrial().QuitGame();
    EXPECT_EQ(
        Ask(LevelArchive(), "log['events'][1]['trialEvents'][1]['trialResult'], log['events'][2]['LevelEndType']"),
        "Canceled AppQuit");
    const fs::path sessionArchive = player().GetLocalLogFiles(true).at(1);
    EXPECT_EQ(Ask(sessionArchive, "*[e['eventType'] for e in log['events']], len(log['System Info'])"),
              "SceneStart LevelStart SceneEnd Quit 8");
}

TEST_F(LogsTest, EventsOutOfOrderAreReportedAndKept) {
    const auto log = GameLog::StartLog(GameLogType::Session, GameID::Pimora, 0, -7, {});
    log->EndScene();
    // Registered after EndScene because the report is due from LogEvent, which finds no scene
    // start before the level start. The event must still be recorded.
    harness.ExpectError("expecting SceneStart but got None when calling LevelStart in log type Session");
    log->LogEvent(GameLogEventType::LevelStart);
    EXPECT_THAT(log->ToJSON(), HasSubstr("LevelStart"));
}

TEST_F(LogsTest, AnArchiveThatCannotBeWrittenDoesNotStopTheLevel) {
    // A plain file stands where the folder should be, so writing an archive inside it fails
    // whatever the user's permissions are.
    PutFile(DataStorage::Instance().GetUnsynchedLogsDir(-7), "in the way");
    harness.ExpectError("logs_unsynched");
    LogEventParameters results;
    EXPECT_NO_THROW(StartLevelAndTrial().LevelEnded(LevelResult::Quit, results));
}

TEST_F(LogsTest, RewritingAnArchiveChangesOnlyThePlayer) {
    GameLogger& logger = StartLevelAndTrial();
    // The same key twice is deliberate: a rewrite that went through an ordinary dictionary would
    // keep just one of the two words.
    logger.LogTrialParameters({{"word", "one"}, {"word", "two"}});
    logger.AddExtraFileToLevelLog(PutFile("voice.wav", "sound"));
    logger.QuitGame();
    // Read before the rewrite, since ChangePlayerID alters the archive in place. The four
    // characters replaced are -7 with its quotation marks, and the rest of the text must match to
    // the letter.
    std::string expected = GameLog::DeserializeToJSON(LevelArchive());
    expected.replace(expected.find("\"-7\""), 4, "\"42\"");

    GameLog::ChangePlayerID(LevelArchive(), -7, 42, {}, {});
    EXPECT_EQ(GameLog::DeserializeToJSON(LevelArchive()), expected);
    EXPECT_THAT(expected, testing::ContainsRegex("\"word\": \"one\",\\s+\"word\": \"two\""));
    // The log now belongs to 42, so the old identifier -7 no longer matches and 43 is not taken
    // over. The research code is written all the same.
    GameLog::ChangePlayerID(LevelArchive(), -7, 43, {}, "R1");
    EXPECT_EQ(Ask(LevelArchive(), "log['player'], log['researchCode']"), "42 R1");
    EXPECT_EQ(OutputOf(fmt::format("unzip -p '{}' voice.wav", LevelArchive().string())), "sound");
}

TEST_F(LogsTest, AMiniLogRecordsAnswersUpToTheFirstMistake) {
    MiniLog log;
    log.StartLog(level->FullName(), 5000);
    // Plays one trial: names the targets, passes each answer together with the result that stood
    // before it, and finishes with the given time. std::exchange returns the earlier result while
    // storing the new one, so the first answer is paired with Undetermined.
    const auto play = [&](double seconds, const std::vector<std::pair<std::string, TrialResult>>& answers) {
        std::vector<std::string> targets;
        for (const auto& item : trial.items)
            if (item->IsTarget()) targets.push_back(item->loggingName());
        log.StartTrial(targets);
        TrialResult before = Undetermined;
        for (const auto& [item, result] : answers)
            log.PlayerSelectedAnswer(item, result, std::exchange(before, result));
        log.TrialFinished(TimeSpan::FromSeconds(seconds), TimeSpan::FromSeconds(seconds), {});
    };
    play(4, {{"k", CorrectOnFirst}, {"s", CorrectOnFirst}});
    play(1, {{"m", Wrong}, {"k", Wrong}});
    play(3, {{"k", CorrectOnFirst}, {"k", CorrectOnFirst}});
    play(2, {});
    // The last trial is finished, so there is none open to take an answer.
    EXPECT_THROW(log.PlayerSelectedAnswer("k", Wrong, Undetermined), InvalidOperationException);
    EXPECT_EQ(log.GetMedianAnswerTime(), 3);
    log.EndLevel(0);
    session.Restart();

    std::string trials;
    for (const auto& saved : player().MiniLogs()->miniLogs().at(0)->trials)
        trials += fmt::format("{} {} {}; ", *saved.target, saved.answer.value_or("-"), saved.answerWasCorrect);
    // In the second trial the k after the wrong m is dropped; in the third the repeated k is
    // recorded once; the fourth has no answer and counts as wrong.
    EXPECT_EQ(trials, "k|s k|s true; k|s m false; k|s k true; k|s - false; ");
    // 4 + 1 + 3 + 2 seconds make 10,000 ms, so trials with wrong or no answers count too. Two of
    // the four trials were right, which gives the average of 2 below.
    EXPECT_EQ(player().MiniLogs()->GetTotalPlayTimeMS(), 10'000);
    EXPECT_EQ(player().MiniLogs()->GetAverageCorrectAnswers(5), 2);
}

TEST_F(LogsTest, OldArchivesBecomeFilesAndEveryLogIsListedOnceOldestFirst) {
    const fs::path folder = DataStorage::Instance().GetPlayerGameDir(42, "minilogs");
    // Start dates occur in milliseconds and in ticks. This one means 2000 ms, so it must sort
    // between 1000 and 3000 although its number is far larger than both.
    const int64_t inTicks = DateTime::UNIX_EPOCH.AddSeconds(2).ticks;
    const auto archive = [&](const char* name, int64_t playerID, const std::vector<int64_t>& startDates) {
        ProtoMiniLogArchive record{playerID, {}};
        for (const int64_t startDate : startDates)
            record.miniLogs.push_back(std::make_shared<ProtoMiniLog>(ProtoMiniLog{"One", startDate, {}, 1}));
        FileOperations::WriteBinaryFileAuto(ProtoSerializer::SerializeProtoObject(record), folder / name);
    };
    // The folder belongs to player 42. An archive under the negative identifier -3 is accepted and
    // replaced by single files, while that of player 7 is reported and left where it is.
    archive("own.mla", -3, {3000, inTicks, 1000});
    archive("other.mla", 7, {4000});
    harness.ExpectError("Invalid player ID in minilog archive, expecting 42, was 7");

    MiniLogs store(42);
    // Puts the same logs into a second folder before the list is first asked for; each start date
    // must still be listed once.
    fs::copy(folder, folder.parent_path() / "minilogs_synched");
    std::vector<int64_t> startDates;
    for (const auto& log : store.miniLogs())
        startDates.push_back(log->startDate);
    EXPECT_THAT(startDates, testing::ElementsAre(1000, inTicks, 3000));
    EXPECT_FALSE(fs::exists(folder / "own.mla"));
    EXPECT_TRUE(fs::exists(folder / "other.mla"));
}

}
}
