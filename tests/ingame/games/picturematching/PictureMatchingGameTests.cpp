/*
 * Plays the picture matching game in a running engine and checks what stands in the scene and on
 * the screen after each step. A test starts a shipped level, a small level text or the bare scene,
 * then drives it with right and wrong answers. Cards are looked up afresh in the live scene, so a
 * test that goes on to another trial first waits until answers can be given. Screenshots are saved
 * along the way, while the expectations read components, counters and pixels.
 */
#include "engine/base/Palette.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/StillGraphics.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "ingame/background/BackgroundSelector.h"
#include "ingame/items/effects/AnswerParticles.h"
#include "ingame/items/objects/UITrialObject.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame {
namespace {

class PictureMatchingTest : public GameFixture {
protected:
    using GameFixture::GameFixture;

    // Builds a level whose default four words deal four cards. The parameters are pasted behind
    // "moduleParams: ", so an empty string leaves that line blank. The short run at the end lets
    // the level get going before the caller looks at it.
    void StartWith(const std::string& moduleParams, const std::string& words = "auto\ntalo\nkala\nsika") {
        StartLevelText("template: PictureMatchingGame\nadaptationParams: correctPerItemNeeded=1\nmoduleParams: " +
                       moduleParams + "\ncontent:\n" + words);
        harness.Run(0.4);
    }

