/*
 * Plays the game in which a word is heard whole, by syllables or sound by sound and its picture is
 * then chosen, and checks phases, stored progress, word length, logs, memory and screen layout.
 * The fixture writes groups of words as level text, can store a phase and pause before a level
 * starts, and reads the word's clip back from the running game. Answers go through a helper that
 * waits for the picture panel, because the trial can be ready before the pictures are shown. The
 * adaptation carries the phase from one level to the next through the player's progress.
 */
#include "adaptation/PlayerKnowledge.h"
#include "adaptation/tasks/SoundAssemblyAdaptation.h"
#include "content/GameLevels.h"
#include "engine/audio/AudioClip.h"
#include "engine/canvas/RectTransform.h"
#include "ingame/games/soundassembly/SoundAssemblyGame.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "player/logs/GameLog.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

class SoundAssemblyTest : public GameFixture {
protected:
    explicit SoundAssemblyTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    SoundAssemblyGame& assembly() const { return game<SoundAssemblyGame>(); }
    // Needs a running level that uses the sound assembly adaptation; call it after starting a
    // level and before leaving it.
    SoundAssemblyAdaptation& adaptation() const {
        return *dynamic_cast<SoundAssemblyAdaptation*>(game().adaptation().get());
    }

    // Writes one trial's group, a line per word. The sound text goes between quotes unescaped,
    // which StartGroups relies on to add an attribute.
    static std::string Group(const std::vector<std::pair<std::string, std::string>>& words) {
        std::string lines = "group:\n";
        for (const auto& [word, sound] : words)
            lines += fmt::format("{} image=\"graphics/picturematching/{}\" sound=\"{}\"\n", word, word, sound);
        return lines;
    }

    /// With `sameWord`, every group asks for "kala".
    void StartGroups(int groups, bool sameWord = false) {
        std::string content;
        for (int i = 0; i < groups; ++i)
            content += Group({{"kala", sameWord ? "kala|ka-la\" target=\"true" : "kala|ka-la"},
                              {"talo", "ta-lo"},
                              {"kissa", "kissa|kis-sa"}});
        StartLevelText("template: SoundAssembly\nadaptationParams: fixedOrder=true\ncontent:\n" + content);
    }

    // Call it before starting the level that should begin in this phase. The other fields keep
    // their defaults, so an earlier run of right answers is overwritten too.
    void Store(SoundAssemblyPhase phase, int pause) {
        SoundAssemblyProgress stored;
        stored.currentPhase = phase;
        stored.pauseMilliseconds = pause;
        progress().SetSetting(ProgressID::SoundAssemblyProgress, stored.SerializeToBytes(),
                              DataChangeImportance::DoesNotTriggerSaveToServer);
    }

    /// As Play, but each answer waits until the word has been heard and the pictures have come.
    void PlayHeard(std::string_view answers) {
        for (const char answer : answers) {
            // The level may end before all the answers are used up; the remaining ones are then
            // dropped without a failure, so callers check the end themselves.
            if (!WaitForAnswers()) return;
            // The level's end is accepted as well, as the panel might not be shown again after it.
            WaitUntil([&] { return assembly().answerPanel->sceneObject->ActiveSelf() || game().levelEnded(); },
                      "the pictures");
            Play(std::string(1, answer));
        }
    }

    /// Seconds of the word as it was played in the running trial.
    double WordSeconds() const {
        const AudioClipPtr& clip = assembly().LastTrialAudio();
        return clip ? clip->Length() : 0;
    }
};

