/*
 * Plays the cooking level in a running game through the harness and checks its scoring, soup,
 * endings and layout. StartCooking launches a level and clicks through the conversation until
 * answers can be given; Cook then plays one step of the recipe and waits until its trial is no
 * longer active, so a test calls the first once and the second once per step. Both hold fatal
 * assertions, which in GoogleTest leave only the helper and not the test that called it. The
 * colour table test needs no game and calls the parser directly.
 */
#include "adaptation/tasks/CookingGameAdaptation.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Label.h"
#include "ingame/games/cooking/CookingGame.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/conversation/ConversationSystem.h"

namespace WendraGame::cookinggame {
namespace {

// Gives a template and a content type but lists no sentences; the tests that load it count on a
// recipe of ten steps.
constexpr const char* LEVEL = "template: CookingGame\ncontentType: Sentences\n";

class CookingGameTest : public GameFixture {
protected:
    explicit CookingGameTest(GameID edition = GameID::WendraLearnEditable, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    CookingGame& cooking() const { return game<CookingGame>(); }

    /// Starts the level and taps through the cook's introduction to the first step.
    void StartCooking(const std::string& shipped = "") {
        // An empty name stands for the text above, which has to be loaded under its heading before
        // it can be launched as Test:Level. A name that is given is launched as it is, without
        // loading anything.
        if (shipped.empty()) LoadLevels(std::string("#Test:Level\n") + LEVEL);
        LaunchLevel(shipped.empty() ? "Test:Level" : shipped);
        // HasInstance is asked first, so that Instance is used only once there is one.
        WaitUntil([] { return ConversationSystem::HasInstance() && ConversationSystem::Instance()->Enabled(); },
                  "the cook's introduction");
        harness.Run(1);
        harness.SaveScreenshot(fmt::format("cooking-intro-{}", Screen::Width()));
        // Nothing of the level's corner peeks out beside or under the conversation.
        EXPECT_FALSE(SceneObject::Find("rightlayout")) << "hidden";
        ConversationSystem& conversation = *ConversationSystem::Instance();
        // Goes forward while there is more to read and then presses the exit button. The button is
        // chosen anew in each round, since CanGoForward changes as the conversation advances.
        while (conversation.Enabled()) {
            harness.Run(0.3);
            harness.Click(conversation.CanGoForward() ? conversation.nextDialogButton->sceneObject
                                                      : conversation.exitButton->sceneObject);
        }
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_TRUE(harness.Find("rightlayout")->ActiveInHierarchy());
    }

    /// Taps the step's targets, and one thing it does not need when `right` is false, then the tick; waits until
    /// the avatar has cooked.
    void Cook(bool right, const std::string& screenshot = "") {
        ASSERT_TRUE(WaitForAnswers());
        harness.Run(0.5);
        // Puts the step's instruction into every failure reported below, which tells the steps
        // apart when Cook is called in a loop.
        SCOPED_TRACE(game().activeTrial()->textInstruction);
        if (!right) {
            // The unneeded thing is tapped before the targets. It must not be the tick, because
            // tapping that would finish the step with nothing wrong chosen.
            const Ref<BaseTrialObject> wrong = trial().GetTargetAnswerObject(false);
            ASSERT_TRUE(wrong && !wrong->GetComponent<CookingDoneButton>());
            harness.Click(wrong->sceneObject);
        }
        // Each call hands out the next object to tap, and once the targets are chosen that is the
        // tick, which ends the loop. A step with two targets takes three rounds; the limit of six
        // leaves room for five targets and the tick.
        for (int taps = 0; taps < 6; ++taps) {
            const Ref<BaseTrialObject> next = trial().GetTargetAnswerObject(true);
            ASSERT_TRUE(next) << "tap " << taps;
            harness.Click(next->sceneObject);
            if (next->GetComponent<CookingDoneButton>()) break;
        }
        // The picture is taken before the wait below, so that it shows the cooking and not the
        // finished step.
        if (!screenshot.empty()) {
            harness.Run(1.4);
            harness.SaveScreenshot(screenshot);
        }
        // Compares two truth values, so a step meant to go wrong passes with any result other than
        // CorrectOnFirst, and the printed name tells which it was. The result is read before the
        // wait, so it has to stand as soon as the tick has been tapped.
        EXPECT_EQ(cooking().trialResult() == TrialResult::CorrectOnFirst, right) << EnumName(cooking().trialResult());
        // Both conditions are needed: no animation is playing before the cooking begins either,
        // and a trial may leave Active while its animation still runs.
        WaitUntil([&] { return !trial().trialAnimPlaying && trial().trialState() != TrialState::Active; },
                  "the cooking of the step", 30);
    }

    Color SoupColor() const { return cooking().GetSoupColorAverage(0, 4); }
};

// The wall behind the counter ends just below where the counter turns opaque, on every shape of screen.
TEST_F(CookingGameTest, TheWallEndsOnlyWhereTheCounterHidesIt) {
    StartCooking();
    SpriteRenderer& wall = *harness.Find("Wall")->GetComponent<SpriteRenderer>();
    // Kept because the loop swaps the wall's sprite and has to put this one back for the next
    // size.
    const std::shared_ptr<Sprite> ending = wall.sprite;
    // Makes sure that the sprite covers only part of its texture. With the full height, the two
    // pictures below would be the same by construction and the test would prove nothing.
    ASSERT_LT(ending->UvRect().height, 0.8f);
    // Uses the same texture and the same pixels per unit, so the full wall is drawn at the same
    // scale and the pictures can differ only where the left-out part would show.
    const std::shared_ptr<Sprite> whole = Sprite::Create(ending->texture, {0.5f, 1}, ending->pixelsPerUnit);
    for (const Resolution size : {Resolution{800, 600}, Resolution{1280, 720}, Resolution{1600, 720}}) {
        SCOPED_TRACE(size.width);
        Screen::SetResolution(size.width, size.height, false);
        harness.Run(0.2);
        const Picture shown = Rendering::Screenshot();
        // The game is not run between the two screenshots, so a differing pixel comes from the
        // wall and not from something that moved.
        wall.sprite = whole;
        const Picture drawnWhole = Rendering::Screenshot();
        wall.sprite = ending;
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, drawnWhole, 1), 0);
    }
}

// The kitchen stands still in a picture while the cook and the child breathe and blink in front of the counter and the
// pot; where they meet, the edges of both are smoothed as in the scene drawn whole.
TEST_F(CookingGameTest, TheKitchenShownFromItsStillPictureLooksAsDrawnWholeWhileTheFiguresMove) {
    StartCooking();
    ExpectTheStillSceneryLooksAsDrawnWhole(harness);
}

TEST_F(CookingGameTest, NineRightAndOneWrongEndWellAndTheSoupRisesToTheBrimInTheColoursOfWhatWentIn) {
    StartCooking();
    // The numbers below rest on ten steps: a tenth of the soup for each, and nine right plus one
    // wrong.
    ASSERT_EQ(cooking().cooking().CurrentRecipe().steps.size(), 10u);
    harness.Run(1);
    harness.SaveScreenshot("cooking-start");
    const Color before = SoupColor();
    EXPECT_EQ(cooking().soupLevel, 0);
    EXPECT_FALSE(cooking().doneButton->interactable) << "nothing is chosen yet";
    EXPECT_TRUE(harness.Find("LevelExitButton")->ActiveInHierarchy()) << "the way out is back once the cook is done";

    Cook(true);
    EXPECT_NEAR(cooking().soupLevel, 0.1f, 1e-4f);
    // Measures the distance between the colours as points in red, green and blue, leaving alpha
    // out.
    EXPECT_GT(glm::distance(Vec3(SoupColor().r, SoupColor().g, SoupColor().b), Vec3(before.r, before.g, before.b)),
              0.02f)
        << "the soup takes the colour of the first ingredient";
    // Step 0 is cooked above, so this covers steps 1 to 9, with step 4 the wrong one. The wrong
    // step has to raise the soup as well, since nine tenths would miss the full level expected
    // below.
    for (int step = 1; step < 10; ++step)
        Cook(step != 4, step == 5 ? "cooking-middle" : step == 4 ? "cooking-wrong" : "");
    EXPECT_NEAR(cooking().soupLevel, 1, 1e-4f);
    WaitUntil([&] { return cooking().levelEnded(); }, "the level's end");
    EXPECT_EQ(cooking().correctTrialsInLevel(), 9);
    EXPECT_EQ(cooking().wrongTrialsInLevel(), 1);
    // Nine right of ten lead to the ending at index 2, while the next test expects index 1 for
    // eight, so the limit between the two endings lies there.
    WaitUntil([&] { return cooking().avatarDirector->timeline == cooking().endingAnimations[2]; }, "the good ending");
    harness.Run(6);
    harness.SaveScreenshot("cooking-end");
    LeaveLevel();
    // Counted after leaving, so that errors logged while the level closes are included.
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(CookingGameTest, EightRightAndTwoWrongEndMiddlingAndEveryWrongStepIsNotAskedAgain) {
    StartCooking();
    for (int step = 0; step < 10; ++step) {
        Cook(step != 2 && step != 7);
        // The second mistake spatters the window, and the splat goes with the spatter.
        if (step == 7)
            EXPECT_TRUE(
                harness.RunUntil([&] { return !harness.Find("Kitchen")->FindDescendant("Splat")->ActiveSelf(); }, 4));
    }
    WaitUntil([&] { return cooking().levelEnded(); }, "the level's end");
    // Eight and two add up to the ten steps cooked, which shows that a wrong step is counted once
    // and not put again.
    EXPECT_EQ(cooking().correctTrialsInLevel(), 8);
    EXPECT_EQ(cooking().wrongTrialsInLevel(), 2);
    WaitUntil([&] { return cooking().avatarDirector->timeline == cooking().endingAnimations[1]; },
              "the middling ending");
}

TEST_F(CookingGameTest, TheTickWakesOnlyForAnIngredientAndAnythingUnneededSpoilsTheStep) {
    StartCooking();
    harness.Run(0.5);
    const Ref<Button> done = cooking().doneButton;
    // Calling front on an empty list is undefined, so the test stops here if the step offers no
    // tools.
    ASSERT_FALSE(cooking().tools.empty());
    harness.Click(cooking().tools.front()->sceneObject);
    EXPECT_TRUE(cooking().tools.front()->IsSelected());
    EXPECT_FALSE(done->interactable) << "a tool alone is no ingredient";
    // The second click switches the tool off again, so that the ingredient alone has to wake the
    // tick.
    harness.Click(cooking().tools.front()->sceneObject);
    const Ref<CookingTrialObject> ingredient = cooking().ingredients.front();
    harness.Click(ingredient->sceneObject);
    EXPECT_TRUE(done->interactable);
    harness.Click(ingredient->sceneObject);
    EXPECT_FALSE(done->interactable) << "switching the last ingredient off puts the tick to sleep again";

    // Every target and one distractor: wrong all the same.
    harness.Click(trial().GetTargetAnswerObject(false)->sceneObject);
    // Stops when the tick is handed out, without clicking it, so that it is tapped once, below,
    // after every target is on.
    for (Ref<BaseTrialObject> next;
         (next = trial().GetTargetAnswerObject(true)) && !next->GetComponent<CookingDoneButton>();)
        harness.Click(next->sceneObject);
    harness.Click(done->sceneObject);
    EXPECT_EQ(cooking().trialResult(), TrialResult::Wrong);
}

TEST_F(CookingGameTest, TheShippedEnglishLevelCooksItsRecipeToTheEnd) {
    StartCooking("Reading on:Cooking");
    // The number of steps is taken from the recipe, so this test does not depend on a shipped
    // recipe having ten.
    for (std::size_t step = 0; step < cooking().cooking().CurrentRecipe().steps.size(); ++step)
        Cook(true);
    WaitUntil([&] { return cooking().levelEnded(); }, "the level's end");
    LeaveLevel();
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

struct FinnishCookingGameTest : CookingGameTest {
    FinnishCookingGameTest() : CookingGameTest(GameID::Pimora) {}
};

TEST_F(FinnishCookingGameTest, TheShippedFinnishLevelCooksItsRecipeToTheEnd) {
    StartCooking("Fluency:Cooking");
    // Step 3 is cooked wrong, so the level has to reach its end with a mistake in it.
    for (std::size_t step = 0; step < cooking().cooking().CurrentRecipe().steps.size(); ++step)
        Cook(step != 3);
    WaitUntil([&] { return cooking().levelEnded(); }, "the level's end");
    LeaveLevel();
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(CookingGameTest, StartedDirectlyTheRobotCooksTheTestLevelToItsEnd) {
    // No level is launched here; the log line counted below shows that the scene started one with
    // its test values, and did so once.
    harness.StartScene("CookingGame");
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 400);
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
    // Adds right and wrong together, so the test does not depend on how well the robot answers.
    EXPECT_GT(game().correctTrialsInLevel() + game().wrongTrialsInLevel(), 0);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST(CookingColors, ModifiersBrightenAndDarkenEveryChannelWithinItsRange) {
    NamedColors table{{{.name = "red", .synonym = "crimson", .color = {0.9f, 0.1f, 0.1f, 1}},
                       {.name = "snow", .color = {0.95f, 0.95f, 0.95f, 1}}}};
    struct Case {
        std::string descriptor;
        Color expected;
    };
    // Dark takes 0.25 from each channel and stops at 0: red's 0.9 becomes 0.65 and its 0.1 becomes
    // 0. Light stops at 1, so snow's 0.95 becomes 1. An unknown name counts as white, which makes
    // dark plaid 0.75. A synonym gives the colour of its entry, and a leading space is ignored.
    for (const Case& c : {Case{"red", {0.9f, 0.1f, 0.1f, 1}}, Case{"dark red", {0.65f, 0, 0, 1}},
                          Case{"crimson", {0.9f, 0.1f, 0.1f, 1}}, Case{"light snow", {1, 1, 1, 1}},
                          Case{"dark plaid", {0.75f, 0.75f, 0.75f, 1}}, Case{" red", {0.9f, 0.1f, 0.1f, 1}}}) {
        const Color got = table.ParseColor(c.descriptor);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.descriptor;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.descriptor;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.descriptor;
        // Alpha is compared exactly, because the modifiers must leave it alone.
        EXPECT_EQ(got.a, 1) << c.descriptor;
    }
}

struct Shape {
    int width, height;
};

// GoogleTest sets the parameter before it constructs the fixture, so GetParam can already be read
// for the base's arguments.
struct CookingGameShapeTest : testing::WithParamInterface<Shape>, CookingGameTest {
    CookingGameShapeTest() : CookingGameTest(GameID::WendraLearnEditable, GetParam().width, GetParam().height) {}
};

TEST_P(CookingGameShapeTest, TheStepTheShelfAndTheFiguresAllStayInView) {
    StartCooking();
    harness.Run(1);
    harness.SaveScreenshot(fmt::format("cooking-{}x{}", GetParam().width, GetParam().height));
    const Vec2 screen(GetParam().width, GetParam().height);
    for (const Ref<CookingTrialObject>& button : cooking().trialItems) {
        const Vec2 point = harness.ScreenPointOf(button->sceneObject);
        EXPECT_GT(point.x, 0) << button->sceneObject->name;
        EXPECT_LT(point.x, screen.x) << button->sceneObject->name;
    }
    for (const char* figure : {"Cook", "Avatar", "Kitchen/Pot"}) {
        // Viewport coordinates run from 0 to 1 across the screen, so a margin of a twentieth is
        // kept on either side, which is 64 pixels at a width of 1280.
        const Vec3 seen = Camera::Main()->WorldToViewportPoint(harness.Find(figure)->transform->Position());
        EXPECT_GT(seen.x, 0.05f) << figure;
        EXPECT_LT(seen.x, 0.95f) << figure;
    }
    Cook(true, fmt::format("cooking-cooked-{}x{}", GetParam().width, GetParam().height));
    // Steps 3, 6 and 9 go wrong, so with step 0 above the ending is pictured after seven right and
    // three wrong.
    for (int step = 1; step < 10; ++step)
        Cook(step % 3 != 0);
    WaitUntil([&] { return cooking().levelEnded(); }, "the level's end");
    harness.Run(4);
    harness.SaveScreenshot(fmt::format("cooking-ending-{}x{}", GetParam().width, GetParam().height));
}

// Names such as 1024x768 hold only letters and digits, as GoogleTest requires of a parameter's
// name.
INSTANTIATE_TEST_SUITE_P(Screens, CookingGameShapeTest,
                         testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{2000, 900}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.width, info.param.height); });

}
}
