#include "content/GameLevels.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/input/Raycaster.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StillOverlays.h"
#include "engine/resources/Resources.h"
#include "engine/text/Label.h"
#include "ingame/games/bubble/BubbleGame.h"
#include "ingame/games/bubble/BubbleTrialObject.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/scorebar/ScoreBarRadial.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/motion/PulseAnimation.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame::bubblegame {
namespace {

constexpr const char* LETTERS = "template: BubbleGame\ncontentType: Letters\nadaptation: PseudoRandomAdaptation\n"
                                "minItems: 3\nmaxItems: 3\nadaptationParams: itemOccurs=1\n{}"
                                "moduleParams: bubblingDuration=12{}\ncontent:\ns\na\nt itemType=\"DISTRACTOR\"\n"
                                "p itemType=\"DISTRACTOR\"";

class BubbleGameTest : public GameFixture {
protected:
    explicit BubbleGameTest(int width = 1280, int height = 720) : GameFixture(GameID::Pimora, width, height) {}

    BubbleGame& bubbles() const { return game<BubbleGame>(); }
    BubbleGameItemBehaviour& counts() const { return *game().itemBehaviour().As<BubbleGameItemBehaviour>(); }

    void StartLetters(const std::string& settings = "", const std::string& params = "") {
        StartLevelText(fmt::format(fmt::runtime(LETTERS), settings, params));
    }

    /// A bubble of that kind that the child can see and tap, well inside the screen.
    Ref<BubbleTrialObject> Visible(bool target) const {
        for (const Ref<BubbleTrialObject>& bubble : bubbles().bubbles) {
            const Vec3 seen = Camera::Main()->WorldToViewportPoint(bubble->transform->Position());
            if (bubble->IsTarget() == target && !bubble->Hilighted && seen.y > 0.2f && seen.y < 0.8f &&
                seen.x > 0.05f && seen.x < 0.95f && GameObjectExtensions::IsClickable(bubble->sceneObject))
                return bubble;
        }
        return {};
    }

    /// Taps one as soon as one shows; false when the trial ends first.
    bool Tap(bool target) {
        Ref<BubbleTrialObject> bubble;
        const bool found = harness.RunUntil(
            [&] {
                ExpectPaceInBounds();
                bubble = Visible(target);
                return bubble || trial().trialState() != TrialState::Active;
            },
            30);
        if (!found || !bubble) return false;
        harness.Click(bubble->sceneObject);
        return true;
    }

    /// Taps every target that shows and `wrong` other bubbles, until the trial ends.
    void PlayTrial(int wrong) {
        ASSERT_TRUE(WaitForAnswers());
        for (int i = 0; i < wrong; ++i)
            Tap(false);
        while (trial().trialState() == TrialState::Active)
            Tap(true);
    }

    static void ChangeGravityBy(float delta) { BubbleGame::ChangeGravity(delta); }

