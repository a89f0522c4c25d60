#include "engine/render/Camera.h"
#include "engine/text/WorldLabel.h"
#include "ingame/games/lettertracing/LetterTracingGame.h"
#include "ingame/games/lettertracing/TracePoint.h"
#include "ingame/games/lettertracing/TraceableObject.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame {
namespace {

constexpr std::string_view B_OR_D = "template: LetterTracing\ninstructions: sound/instructions/trace\n"
                                    "contentType: Letters\ncontent:\nb | d\n";

struct LetterTracingTest : GameFixture {
    explicit LetterTracingTest(int width = 1280, int height = 720, GameID edition = GameID::Pimora)
        : GameFixture(edition, width, height) {}

    LetterTracingGame& tracing() const { return game<LetterTracingGame>(); }
    TraceableObject& Target() const {
        return tracing().LeftTraceObj->IsTarget() ? *tracing().LeftTraceObj : *tracing().RightTraceObj;
    }
    TraceableObject& Other() const {
        return tracing().LeftTraceObj->IsTarget() ? *tracing().RightTraceObj : *tracing().LeftTraceObj;
    }
    std::vector<Ref<TracePoint>>& TargetPoints() const {
        return tracing().LeftTraceObj->IsTarget() ? tracing().leftPoints : tracing().rightPoints;
    }
    Vec2 ScreenOf(Vec3 world) const { return Vec2(Camera::Main()->WorldToScreenPoint(world)); }

    /// The share of the target's weight that has been traced.
    float TracedShare() const {
        float total = 0, traced = 0;
        for (const Ref<TracePoint>& point : TargetPoints()) {
            total += point->Radius;
            if (point->Traced()) traced += point->Radius;
        }
        return total > 0 ? traced / total : 0;
    }

    /// Presses the finger on the target and drags it from one untraced marker to the next until the letter is full;
    /// the share traced just before the last move.
    float TraceTarget() {
        const Ref<TraceableObject> target = &Target();
        // The letters take the finger once the letter has been spoken.
        WaitUntil([&] { return target->IsClickable; }, "the letters to take the finger");
        std::vector<Ref<TracePoint>>& points = TargetPoints();
        harness.MouseDown(ScreenOf(points.front()->transform->Position()));
        float before = 0;
        Vec2 last{-1};
        for (int move = 0; move < 400 && !target->FullyTraced(); ++move) {
            const auto next = std::ranges::find_if(points, [](const Ref<TracePoint>& p) { return !p->Traced(); });
            if (next == points.end()) break;
            before = TracedShare();
            // A sample counts from the next movement on, so a finger resting on a point nudges it.
            Vec2 point = ScreenOf((*next)->transform->Position());
            if (glm::distance(point, last) < 1) point += Vec2(3, 0);
            harness.MoveMouse(last = point);
        }
        harness.MouseUp();
        return before;
    }

    /// Traces every trial's target until the level ends.
    void TraceToTheEnd() {
        while (WaitForAnswers()) {
            const int number = game().trialNumber();
            TraceTarget();
            WaitUntil([&] { return game().trialNumber() != number || game().levelEnded(); }, "the trial's end");
        }
    }
};

TEST_F(LetterTracingTest, TracingTheHeardLetterFillsItGreenAndGlidesItToTheMiddle) {
    StartLevelText(std::string(B_OR_D));
    harness.Run(1);
    harness.SaveScreenshot("lettertracing-start-16x9");
    ASSERT_EQ(Target().Item()->RichText(), "b");
    ASSERT_FALSE(TargetPoints().empty());
    EXPECT_TRUE(std::ranges::none_of(TargetPoints(), [](const Ref<TracePoint>& p) { return p->Traced(); }));

    // One tap on the middle of the letter reaches only part of it.
    harness.Click(ScreenOf(Target().transform->Position()));
    EXPECT_FALSE(Target().FullyTraced());
    EXPECT_GT(TracedShare(), 0.0f);
    EXPECT_LT(TracedShare(), TraceableObject::COMPLETION_SHARE);

    const float before = TraceTarget();
    EXPECT_LT(before, TraceableObject::COMPLETION_SHARE);
    EXPECT_GE(TracedShare(), TraceableObject::COMPLETION_SHARE);
    EXPECT_TRUE(Target().FullyTraced());
    harness.SaveScreenshot("lettertracing-middle-16x9");

    const Ref<WorldLabel> label = Target().GetComponentInChildren<WorldLabel>();
    harness.Run(0.6);
    EXPECT_EQ(label->color, tracing().correctLetterColor);
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
    harness.Run(1.0);
    const float middle = static_cast<float>(Camera::Main()->PixelWidth()) / 2;
    EXPECT_NEAR(ScreenOf(Target().transform->Position()).x, middle, 2.0f);
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(2);
    harness.SaveScreenshot("lettertracing-end-16x9");
    EXPECT_EQ(game().correctTrialsInLevel(), 1);
}

// The garden's sky and hills stand still, so they are shown from a picture painted once for the view, with the two
// drawn again around the sun that turns between them: that must be what they would paint themselves, on every shape
// of screen and as the sun turns.
TEST_F(LetterTracingTest, TheStillGardenIsWhatItsSkyAndHillsWouldPaintAsTheSunTurns) {
    StartLevelText(std::string(B_OR_D));
    ASSERT_TRUE(WaitForAnswers());
    StillBackdrop& still = *SceneObject::Find("Garden")->GetComponent<StillBackdrop>();
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still);
    harness.Run(5);
    SCOPED_TRACE("once the sun turned");
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still);
}

