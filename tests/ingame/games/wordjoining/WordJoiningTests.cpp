/*
 * Plays the word joining game by clicking words in two columns and checks colours, threads, trial
 * counts and layout. Words are looked up on the board by name for each tap, so the tests don't
 * depend on where a word was placed. Joining a pair ends one trial while the board stays for the
 * next, and a level ends when its pairs are used up. The later tests cover a word without a
 * partner, play by the robot, memory over ten levels and each edition and screen shape.
 */
#include <gmock/gmock.h>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Label.h"
#include "ingame/games/wordjoining/WordJoining.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/UITrialObject.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

// Each content line holds the two partners of one pair, so the six words make three trials.
const std::string THREE_PAIRS = "template: TolvaniSynonyms\ntrialCount: 3\ncontent:\niso, suuri\npieni, pikku\n"
                                "nopea, vikkelä\n";

class JoiningTest : public GameFixture {
protected:
    explicit JoiningTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    WordJoining& joining() const { return game<WordJoining>(); }

    // Both columns are searched and the first word with that name is returned, so names must be
    // unique on the board. Hidden words are found as well, unlike in Column.
    Ref<WordJoiningItem> Word(const std::string& name) const {
        for (const Ref<SceneObject>& column : {joining().leftItems, joining().rightItems})
            for (const Ref<SceneObject>& child : column->Children())
                if (const auto word = child->GetComponent<WordJoiningItem>(); word && word->item->name == name)
                    return word;
        // Throwing instead of returning null lets callers use the result directly; a mistyped name
        // then fails the test with the word in the message.
        throw std::runtime_error("No word " + name);
    }

    // The 0.2 seconds let the game react before colours are read, yet are short enough that a
    // wrong pair is still flashing.
    void Tap(const std::string& name) {
        harness.Click(Word(name)->button->sceneObject);
        harness.Run(0.2);
    }

    Color Shade(const std::string& name) const { return Word(name)->textBackground->color; }

    // Only active children are listed, in child order, so the result is empty once the words have
    // been hidden. Each active child must carry a WordJoiningItem.
    std::vector<std::string> Column(const Ref<SceneObject>& column) const {
        std::vector<std::string> names;
        for (const Ref<SceneObject>& child : column->Children())
            if (child->ActiveSelf()) names.push_back(child->GetComponent<WordJoiningItem>()->item->name);
        return names;
    }

    /// Joins every pair not joined yet, by pointer.
    void JoinTheRest() {
        while (WaitForAnswers()) {
            const int number = game().trialNumber();
            const Ref<BaseTrialObject> first = trial().GetTargetAnswerObject(true);
            ASSERT_TRUE(first);
            harness.Click(first->GetComponent<WordJoiningItem>()->button->sceneObject);
            harness.Run(0.2);
            // The same question is asked again after the first click, because the answer has to be
            // the partner now. Fetching both words before clicking would not take the selection
            // into account.
            const Ref<BaseTrialObject> second = trial().GetTargetAnswerObject(true);
            ASSERT_TRUE(second);
            harness.Click(second->GetComponent<WordJoiningItem>()->button->sceneObject);
            // The number is compared with the one saved before the clicks, and the level's end
            // counts too since no new trial follows the last pair.
            WaitUntil([&] { return game().trialNumber() != number || game().levelEnded(); }, "the next pair", 10);
        }
    }

    void WaitForTheSummary() {
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    }
};

