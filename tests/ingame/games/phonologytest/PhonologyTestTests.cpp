/*
 * Plays levels in which a row of picture cards is sounded and one card is then picked, and checks
 * the lighting of the cards, the moments when taps are taken and the counts of right and wrong
 * trials. The fixture reads the cards from the item factory and the playing state from the trial
 * behaviour, and WatchTheRow samples both frame by frame. Play, Answer and PlayToTheEnd give the
 * answers, while levels written as text set up the rarer cases. Timing matters in several tests,
 * which act while sounds are still playing.
 */
#include "core/sound/BaseSoundEngine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "ingame/games/phonologytest/PhonologyTest.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/TrialObject.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

constexpr const char* ENGLISH_LEVEL = "First sounds:Same first sound";
constexpr const char* FINNISH_LEVEL = "Practice:Same first sound";

class PhonologyTestTest : public GameFixture {
protected:
    explicit PhonologyTestTest(GameID id = GameID::WendraLearnEditable, int width = 1280, int height = 720)
        : GameFixture(id, width, height) {}

    PhonologyTest& phonology() const { return game<PhonologyTest>(); }
    // The behaviour is fetched and cast on each call, so the reference follows the game's current
    // one. It must not be used while the game has no behaviour of this type, as the result of the
    // cast is dereferenced unchecked.
    PhonologyTestTrialBehaviour& behaviour() const {
        return *game().trialBehaviour().As<PhonologyTestTrialBehaviour>();
    }

    // Objects that are inactive in the hierarchy are left out, so the count is of what is on the
    // screen, and an index is a place among those cards in the factory's order.
    std::vector<Ref<SpriteTrialObject>> Cards() const {
        std::vector<Ref<SpriteTrialObject>> cards;
        for (const Ref<BaseTrialObject>& object : game().trialItemFactory()->activeTrialObjects)
            if (object && object->sceneObject->ActiveInHierarchy()) cards.push_back(object.As<SpriteTrialObject>());
        return cards;
    }

    /// What the child sees while the trial's sounds play, frame by frame until the cards take taps: the place of the
    /// one lit card, or -1 while a sound plays with every card greyed. Repeats are left out.
    std::vector<int> WatchTheRow() {
        std::vector<int> seen;
        // The loop below runs only while the instruction plays. Called before the row has started,
        // it would end at once and return nothing.
        WaitUntil([&] { return behaviour().InstructionPlaying(); }, "the row to play", 20);
        while (behaviour().InstructionPlaying()) {
            const auto cards = Cards();
            // If several cards were lit at once this would keep the last of them, so litCount is
            // checked separately to make such a frame fail.
            int lit = -1;
            int litCount = 0;
            for (size_t place = 0; place < cards.size(); ++place)
                if (!cards[place]->IsDisabled()) lit = static_cast<int>(place), ++litCount;
            EXPECT_LE(litCount, 1) << "one card sounds at a time";
            EXPECT_FALSE(trial().ItemsClickableStatus) << "no taps while the row plays";
            // Frames in which no sound plays are not recorded. Otherwise a silent gap with all
            // cards greyed would put a -1 between two cards: -1, -1, 0, gap, 1 has to give {-1, 0,
            // 1}.
            if (game().trialSoundEngine()->IsPlaying() && (seen.empty() || seen.back() != lit)) seen.push_back(lit);
            harness.Step();
        }
        return seen;
    }
};

TEST_F(PhonologyTestTest, TheOwlsWordComesFirstThenEachCardLitInTurnThenTheCardsTakeTaps) {
    LaunchLevel(ENGLISH_LEVEL);
    WaitUntil([&] { return game().activeTrial() && !Cards().empty(); }, "the cards", 30);
    EXPECT_EQ(Cards().size(), 3u) << "the model is no card";
    harness.SaveScreenshot("phonologytest-row");
    // The leading -1 is the model's word, heard with all cards greyed; then each of the three
    // cards is lit once, from the first place to the last.
    EXPECT_EQ(WatchTheRow(), (std::vector<int>{-1, 0, 1, 2}));
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(trial().ItemsClickableStatus);
    for (const auto& card : Cards())
        EXPECT_FALSE(card->IsDisabled());
    harness.SaveScreenshot("phonologytest-answers");

    // Under EndShowCorrect a wrong card ends the trial, and the right one is left on show.
    ASSERT_TRUE(Answer(false));
    harness.Run(0.3);
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    EXPECT_NE(trial().trialState(), TrialState::Active);
    harness.SaveScreenshot("phonologytest-wrong");
    // One trial has already ended wrong. These seven answers bring the level to eight trials, and
    // the six R among them are the six correct ones expected below.
    Play("RRWRRRR");
    EXPECT_FALSE(WaitForAnswers());
    EXPECT_EQ(game().correctTrialsInLevel(), 6);
    LeaveLevelAndItsScreens();
}

