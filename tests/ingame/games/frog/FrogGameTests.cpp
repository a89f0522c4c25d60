#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/text/Label.h"
#include "ingame/games/frog/FrogGame.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"

namespace WendraGame::froggame {
namespace {

constexpr const char* LETTERS = "template: FrogGame\ncontentType: Letters\nadaptation: PseudoRandomAdaptation\n"
                                "minItems: 3\nmaxItems: 3\nadaptationParams: itemOccurs=1\n{}content:\ns\na\nt\n"
                                "p itemType=\"DISTRACTOR\"\nn itemType=\"DISTRACTOR\"";

class FrogGameTest : public GameFixture {
protected:
    explicit FrogGameTest(int width = 1280, int height = 720, GameID edition = GameID::Pimora)
        : GameFixture(edition, width, height) {}

    /// Taps the right flower of every trial until the level ends.
    void PlayShippedLevel(const std::string& name) {
        StartLevel(name);
        int trials = 0;
        while (WaitForAnswers() && trials < 40) {
            TapFlower(true);
            WaitForTheTrialToEnd();
            ++trials;
        }
        EXPECT_GT(trials, 0);
        WaitUntil([&] { return frog().levelEnded(); }, "the level's end");
        LeaveLevel();
        EXPECT_EQ(harness.CountLogged("ERROR"), 0);
    }

    FrogGame& frog() const { return game<FrogGame>(); }

    void StartLetters(const std::string& settings = "") {
        StartLevelText(fmt::format(fmt::runtime(LETTERS), settings));
    }

    /// Taps a flower of that kind by pointer, once the flowers have landed.
    void TapFlower(bool target) {
        ASSERT_TRUE(WaitForAnswers());
        const Ref<BaseTrialObject> flower = trial().GetTargetAnswerObject(target);
        ASSERT_TRUE(flower);
        harness.Click(flower->sceneObject);
    }

    void WaitForTheTrialToEnd() {
        WaitUntil([&] { return trial().trialState() != TrialState::Active; }, "the trial's end", 30);
    }
};

TEST_F(FrogGameTest, TheFrogCatchesTheChosenBeeAndHopsOnOneStepATrialToTheSummary) {
    StartLetters();
    harness.SaveScreenshot("frog-start");
    ASSERT_EQ(frog().flowers.size(), 3u);
    const float avatarX = frog().character->transform->Position().x;

    TapFlower(true);
    harness.Run(0.15);
    EXPECT_TRUE(harness.Find("Frog/Tongue")->GetComponent<LineRenderer>()->Enabled()) << "the tongue reaches out";
    EXPECT_EQ(frog().frogFrame, FrogGame::FrogFrames::EAT);
    harness.SaveScreenshot("frog-tongue");
    WaitForTheTrialToEnd();

    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5);
    EXPECT_LT(frog().character->transform->Position().x, avatarX) << "the avatar has walked a step";
    EXPECT_TRUE(std::ranges::none_of(frog().previousFlowers, [](const Ref<SceneObject>& flower) {
        return bool(flower);
    })) << "the last patch has gone by";
    TapFlower(false);
    harness.Run(1.2);
    harness.SaveScreenshot("frog-escape");
    TapFlower(true);
    WaitForTheTrialToEnd();
    TapFlower(true);
    WaitUntil([&] { return frog().levelEnded(); }, "the level's end");
    harness.Run(3);
    harness.SaveScreenshot("frog-end");
    EXPECT_NEAR(frog().character->transform->Position().x, frog().characterEndX, 0.01f);
    LeaveLevel();
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(FrogGameTest, EveryWrongAnswerModeLetsTheChildReachTheTargetOrEndsTheTrial) {
    struct Case {
        const char* mode;
        bool triesAgain;
    };
    for (const Case c : {Case{"DisableAnswer", true}, Case{"ForceCorrect", true}, Case{"EndShowCorrect", false},
                         Case{"EndNoFeedback", false}}) {
        SCOPED_TRACE(c.mode);
        StartLetters(
            fmt::format("moduleParams: TrialWrongFeedback={} | WrongAnswerCountLimitDuringForceCorrect=3\n", c.mode));
        TapFlower(false);
        if (c.triesAgain) {
            TapFlower(true);
            WaitForTheTrialToEnd();
            EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
        } else {
            WaitForTheTrialToEnd();
        }
        harness.Press(KeyCode::T, {KeyCode::LeftControl});
        LeaveLevelAndItsScreens();
    }
}

TEST_F(FrogGameTest, TheShippedFinnishLevelIsPlayedToItsEndByPointer) {
    PlayShippedLevel("Practice:Letters Frog");
}

struct EnglishFrogGameTest : FrogGameTest {
    EnglishFrogGameTest() : FrogGameTest(1280, 720, GameID::WendraLearnEditable) {}
};

TEST_F(EnglishFrogGameTest, TheShippedEnglishLevelIsPlayedToItsEndByPointer) {
    PlayShippedLevel("More sounds:Frog");
}

TEST_F(FrogGameTest, TenLevelsInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartLetters(); });
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

TEST_F(FrogGameTest, StartedDirectlyTheRobotPlaysTheTestLevelToItsEnd) {
    harness.StartScene("FrogGame");
    ASSERT_TRUE(WaitForAnswers());
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 300);
    EXPECT_GT(game().correctTrialsInLevel(), 0);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

struct Shape {
    int width, height;
};

struct FrogGameShapeTest : testing::WithParamInterface<Shape>, FrogGameTest {
    FrogGameShapeTest() : FrogGameTest(GetParam().width, GetParam().height) {}
};

TEST_P(FrogGameShapeTest, TheFlowersLandInViewWithLargeLettersAndTheFrogAndAvatarStayInSight) {
    StartLetters();
    harness.Run(0.5);
    harness.SaveScreenshot(fmt::format("frog-{}x{}", GetParam().width, GetParam().height));
    for (const Ref<SceneObject>& flower : frog().flowers) {
        const Vec3 seen = Camera::Main()->WorldToViewportPoint(flower->transform->Position());
        EXPECT_GT(seen.x, 0.05f);
        EXPECT_LT(seen.x, 0.95f);
        const Ref<Label> word = flower->GetComponentInChildren<Label>();
        ASSERT_TRUE(word);
        EXPECT_GE(0.71f * word->fontSize * word->transform->WorldScale().y / 2, 0.06f);
    }
    for (const Ref<SceneObject>& figure : {frog().frog, frog().character}) {
        const Vec3 seen = Camera::Main()->WorldToViewportPoint(figure->transform->Position());
        EXPECT_GT(seen.x, 0.02f);
        EXPECT_LT(seen.x, 0.98f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FrogGameShapeTest,
                         testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{2000, 900}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.width, info.param.height); });

}
}
