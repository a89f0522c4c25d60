/*
 * Checks the reading-aloud recorder while recording is switched off: how files are named, what
 * each trial shows, and that a refused start changes nothing. Since nothing gets recorded, the
 * done button stays unusable, and tests that need to move on call DonePressed directly instead of
 * clicking. The last tests start the scene without a given level and check its long passage on
 * each screen shape.
 */
#include "engine/base/DateTime.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Label.h"
#include "ingame/games/microphonerecorder/MicrophoneRecorderGame.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

#include <fstream>

namespace WendraGame {
namespace {

// Two passages make two trials, so a test can see both the move to the next passage and the
// level's end.
const std::string TWO_PASSAGES = "template: MicrophoneRecorderGame\ncontent:\n"
                                 "text=\"Kissa istuu ikkunalla ja katsoo lintuja.\"\ntext=\"Aurinko paistaa.\"\n";

// The default arguments serve the plain tests; the screen tests pass the edition and size of their
// parameter.
class RecorderTest : public GameFixture {
protected:
    explicit RecorderTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    MicrophoneRecorderGame& recorder() const { return game<MicrophoneRecorderGame>(); }
    // Takes the parents into account: an object that is itself active under a hidden parent counts
    // as not shown.
    bool Shown(const Ref<SceneObject>& object) const { return object->ActiveInHierarchy(); }
    bool DoneUsable() const { return recorder().doneButton->interactable; }
};

// Spaces become hyphens, while the colon and the slash are dropped, so "Read: aloud/2" turns into
// "Read-aloud2". An empty reader code keeps its underscore, and the date puts the day before the
// month.
TEST(RecordingFile, IsNamedAfterTheReaderTheLevelTheTrialAndTheLocalTime) {
    const DateTime march = DateTime::FromDate(2024, 3, 2, 14, 5, 9);
    for (const auto& [code, level, trial, name] :
         {std::tuple{"R7", "Read aloud 2", 3, "R7_Read-aloud-2_3_02-03-2024-14-05-09.ogg"},
          {"R7", "Read: aloud/2", 3, "R7_Read-aloud2_3_02-03-2024-14-05-09.ogg"},
          {"", "Level", 1, "_Level_1_02-03-2024-14-05-09.ogg"}})
        EXPECT_EQ(MicrophoneRecorderGame::RecordingFileName(code, level, trial, march), name);
    EXPECT_EQ(MicrophoneRecorderGame::RecordingFolder().filename(), "record");
}

TEST_F(RecorderTest, EachTrialShowsItsPassageAndWaitsForARecording) {
    StartLevelText(TWO_PASSAGES);
    EXPECT_EQ(recorder().instructionsText->text, "Kissa istuu ikkunalla ja katsoo lintuja.");
    // Counts from one, unlike the game's trialNumber, which is still 0 during this first trial.
    EXPECT_EQ(recorder().micTrialNumber, 1);
    EXPECT_TRUE(recorder().microphoneButtons->interactable);
    EXPECT_TRUE(Shown(recorder().startButton));
    EXPECT_FALSE(Shown(recorder().stopButton));
    EXPECT_FALSE(Shown(recorder().lengthText->sceneObject));
    EXPECT_FALSE(Shown(recorder().volumeImage->sceneObject)) << "nothing is recording";
    EXPECT_FALSE(Shown(recorder().compressionText->sceneObject)) << "nothing is being written";
    EXPECT_FALSE(DoneUsable()) << "nothing has been recorded";
    EXPECT_FALSE(recorder().CanAutoPause());
    harness.SaveScreenshot("recorder-start");

    // A long idle stretch, to show that no time limit ends the trial.
    harness.Run(200);
    EXPECT_EQ(game().trialNumber(), 0) << "only done ends a trial";
    EXPECT_FALSE(game().levelEnded());
}

TEST_F(RecorderTest, WithRecordingOffAStartIsRefusedAndNoFileJoinsTheLevelsLog) {
    StartLevelText(TWO_PASSAGES);
    player().SetResearchCode("R7");
    // With the clock driven, the file name worked out here matches the one the game works out at
    // the click. The time is converted to universal time because the name is built from the local
    // time that DateTime::Now gives back.
    WallClock::Drive(DateTime::FromDate(2024, 3, 2, 14, 5, 9).ToUniversalTime());
    // A file standing where the recording would go: one that joined the log would be packed and deleted with it.
    const std::filesystem::path file = MicrophoneRecorderGame::RecordingFolder() /
                                       MicrophoneRecorderGame::RecordingFileName("R7", "Level", 1, DateTime::Now());
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "earlier";

    // Announced before the click, since the click is what raises the error.
    harness.ExpectError("USE_MICROPHONE not set");
    harness.Click(recorder().startButton);
    harness.Run(0.5);
    // The path is logged even though the start is refused, which also confirms that the file
    // created above stands exactly where the recording would go.
    EXPECT_EQ(harness.CountLogged("Recording to " + file.string()), 1);
    EXPECT_TRUE(Shown(recorder().startButton)) << "the buttons stay as they were";
    EXPECT_FALSE(Shown(recorder().stopButton));
    EXPECT_FALSE(recorder().recordedSomething);
    EXPECT_FALSE(DoneUsable());
    // A real click, unlike a call to DonePressed, is stopped by the button not being interactable.
    harness.Click(recorder().doneButton->sceneObject);
    harness.Run(0.5);
    EXPECT_EQ(game().trialNumber(), 0) << "done is not usable";
    harness.SaveScreenshot("recorder-refused");

    // The level cannot be finished through the done button here, so it is skipped. Leaving it is
    // the point at which a file belonging to its log would be taken away.
    game().DoLevelSkip(false);
    LeaveLevel();
    EXPECT_TRUE(std::filesystem::exists(file)) << "the file was not sent with the level's log";
    std::filesystem::remove(file);
}

TEST_F(RecorderTest, DoneEndsTheTrialAsRightAndTheNextPassageFollows) {
    StartLevelText(TWO_PASSAGES);
    // Called directly because the button cannot be clicked without a recording. The trial still
    // counts as right, as DonePressed itself does not ask for one.
    recorder().DonePressed();
    WaitUntil([&] { return recorder().micTrialNumber == 2; }, "the second passage");
    EXPECT_EQ(recorder().instructionsText->text, "Aurinko paistaa.");
    EXPECT_EQ(game().correctTrialsInLevel(), 1);
    EXPECT_TRUE(Shown(recorder().startButton));
    recorder().DonePressed();
    WaitUntil([&] { return game().levelEnded(); }, "the level's end");
    EXPECT_EQ(game().levelResult(), LevelResult::Passed);
    LeaveLevel();
}

TEST_F(RecorderTest, StartedDirectlyItShowsItsTestPassage) {
    harness.StartScene("MicrophoneRecorderGame");
    ASSERT_TRUE(WaitForAnswers());
    // Exactly one start: the scene launches its own level once when none was given.
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    EXPECT_GT(recorder().instructionsText->text.size(), 60u) << "the long passage first";
}

class RecorderScreens : public RecorderTest, public testing::WithParamInterface<ScreenShape> {
protected:
    RecorderScreens() : RecorderTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

// The long passage is the hardest to fit, so it stands for the shorter ones.
TEST_P(RecorderScreens, ThePassageAndTheButtonsAreTidy) {
    harness.StartScene("MicrophoneRecorderGame");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(1);
    ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), "the long passage");
    // Sets a lower limit on the letter size, so that text shrunk to fit does not pass on tidiness
    // alone.
    EXPECT_GE(CapitalShare(*recorder().instructionsText), 0.06f);
    harness.SaveScreenshot(fmt::format("recorder-{}", GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Screens, RecorderScreens, EveryEditionAndShape(), ShapeName);

}
}
