/*
 * Runs the unattended robot scene until the engine quits, then checks the exit code and, in one
 * test, the report it leaves. Batch mode and the edition are set before the scene starts, and it
 * runs for a second before a test disturbs it. A logged error, an unwritable report folder and a
 * full disk must all end in exit code 1. The remaining tests cover the timetable of reading levels
 * and the queue that brings in games not yet met.
 */
#include "devtools/batch/RobotBatchRunner.h"
#include "devtools/robots/Robot.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "player/records/PlayerProgress.h"
#include "shell/GameConstants.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "shell/watchers/Watchers.h"
#include "support/Harness.h"
#include "support/game/GameFixture.h"

#include <fstream>

namespace WendraGame {

namespace RobotRunner {
namespace {

TEST(BatchRun, AnErrorEndsItAsFailedWithTheLastTenMessages) {
    Harness harness;
    Platform::Facts().isBatchMode = true;
    GameConstants::SelectEdition(GameID::Pimora);
    harness.StartScene("RobotBatchRun");
    harness.Run(1);
    harness.AllowError("planted");
    harness.AllowError("RobotRunner failed!");
    // Twelve warnings and one error make 13 messages, of which the report keeps the last ten:
    // warnings 3 to 11 and the error.
    for (int i = 0; i < 12; ++i)
        Log::Warning("warning {}", i);
    Log::Error("planted \"here\"\n");
    ASSERT_TRUE(harness.RunUntil(Engine::IsQuitting));
    EXPECT_EQ(ApplicationExit::exitCode, 1);

    const auto report =
        RobotReport::Deserialize(*std::filesystem::directory_iterator(RobotBatchRunner::reportExportPath));
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->succeeded);
    ASSERT_EQ(report->logEntries.size(), 10u);
    EXPECT_EQ(report->logEntries.front().message, "warning 3");
    EXPECT_EQ(report->logEntries.back().message, "planted \"here\"\n");
}

TEST(BatchRun, AReportThatCannotBeWrittenIsLoggedAndTheRunFails) {
    Harness harness;
    Platform::Facts().isBatchMode = true;
    GameConstants::SelectEdition(GameID::Pimora);
    const std::filesystem::path blocker = std::filesystem::path(std::getenv("HOME")) / "blocker";
    // The temporary stream closes at the end of this statement, leaving a plain file where a
    // parent folder is needed, so the report folder below it cannot be made.
    std::ofstream(blocker) << "not a folder";
    RobotBatchRunner::reportExportPath = blocker / "reports";
    harness.StartScene("RobotBatchRun");
    harness.Run(1);
    harness.ExpectError("Cannot write " + (blocker / "reports").string());
    // Success is asked for, yet the unwritten report must turn the exit code to 1.
    RobotBatchRunner::Exit(true);
    ASSERT_TRUE(harness.RunUntil(Engine::IsQuitting));
    EXPECT_EQ(ApplicationExit::exitCode, 1);
}

/// The disk fills while the robots play, or after they have begun to exit.
void FillTheDisk(bool duringExit) {
    Harness harness;
    Platform::Facts().isBatchMode = true;
    GameConstants::SelectEdition(GameID::Pimora);
    harness.StartScene("RobotBatchRun");
    harness.Run(1);
    harness.ExpectError("The disk is full or nearly full; the unattended run ends.");
    harness.AllowError("RobotRunner failed!");
    // The exit has begun with success but has not happened yet, so the later disk warning must
    // still change its result.
    if (duringExit) RobotBatchRunner::Exit(true);
    Tolvani::TolvaniInstance()->DiskSpaceWarning();
    ASSERT_TRUE(harness.RunUntil(Engine::IsQuitting));
    EXPECT_EQ(ApplicationExit::exitCode, 1);
}

TEST(BatchRun, AFullDiskEndsItAsFailed) {
    FillTheDisk(false);
}

TEST(BatchRun, AFullDiskEndsItAsFailedEvenDuringItsDelayedExit) {
    FillTheDisk(true);
}

}
}

}
namespace WendraGame {
namespace RobotRunner {
namespace {

TEST(BatchRun, TurnsThePlayerToFluencyAndThenDurationPracticeWhereTheEditionOffersThem) {
    using enum ReadingLevelSetting;
    using Schedule = std::vector<std::pair<float, ReadingLevelSetting>>;
    // Letters and Words get no entry, and AuditoryDuration comes after Fluency although the list
    // passed in has it first.
    EXPECT_EQ(RobotReadingLevels::Schedule({Automatic, Letters, Words, AuditoryDuration, Fluency}),
              (Schedule{{0, Automatic}, {0.35f, Fluency}, {0.75f, AuditoryDuration}}));
    EXPECT_EQ(RobotReadingLevels::Schedule({Automatic, Letters, Fluency}),
              (Schedule{{0, Automatic}, {0.35f, Fluency}}));
    EXPECT_TRUE(RobotReadingLevels::Schedule({}).empty());
    // Without Fluency or AuditoryDuration there is no entry at all, not even Automatic at 0.
    EXPECT_TRUE(RobotReadingLevels::Schedule({Automatic, Letters}).empty());
}

}
}
}
namespace WendraGame {
namespace RobotRunner {
namespace {

class LevelQueue : public GameFixture {};

TEST_F(LevelQueue, LinesUpAGameNotMetYetOnlyOnceTheOfferHeldNothingNew) {
    Game::PersistentObject()->AddComponent<RobotLevelQueue>();
    harness.Step();
    LaunchLevel("Practice:Letters Classic");
    Robot::NoteChosen(IngameModule::ClassicGame);
    const auto queue = [&] { return progress().GetSetting<std::vector<std::string>>(ProgressID::levelQueue); };
    harness.Run(3);
    EXPECT_TRUE(queue().empty()) << "a new game was chosen, and the hour has time";

    // The same game chosen a second time counts as nothing new, and now a level is queued.
    Robot::NoteChosen(IngameModule::ClassicGame);
    harness.Run(1.5);
    // The first game of the course, in the levels file's order, that the run has not met.
    EXPECT_EQ(queue(), std::vector<std::string>{"Practice:Letter sounds test"});
    harness.Run(1.5);
    EXPECT_EQ(queue().size(), 1) << "one at a time";
    // Emptying the setting makes room for another level. The next entry must differ, so what was
    // lined up has to be remembered outside this setting.
    progress().RemoveSetting(ProgressID::levelQueue);
    harness.Run(1.5);
    ASSERT_EQ(queue().size(), 1);
    EXPECT_NE(queue().front(), "Practice:Letter sounds test") << "each game is lined up once";
}

}
}
}
