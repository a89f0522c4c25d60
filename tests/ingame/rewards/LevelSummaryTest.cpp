/*
 * Plays the summaries that end a level in a running scene and checks what they show, when they
 * close, which message they choose and how much of the screen they redraw. Show puts up a summary
 * from a template and starts its routine, and ClosesWithin tells whether both have ended. Time
 * passes only as the harness is run, by seconds or by frames. The message tests need no summary on
 * the screen: they ask SummaryFeedback directly, which remembers between calls what it has already
 * chosen. The drawing tests compare pixels, or the revision of a texture, between two moments.
 */
#include "RewardsFixture.h"
#include "content/GameLevel.h"
#include "core/sound/SoundEngine.h"
#include "core/text/Language.h"
#include "engine/animation/Animator.h"
#include "engine/base/Text.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Picture.h"
#include "engine/render/Rendering.h"
#include "engine/render/StillOverlays.h"
#include "engine/render/Texture.h"
#include "engine/routine/Time.h"
#include "ingame/levelsummary/CountingSummary.h"
#include "ingame/levelsummary/RenderSummaryAvatar.h"
#include "ingame/levelsummary/SummaryFeedback.h"
#include "ingame/levelsummary/TreasureHeap.h"
#include "ingame/screens/ProgressFeedbackModule.h"
#include "player/alerts/PlayerAlerts.h"
#include "ui/visuals/effects/TurningImage.h"

#include <cmath>
#include <ranges>

namespace WendraGame {
namespace {

using enum LevelFeedbackID;

// Each call of Show overwrites `summary` and `routine`, so a test that shows several summaries in
// turn first closes or destroys the one before.
class Summary : public RewardsFixture {
protected:
    // The routine is started on the camera's transform and not on the summary, so that it belongs
    // to an object that stays when the summary is hidden or destroyed. The stats are copied into a
    // shared object of their own for each call.
    void Show(std::string_view templateName, LevelResultStats stats) {
        summary = Instantiate(templateName)->GetComponent<LevelSummaryBase>();
        const Ref<Component> owner = harness.Find("Camera")->transform;
        routine = owner->StartRoutine(summary->ShowSummaryRoutine(level, std::make_shared<LevelResultStats>(stats)));
    }

    bool ClosesWithin(double seconds) {
        // Both conditions are needed: the routine may have ended while the summary is still there,
        // and the reverse. False means that the time ran out, which tests also use to show that a
        // summary stays open.
        return harness.RunUntil([&] { return !routine.IsRunning() && !summary; }, seconds);
    }

    /// In pixels from the screen's lower left corner, as the still layer's tiles are laid.
    static Rect PixelsOf(const RectTransform& rect) {
        // Corners 0 and 2 lie diagonally opposite, lower left and upper right. Taken into the root
        // canvas they are measured from its middle and in its own units, so they are multiplied by
        // the scale factor and moved by half the screen.
        const Canvas& root = rect.sceneObject->GetComponentInParent<Canvas>()->RootCanvas();
        const std::array<Vec3, 4> corners = rect.WorldCorners();
        const Vec2 middle = Vec2(Screen::Width(), Screen::Height()) * 0.5f;
        return Rect::FromMinMax(middle + Vec2(root.transform->InverseTransformPoint(corners[0])) * root.ScaleFactor(),
                                middle + Vec2(root.transform->InverseTransformPoint(corners[2])) * root.ScaleFactor());
    }

    // Takes the stats by value because AddFeedbacks writes the candidates into them. Every call
    // counts as a use of the chosen message, so the same stats asked twice may give two different
    // answers, and the order of the calls in a test matters.
    static LevelFeedbackID MessageFor(LevelResultStats stats) {
        SummaryFeedback::AddFeedbacks(stats);
        return SummaryFeedback::Select(stats.feedback)->id;
    }