TEST_F(PhonologyTestTest, WithoutAModelOnlyTheTargetIsHeardAndAReplayWhileItPlaysIsRefused) {
    // Neither group has a line marked as the model, which is what makes HasModel false here. There
    // are two groups, so two right answers finish the level.
    StartLevelText("template: PhonologyTest\nimageFolder: graphics/picturematching\ncontent:\ngroup:\n"
                   "cat image=\"cat\" sound=\"cat\" target=\"true\"\ndog image=\"dog\" sound=\"dog\"\n"
                   "group:\nsun image=\"sun\" sound=\"sun\" target=\"true\"\npig image=\"pig\" sound=\"pig\"\n");
    EXPECT_FALSE(phonology().HasModel());
    game().ReplayStimuliInternal();
    EXPECT_TRUE(behaviour().InstructionPlaying());
    EXPECT_FALSE(trial().ItemsClickableStatus) << "a replay takes the taps away while it plays";
    // This second request has to come while the replay started above is still playing. It is
    // refused with a log line, and the count of 1 shows that the first request was not.
    game().PlayTrialInstruction();
    EXPECT_EQ(harness.CountLogged("Trying to replay trial instructions while the old one is still playing."), 1);
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(trial().ItemsClickableStatus);
    Play("RR");
    EXPECT_FALSE(WaitForAnswers());
    LeaveLevelAndItsScreens();
}

TEST_F(PhonologyTestTest, AWrongCardWhoseReplayFindsTheTrialsSoundsStillPlayingLeadsOnToTheNextTrial) {
    LaunchLevel(ENGLISH_LEVEL);
    // These settings are put on the trial after the launch and before any answer, so the wrong tap
    // below already meets them.
    trial().feedback.wrong = TrialWrongFeedback::EndShowCorrect;
    trial().feedback.repeatSoundAfterWrong = true;
    ASSERT_TRUE(WaitForAnswers());
    // The feedback shows the right card and plays the trial's sounds again a second after the wrong tap, and lets
    // the trial go when they have been played; here they are still playing then.
    ASSERT_TRUE(Answer(false));
    harness.Run(0.5);
    // Half a second after the wrong tap the sounds are started by hand, so they are under way when
    // the feedback asks for them at one second. The next run goes on to 1.5 seconds, past that
    // point.
    phonology().ReplayStimuliInternal();
    ASSERT_TRUE(behaviour().InstructionPlaying());
    harness.Run(1);
    // The refusal in the log proves that the two replays really met. Without it the test could
    // pass without having reached the case it is about.
    EXPECT_EQ(harness.CountLogged("Trying to replay trial instructions while the old one is still playing."), 1);
    ASSERT_TRUE(WaitForAnswers()) << "the next trial never came";
    // The wrong trial was number 0, so 1 is the trial straight after it: none was skipped and none
    // was played twice.
    EXPECT_EQ(game().trialNumber(), 1);
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
    PlayToTheEnd();
    LeaveLevelAndItsScreens();
}