TEST_F(JoiningTest, PartnersAreJoinedByAThreadAndAWrongPairFlashesForASecond) {
    StartLevelText(THREE_PAIRS);
    std::vector<std::string> words = Column(joining().leftItems);
    const std::vector<std::string> right = Column(joining().rightItems);
    ASSERT_EQ(words.size(), 3u);
    ASSERT_EQ(right.size(), 3u);
    // The two columns are merged and compared without order, so the test doesn't fix which partner
    // stands on which side or in which row.
    words.insert(words.end(), right.begin(), right.end());
    EXPECT_THAT(words, testing::UnorderedElementsAre("iso", "suuri", "pieni", "pikku", "nopea", "vikkelä"));
    for (const std::string& name : Column(joining().leftItems)) {
        EXPECT_FALSE(Word(name)->leftDot->ActiveSelf()) << "only the dot that faces the other column";
        EXPECT_TRUE(Word(name)->rightDot->ActiveSelf());
        // The pair member leads from a left word to its partner in the right column, whose right
        // dot faces away from the other words and must be hidden.
        EXPECT_FALSE(Word(Word(name)->pair->name)->rightDot->ActiveSelf());
    }
    harness.SaveScreenshot("joining-start");

    Tap("iso");
    EXPECT_EQ(Shade("iso"), joining().selectedColor);
    Tap("iso");
    EXPECT_EQ(Shade("iso"), joining().idleColor) << "a second tap unselects";
    EXPECT_EQ(game().wrongAnswerClickedTimesOnTrial(), 0) << "and costs nothing";

    Tap("iso");
    Tap("pieni");
    EXPECT_EQ(Shade("iso"), joining().wrongColor);
    EXPECT_EQ(Shade("pieni"), joining().wrongColor);
    EXPECT_FALSE(joining().itemsCanvas->interactable) << "the board waits while the pair flashes";
    harness.SaveScreenshot("joining-wrong");
    // Tap has already run 0.2 seconds, so the colours are read 1.3 seconds after the second click,
    // past the one-second flash.
    harness.Run(1.1);
    EXPECT_TRUE(joining().itemsCanvas->interactable);
    EXPECT_EQ(Shade("iso"), joining().idleColor);
    EXPECT_EQ(trial().trialState(), TrialState::Active) << "a wrong pair does not end the trial";

    // The partners are tapped in the order opposite to their line in the level text, which shows
    // that either word may come first. It also makes "suuri" the owner of the thread checked
    // below.
    Tap("suuri");
    Tap("iso");
    EXPECT_EQ(Shade("iso"), joining().joinedColor);
    EXPECT_EQ(Shade("suuri"), joining().joinedColor);
    EXPECT_FALSE(Word("iso")->button->IsInteractable());
    const Ref<Image> thread = Word("suuri")->line;
    ASSERT_TRUE(thread->sceneObject->ActiveSelf()) << "the thread is drawn from the word tapped first";
    // Its two ends are on the two words' dots.
    const RectTransform& band = *thread->GetComponent<RectTransform>();
    // The thread is a stretched rectangle, so its ends are the middles of its left and right
    // edges. With x = 0, width 200 and a centre at y = 0 they would be (0, 0) and (200, 0).
    // Converting them to screen space applies the thread's own rotation and scale, and each may
    // lie less than 3 pixels from its dot.
    const Rect local = band.LocalRect();
    const Vec2 start = band.LocalToScreen(Vec2(local.x, local.Center().y));
    const Vec2 end = band.LocalToScreen(Vec2(local.x + local.width, local.Center().y));
    EXPECT_LT(glm::distance(start, Word("suuri")->VisibleDot()->LocalToScreen(Vec2(0))), 3);
    EXPECT_LT(glm::distance(end, Word("iso")->VisibleDot()->LocalToScreen(Vec2(0))), 3);
    // Trials are numbered from 0, so 1 means that the second has begun.
    WaitUntil([&] { return game().trialNumber() == 1; }, "the first pair's trial to end", 5);
    EXPECT_EQ(game().wrongTrialsInLevel(), 1) << "a wrong pair first makes the trial wrong";

    ASSERT_TRUE(WaitForAnswers());
    // This spoils the second trial as well, and does so while a joined pair is on the board: the
    // reset after the flash must return "pieni" to idle without touching "iso".
    Tap("pieni");
    Tap("nopea");
    harness.Run(1.1);
    EXPECT_EQ(Shade("iso"), joining().joinedColor) << "joined words keep their colour";
    EXPECT_EQ(Shade("pieni"), joining().idleColor);
    harness.SaveScreenshot("joining-middle");
    JoinTheRest();
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 10);
    harness.Run(1.2);
    EXPECT_TRUE(Column(joining().leftItems).empty()) << "the words leave a second into the ending";
    WaitForTheSummary();
    harness.Run(4);
    harness.SaveScreenshot("joining-end");
    // Trial one was spoilt by "iso" with "pieni" and trial two by "pieni" with "nopea". Only the
    // third, played by JoinTheRest, had no mistake, which gives one right and two wrong.
    EXPECT_EQ(game().correctTrialsInLevel(), 1);
    EXPECT_EQ(game().wrongTrialsInLevel(), 2);
    LeaveLevelAndItsScreens();
}