TEST_F(SoundAssemblyTest, ALevelIsPlayedByPointerWhileTheWordComesApartAndTheProgressIsKept) {
    // Eight groups match the eight answers below: five right ones to change the phase, then one
    // wrong and two right.
    StartGroups(8);
    harness.SaveScreenshot("soundassembly-start");
    EXPECT_EQ(adaptation().Progress().currentPhase, SoundAssemblyPhase::WholeWords);
    const double whole = WordSeconds();
    EXPECT_GT(whole, 0.2);
    PlayHeard("RRRRR");
    // Five right at once: from now on by syllables.
    EXPECT_EQ(adaptation().Progress().currentPhase, SoundAssemblyPhase::Syllables);
    ASSERT_TRUE(WaitForAnswers());
    harness.SaveScreenshot("soundassembly-middle");
    EXPECT_GT(WordSeconds(), 0.1);
    PlayHeard("WRR");
    EXPECT_TRUE(game().levelEnded());
    // The wrong answer began the run again.
    EXPECT_EQ(adaptation().Progress().correctAnswersInRow, 2);
    LeaveLevel();

    // A new level goes on where the last left off, with the run of right answers begun anew.
    const Bytes stored = progress().GetSetting(ProgressID::SoundAssemblyProgress, Bytes{});
    // Pins the stored form, its size and one byte of it, so a change to the serialised layout
    // shows up here.
    ASSERT_EQ(stored.size(), 10u);
    EXPECT_EQ(stored[1], 1);
    harness.Run(5.5);
    StartGroups(2);
    EXPECT_EQ(adaptation().Progress().currentPhase, SoundAssemblyPhase::Syllables);
    EXPECT_EQ(adaptation().Progress().correctAnswersInRow, 0);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(SoundAssemblyTest, TheLevelLogMarksWhenEachWordWasHeard) {
    StartGroups(2);
    PlayHeard("RR");
    ASSERT_TRUE(game().levelEnded());
    LeaveLevel();

    std::vector<std::filesystem::path> logs;
    // Searches everything under HOME and then expects a single level log, so HOME must hold none
    // from other levels. The search comes after LeaveLevel, once the level is over and left.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::getenv("HOME")))
        if (entry.path().filename().string().starts_with("Level_") && entry.path().extension() == ".zip")
            logs.push_back(entry.path());
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = GameLog::DeserializeToJSON(logs.front());
    const auto count = [&log](std::string_view text) {
        int found = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++found;
        return found;
    };
    // Two groups were played, so each word should leave one start and one end mark.
    EXPECT_EQ(count("TrialSoundStart"), 2);
    EXPECT_EQ(count("TrialSoundEnd"), 2);
}

/// The same word lasts longer with each longer pause between its parts, and longer again sound by sound.
TEST_F(SoundAssemblyTest, LongerPausesLengthenTheWord) {
    std::vector<double> lengths;
    for (const auto& [phase, pause] :
         {std::pair(SoundAssemblyPhase::Syllables, 100), std::pair(SoundAssemblyPhase::Syllables, 600),
          std::pair(SoundAssemblyPhase::Phonemes, 600)}) {
        // Stored anew in each pass, because playing the previous level may have changed the phase
        // or the pause.
        Store(phase, pause);
        // Asks for the same word each time; lengths of different words could not be compared.
        StartGroups(1, true);
        lengths.push_back(WordSeconds());
        PlayToTheEnd();
        LeaveLevel();
        harness.Run(5.5);
    }
    // "ka-la" has one gap between its two parts, so going from 100 to 600 milliseconds adds 0.5
    // seconds exactly once.
    EXPECT_NEAR(lengths[1] - lengths[0], 0.5, 0.02);
    // Split into four sounds the word has three gaps instead of one. Two more pauses of 0.6 make
    // 1.2 seconds, which leaves some room above the 1.0 asked for.
    EXPECT_GT(lengths[2], lengths[1] + 1.0);
}

/// A word whose parts have no sound is skipped over: the pictures come at once, and a replay does nothing.
TEST_F(SoundAssemblyTest, AWordWithoutASoundStillShowsThePicturesAndAReplayPlaysNothing) {
    Store(SoundAssemblyPhase::Syllables, 300);
    StartLevelText("template: SoundAssembly\ncontent:\n" + Group({{"kala", "kala|xq-zv"}, {"talo", "talo|xq-zv"}}));
    EXPECT_EQ(harness.CountLogged("Could not get sound clip from adaptation"), 1);
    EXPECT_FALSE(assembly().LastTrialAudio());
    // Checked straight after the start with no waiting, since there is no word to hear first.
    EXPECT_TRUE(assembly().answerPanel->sceneObject->ActiveSelf());
    game().ReplayStimuli();
    // Gives the replay time to do something wrong before the trial is answered as usual.
    harness.Run(0.5);
    Play("R");
    EXPECT_TRUE(game().levelEnded());
}

TEST_F(SoundAssemblyTest, StartedDirectlyTheRobotPlaysTheTestLevelToItsEnd) {
    harness.StartScene("SoundAssemblyGame");
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 400);
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
    // The robot's answers may be right or wrong, so only their sum, the number of trials, is
    // fixed.
    EXPECT_EQ(game().correctTrialsInLevel() + game().wrongTrialsInLevel(), 6);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(SoundAssemblyTest, MemoryStaysFlatOverTenLevels) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartGroups(2); });
    // Growth is counted from the second reading, leaving out what the first level loads.
    EXPECT_LT(resident.back() - resident.at(1), 24);
}

class SoundAssemblyShapes : public SoundAssemblyTest, public testing::WithParamInterface<ScreenShape> {
protected:
    SoundAssemblyShapes() : SoundAssemblyTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

/// The shipped level of each course is played to its end on every shape of screen, the pictures in sight.
TEST_P(SoundAssemblyShapes, TheShippedLevelIsPlayedWithThePicturesInSight) {
    const bool finnish = GetParam().edition == GameID::Pimora;
    const std::string level = finnish ? "Words:Hear the word" : "Nearly all the letters:Hear the sounds";
    // The demonstration that comes first has tests of its own.
    GameLevels::Instance().GetLevel(level)->settings->demoSettings.demoLevel.clear();
    StartLevel(level);
    const std::string name = std::string("soundassembly-") + GetParam().name;
    harness.SaveScreenshot(name + "-start");
    int trial = 0;
    // Runs until no more answers are awaited, so the shipped level may have any number of trials;
    // the check after the loop asks for at least 6.
    while (WaitForAnswers()) {
        ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), name);
        for (const Ref<BaseTrialObject>& answer : game().ShownTrialObjects()) {
            const Vec2 middle = harness.ScreenPointOf(answer->sceneObject);
            EXPECT_GT(middle.x, 0);
            EXPECT_LT(middle.x, GetParam().width);
            EXPECT_GT(middle.y, 0);
        }
        // The third trial is pictured, after one right and one wrong answer. The panel can still
        // be hidden when answers are first awaited, hence the wait and the short run before the
        // screenshot.
        if (trial == 2) {
            WaitUntil([&] { return assembly().answerPanel->sceneObject->ActiveSelf(); }, "the pictures");
            harness.Run(0.4);
            harness.SaveScreenshot(name + "-middle");
        }
        // One wrong answer, in the second trial, takes the level through that path as well; the
        // others are right.
        PlayHeard(trial == 1 ? "W" : "R");
        ++trial;
    }
    harness.Run(0.5);
    harness.SaveScreenshot(name + "-end");
    EXPECT_GE(trial, 6);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, SoundAssemblyShapes, EveryEditionAndShape(), ShapeName);

}
}