TEST_F(LetterTracingTest, ATouchOnTheOtherLetterIsWrongAndTheTrialComesBack) {
    StartLevelText(std::string(B_OR_D));
    // A partial trace of the target is thrown away with the wrong answer.
    harness.Click(ScreenOf(Target().transform->Position()));
    const int number = game().trialNumber();
    harness.Click(Other().sceneObject);
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    EXPECT_FALSE(Other().FullyTraced() &&
                 Other().GetComponentInChildren<WorldLabel>()->color == tracing().correctLetterColor);
    WaitUntil([&] { return game().trialNumber() != number; }, "the wrong trial's end");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(Target().Item()->RichText(), "b");
    EXPECT_FALSE(Target().FullyTraced());
    EXPECT_TRUE(std::ranges::none_of(TargetPoints(), [](const Ref<TracePoint>& p) { return p->Traced(); }));
    TraceToTheEnd();
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
}

TEST_F(LetterTracingTest, ATrialTakesOneAnswerWhicheverLetterIsTouchedLast) {
    StartLevelText("template: LetterTracing\ncontentType: Letters\nadaptationParams: fixedOrder=true\n"
                   "content:\nb | d\nm | n\n");
    // A touch on the other letter while the traced one fills is no answer.
    TraceTarget();
    ASSERT_TRUE(Target().FullyTraced());
    harness.Click(Other().sceneObject);
    harness.Run(0.6);
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
    WaitUntil([&] { return game().trialNumber() == 1; }, "the first trial's end");

    // After a wrong touch the letter to trace takes no more.
    ASSERT_TRUE(WaitForAnswers());
    WaitUntil([&] { return Target().IsClickable; }, "the letters to take the finger");
    harness.Click(Other().sceneObject);
    EXPECT_FALSE(Target().IsClickable);
    WaitUntil([&] { return game().trialNumber() == 2; }, "the second trial's end");
    EXPECT_EQ(game().correctTrialsInLevel(), 1);
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
}

TEST_F(LetterTracingTest, ALineWithoutASecondLetterIsLoggedAndItsLetterTracedAlone) {
    StartLevelText("template: LetterTracing\ncontentType: Letters\nadaptationParams: fixedOrder=true\n"
                   "content:\nb\nb | d\n");
    EXPECT_EQ(harness.CountLogged("needs exactly two items"), 1);
    EXPECT_FALSE(Other().sceneObject->ActiveInHierarchy());
    TraceToTheEnd();
    EXPECT_EQ(game().correctTrialsInLevel(), 2);
}

TEST_F(LetterTracingTest, StartedDirectlyTheRobotTracesTheTestLevelToItsEnd) {
    harness.StartScene("LetterTracingGame");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 300);
}

