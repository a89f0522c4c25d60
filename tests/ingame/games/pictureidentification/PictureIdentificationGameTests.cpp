/*
 * Plays levels in which a picture is named by choosing one of several written words, and checks
 * the picture, the word buttons, the sounds and the bird's animations. Most tests describe their
 * trials as Picture values, which Groups turns into level text and StartPictures launches; the
 * answers are then given through Play and Answer. Shown and ClickSounding look the scene up anew
 * on each call, so they report the state of that moment. The last test plays a level of each
 * course on many screens and also checks that the words can be read.
 */
#include "adaptation/Trial.h"
#include "core/run/Game.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/text/Label.h"
#include "ingame/games/pictureidentification/PictureIdentificationGame.h"
#include "ingame/items/objects/UITrialObject.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

// Describes one trial. The first entry of answers is the target and the rest are wrong words; an
// empty image gives a model line without a picture.
struct Picture {
    std::string image;
    std::vector<std::string> answers;
    /// The target's sound: empty for silence, none for the word's own clip.
    std::optional<std::string> sound = "";
};

class PictureIdentificationTest : public GameFixture {
protected:
    explicit PictureIdentificationTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    PictureIdentificationGame& identification() const { return game<PictureIdentificationGame>(); }

    // Writes one group for each picture. {"kala", {"kala", "kana"}} with the default sound becomes
    // a group line, a MODEL line with image="kala", then kala target="true" sound="" and kana
    // sound="". With std::nullopt the kala line has no sound attribute at all.
    static std::string Groups(const std::vector<Picture>& pictures) {
        std::string lines;
        for (const Picture& picture : pictures) {
            lines += "group:\n";
            lines += picture.image.empty() ? "kuva itemType=\"MODEL\"\n"
                                           : fmt::format("kuva image=\"{}\" itemType=\"MODEL\"\n", picture.image);
            for (size_t i = 0; i < picture.answers.size(); ++i) {
                lines += picture.answers[i];
                if (i == 0) lines += " target=\"true\"";
                // The wrong words are always written as silent. The optional is dereferenced only
                // for the first answer, and the condition has by then made sure that it holds a
                // value.
                if (i > 0 || picture.sound) lines += fmt::format(" sound=\"{}\"", i == 0 ? *picture.sound : "");
                lines += "\n";
            }
        }
        return lines;
    }

    static std::vector<Picture> ThreePictures() {
        return {
            {"kala", {"kala", "kana", "sika"}}, {"talo", {"talo", "tuli", "auto"}}, {"kivi", {"kivi", "kuu", "muna"}}};
    }

    // The trials are asked for in a fixed order, because tests such as the one on the target's
    // sound rely on the first picture being the first trial. The moduleParams line is left out
    // when there is nothing to put in it, and otherwise stands before the content.
    void StartPictures(const std::vector<Picture>& pictures, const std::string& moduleParams = "") {
        std::string lines = "template: PictureIdentification\nimageFolder: graphics/picturematching\nadaptationParams: "
                            "fixedOrder=true\n";
        if (!moduleParams.empty()) lines += "moduleParams: " + moduleParams + "\n";
        StartLevelText(lines + "content:\n" + Groups(pictures));
    }

    // Buttons that have been hidden are left out, so the count drops as answers disappear after a
    // wrong choice.
    static std::vector<Ref<UITrialObject>> Shown() {
        std::vector<Ref<UITrialObject>> shown;
        for (const Ref<UITrialObject>& answer : FindComponents<UITrialObject>())
            if (answer->sceneObject->ActiveInHierarchy()) shown.push_back(answer);
        return shown;
    }

    // Reports false if the effects object does not exist. If it does exist, it must have an
    // AudioSource.
    static bool ClickSounding() {
        const Ref<SceneObject> effects = SceneObject::Find("PersistentEffects");
        return effects && effects->GetComponent<AudioSource>()->IsPlaying();
    }
};

TEST_F(PictureIdentificationTest, EachPictureIsNamedByPointerUnderEveryWrongAnswerMode) {
    // The modes treat a wrong answer differently, but each must give the same score: of three
    // pictures, two named right and one wrong.
    for (const char* feedback : {"ForceCorrect", "EndShowCorrect", "DisableAnswer", "EndNoFeedback"}) {
        SCOPED_TRACE(feedback);
        StartPictures(ThreePictures(), std::string("TrialWrongFeedback=") + feedback);
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_TRUE(identification().picturePanel->ActiveInHierarchy());
        ASSERT_TRUE(identification().picture->sprite);
        EXPECT_EQ(Shown().size(), 3u);
        Play("RWR");
        // Answers whatever the three given answers have left open, so the counts below are read
        // from a finished level.
        PlayToTheEnd();
        EXPECT_EQ(game().correctTrialsInLevel(), 2);
        EXPECT_EQ(game().wrongTrialsInLevel(), 1);
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
        EXPECT_EQ(harness.CountLogged("ERROR"), 0);
        LeaveLevel();
        harness.Run(5.5);
    }
}

