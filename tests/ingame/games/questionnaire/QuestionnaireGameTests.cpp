/*
 * Plays a game of judging sentences as a child would and checks its buttons, question text,
 * pauses, instructions and memory. The fixture writes a level of four groups as text, which tests
 * start as it stands or with a line of instructions inserted; the last suite plays shipped levels
 * by name. Tests answer, then wait until answers can be given again before they read the next
 * question, because feedback and the change of trial take time. Trial numbers and results live in
 * the running game, so the counts checked at the end cover the whole level.
 */
#include "core/run/Game.h"
#include "engine/canvas/Image.h"
#include "engine/text/Label.h"
#include "ingame/games/questionnaire/QuestionnaireButtonKeyInput.h"
#include "ingame/games/questionnaire/QuestionnaireGame.h"
#include "ingame/instructions/InstructionsBubble.h"
#include "ingame/instructions/LevelInstructions.h"
#include "ingame/items/objects/UITrialObject.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

class QuestionnaireTest : public GameFixture {
protected:
    explicit QuestionnaireTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    QuestionnaireGame& questionnaire() const { return game<QuestionnaireGame>(); }

    // Exactly one of the two answers carries the target mark: with isTrue false, as for "Lumi on
    // kuumaa.", it goes on "Ei totta". The closing newline lets groups be joined without a
    // separator.
    static std::string Group(const std::string& sentence, bool isTrue) {
        return fmt::format("group:\n\"{}\" itemType=\"MODEL\"\n\"Totta\" sound=\"\"{}\n\"Ei totta\" sound=\"\"{}\n",
                           sentence, isTrue ? " target=\"true\"" : "", isTrue ? "" : " target=\"true\"");
    }

    void StartSentences(const std::string& moduleParams = "") { StartLevelText(SentencesLevel(moduleParams)); }

    static std::string SentencesLevel(const std::string& moduleParams = "") {
        // Two tests below search for this exact line to insert instructions after it, so new
        // wording here has to be repeated there.
        std::string lines = "template: QuestionnaireGame\n";
        if (!moduleParams.empty()) lines += "moduleParams: " + moduleParams + "\n";
        // Tests rely on this order: true, untrue, a rest, true. The rest has a single answer that
        // is also its target, so pressing it counts as right.
        lines += "content:\n" + Group("Kala ui vedessä.", true) + Group("Lumi on kuumaa.", false) +
                 "group:\n\"Pieni tauko.\" itemType=\"MODEL\"\n\"Jatketaan\" image=\"-\" target=\"true\" sound=\"\"\n" +
                 Group("Talvella on kylmä.", true);
        return lines;
    }
};

TEST_F(QuestionnaireTest, EachSentenceIsJudgedTrueOrNotAndARestHasOneButton) {
    StartSentences();
    harness.Run(0.4);
    harness.SaveScreenshot("questionnaire-start");
    EXPECT_EQ(questionnaire().QuestionText(), "Kala ui vedessä.");
    EXPECT_TRUE(questionnaire().trueButton->sceneObject->ActiveSelf());
    EXPECT_TRUE(questionnaire().falseButton->sceneObject->ActiveSelf());
    EXPECT_EQ(questionnaire().trueButton->text->text, "Totta");
    Play("R");
    EXPECT_EQ(questionnaire().QuestionText(), "Lumi on kuumaa.");

    // A wrong answer: the right button stays a moment, as the level shows the right answer.
    ASSERT_TRUE(Answer(false));
    // The second sentence is untrue, so its right button is falseButton. The short run looks at it
    // during the feedback, before the rest switches that button off.
    harness.Run(0.3);
    EXPECT_TRUE(questionnaire().falseButton->sceneObject->ActiveInHierarchy());
    harness.SaveScreenshot("questionnaire-wrong");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(questionnaire().QuestionText(), "Pieni tauko.");
    // The rest puts its one answer on the true button, with no picture, and leaves the false
    // button switched off.
    EXPECT_TRUE(questionnaire().trueButton->sceneObject->ActiveSelf());
    EXPECT_FALSE(questionnaire().falseButton->sceneObject->ActiveSelf());
    EXPECT_FALSE(questionnaire().trueButton->itemImage->sceneObject->ActiveSelf());
    harness.SaveScreenshot("questionnaire-rest");
    // The rest and the last sentence are both answered right, which ends the level with one wrong
    // trial out of four.
    Play("RR");
    EXPECT_TRUE(game().levelEnded());
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
    LeaveLevel();
}

TEST_F(QuestionnaireTest, APauseHidesTheSentenceAndTheClockWaitsBetweenSentences) {
    // With this parameter the clock is held from an answer until the next trial can be answered,
    // and runs while a sentence waits for its answer.
    StartSentences("pauseTimeOutTimerWhenTrialIsNotActive=true");
    EXPECT_FALSE(game().pauseTimeOutTimer());
    Game::SetPaused(true, PauseCause::manual);
    harness.Step();
    EXPECT_FALSE(questionnaire().question->ActiveSelf());
    Game::SetPaused(false, PauseCause::manual);
    harness.Step();
    EXPECT_TRUE(questionnaire().question->ActiveSelf());

    const int number = game().trialNumber();
    ASSERT_TRUE(Answer(true));
    harness.Step();
    EXPECT_TRUE(game().pauseTimeOutTimer());
    // The number has to change first; otherwise the wait for answers could be met by the trial
    // that was just answered.
    WaitUntil([&] { return game().trialNumber() != number; }, "the next trial");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_FALSE(game().pauseTimeOutTimer());
}