TEST_F(PhonologyTestTest, FeedbackAndHintLinesAreNoCardsAndTheNextTrialWaitsUntilTheyHaveBeenSaid) {
    // The first group has seven lines, and four of them have a role given by their text: a model,
    // two feedback lines and a hint. That leaves three cards. The second group has a model and two
    // cards, and writes its role in lower case, which must be recognised too.
    StartLevelText("template: PhonologyTest\nimageFolder: graphics/picturematching\n"
                   "moduleParams: playModelSoundFirst=false | fitImages=true\nadaptationParams: fixedOrder=true\n"
                   "content:\ngroup:\n"
                   "sun text=\"MODEL\" sound=\"sun\"\nyes text=\"feedbackCorrect\" sound=\"sock\"\n"
                   "no text=\"feedbackWrong\" sound=\"sun\"\nhint text=\"Tutorial\" sound=\"sock\"\n"
                   "sock image=\"sock\" sound=\"sock\" target=\"true\"\ncat image=\"cat\" sound=\"cat\"\n"
                   "dog image=\"dog\" sound=\"dog\"\ngroup:\nmap text=\"model\" sound=\"map\"\n"
                   "man image=\"man\" sound=\"man\" target=\"true\"\nbed image=\"bed\" sound=\"bed\"\n");
    ASSERT_EQ(Cards().size(), 3u);
    EXPECT_TRUE(phonology().HasModel());
    for (const auto& card : Cards()) {
        // With fitImages the front picture is scaled by its own pixels per unit over those of the
        // card's back plus 200. If both were 100, the scale would be 100 / 300, about 0.333.
        const float expected = card->FrontSprite()->pixelsPerUnit / (card->BackSprite()->pixelsPerUnit + 200);
        EXPECT_NEAR(card->frontSpriteRenderer->transform->LocalScale().x, expected, 1e-5f);
    }
    // The number is kept from before the answer, to show that the game is still on the same trial
    // when the spoken lines end.
    const int number = game().trialNumber();
    ASSERT_TRUE(Answer(false));
    harness.Step(2);
    EXPECT_TRUE(phonology().audioIndicator->ActiveSelf()) << "the owl says the wrong-answer line";
    EXPECT_TRUE(game().levelAnimPlaying());
    WaitUntil([&] { return !game().levelAnimPlaying(); }, "the feedback and the hint", 20);
    EXPECT_EQ(game().trialNumber(), number) << "the trial waited for them";
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(Cards().size(), 2u);
    Play("R");
    EXPECT_FALSE(WaitForAnswers());
    LeaveLevelAndItsScreens();
}

TEST_F(PhonologyTestTest, StartedDirectlyBothScenesPlayTheirTestLevelsAndTheRobotPlaysThemToTheEnd) {
    for (const char* scene : {"PhonologyTest", "PhonologyTestLarge"}) {
        SCOPED_TRACE(scene);
        harness.StartScene(scene);
        ASSERT_TRUE(WaitForAnswers());
        // The two scenes differ in the size of their test level's trials: three cards in the first
        // and four in the other.
        EXPECT_EQ(Cards().size(), std::string(scene) == "PhonologyTest" ? 3u : 4u);
        Tolvani::TolvaniInstance()->SetTestRobotActive(true);
        WaitUntil([&] { return game().levelEnded(); }, "the level's end", 300);
        // The robot is turned off before the next scene starts, or it could answer while that
        // scene's cards are still being counted.
        Tolvani::TolvaniInstance()->SetTestRobotActive(false);
        LeaveLevelAndItsScreens();
    }
    // The count runs over both rounds of the loop, so 2 means one start for each scene.
    EXPECT_EQ(harness.CountLogged("Started level"), 2);
}

class PhonologyTestFinnish : public PhonologyTestTest {
protected:
    PhonologyTestFinnish() : PhonologyTestTest(GameID::Pimora) {}
};

TEST_F(PhonologyTestFinnish, TheCourseLevelIsPlayedByPointerToItsSummary) {
    StartLevel(FINNISH_LEVEL);
    // Eight answers, two of them wrong, which leaves the six correct trials expected below.
    Play("RWRRWRRR");
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary", 60);
    harness.Run(3);
    harness.SaveScreenshot("phonologytest-end");
    EXPECT_EQ(game().correctTrialsInLevel(), 6);
    LeaveLevelAndItsScreens();
}

class PhonologyTestAspect : public PhonologyTestTest, public testing::WithParamInterface<ScreenShape> {
protected:
    // The same tests' fixture is built with the edition and size of the parameter, in place of its
    // defaults.
    PhonologyTestAspect() : PhonologyTestTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(PhonologyTestAspect, TheCardsAndTheOwlAreTidyAndLargeEnough) {
    const Vec2 screen(GetParam().width, GetParam().height);
    StartLevel(GetParam().edition == GameID::Pimora ? FINNISH_LEVEL : ENGLISH_LEVEL);
    ExpectTidyScreen(screen, "the cards");
    harness.SaveScreenshot("phonologytest-" + std::string(GetParam().name));
    PlayToTheEnd();
    LeaveLevelAndItsScreens();
}

INSTANTIATE_TEST_SUITE_P(Screens, PhonologyTestAspect, EveryEditionAndShape(), ShapeName);

}
}

namespace WendraGame {
namespace {

TEST_F(PhonologyTestTest, TenLevelsInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartLevel(ENGLISH_LEVEL); });
    fmt::print("resident after each level, MiB: {}\n", fmt::join(resident, " "));
    // Growth is measured from the third level to the tenth, so what the first two levels load and
    // keep does not count against the limit.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

}
}