TEST_F(LetterTracingTest, TenLevelsInARowLeaveTheMemoryFlat) {
    std::vector<double> resident;
    for (int level = 0; level < 10; ++level) {
        StartLevelText(std::string(B_OR_D));
        TraceToTheEnd();
        LeaveLevel();
        resident.push_back(ResidentMemoryMiB());
        harness.Run(5.5);
    }
    fmt::print("resident after each level, MiB: {}\n", fmt::join(resident, " "));
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

struct LetterTracingSquare : LetterTracingTest {
    LetterTracingSquare() : LetterTracingTest(1024, 768) {}
};

struct LetterTracingWide : LetterTracingTest {
    LetterTracingWide() : LetterTracingTest(1600, 720) {}
};

TEST_F(LetterTracingSquare, TracesByDragAtFourByThree) {
    StartLevelText(std::string(B_OR_D));
    harness.Run(1);
    harness.SaveScreenshot("lettertracing-start-4x3");
    TraceTarget();
    EXPECT_TRUE(Target().FullyTraced());
    harness.Run(0.3);
    harness.SaveScreenshot("lettertracing-middle-4x3");
    TraceToTheEnd();
    EXPECT_EQ(game().correctTrialsInLevel(), 1);
}

TEST_F(LetterTracingWide, TracesByDragAtTwentyByNine) {
    StartLevelText(std::string(B_OR_D));
    harness.Run(1);
    harness.SaveScreenshot("lettertracing-start-20x9");
    TraceTarget();
    EXPECT_TRUE(Target().FullyTraced());
    harness.Run(0.3);
    harness.SaveScreenshot("lettertracing-middle-20x9");
    TraceToTheEnd();
    EXPECT_EQ(game().correctTrialsInLevel(), 1);
}

struct LetterTracingEnglish : LetterTracingTest {
    LetterTracingEnglish() : LetterTracingTest(1280, 720, GameID::WendraLearnEditable) {}
};

TEST_F(LetterTracingEnglish, TheCourseLevelsAreTracedToTheirEnd) {
    for (const std::string name : {"First sounds:Trace s a t p i n", "Nearly all the letters:Trace b and d"}) {
        SCOPED_TRACE(name);
        StartLevel(name);
        TraceToTheEnd();
        EXPECT_EQ(game().correctTrialsInLevel(), 6);
        LeaveLevelAndItsScreens();
    }
}

TEST_F(LetterTracingTest, TheFinnishCourseLevelIsTracedInLowerCaseToItsEnd) {
    StartLevel("Practice:Letters Tracing");
    const std::string first = Target().Item()->RichText();
    EXPECT_NE(std::string("asnlmi").find(first), std::string::npos) << first;
    TraceToTheEnd();
    EXPECT_EQ(game().correctTrialsInLevel(), 6);
}

/// A picture with the given alpha in the rectangle [x0, x1) by [y0, y1), and none elsewhere.
Picture Ink(int size, int x0, int y0, int x1, int y1, uint8_t alpha = 255) {
    Picture picture(size, size);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            picture.At(x, y).a = alpha;
    return picture;
}

TEST(LetterTracePoints, AreTheInkedGridTexelsWeighedByTheInkAroundThem) {
    // Blank, or too faint at every grid texel: no points at all.
    EXPECT_TRUE(LetterTracingGame::ComputeLetterTracePoints(Picture(256, 256)).empty());
    EXPECT_TRUE(LetterTracingGame::ComputeLetterTracePoints(Ink(256, 0, 0, 256, 256, 31)).empty());
    EXPECT_TRUE(LetterTracingGame::ComputeLetterTracePoints(Picture()).empty());

    // A 256 texture is sampled every 12 texels, the bottom row first; a point is (x/w, y/h, mean alpha).
    const auto full = LetterTracingGame::ComputeLetterTracePoints(Ink(256, 0, 0, 256, 256, 32));
    ASSERT_EQ(full.size(), 22u * 22u);
    EXPECT_EQ(full[1], Vec3(12.0f / 256, 0, 32.0f / 255));
    EXPECT_EQ(full[22], Vec3(0, 12.0f / 256, 32.0f / 255));

    // Inside a thick stroke a point weighs fully; at the texture's edge its clipped window still counts only ink,
    // and at the stroke's edge the empty texels around it lower its weight.
    const Picture stroke = Ink(256, 0, 0, 48, 256);
    EXPECT_FLOAT_EQ(LetterTracingGame::GetAverageAlpha(stroke, 24, 120, 4), 1.0f);
    EXPECT_FLOAT_EQ(LetterTracingGame::GetAverageAlpha(stroke, 0, 0, 4), 1.0f);
    EXPECT_FLOAT_EQ(LetterTracingGame::GetAverageAlpha(stroke, 47, 120, 4), 5.0f / 9.0f);
    EXPECT_FLOAT_EQ(LetterTracingGame::GetAverageAlpha(stroke, 50, 120, 0), 0.0f); // a window of at least 1

    // A narrow texture is sampled at every texel, with a window of one texel either way.
    const auto narrow = LetterTracingGame::ComputeLetterTracePoints(Ink(30, 10, 10, 11, 11));
    ASSERT_EQ(narrow.size(), 1u);
    EXPECT_EQ(narrow[0], Vec3(10.0f / 30, 10.0f / 30, 1.0f / 9));
}

}
}