    std::shared_ptr<GameLevel> level = std::make_shared<GameLevel>("ClassicGame");
    Ref<LevelSummaryBase> summary;
    RoutineHandle routine;
};

TEST_F(Summary, CountsAnswersAndCoinsAndWaitsForItsButton) {
    Show("LevelSummaryCorrectAndWrong", {.answersCorrect = 9, .answersWrong = 2, .rewardCoins = 12});
    harness.Run(3);
    // Pressed before the button is there, Escape does not close the summary; the button still has
    // to appear afterwards.
    harness.Press(KeyCode::Escape);
    ASSERT_TRUE(harness.RunUntil([] { return Shows("EndButton"); }));
    harness.Run(1);
    harness.SaveScreenshot("SummaryCorrectAndWrong");
    EXPECT_EQ(TextOf("Correct/Count"), "9");
    EXPECT_EQ(TextOf("Wrong/Count"), "2");
    EXPECT_EQ(TextOf("Amount"), "12");
    EXPECT_EQ(FindComponent<TreasureHeap>()->Count(), 12);

    // This summary has no time limit of its own within these 30 seconds, unlike the one with the
    // avatar, which closes by itself. Only the end button lets the routine finish here.
    EXPECT_FALSE(ClosesWithin(30));
    // Repeating queues sounds but leaves the summary open, so the end button can still be clicked
    // after it.
    harness.Click("RepeatButton");
    EXPECT_TRUE(SoundEngine::Instance()->HasQueuedSounds());
    harness.Click("EndButton");
    EXPECT_TRUE(ClosesWithin(4));
}

TEST_F(Summary, TheChestHoldsTheCoinsThatArePaidAlsoWhenNoAnswerWasRight) {
    // The coins are given apart from the answers, so the amount and the heap must follow `coins`
    // even with nothing right, or with no answers at all as in the last case.
    for (const auto [correct, wrong, coins] : {std::tuple(0, 12, 20), std::tuple(1, 11, 20), std::tuple(0, 0, 3)}) {
        SCOPED_TRACE(fmt::format("{} right, {} wrong", correct, wrong));
        Show("LevelSummaryCorrectAndWrong", {.answersCorrect = correct, .answersWrong = wrong, .rewardCoins = coins});
        ASSERT_TRUE(harness.RunUntil([] { return Shows("EndButton"); }, 40));
        harness.Step();
        EXPECT_EQ(TextOf("Amount"), std::to_string(coins));
        EXPECT_EQ(FindComponent<TreasureHeap>()->Count(), coins);
        // True for the first case only, 0 right and 12 wrong, so that the picture is saved once
        // and not overwritten by a later round.
        if (correct == 0 && wrong > 0) harness.SaveScreenshot("SummaryAssessmentCoins");
        // With the button on the screen, Escape closes the summary just as a click on the button
        // would.
        harness.Press(KeyCode::Escape);
        ASSERT_TRUE(ClosesWithin(4));
    }
}

TEST_F(Summary, ThrowsConfettiAndDancesOnlyForALevelThatWentWellAndThenRests) {
    // The shares of right answers are 82, 50, 10 and 0 percent. Half right still counts as having
    // gone well and one in ten does not, so the bound lies somewhere between these two.
    for (const auto [correct, wrong, confetti] :
         {std::tuple(9, 2, true), std::tuple(5, 5, true), std::tuple(1, 9, false), std::tuple(0, 2, false)}) {
        SCOPED_TRACE(fmt::format("{} right, {} wrong", correct, wrong));
        Show("LevelSummaryCorrectAndWrong", {.answersCorrect = correct, .answersWrong = wrong, .rewardCoins = 3});
        ASSERT_TRUE(harness.RunUntil([] { return Shows("EndButton"); }, 40));
        // Looked at soon after the button appears, because the dance passes: five seconds later
        // the star must be idle in all four cases.
        harness.Run(0.2);
        EXPECT_EQ(harness.Find("Confetti")->GetComponent<ParticleSystem>()->IsPlaying(), confetti);
        const Ref<Animator> star = harness.Find("Star")->GetComponent<Animator>();
        EXPECT_EQ(star->CurrentState().IsName("Dance"), confetti);
        harness.Run(5);
        EXPECT_TRUE(star->CurrentState().IsName("Idle")) << "resting, breathing now and then, while the child reads";
        harness.Press(KeyCode::Escape);
        ASSERT_TRUE(ClosesWithin(4));
    }
}

TEST_F(Summary, LightsAPotionAboveSixtyAndAboveEightyPercent) {
    Screen::SetResolution(1024, 768, false);
    // Potions are lit only for a level that collects progress. Its type, 1, is also the index at
    // which the loop below reads the result.
    GameSettings::adventureMapSettings.collectProgress = true;
    level->moduleSettings().progressType = 1;
    // Of ten answers, 6 right is exactly sixty percent and lights nothing, so the lower bound
    // itself does not count. 7 right lights one potion and 9 right lights two.
    for (const auto [correct, potions] : {std::pair(0, 0), {6, 0}, {9, 2}, {7, 1}}) {
        // The counts are static and outlive a summary. Without this reset a round could read what
        // the round before it left, such as the 2 from nine right answers.
        ProgressFeedbackModule::increaseToTypes = {0, 0};
        Show("LevelSummaryCorrectAndWrong",
             {.answersCorrect = correct, .answersWrong = 10 - correct, .rewardCoins = 5});
        ASSERT_TRUE(harness.RunUntil([] { return Shows("EndButton"); }));
        EXPECT_EQ(ProgressFeedbackModule::increaseToTypes[1], potions) << correct;
        if (potions == 1) harness.SaveScreenshot("SummaryPotions");
        harness.Press(KeyCode::Escape);
        ASSERT_TRUE(ClosesWithin(4));
    }
}

TEST_F(Summary, ChoosesTheMostImportantMessageThatIsNotWornOut) {
    // Nine of ten right but with three hasty clicks. The first call gives the warning, the second
    // passes over it because it was just used and gives the next message, and the third finds both
    // used and returns to the more important one.
    const LevelResultStats hasty{.answersCorrect = 9, .answersWrong = 1, .speedClickedCount = 3};
    EXPECT_EQ(MessageFor(hasty), NoRush);
    EXPECT_EQ(MessageFor(hasty), LevelDone);
    EXPECT_EQ(MessageFor(hasty), NoRush) << "with nothing fresh left, the most important";

    const LevelResultStats slow{.answersCorrect = 6, .answersWrong = 4, .medianAnswerTime = 3};
    EXPECT_EQ(MessageFor(slow), LevelDone);
    EXPECT_EQ(MessageFor(slow), PracticeMakesPerfect);
    // One right of three, stored as an earlier play of this level. The log stored next is newer
    // and is the only one of its level, so there is no last time to compare with yet.
    AddLog("Letters:Frog", {Answer("a", "a"), Answer("a", "i"), Answer("s", "t")});
    AddLog("Writing:First", {Answer("a", "a")});
    EXPECT_EQ(MessageFor(slow), LevelDone) << "a level played for the first time is better than nothing before it";
    EXPECT_EQ(MessageFor(slow), PracticeMakesPerfect);
    // Now the newest log is of a level that was played before. The stats given to MessageFor, 60
    // percent right, are held against the older log with 33 percent, not against this one, in
    // which the single answer was right.
    AddLog("Letters:Frog", {Answer("a", "a")});
    EXPECT_EQ(MessageFor(slow), BetterThanLastTime) << "6 of 10 after 1 of 3 the last time";
    // Chosen twice in a row, so this message is not worn out by a single use as the hurry warning
    // was.
    EXPECT_EQ(MessageFor(slow), BetterThanLastTime);
}

TEST_F(Summary, PraisesALevelOnlyWhenSomeAnswerWasRight) {
    // The text holds several exclamations divided by slashes. Empty pieces have to go, because
    // every text starts with an empty string and `praised` would then be true for anything.
    const std::vector<std::string> praises =
        Text::Split(Language::Get("feedback_genericGoodExclamation"), "/", Text::SplitOptions::RemoveEmpty);
    const auto praised = [&](LevelResultStats stats) {
        SummaryFeedback::AddFeedbacks(stats);
        const std::string text = Text::Join(" ", SummaryFeedback::Select(stats.feedback)->texts);
        return std::ranges::any_of(praises, [&](const std::string& praise) { return text.starts_with(praise); });
    };
    EXPECT_FALSE(praised({.answersCorrect = 0, .answersWrong = 2, .medianAnswerTime = 3}));
    // Asked a second time on purpose: the first call uses up a message, so this one may choose
    // another, and that must not begin with praise either.
    EXPECT_FALSE(praised({.answersCorrect = 0, .answersWrong = 2, .medianAnswerTime = 3}));
    // One right answer of twelve is enough for praise, however many were wrong.
    EXPECT_TRUE(praised({.answersCorrect = 1, .answersWrong = 11, .medianAnswerTime = 3}));
    EXPECT_TRUE(praised({.answersCorrect = 9, .answersWrong = 1}));
}

TEST_F(Summary, NamesTheKindOfMistakeThatWasMade) {
    // Gives the player a stored confusion of letters before any message is asked for.
    const auto confusion = std::make_shared<LetterMistakesAlert>();
    confusion->Mistakes = {{"b", "d"}};
    player().Alerts()->SetAlert("letterMistakesLower", confusion);
    // Makes a log with one mistaken trial. The counts stay at 9 right and 1 wrong in every call,
    // so a difference in the message can come only from the pair of target and answer.
    const auto after = [](const std::string& target, const std::string& answer) {
        const ProtoMiniLog log{.trials = {Answer(target, answer)}};
        return MessageFor({.answersCorrect = 9, .answersWrong = 1, .log = std::make_shared<ProtoMiniLog>(log)});
    };
    // The answer is the target read backwards although it is in capitals, so the case of the
    // letters makes no difference here.
    EXPECT_EQ(after("is", "SI"), ReverseReading);
    // The two words differ only in the length of one vowel, written with one letter or two.
    EXPECT_EQ(after("tuli", "tuuli"), Duration);
    EXPECT_EQ(after("p", "d"), LevelFeedbackID::LetterMistake);
    // A mistake of none of the kinds above falls back to the general message.
    EXPECT_EQ(after("a", "i"), LevelDone);
}

TEST_F(Summary, TheStarsSummaryGivesItsVerdictAndClosesByItself) {
    // Default settings replace those of the edition, so that what the edition shows or hides in a
    // summary has no say in this test.
    GameSettings::rewardSettings = {};
    Show("LevelSummary", {.levelPassed = true, .answersCorrect = 7, .answersWrong = 1, .rewardCoins = 40});
    harness.Run(3.7);
    harness.SaveScreenshot("SummaryStars");
    EXPECT_EQ(TextOf("Verdict"), Language::Get("level_passed"));
    // 7 of 8 is 87.5 percent, shown rounded up.
    EXPECT_EQ(TextOf("Percentage"), "88%");
    EXPECT_EQ(TextOf("Amount"), "40");
    EXPECT_FALSE(Shows("Reason"));
    ASSERT_TRUE(ClosesWithin(6));

    // No answers at all: the share must come out as 0% in spite of the division by zero that 0 of
    // 0 invites. `levelPassed` is left at its default, which gives the verdict of a failed level.
    // The texts are read without running any time, so they must be set as soon as the routine
    // starts.
    Show("LevelSummary", {.failReason = "Too few"});
    EXPECT_EQ(TextOf("Verdict"), Language::Get("level_failed"));
    EXPECT_EQ(TextOf("Percentage"), "0%");
    EXPECT_EQ(TextOf("Reason"), "Too few");
}

TEST_F(Summary, EscapeDuringTheSlideLeavesAPanelThatCanBeClosed) {
    Show("LevelSummaryAvatar", {.levelPassed = true, .answersCorrect = 10, .rewardCoins = 12});
    // Two frames in, the panel is still on its way, so Escape meets the slide and not the
    // counting.
    harness.Step(2);
    harness.Press(KeyCode::Escape);
    // The skipped count stands at its final value at once, with no time run in between.
    EXPECT_EQ(TextOf("Correct/Count"), "10");
    harness.Run(2.4);
    harness.SaveScreenshot("SummaryAvatar");
    // The skip must not lose coins: the heap still holds all twelve, and the button below still
    // works.
    EXPECT_EQ(FindComponent<TreasureHeap>()->Count(), 12);
    harness.Click("EndButton");
    EXPECT_TRUE(ClosesWithin(6));
}

TEST_F(Summary, TheSlidingPanelIsShownOnWholePixelsAndRestsOnTheScreenBeforeTheCountingStarts) {
    for (const auto& [name, width, height] : {std::tuple{"LevelSummaryAvatar", 1280, 720},
                                              {"LevelSummaryAvatar", 800, 600},
                                              {"LevelSummaryCorrectAndWrong", 800, 600}}) {
        Screen::SetResolution(width, height, false);
        Show(name, {.levelPassed = true, .answersCorrect = 7, .answersWrong = 1, .rewardCoins = 12});
        const Ref<CountingSummary> counting = summary.As<CountingSummary>();
        const Ref<RectTransform> panel = harness.Find("Summary/Panel")->GetComponent<RectTransform>();
        const Canvas& root = panel->sceneObject->GetComponentInParent<Canvas>()->RootCanvas();
        // The panel's lower left corner, in pixels of the screen.
        const auto corner = [&] {
            // Measured from the middle of the root canvas, without the half screen that PixelsOf
            // adds. Only differences between such corners are used, so the shared offset does not
            // matter.
            return Vec2(root.transform->InverseTransformPoint(panel->WorldCorners()[0])) * root.ScaleFactor();
        };
        std::vector<Vec2> slid;
        // Records the corner after each frame of the slide. The limit of 600 frames ends the loop
        // if the phase never changes, and the assertion after it then reports that.
        for (int frame = 0; frame < 600 && counting->Phase() == CountingSummary::LevelSummaryPhase::start; frame++) {
            harness.Step();
            slid.push_back(corner());
        }
        const Vec2 rest = corner();
        ASSERT_NE(counting->Phase(), CountingSummary::LevelSummaryPhase::start) << name;
        for (const Vec2& at : slid) {
            // The slide is upright, so x may not change at all. The distance left in y has to be
            // whole pixels: 37.0 passes, while 37.4 is 0.4 away from the nearest whole number and
            // fails.
            EXPECT_NEAR(at.x, rest.x, 0.01f) << name << " " << width;
            EXPECT_NEAR(at.y - rest.y, std::round(at.y - rest.y), 0.01f) << name << " " << width;
        }
        // Less than half a pixel from its place, its move that is left is not shown.
        const auto moving = std::ranges::find_if(slid | std::views::reverse, [&](Vec2 at) { return at != rest; });
        // Searched from the last frame backwards, the distance to the first corner that differs is
        // the number of frames spent at rest. If the last 12 corners equal `rest`, it is 12; fewer
        // than 10 fails, as the counting would start too soon after the slide.
        EXPECT_GE(moving - slid.rbegin(), 10) << name << " " << width;
        // The object goes at the end of the frame, so one frame passes before the next round looks
        // for a panel of the same name.
        Destroy(summary->sceneObject);
        harness.Step();
    }
}

TEST_F(Summary, TheFiguresPictureIsDrawnAnewOnlyAsOftenAsItsMotionShows) {
    Show("LevelSummaryAvatar", {.levelPassed = true, .answersCorrect = 8, .answersWrong = 2, .rewardCoins = 12});
    harness.Run(8);
    // Keeps the texture itself, so that both revisions below are read from the same picture.
    const std::shared_ptr<Texture> picture = FindComponent<RenderSummaryAvatar>()->Picture();
    EXPECT_TRUE(std::ranges::none_of(Camera::All(), [](const Ref<Camera>& camera) {
        return camera->targetTexture != nullptr;
    })) << "no camera draws into a picture on every frame, which would have the whole screen drawn on every frame";
    const std::uint64_t before = picture->Revision();
    harness.Run(2);
    const std::uint64_t drawn = picture->Revision() - before;
    EXPECT_GT(drawn, 0u) << "the figure breathes at rest";
    // Ten times a second makes 20 drawings in two seconds; two more are allowed for where the span
    // begins and ends.
    EXPECT_LE(drawn, 22u) << "and that is shown ten times a second, not on each of the 120 frames";
}

TEST_F(Summary, TheFiguresPictureIsAsLargeAsItsViewOnTheScreen) {
    Show("LevelSummaryAvatar", {.levelPassed = true, .answersCorrect = 8, .answersWrong = 2, .rewardCoins = 12});
    harness.Run(3);
    const Ref<RenderSummaryAvatar> stage = FindComponent<RenderSummaryAvatar>();
    const Ref<RawImage> view = harness.Find("Summary/Panel/Figure")->GetComponent<RawImage>();
    // The side does not follow the screen exactly: 480 enlarged by 1.5 would be 720, yet 736 is
    // expected at 1920x1080. All three sides are multiples of 32.
    for (const auto& [width, height, pixels] : {std::tuple{1280, 720, 480}, {800, 600, 320}, {1920, 1080, 736}}) {
        Screen::SetResolution(width, height, false);
        harness.Run(0.5);
        EXPECT_EQ(stage->Picture()->Width(), pixels) << width << "x" << height;
        // After a change of size the view must hold the stage's present picture and not one made
        // for the size before.
        EXPECT_EQ(view->texture, stage->Picture()) << width << "x" << height;
    }
}

TEST_F(Summary, TheFiguresViewDrawsOnlyThePartOfItsPictureThatTheFigureCoversForTheSameScreen) {
    Show("LevelSummaryAvatar", {.levelPassed = true, .answersCorrect = 8, .answersWrong = 2, .rewardCoins = 12});
    harness.Run(3);
    const Ref<RawImage> view = harness.Find("Summary/Panel/Figure")->GetComponent<RawImage>();
    // Given in shares of the picture from 0 to 1, so the product of its sides is the share of the
    // area that is drawn.
    const Rect part = view->shownPart;
    EXPECT_LT(part.width * part.height, 0.6f) << "a figure standing up leaves most of its square clear";
    // Nothing of the picture shows beyond the part.
    const Picture picture = FindComponent<RenderSummaryAvatar>()->Picture()->ReadPixels();
    int outside = 0;
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++) {
            // Each pixel is judged by its middle, hence the half added, in the same shares as
            // `part`.
            const Vec2 share((x + 0.5f) / static_cast<float>(picture.width),
                             (y + 0.5f) / static_cast<float>(picture.height));
            // Counts pixels that are not fully clear and yet lie outside the part; cutting these
            // off would clip the figure.
            outside += picture.pixels[static_cast<size_t>(y * picture.width + x)].a > 0 && !part.Contains(share);
        }
    EXPECT_EQ(outside, 0);
    const Picture shown = Rendering::Screenshot();
    // Draws the full picture for comparison. No frame is stepped between the two screenshots, so
    // nothing moves and only the part shown can make them differ.
    view->shownPart = {0, 0, 1, 1};
    const Picture whole = Rendering::Screenshot();
    ASSERT_EQ(shown.pixels.size(), whole.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < shown.pixels.size(); i++) {
        const Color32 a = shown.pixels[i], b = whole.pixels[i];
        differing += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)}) > 1;
    }
    EXPECT_EQ(differing, 0) << "beyond a step of 8 bits where a texel's weights round otherwise";
}