    static void ExpectPaceInBounds() {
        EXPECT_GE(Physics2D::gravity.y, BubbleGame::MIN_GRAVITY - 1e-6f);
        EXPECT_LE(Physics2D::gravity.y, BubbleGame::MAX_GRAVITY + 1e-6f);
    }
};

TEST_F(BubbleGameTest, ATrialOpensWithSixRisingBubblesTheFirstATargetAndTheLevelPlaysToItsSummary) {
    const Vec2 before = Physics2D::gravity;
    StartLetters();
    harness.Step(6);
    // Six open the trial, one a frame, and the steady stream adds its first at once.
    ASSERT_EQ(bubbles().bubbles.size(), 7u);
    EXPECT_TRUE(bubbles().bubbles.front()->IsTarget());
    EXPECT_FLOAT_EQ(Physics2D::gravity.y, BubbleGame::MIN_GRAVITY);
    const Ref<BubbleTrialObject> first = bubbles().bubbles.front();
    const float start = first->transform->Position().y;
    harness.Run(3.5);
    harness.SaveScreenshot("bubble-start");
    EXPECT_GT(first->transform->Position().y, start + 0.1f);
    EXPECT_FALSE(first->Body->IsSleeping());

    ASSERT_TRUE(Tap(true));
    harness.Run(0.3);
    harness.SaveScreenshot("bubble-suck");
    ASSERT_TRUE(Tap(false));
    harness.Run(0.1);
    harness.SaveScreenshot("bubble-wrong");
    while (trial().trialState() == TrialState::Active)
        Tap(true);
    EXPECT_GT(bubbles().collectedBubbles.size(), 0u);

    while (WaitForAnswers())
        PlayTrial(1);
    harness.SaveScreenshot("bubble-end");
    EXPECT_EQ(game().correctTrialsInLevel() + game().wrongTrialsInLevel(), 2);
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(3);
    harness.SaveScreenshot("bubble-summary");
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
    LeaveLevel();
    EXPECT_EQ(Physics2D::gravity, before);
}

TEST_F(BubbleGameTest, SevenRightAndThreeWrongPassATrialAndSevenRightAndFourMissedFailIt) {
    StartLetters();
    struct Case {
        int correct, wrong, missed;
        TrialResult result;
    };
    for (const Case c : {Case{7, 3, 0, TrialResult::CorrectOnFirst}, Case{7, 0, 4, TrialResult::Wrong}}) {
        ASSERT_TRUE(WaitForAnswers());
        harness.Run(0.5);
        counts().CorrectClicks = c.correct;
        counts().WrongClicks = c.wrong;
        counts().MissedTargets = c.missed;
        trial().EndTrial();
        EXPECT_EQ(game().trialResult(), c.result) << c.correct << " " << c.wrong << " " << c.missed;
        EXPECT_EQ(counts().CorrectClicks, 0);
    }
}

TEST_F(BubbleGameTest, AChildWhoTapsOnlyRightBubblesIsPaidForThemAndSeesEveryTargetThatFloatsAwayPulse) {
    // A slow child: a right bubble every two seconds, never a wrong one, so that targets float away.
    StartLevel("Practice:Letters Bubbles");
    int unmarkedEscapes = 0, escapes = 0, darkLettersOnDeepWater = 0, wrongFaces = 0;
    const std::shared_ptr<Sprite> plainFace = Resources::Load<Sprite>("games/bubble/bubble");
    const auto watch = [&] {
        for (const Ref<BubbleTrialObject>& bubble : bubbles().bubbles) {
            // The marked face is dark: every letter on it is light, whatever gradient it was drawn with. Only a
            // mark gives it, and a bubble that the pool gives again comes with the pale face.
            if (bubble && !bubble->Hilighted && GameObjectExtensions::IsClickable(bubble->sceneObject))
                wrongFaces += bubble->BackSprite() != plainFace;
            if (bubble && bubble->Hilighted && bubble->text)
                for (int i = 0; i < std::ssize(bubble->text->GetLayout().characters); ++i)
                    for (const Color& corner : bubble->text->CharacterColors(i))
                        darkLettersOnDeepWater += std::min({corner.r, corner.g, corner.b}) < 0.9f;
            if (bubble && bubble->IsTarget() && bubble->transform->Position().y > bubbles().topMargin) {
                ++escapes;
                const Ref<Component> pulse = bubble->GetComponent<PulseAnimation>();
                unmarkedEscapes += !bubble->Hilighted || !pulse || !pulse->Enabled();
            }
        }
        return false;
    };
    int trials = 0;
    while (WaitForAnswers()) {
        ++trials;
        while (trial().trialState() == TrialState::Active) {
            // Two seconds of watching, which never ends the wait early.
            static_cast<void>(harness.RunUntil(watch, 2));
            Tap(true);
        }
    }
    EXPECT_GT(escapes, 0) << "the child was slow enough to let targets go";
    EXPECT_EQ(unmarkedEscapes, 0) << "every target that floated away pulsed first";
    EXPECT_EQ(darkLettersOnDeepWater, 0) << "the letters of a marked bubble are white";
    EXPECT_EQ(wrongFaces, 0) << "a bubble has the marked face only while it is marked";
    EXPECT_EQ(counts().WrongClicks, 0);

    const Ref<SceneObject> counter = harness.Find("CoinCollector");
    const Ref<LevelSummaryBase> summary = WaitForTheSummarysButton();
    harness.SaveScreenshot("bubble-slow-summary");
    const LevelResultStats& stats = *game().resultStats();
    EXPECT_EQ(stats.rewardCoins, trials) << "a coin for each trial's first, right, tap";
    EXPECT_EQ(CoinsShown(counter), std::to_string(stats.rewardCoins)) << "the counter";
    EXPECT_EQ(CoinsShown(summary->sceneObject), std::to_string(stats.rewardCoins)) << "the summary's chest";
    const int coins = stats.rewardCoins;
    LeaveLevel();
    EXPECT_EQ(progress().GetSetting(ProgressID::pendingCoins, 0), coins) << "what is saved for the child";
}

TEST_F(BubbleGameTest, WrongTapsNeverSlowThePaceBelowItsFloorAndAPassedTrialStartsATenthFaster) {
    StartLetters();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(Tap(false));
    EXPECT_FLOAT_EQ(Physics2D::gravity.y, BubbleGame::MIN_GRAVITY);
    trial().EndTrial();
    // The next trial has another target, on which no mistakes stand.
    ASSERT_TRUE(WaitForAnswers());
    ChangeGravityBy(0.2f);
    counts().CorrectClicks = 7;
    counts().WrongClicks = 3;
    counts().MissedTargets = 0;
    trial().EndTrial();
    EXPECT_FLOAT_EQ(Physics2D::gravity.y, BubbleGame::MIN_GRAVITY * 1.1f);
}

TEST_F(BubbleGameTest, ACancelledTrialStaysCancelledAndBurstsItsBubbles) {
    StartLetters();
    harness.Run(1);
    ASSERT_FALSE(bubbles().bubbles.empty());
    const TrialObjects shown = game().ShownTrialObjects();
    bubbles().CancelTrial();
    EXPECT_EQ(game().trialResult(), TrialResult::Canceled);
    EXPECT_TRUE(bubbles().bubbles.empty());
    harness.Run(0.6);
    for (const Ref<BaseTrialObject>& bubble : shown)
        EXPECT_NE(bubble->ItemState(), TrialItemState::ACTIVE);
    EXPECT_EQ(game().correctTrialsInLevel() + game().wrongTrialsInLevel(), 0);
}

TEST_F(BubbleGameTest, WithoutFeedbackForRightTapsASuckedBubbleStillReachesTheJar) {
    StartLetters("", " | TrialCorrectFeedback=NoFeedback");
    ASSERT_TRUE(Tap(true));
    const Ref<BubbleTrialObject> sucked = bubbles().bubbles.empty() ? nullptr : bubbles().bubbles.front();
    harness.Run(2.2);
    EXPECT_EQ(bubbles().collectedBubbles.size(), 1u);
    for (const Ref<BubbleTrialObject>& bubble : bubbles().bubbles)
        EXPECT_TRUE(GameObjectExtensions::IsClickable(bubble->sceneObject) || bubble != sucked);
}

TEST_F(BubbleGameTest, StartedDirectlyTheRobotPlaysTheTestLevelToItsEnd) {
    harness.StartScene("BubbleGame");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
    // Five lines of content, each a target and its distractors: no bubble reads two words.
    const std::vector<std::string>& lines = game().currentLevel()->contentRawData;
    EXPECT_EQ(lines.size(), 5u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 300);
    EXPECT_GT(game().correctTrialsInLevel(), 0);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

struct BubbleEditions : testing::WithParamInterface<GameID>, GameFixture {
    BubbleEditions() : GameFixture(GetParam()) {}
};

TEST_P(BubbleEditions, EveryShippedBubbleLevelIsPlayedToItsSummaryByTheCommonFixture) {
    int played = 0;
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        if (!level->settings || level->moduleSettings().gameModule != IngameModule::BubbleGame) continue;
        SCOPED_TRACE(level->FullName());
        StartLevel(level->FullName());
        harness.Run(4);
        harness.SaveScreenshot(fmt::format("bubble-level-{}", EnumName(GetParam())));
        // A wrong tap first; then right ones for as long as each trial lets bubbles rise.
        Play("WR");
        PlayToTheEnd();
        EXPECT_GT(game().correctTrialsInLevel() + game().wrongTrialsInLevel(), 1);
        if (GameSettings::rewardSettings.levelSummary != LevelSummaryType::None)
            WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
        LeaveLevelAndItsScreens();
        ++played;
    }
    EXPECT_EQ(played, 1);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, BubbleEditions, testing::Values(GameID::Pimora, GameID::WendraLearnEditable),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

struct Shape {
    int width, height;
};

struct BubbleGameShapeTest : testing::WithParamInterface<Shape>, BubbleGameTest {
    BubbleGameShapeTest() : BubbleGameTest(GetParam().width, GetParam().height) {}
};

TEST_P(BubbleGameShapeTest, LettersAreLargeAndTheJarAndHornStayInView) {
    StartLetters();
    harness.Run(3);
    harness.SaveScreenshot(fmt::format("bubble-{}x{}", GetParam().width, GetParam().height));
    for (const Ref<BubbleTrialObject>& bubble : bubbles().bubbles) {
        // A capital is 0.71 of the em, and the screen two units high.
        const float capitals = 0.71f * bubble->text->fontSize * bubble->text->transform->WorldScale().y / 2;
        EXPECT_GE(capitals, 0.06f);
    }
    for (const char* part : {"Jar", "Funnel/Mouth"}) {
        const Vec3 seen = Camera::Main()->WorldToViewportPoint(harness.Find(part)->transform->Position());
        EXPECT_GT(seen.x, 0) << part;
        EXPECT_LT(seen.x, 1) << part;
    }
    // The water is shown from a picture of it painted once: drawn by itself, it would change no pixel, while the
    // bubbles rise and the weed sways in front of it.
    const Ref<SceneObject> sea = harness.Find("Water/Sea");
    StillBackdrop& still = *sea->GetComponent<StillBackdrop>();
    for (int look = 0; look < 2; look++) {
        harness.Run(0.5);
        EXPECT_TRUE(still.Shows(*sea->GetComponent<SpriteRenderer>()));
        const Picture shown = Rendering::Screenshot();
        still.SetEnabled(false);
        const Picture drawnItself = Rendering::Screenshot();
        still.SetEnabled(true);
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, drawnItself, 1), 0) << "look " << look;
    }
}