TEST_F(PictureIdentificationTest, TheTargetsWordIsSpokenOnlyWhenItHasASound) {
    // The first picture has std::nullopt, so its target line carries no sound attribute and the
    // trial has something to say. The second keeps the default empty string, which asks for
    // silence, so its trial has no instructions.
    StartPictures({{"kala", {"kala", "kana", "sika"}, std::nullopt}, {"talo", {"talo", "tuli", "auto"}}});
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(game().activeTrial()->HasInstructions());
    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_FALSE(game().activeTrial()->HasInstructions());
    // A target that is silent on purpose must not be logged as one whose sound is missing.
    EXPECT_EQ(harness.CountLogged("No sound for trial target"), 0);
}

/// With neither feedback the click itself is all that answers the child; with either, the feedback does.
TEST_F(PictureIdentificationTest, TheClickSoundsOnlyWhenTheLevelGivesNoFeedback) {
    // The three cases differ in which feedback is on: none, only for right answers, and only for
    // wrong ones. The click is expected in the first alone, and there after both kinds of answer.
    for (const auto& [params, clicks] :
         {std::pair("TrialWrongFeedback=EndNoFeedback|TrialCorrectFeedback=NoFeedback", true),
          std::pair("TrialWrongFeedback=EndNoFeedback|TrialCorrectFeedback=ShowCorrect", false),
          std::pair("TrialWrongFeedback=ForceCorrect|TrialCorrectFeedback=NoFeedback", false)}) {
        SCOPED_TRACE(params);
        StartPictures(ThreePictures(), params);
        ASSERT_TRUE(WaitForAnswers());
        const int first = game().trialNumber();
        ASSERT_TRUE(Answer(false));
        EXPECT_EQ(ClickSounding(), clicks) << "wrong";
        // Depending on the mode, the trial may still be open after a wrong answer. Right answers
        // are given until the trial number changes, so that the second half starts on a fresh
        // trial.
        while (WaitForAnswers() && game().trialNumber() == first)
            Answer(true);
        ASSERT_TRUE(WaitForAnswers());
        // Gives an earlier click time to fade out. The assertion after it makes sure that the
        // check on the right answer does not hear the old sound.
        harness.Run(1.5);
        ASSERT_FALSE(ClickSounding());
        ASSERT_TRUE(Answer(true));
        EXPECT_EQ(ClickSounding(), clicks) << "right";
        PlayToTheEnd();
        LeaveLevel();
        harness.Run(5.5);
    }
}

/// An answered button fades where it is: the row stops placing its buttons at the first answer.
TEST_F(PictureIdentificationTest, AfterTheFirstAnswerTheOtherButtonsKeepTheirPlaces) {
    StartPictures(ThreePictures(), "TrialWrongFeedback=ForceCorrect");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(identification().AnswerLayoutEnabled());
    const Ref<SceneObject> target = trial().GetTargetAnswerObject(true)->sceneObject;
    // The place is measured before any answer, while the layout is still on, and is compared with
    // the place after the other buttons have gone. A layout still at work would move the last
    // button.
    const Vec2 place = harness.ScreenPointOf(target);
    ASSERT_TRUE(Answer(false));
    EXPECT_TRUE(identification().robin->IsPlaying("Duck"));
    harness.Run(2);
    EXPECT_FALSE(identification().AnswerLayoutEnabled());
    EXPECT_EQ(Shown().size(), 1u) << "only the right one is left";
    EXPECT_LT(glm::distance(harness.ScreenPointOf(target), place), 0.5f);
    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    // Switching the layout off lasts for one trial: the next one has it on again and shows all
    // three words.
    EXPECT_TRUE(identification().AnswerLayoutEnabled());
    EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(PictureIdentificationTest, AnswersOfDifferentLengthsShareOneSize) {
    // The words have three, five and eight letters, so sizing each to its own button could give
    // three sizes.
    StartPictures({{"hai", {"hai", "hiiri", "hamsteri"}}});
    ASSERT_TRUE(WaitForAnswers());
    const std::vector<Ref<UITrialObject>> answers = Shown();
    ASSERT_EQ(answers.size(), 3u);
    for (const Ref<UITrialObject>& answer : answers) {
        // Each size is compared with the first one, so all three must agree. The next check sees
        // that the shared size still lets each word fit the width of its button.
        EXPECT_EQ(answer->text->fontSize, answers.front()->text->fontSize) << answer->text->text;
        EXPECT_LE(answer->text->TextBounds().size.x, answer->GetComponent<RectTransform>()->Size().x);
    }
}

/// A picture missing from the level leaves the frame empty, with a warning, and its trial is played as any other.
TEST_F(PictureIdentificationTest, APictureMissingFromItsLineLeavesTheFrameEmptyAndTheTrialGoesOn) {
    // The trial without a picture comes second, after one that had a picture, so a sprite left
    // over from the first would be noticed.
    StartPictures({{"kala", {"kala", "kana"}}, {"", {"talo", "tuli"}}});
    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(harness.CountLogged("MODEL item should have image set!"), 1);
    EXPECT_FALSE(identification().picture->sprite) << "not the last trial's picture";
    Play("R");
    EXPECT_TRUE(game().levelEnded());
}

TEST_F(PictureIdentificationTest, APauseHidesTheAnswersAndTheNextTrialHidesThePictureUntilItIsBuilt) {
    StartPictures(ThreePictures());
    ASSERT_TRUE(WaitForAnswers());
    // The row is found once and its canvas kept, so the same canvas is checked during the pause
    // and after it.
    const Ref<Canvas> row = harness.Find("Row")->GetComponent<Canvas>();
    Game::SetPaused(true, PauseCause::manual);
    // The pause is set between frames, so one frame is run before the row is looked at, and the
    // same again when the pause ends.
    harness.Step();
    EXPECT_FALSE(row->Enabled());
    Game::SetPaused(false, PauseCause::manual);
    harness.Step();
    EXPECT_TRUE(row->Enabled());

    ASSERT_TRUE(Answer(true));
    EXPECT_TRUE(identification().robin->IsPlaying("Hop"));
    // The panel has to be seen hidden first. Checking only that it is active in the next trial
    // would also pass if it had never gone away.
    WaitUntil([&] { return !identification().picturePanel->ActiveSelf(); }, "the picture to go");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(identification().picturePanel->ActiveSelf());
}

TEST_F(PictureIdentificationTest, StartedDirectlyTheRobotPlaysTheTestLevelToItsEnd) {
    harness.StartScene("PictureIdentificationGame");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5);
    harness.SaveScreenshot("pictureidentification-scene");
    EXPECT_TRUE(game().activeTrial()->HasInstructions()) << "the worm's word is spoken";
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 400);
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(PictureIdentificationTest, MemoryStaysFlatOverTenLevels) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartPictures(ThreePictures()); });
    // The second level is the baseline here, so only growth from there to the tenth counts against
    // the limit.
    EXPECT_LT(resident.back() - resident.at(1), 24);
}