TEST_F(Summary, TheTurningRaysLieWithinTheCardClearOfItsEdgeAndCorners) {
    // Where the rays' square, in the whole tiles that a frame drawn over the still card takes, reaches past the card's
    // opaque paper, each step of their turn draws the level behind the card again there.
    for (const auto& [name, width, height] : {std::tuple{"LevelSummaryAvatar", 1280, 720},
                                              {"LevelSummaryAvatar", 800, 600},
                                              {"LevelSummaryCorrectAndWrong", 1280, 720},
                                              {"LevelSummaryCorrectAndWrong", 800, 600}}) {
        Screen::SetResolution(width, height, false);
        Show(name, {.levelPassed = true, .answersCorrect = 7, .answersWrong = 1, .rewardCoins = 12});
        // Where the card rests.
        ASSERT_TRUE(harness.RunUntil([&] {
            return summary.As<CountingSummary>()->Phase() != CountingSummary::LevelSummaryPhase::start;
        })) << name;
        const Ref<RectTransform> panel = harness.Find("Summary/Panel")->GetComponent<RectTransform>();
        const Canvas& root = panel->sceneObject->GetComponentInParent<Canvas>()->RootCanvas();
        const Rect card = PixelsOf(*panel);
        // The corner radius is in canvas units and has to be scaled to pixels, like the card's
        // rectangle.
        const float radius = panel->GetComponent<Image>()->radius * root.ScaleFactor();
        int turning = 0;
        for (const Ref<TurningImage>& rays : FindComponents<TurningImage>()) {
            if (rays->degreesPerSecond == 0) continue;
            turning++;
            // The pixels that the rays' quad may cover, and one more on each side, in whole tiles.
            const Rect reach = PixelsOf(*rays->rectTransform);
            constexpr float TILE = StillOverlays::TILE;
            // Rounds outwards to whole tiles. If TILE were 16, a left edge at 100.4 would become
            // 100, then 99 with the spare pixel, and then 96, the start of its tile.
            const Vec2 low = glm::floor((glm::floor(reach.Min()) - 1.0f) / TILE) * TILE;
            const Vec2 high = glm::ceil((glm::ceil(reach.Max()) + 1.0f) / TILE) * TILE;
            // The card is convex, so if the four corners of the tiles lie within it, all that is
            // between them does too.
            for (const Vec2& corner : {low, high, Vec2(low.x, high.y), Vec2(high.x, low.y)}) {
                // The nearest point of the card's inner part, whose rounded corners reach `radius` beyond it; a pixel
                // on the card's very edge is only partly covered.
                const Vec2 inner = glm::clamp(corner, card.Min() + radius, card.Max() - radius);
                // A corner inside the inner part is clamped to itself and has distance 0. With a
                // radius of 24, one that lies 10 beyond it both ways is 14.1 away, within the 23
                // allowed.
                EXPECT_LE(glm::length(corner - inner), radius - 1)
                    << name << " " << width << "x" << height << ", a corner of the tiles at " << corner.x << ","
                    << corner.y;
            }
        }
        // Keeps the check above from passing merely because no turning rays were found.
        EXPECT_EQ(turning, 1) << name;
        Destroy(summary->sceneObject);
        harness.Step();
    }
}