    static std::vector<Ref<UITrialObject>> Cards() { return FindComponents<UITrialObject>(); }
    // Takes a pointer to a member of the card, so one body counts pictures as well as words. A
    // part counts while it is switched on, whatever its colour: a picture that is merely
    // transparent would still be counted.
    static int CountShown(auto part) {
        return std::ranges::count_if(Cards(), [&](auto card) { return ((*card).*part)->IsActiveAndEnabled(); });
    }
    static int Pictures() { return CountShown(&UITrialObject::itemImage); }
    static int Words() { return CountShown(&UITrialObject::text); }
};

TEST_F(PictureMatchingTest, AShippedLevelIsPlayedToItsSummary) {
    StartLevel("Practice:First pictures");
    harness.Run(0.5);
    harness.SaveScreenshot("pictures-trial");
    // The wrong answer leaves the trial open, so the right one below is given to the same cards.
    Answer(false);
    harness.Run(0.3);
    harness.SaveScreenshot("pictures-wrong");
    Answer(true);
    harness.Run(0.3);
    harness.SaveScreenshot("pictures-right");
    EXPECT_TRUE(SceneObject::Find("RightMark"));

    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(Cards().size(), 4u);
    // Marks belong to the answered trial and must be gone once the next one takes answers.
    EXPECT_FALSE(SceneObject::Find("RightMark") || SceneObject::Find("WrongMark"));
    PlayToTheEnd();
    // The first trial stays counted as wrong although it was then answered rightly, and playing on
    // adds none.
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(3);
    harness.SaveScreenshot("pictures-summary");
    LeaveLevel();
    EXPECT_EQ(playedLevels().GetTimesTried("Practice:First pictures"), 1);
}

TEST_F(PictureMatchingTest, EveryKindOfFeedbackLeadsToTheEnd) {
    for (const char* feedback : {"EndNoFeedback", "EndShowCorrect", "ForceCorrect", "DisableAnswer"}) {
        SCOPED_TRACE(feedback);
        StartWith(std::string("TrialWrongFeedback=") + feedback);
        // Two of the three answers are wrong and the rest of the level is played rightly, so the
        // count must be 2 in each mode.
        Play("WRW");
        PlayToTheEnd();
        EXPECT_EQ(game().wrongTrialsInLevel(), 2);
        LeaveLevel();
    }
}

TEST_F(PictureMatchingTest, AWrongCardGetsItsCrossAndIsCleanInTheNextTrial) {
    StartWith("TrialWrongFeedback=DisableAnswer");
    Answer(false);
    EXPECT_TRUE(SceneObject::Find("WrongMark"));
    // The cross has to be checked before this answer, because the answer brings on the next trial,
    // where it must be gone.
    Answer(true);
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_FALSE(SceneObject::Find("WrongMark"));
}

TEST_F(PictureMatchingTest, CardsShowWhatTheLevelAsksFor) {
    for (const auto& [type, pictures, words] : {std::tuple("Image", 4, 0), std::tuple("Text", 0, 4)}) {
        StartWith(std::string("ItemType=") + type);
        harness.SaveScreenshot(std::string("pictures-") + type);
        // Moves on to a second trial, so the counts are taken from cards that were dealt anew and
        // not from the first deal.
        Play("R");
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_EQ(Pictures(), pictures) << type;
        EXPECT_EQ(Words(), words) << type;
        PlayToTheEnd();
        LeaveLevel();
    }
}

TEST_F(PictureMatchingTest, PicturesFadeAfterThreeSecondsOfTheirOwnTrial) {
    StartWith("ItemType=TextAndImageFading");
    harness.Run(1);
    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    // The level has now run for at least 0.4 + 1 + 2.5 = 3.9 seconds, but this trial for only
    // about 2.5. Full opacity therefore proves that the three seconds start again with each trial.
    harness.Run(2.5);
    for (const Ref<UITrialObject>& card : Cards())
        EXPECT_EQ(card->itemImage->color.a, 1);
    // About 4.2 seconds into the trial the fade is over. Zero shown pictures means they were
    // switched off, not just made transparent.
    harness.Run(1.7);
    EXPECT_EQ(Pictures(), 0);
    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(Pictures(), 4);
}

TEST_F(PictureMatchingTest, ARightCardBurstsARingAroundItselfRatherThanTintingItsFace) {
    StartWith("ItemType=TextAndImage", "valas\nrapu\nhylje\ndelfiini\nsammakko\njoutsen");
    const Ref<UITrialObject> card = trial().GetTargetAnswerObject(true).As<UITrialObject>();
    // The card's size in world units, with the scale of x applied to both sides. Its length is the
    // card's diagonal: a card of 3 by 4 has 5, so the ring's particle would need a size of at
    // least 5 / 0.82, about 6.1.
    const Vec2 size = card->GetComponent<RectTransform>()->Size() * card->transform->WorldScale().x;
    Answer(true);
    // One step is enough for the burst to exist, and it is examined while still fresh.
    harness.Step();
    harness.SaveScreenshot("pictures-burst");
    const Ref<Highlight> burst = FindComponent<Highlight>();
    ASSERT_TRUE(burst);
    const auto particles = burst->GetComponent<ParticleSystem>()->Particles();
    ASSERT_EQ(particles.size(), 1u) << "no glow in the middle";
    // The ring's inner edge is clear of the card's corners.
    EXPECT_GE(0.82f * particles.front().size, glm::length(size)) << size.x << " " << size.y;
    EXPECT_EQ(particles.front().color.g, Palette::MEADOW.g);
}

// While the child looks, the dealt cards stand still and are drawn from one picture of them: on every shape of screen
// that must be what they would draw themselves, and so once a wrong card has its cross.
TEST_F(PictureMatchingTest, TheStillCardsAreWhatTheyWouldDrawThemselves) {
    StartWith("TrialWrongFeedback=DisableAnswer");
    // The same component is compared before and after the wrong answer, so it has to take up the
    // cross by itself.
    StillGraphics& cards = *SceneObject::Find("LevelCanvas/Easel/Face")->GetComponent<StillGraphics>();
    ExpectTheStillGraphicsLookAsDrawnLive(harness, cards);
    Answer(false);
    ASSERT_TRUE(SceneObject::Find("WrongMark"));
    harness.Run(1);
    SCOPED_TRACE("with a cross");
    ExpectTheStillGraphicsLookAsDrawnLive(harness, cards);
}

TEST_F(PictureMatchingTest, TheRightCardStaysPutWhileTheWrongOnesGo) {
    StartWith("TrialWrongFeedback=ForceCorrect");
    const Ref<SceneObject> target = trial().GetTargetAnswerObject(true)->sceneObject;
    // Taken before the answer, as the place the card must still hold, within half a unit, when the
    // others have gone.
    const Vec2 place = harness.ScreenPointOf(target);
    Answer(false);
    harness.Run(4);
    EXPECT_EQ(Cards().size(), 1u);
    EXPECT_LT(glm::distance(harness.ScreenPointOf(target), place), 0.5f);
}

TEST_F(PictureMatchingTest, ThePauseMenuHidesTheCardsAndCanLeaveTheLevel) {
    StartWith("ItemType=TextAndImage");
    harness.Press(KeyCode::Escape);
    harness.Run(0.4);
    harness.SaveScreenshot("pictures-paused");
    // The cards are hidden through their group's alpha and stay in the scene, so play can go on
    // after the resume.
    EXPECT_EQ(harness.Find("ActiveTrialItems")->GetComponent<CanvasGroup>()->alpha, 0);
    harness.Click("ResumeButton");
    Play("R");

    harness.Press(KeyCode::Escape);
    harness.Run(0.4);
    harness.Click("QuitButton");
    WaitUntil([] { return Scenes::Active()->name == EnumName(SELECTOR); }, "the selector");
    harness.Step(3);
    // The level was left from within a pause, so leaving must also lift it, or the selector would
    // stand frozen.
    EXPECT_FALSE(Game::Paused());
}

// The level's background picture stands still behind the easel, so it is shown from a picture painted once for the
// view: that must be what the picture would paint itself on every shape of screen, and a plain colour chosen in its
// place must show instead of it.
TEST_F(PictureMatchingTest, TheBackgroundPictureShownStillIsWhatItWouldPaintAndAColourReplacesIt) {
    StartWith("");
    ASSERT_TRUE(WaitForAnswers());
    const Ref<SceneObject> background = SceneObject::Find("Background");
    ASSERT_TRUE(background);
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, *background->GetComponent<StillBackdrop>());
    // Counts the pixels of exactly this magenta, so that the chosen colour cannot be mistaken for
    // a blend with the picture.
    const auto colourShown = [] {
        const Picture screen = Rendering::Screenshot();
        return std::ranges::count(screen.pixels, Color32{255, 0, 255, 255});
    };
    BackgroundSelector::SetBackgroundColor(Color{1, 0, 1, 1});
    harness.Run(0.2);
    // A twentieth of a 1600 by 720 screen is 57600 pixels, which leaves room for all that covers
    // the background.
    EXPECT_GT(colourShown(), 1600 * 720 / 20);
    BackgroundSelector::GenerateBackground();
    harness.Run(0.2);
    EXPECT_EQ(colourShown(), 0);
}