class PictureIdentificationShapes : public PictureIdentificationTest, public testing::WithParamInterface<ScreenShape> {
protected:
    // Hands the edition and screen size of the parameter to the base, so each run starts with its
    // own course and shape.
    PictureIdentificationShapes()
        : PictureIdentificationTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

/// The shipped level of each course is played to its end on every shape of screen, the words large and whole.
TEST_P(PictureIdentificationShapes, TheShippedLevelIsPlayedWithTheWordsReadable) {
    const bool finnish = GetParam().edition == GameID::Pimora;
    StartLevel(finnish ? "Words:Name the picture" : "More sounds:Name the picture");
    const std::string name = std::string("pictureidentification-") + GetParam().name;
    // The number of rounds expected of the loop below, which differs between the two courses. It
    // also tells which round is the last.
    const int trials = finnish ? 8 : 7;
    // Counts the rounds of this loop and not the game's own trial number, starting from 0. Rounds
    // 1 and 3 are answered wrong, the others right.
    int trial = 0;
    while (WaitForAnswers()) {
        harness.Run(0.4);
        if (trial == 0) harness.SaveScreenshot(name + "-start");
        ASSERT_TRUE(identification().picture->sprite);
        for (const Ref<UITrialObject>& answer : Shown()) {
            EXPECT_GE(CapitalShare(*answer->text), 0.06f) << answer->text->text;
            // The colour of the word against that of its button must reach a contrast of at least
            // 7 to 1, for each word in each round.
            EXPECT_GE(ContrastRatio(answer->text->color, answer->itemBackground->color), 7.0f);
        }
        ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), Shown().front()->text->text);
        if (trial == 3) {
            // Answer is used here and not Play, so that the picture is taken 0.3 seconds after the
            // tap, while the wrong answer is being shown.
            ASSERT_TRUE(Answer(false));
            harness.Run(0.3);
            harness.SaveScreenshot(name + "-middle");
        }
        if (trial == trials - 1) {
            // The last right answer, as it bursts: the English course leaves the scene as soon as the level ends.
            ASSERT_TRUE(Answer(true));
            harness.Run(0.3);
            harness.SaveScreenshot(name + "-end");
        } else {
            Play(trial == 1 ? "W" : "R");
        }
        ++trial;
    }
    // Only the Finnish course is followed to a summary, as the other one leaves the scene when its
    // level ends.
    if (finnish) {
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
        harness.Run(3);
        harness.SaveScreenshot(name + "-summary");
    }
    // The loop runs until no more answers come, so this catches both a level that stops early and
    // one that goes on past its expected rounds.
    EXPECT_EQ(trial, trials);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureIdentificationShapes, EveryEditionAndShape(), ShapeName);

}
}