TEST_F(Summary, EachStepOfTheTurningRaysShowsTheSummaryAsDrawnWhole) {
    // Where a frame of the rays' turn is drawn anew over them, from what the still card holds under the rays and what
    // it keeps of the figure or the star over them.
    // At rest: the counting, the praise and the chest's coins are done.
    for (const auto& [name, width, height, rest] : {std::tuple{"LevelSummaryAvatar", 1280, 720, 9},
                                                    {"LevelSummaryAvatar", 800, 600, 9},
                                                    {"LevelSummaryCorrectAndWrong", 1280, 720, 15},
                                                    {"LevelSummaryCorrectAndWrong", 800, 600, 15}}) {
        SCOPED_TRACE(fmt::format("{} at {}x{}", name, width, height));
        Screen::SetResolution(width, height, false);
        Show(name, {.levelPassed = true, .answersCorrect = 7, .answersWrong = 1, .rewardCoins = 12});
        harness.Run(rest);
        const auto turning = FindComponents<TurningImage>();
        const auto rays = std::ranges::find_if(turning, [](const auto& image) { return image->degreesPerSecond != 0; });
        ASSERT_NE(rays, turning.end());
        // The test has a pacer of its own and draws by it, so it knows exactly which areas each
        // frame has renewed.
        FramePacer pacer;
        int compared = 0;
        for (int frame = 0; frame < 400 && compared < 3; frame++) {
            const float before = (*rays)->ShownDegrees();
            harness.Step();
            if (!pacer.ShouldDraw(Time::realTime)) continue;
            // Copied, because the areas are still needed after the pacer has been told that the
            // frame is drawn.
            const std::vector<Rect> areas(pacer.ChangedAreas().begin(), pacer.ChangedAreas().end());
            Rendering::DrawFrame(areas);
            pacer.Drawn(Time::realTime);
            // Once the card has been kept for a while since the last look.
            if (frame < 60 * (compared + 1) || areas.empty() || (*rays)->ShownDegrees() == before) continue;
            // Read before the screenshot draws everything anew, so that it holds what the partial
            // frames have left on the screen.
            const Picture shown = Rendering::LastFrame();
            Rendering::ReleaseUnused();
            const Picture whole = Rendering::Screenshot();
            int differing = 0;
            const Rect raysPixels = PixelsOf(*(*rays)->rectTransform);
            for (const Rect& drawn : areas) {
                // Only what was renewed in this frame and lies under the rays is compared.
                const Rect area = drawn.Intersection(raysPixels);
                for (int y = static_cast<int>(area.y); y < static_cast<int>(area.Max().y); y++) {
                    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.Max().x); x++) {
                        const Color32 a = shown.pixels[static_cast<size_t>(y * width + x)];
                        const Color32 b = whole.pixels[static_cast<size_t>(y * width + x)];
                        differing += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 3;
                    }
                }
            }
            EXPECT_EQ(differing, 0) << "beyond 3 steps of 8 bits, turned " << (*rays)->ShownDegrees();
            compared++;
        }
        // Comparisons come no earlier than frames 60, 120 and 180. All three have to happen within
        // the 400 frames, or the test would pass without having looked.
        EXPECT_EQ(compared, 3);
        routine.Stop();
        Destroy(summary->sceneObject);
        harness.Step();
    }
}