TEST_F(PictureMatchingTest, TheRobotPlaysTheSceneWhenItIsStartedDirectly) {
    harness.StartScene("PictureMatchingGame");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5);
    harness.SaveScreenshot("pictures-seven");
    // Counted before the robot is switched on, since its answers would change the cards.
    EXPECT_EQ(Pictures(), 7);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 300);
}

class PictureMatchingShapeTest : public testing::WithParamInterface<std::pair<int, int>>, public PictureMatchingTest {
protected:
    // Hands the screen's width and height to the constructor that the base class inherits from the
    // fixture.
    PictureMatchingShapeTest()
        : PictureMatchingTest(GameID::WendraLearnEditable, GetParam().first, GetParam().second) {}
};

TEST_P(PictureMatchingShapeTest, SixCardsKeepTheirSizeAndShareOneFontSize) {
    StartLevel("Reading on:Rabbit and rocket");
    // The first trial's card sets the measure, and after two right answers each card of the third
    // trial must match it.
    const Vec2 size = Cards().at(0)->GetComponent<RectTransform>()->Size();
    Play("RR");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5);
    harness.SaveScreenshot(fmt::format("pictures-{}", GetParam().first));
    for (const Ref<UITrialObject>& card : Cards()) {
        EXPECT_EQ(card->GetComponent<RectTransform>()->Size(), size);
        EXPECT_EQ(card->text->fontSize, Cards().front()->text->fontSize);
        EXPECT_LE(card->text->TextBounds().size.x, size.x);
    }
}

// A narrow shape of 4:3 and a wide one of 20:9, each running the whole test.
INSTANTIATE_TEST_SUITE_P(Screens, PictureMatchingShapeTest,
                         testing::Values(std::pair(1024, 768), std::pair(1600, 720)));

}
}