// While the bubbles rise, a frame drawn in parts, each starting from its piece of the water's picture, all copied
// before anything is drawn, looks exactly as the frame drawn whole.
TEST_F(BubbleGameTest, AFrameDrawnInPartsWhileTheBubblesRiseIsTheFrameDrawnWhole) {
    StartLetters();
    ASSERT_TRUE(WaitForAnswers());
    const Rect quarters[] = {{0, 0, 640, 360}, {640, 0, 640, 360}, {0, 360, 640, 360}, {640, 360, 640, 360}};
    for (int look = 0; look < 3; look++) {
        Rendering::DrawFrame();
        harness.Run(0.3);
        // The screen's canvases, if they changed, settle into their layer, which may differ from their drawing by a
        // few steps of 8 bits where they are see-through, before the two frames are drawn.
        for (int frame = 0; frame <= StillOverlays::SETTLE_FRAMES; frame++)
            Rendering::DrawFrame();
        Rendering::DrawFrame(quarters);
        const Picture inParts = Rendering::LastFrame();
        EXPECT_EQ(PixelsDifferingByMoreThan(inParts, Rendering::Screenshot(), 0), 0) << "look " << look;
    }
}

// A bubble rises out of the sand in front of it: while the sand still hides it whole, nothing of it is drawn, and the
// picture is the same as with it drawn behind the sand. Once its top comes out, it is drawn again.
TEST_F(BubbleGameTest, ABubbleThatTheSandHidesWholeIsNotDrawnUntilItComesOut) {
    StartLetters();
    ASSERT_TRUE(WaitForAnswers());
    const auto buried = [&] {
        std::vector<Ref<BubbleTrialObject>> found;
        for (const Ref<BubbleTrialObject>& bubble : bubbles().bubbles)
            if (bubble && bubble->Top() < bubbles().sandTop) found.push_back(bubble);
        return found;
    };
    for (int look = 0; look < 3; look++) {
        ASSERT_TRUE(harness.RunUntil([&] { return !buried().empty(); }, 10)) << "a new bubble under the sand";
        // A bubble that appears between two steps of the game is hidden with the next one.
        harness.Step();
        const std::vector<Ref<BubbleTrialObject>> hidden = buried();
        ASSERT_FALSE(hidden.empty());
        for (const Ref<BubbleTrialObject>& bubble : hidden) {
            for (const Ref<Renderer>& renderer : bubble->GetComponentsInChildren<Renderer>())
                EXPECT_FALSE(renderer->Enabled()) << renderer->sceneObject->Path() << " look " << look;
        }
        const Picture withoutThem = Rendering::Screenshot();
        for (const Ref<BubbleTrialObject>& bubble : hidden)
            bubble->SetBuried(false);
        EXPECT_EQ(PixelsDifferingByMoreThan(withoutThem, Rendering::Screenshot(), 0), 0) << "look " << look;

        const Ref<BubbleTrialObject> watched = hidden.front();
        ASSERT_TRUE(harness.RunUntil([&] { return watched->Top() > bubbles().sandTop + 0.05f; }, 15));
        for (const Ref<Renderer>& renderer : watched->GetComponentsInChildren<Renderer>())
            EXPECT_TRUE(renderer->Enabled()) << renderer->sceneObject->Path() << " look " << look;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BubbleGameShapeTest,
                         testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1600, 720}));