TEST_F(JoiningTest, EveryWrongAnswerModeKeepsTheBoardUntilEveryPairIsJoined) {
    for (const std::string mode : {"EndNoFeedback", "EndShowCorrect", "ForceCorrect", "DisableAnswer"}) {
        // Names the mode in any failure message, since all four pass through the same lines.
        SCOPED_TRACE(mode);
        StartLevelText("template: TolvaniSynonyms\ntrialCount: 3\nmoduleParams: TrialWrongFeedback=" + mode +
                       "\ncontent:\niso, suuri\npieni, pikku\nnopea, vikkelä\n");
        ASSERT_TRUE(WaitForAnswers());
        Tap("iso");
        Tap("pieni");
        harness.Run(1.1);
        EXPECT_EQ(trial().trialState(), TrialState::Active);
        JoinTheRest();
        WaitForTheSummary();
        // The single wrong pair costs only the trial it happened in, whatever the mode; the other
        // two pairs still count as right.
        EXPECT_EQ(game().wrongTrialsInLevel(), 1);
        EXPECT_EQ(game().correctTrialsInLevel(), 2);
        LeaveLevel();
    }
}

TEST_F(JoiningTest, AnUnpairedLastWordIsLoggedAndLeftOffTheBoard) {
    // The expected error is announced before the step that logs it.
    harness.ExpectError("The word pieni has no partner to join");
    StartLevelText(THREE_PAIRS);
    TrialPtr odd = std::make_shared<Trial>();
    for (const char* text : {"iso", "suuri", "pieni"})
        odd->AddItem(TrialItem::FromText(text));
    game().trialItemFactory()->ResetTrialItems();
    // GenerateTrial takes no argument and works on the game's active trial, so the odd trial has
    // to be put in place first. Of its three words "iso" and "suuri" form a pair and remain, while
    // "pieni" is dropped, leaving two.
    game().SetActiveTrial(odd);
    const std::optional<TrialItems> shown = joining().GenerateTrial();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), 2u);
    EXPECT_EQ(harness.CountLogged("The word pieni has no partner to join"), 1);
}

TEST_F(JoiningTest, StartedDirectlyTheRobotPlaysItsTestLevelToTheEnd) {
    harness.StartScene("WordJoining");
    ASSERT_TRUE(WaitForAnswers());
    // Starting the scene directly must start its test level exactly once.
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 120);
}

TEST_F(JoiningTest, MemoryStaysFlatOverTenLevels) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] {
        StartLevelText(THREE_PAIRS);
        JoinTheRest();
    });
    // Growth is measured from the third level to the tenth, so what the first levels load once is
    // left out.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

class JoiningScreens : public JoiningTest, public testing::WithParamInterface<ScreenShape> {
protected:
    JoiningScreens() : JoiningTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(JoiningScreens, TheWordsAreTidyAndLargeEnough) {
    const Vec2 screen(GetParam().width, GetParam().height);
    StartLevel(GetParam().edition == GameID::Pimora ? "Words:Word pairs" : "Long vowels:Words that go together");
    for (int pair = 0; WaitForAnswers(); ++pair) {
        // A short pause lets the board settle before its layout is judged, and this is repeated
        // for each pair because joined words and threads change the picture.
        harness.Run(0.3);
        ExpectTidyScreen(screen, "pair " + std::to_string(pair));
        for (const std::string& name : Column(joining().leftItems))
            EXPECT_GE(CapitalShare(*Word(name)->GetComponent<UITrialObject>()->text), 0.06f) << name;
        if (pair == 0) harness.SaveScreenshot(fmt::format("joining-{}-start", GetParam().name));
        if (pair == 2) harness.SaveScreenshot(fmt::format("joining-{}-middle", GetParam().name));
        const int number = game().trialNumber();
        // The pair is joined here, not through JoinTheRest, which would play all the remaining
        // pairs without a stop for the checks. As there, the second word is asked for only after
        // the first was clicked.
        for (int tap = 0; tap < 2; ++tap) {
            const Ref<BaseTrialObject> next = trial().GetTargetAnswerObject(true);
            ASSERT_TRUE(next);
            harness.Click(next->GetComponent<WordJoiningItem>()->button->sceneObject);
            harness.Run(0.2);
        }
        WaitUntil([&] { return game().trialNumber() != number || game().levelEnded(); }, "the next pair", 10);
    }
    // The summary is optional here: if none appears in time, RunUntil gives false and the end
    // picture is skipped without failing the test.
    if (harness.RunUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, 10)) {
        harness.Run(4);
        harness.SaveScreenshot(fmt::format("joining-{}-end", GetParam().name));
    }
    // The level is left only if its game module still exists, as it may have closed by itself.
    if (GameModule::FindModule<BaseTrialGame>()) LeaveLevelAndItsScreens();
}

// ShapeName builds each test's name from its parameter, so a failure shows which screen it belongs
// to.
INSTANTIATE_TEST_SUITE_P(Screens, JoiningScreens, EveryEditionAndShape(), ShapeName);

}
}