TEST_F(QuestionnaireTest, APauseAlsoHidesTheLevelsInstructionTextAndAResumeBringsItBack) {
    const std::string shown = Text::Replace(SentencesLevel(), "template: QuestionnaireGame\n",
                                            "template: QuestionnaireGame\ninstructionsText: Lue lause.\n");
    LoadLevels("#Test:Level\n" + shown);
    LaunchLevel("Test:Level");
    WaitUntil([] { return static_cast<bool>(FindComponent<InstructionsBubble>()); }, "the instruction text");
    // Taken before the pause, so that the same bubble can be checked both while it is hidden and
    // after it returns.
    const Ref<InstructionsBubble> bubble = FindComponent<InstructionsBubble>();
    Game::SetPaused(true, PauseCause::manual);
    harness.Step();
    // This asks about the parents too, so it holds whether the bubble itself or something above it
    // is switched off.
    EXPECT_FALSE(bubble->sceneObject->ActiveInHierarchy());
    EXPECT_FALSE(questionnaire().question->ActiveSelf());
    Game::SetPaused(false, PauseCause::manual);
    harness.Step();
    EXPECT_TRUE(bubble->sceneObject->ActiveInHierarchy());
    EXPECT_EQ(bubble->Text(), "Lue lause.");
}

TEST_F(QuestionnaireTest, ReturnAndSpacePressTheInstructionsPlayButtonOnlyWhereTheEditionTakesKeys) {
    // Set before the launch, so that it is in force when the level brings up its spoken
    // instructions.
    GameSettings::uiSettings.instructorType = InstructorType::Starling;
    const std::string spoken =
        Text::Replace(SentencesLevel(), "template: QuestionnaireGame\n",
                      "template: QuestionnaireGame\ninstructions: sound/instructions/truesentence\n");
    LoadLevels("#Test:Level\n" + spoken);
    LaunchLevel("Test:Level");
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelInstructions>()); }, "the instructions");
    const Ref<QuestionnaireButtonKeyInput> keys = FindComponent<QuestionnaireButtonKeyInput>();
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->sceneObject->name, "PlayButton");
    EXPECT_EQ(keys->keys, (std::vector<KeyCode>{KeyCode::Return, KeyCode::Space}));

    // This edition is played by touch: a key leaves the instructions up.
    EXPECT_FALSE(QuestionnaireButtonKeyInput::EditionUsesKeys());
    // The component is present on the play button in this edition as well; being disabled is what
    // makes it ignore the key.
    EXPECT_FALSE(keys->Enabled());
    harness.Press(KeyCode::Return);
    harness.Run(0.2);
    EXPECT_TRUE(FindComponent<LevelInstructions>());

    // Where the edition takes keys, Return goes on to the first sentence as the button would.
    keys->SetEnabled(true);
    harness.Run(0.1);
    harness.Press(KeyCode::Return);
    WaitUntil([] { return !FindComponent<LevelInstructions>(); }, "the instructions to close", 5);
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(questionnaire().QuestionText(), "Kala ui vedessä.");
    // Inactive objects are counted too, so the one found is the play button's: the answer buttons
    // have no key input of their own.
    EXPECT_EQ(FindComponents<QuestionnaireButtonKeyInput>(Inactive::Include).size(), 1u);
}

TEST_F(QuestionnaireTest, StartedDirectlyTheRobotPlaysTheTestLevelToItsEnd) {
    harness.StartScene("QuestionnaireGame");
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 400);
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(QuestionnaireTest, MemoryStaysFlatOverTenLevels) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartSentences(); });
    // The second reading is the baseline, so what the first level loads once does not count as
    // growth.
    EXPECT_LT(resident.back() - resident.at(1), 24);
}

class QuestionnaireShapes : public QuestionnaireTest, public testing::WithParamInterface<ScreenShape> {
protected:
    // GetParam is static in GoogleTest, so the parameter can be read here, before the base fixture
    // is built with it.
    QuestionnaireShapes() : QuestionnaireTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

/// The shipped level of each course is played to its end on every shape of screen, the sentence large and whole.
TEST_P(QuestionnaireShapes, TheShippedLevelIsPlayedWithTheSentenceReadable) {
    const bool finnish = GetParam().edition == GameID::Pimora;
    StartLevel(finnish ? "Fluency:True or not" : "Reading on:True or not");
    const std::string name = std::string("questionnaire-") + GetParam().name;
    harness.SaveScreenshot(name + "-start");
    int trial = 0;
    // The wait fails once the level has no more answers to offer, which ends the loop. A level
    // that stopped early would also end it, so the count of ten is checked afterwards.
    while (WaitForAnswers()) {
        EXPECT_GE(CapitalShare(*questionnaire().questionText), 0.06f) << questionnaire().QuestionText();
        ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), questionnaire().QuestionText());
        if (trial == 3) {
            harness.Run(0.4);
            harness.SaveScreenshot(name + "-middle");
        }
        // The second trial is answered wrong. The total is still ten, so a wrong answer neither
        // adds nor drops a trial.
        Play(trial == 1 ? "W" : "R");
        ++trial;
    }
    harness.Run(0.5);
    harness.SaveScreenshot(name + "-end");
    EXPECT_EQ(trial, 10);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, QuestionnaireShapes, EveryEditionAndShape(), ShapeName);

}
}