struct BubbleScreens : testing::WithParamInterface<Resolution>, BubbleGameTest {
    BubbleScreens() : BubbleGameTest(GetParam().width, GetParam().height) {}
};

/// The bubbles rise out of the sand in front of them, above the controls that lie on it: no letter that shows is
/// ever under a control, and a tap on the sand never reaches a bubble hidden there.
TEST_P(BubbleScreens, NoLetterThatShowsIsEverUnderAControl) {
    StartLevel("Practice:Letters Bubbles");
    const Ref<SceneObject> floor = harness.Find("Floor");
    const Bounds sand = floor->GetComponent<Collider2D>()->WorldBounds();
    // Only sand drawn over the bubbles hides them.
    const bool inFront = floor->GetComponent<Renderer>()->sortingLayer > SortingLayer::Items;
    const float sandTop = inFront ? Camera::Main()->WorldToScreenPoint(sand.Max()).y : 0;
    std::vector<std::pair<std::string, Rect>> controls;
    const Rect screen{0, 0, float(GetParam().width), float(GetParam().height)};
    std::vector<Ref<SceneObject>> shownControls{harness.Find("CoinCollector"),
                                                FindComponent<ScoreBarRadial>()->sceneObject};
    for (const Ref<Selectable>& control : FindComponents<Selectable>())
        if (control->IsActiveAndEnabled() && control->GetComponentInParent<Canvas>())
            shownControls.push_back(control->sceneObject);
    for (const Ref<SceneObject>& control : shownControls)
        if (const Ref<RectTransform> rect = control->GetComponent<RectTransform>())
            if (const Rect box = ScreenRectOf(*rect); box.width * box.height < 0.2f * screen.width * screen.height)
                controls.emplace_back(control->name, box);
    ASSERT_GE(controls.size(), 3u);
    int covered = 0, frames = 0, hiddenTaps = 0;
    const auto watch = [&] {
        ++frames;
        for (const Ref<BubbleTrialObject>& bubble : bubbles().bubbles) {
            if (!bubble || !bubble->text) continue;
            const Bounds ink = bubble->text->WorldTextBounds();
            Rect shown = Rect::FromMinMax(Vec2(Camera::Main()->WorldToScreenPoint(ink.Min())),
                                          Vec2(Camera::Main()->WorldToScreenPoint(ink.Max())));
            shown = shown.Intersection(Rect::FromMinMax({shown.x, sandTop}, {shown.Max().x, 1e6f}));
            if (shown.width <= 0 || shown.height <= 0) continue;
            for (const auto& [name, rect] : controls) {
                const Rect shared = shown.Intersection(rect);
                if (shared.width > 1 && shared.height > 1 && covered++ < 5)
                    ADD_FAILURE() << name << " covers " << bubble->text->text;
            }
        }
        return false;
    };
    for (int trials = 0; trials < 2 && WaitForAnswers(); ++trials) {
        static_cast<void>(harness.RunUntil(watch, 8));
        for (const Ref<BubbleTrialObject>& bubble : bubbles().bubbles)
            if (bubble && Camera::Main()->WorldToScreenPoint(bubble->transform->Position()).y < sandTop - 4) {
                const Vec2 under = Camera::Main()->WorldToScreenPoint(bubble->transform->Position());
                const std::vector<PointerHit> hits = ColliderRaycaster::CastThrough(Camera::Main(), under);
                hiddenTaps += !hits.empty() && hits.front().object != floor;
            }
        harness.SaveScreenshot(fmt::format("bubble-rising-{}x{}", GetParam().width, GetParam().height));
        trial().EndTrial();
    }
    EXPECT_GT(frames, 400);
    EXPECT_EQ(covered, 0);
    EXPECT_EQ(hiddenTaps, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BubbleScreens,
                         testing::Values(Resolution{800, 600}, Resolution{1280, 720}, Resolution{1600, 720}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.width, info.param.height); });

}
}