TEST_F(Summary, ASummaryDestroyedOrHiddenWhileItIsShownLetsWhoShowsItGoOn) {
    // As when the scene is left, or the summary taken away, while it counts or waits for its button; the routine that
    // shows it belongs to someone else and must not go on into the summary that is gone.
    GameSettings::rewardSettings = {};
    // The times meet the summaries at different stages, from the first second up to the wait for
    // the button, and both ways of taking a summary away are tried.
    for (const auto& [name, seconds, destroyed] : {std::tuple{"LevelSummaryCorrectAndWrong", 3.0, true},
                                                   {"LevelSummaryCorrectAndWrong", 25.0, true},
                                                   {"LevelSummaryCorrectAndWrong", 25.0, false},
                                                   {"LevelSummaryAvatar", 1.0, true},
                                                   {"LevelSummaryAvatar", 10.0, false},
                                                   {"LevelSummary", 1.0, true}}) {
        SCOPED_TRACE(fmt::format("{} after {} s, {}", name, seconds, destroyed ? "destroyed" : "hidden"));
        Show(name, {.levelPassed = true, .answersCorrect = 7, .answersWrong = 1, .rewardCoins = 12});
        harness.Run(seconds);
        // If the routine had already ended by itself, its end after the removal would prove
        // nothing.
        ASSERT_TRUE(routine.IsRunning());
        const Ref<SceneObject> shown = summary->sceneObject;
        if (destroyed)
            Destroy(shown);
        else
            shown->SetActive(false);
        // Destroyed at the frame's end, the summary lets its caller go on in the next.
        harness.Step(2);
        EXPECT_FALSE(routine.IsRunning());
        // Gives anything that was still going on time to run after the summary is gone, before the
        // round is cleared up.
        harness.Run(2);
        // A destroyed object's reference is false by now. One that was only hidden still exists
        // and must go before the next round.
        if (shown) Destroy(shown);
        harness.Step();
    }
}

TEST_F(Summary, TheAvatarSummaryIsSkippedByATapAndClosesAfterTwentySeconds) {
    Show("LevelSummaryAvatar", {.levelPassed = true, .answersCorrect = 8, .answersWrong = 4});
    harness.Run(2.2);
    // A tap on the panel skips the counting, as Escape does, so the final count can be read
    // straight away.
    harness.Click("Panel");
    EXPECT_EQ(TextOf("Correct/Count"), "8");
    // Still open 20 seconds after the tap but closed within 3 more, with no button clicked.
    EXPECT_FALSE(ClosesWithin(20));
    EXPECT_TRUE(ClosesWithin(3));
}

}
}
