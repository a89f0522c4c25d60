/*
 * Plays short levels that show a word in pieces and then whole, and checks what is on screen, what
 * is logged and when the scene goes away. Two conditions steer most of the tests: the buttons are
 * showing, or the level has ended or its module is gone. A test starts a level from inline text or
 * by a shipped name, waits on such a condition, presses a button by its name and looks at the
 * active trial. The module can vanish once its level has ended, so both conditions ask whether it
 * is there before they touch it.
 */
#include "adaptation/AdaptationBase.h"
#include "ingame/games/joindemo/JoinDemo.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

class JoinDemoTest : public GameFixture {
protected:
    explicit JoinDemoTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    static bool DemoOn() { return static_cast<bool>(GameModule::FindModule<JoinDemo>()); }
    JoinDemo& demo() const { return game<JoinDemo>(); }
    // The short circuit matters: demo() is reached only while the module exists, so this can be
    // polled across the change of scene.
    bool Waiting() const { return DemoOn() && demo().buttons->ActiveInHierarchy(); }
    // A module that is gone counts as over, so a loop or wait on this also finishes when the scene
    // has left between two looks.
    bool Over() const { return !DemoOn() || demo().levelEnded(); }

    /// The trial's pieces in order, and last the whole word after "=".
    std::vector<std::string> Pieces() const {
        std::vector<std::string> texts;
        // Only the MODEL item gets the "=", so comparing the whole list checks the texts, their
        // order and which item is the word: "kissa" gives k, i, s, s, a, =kissa.
        for (const TrialItemPtr& item : demo().activeTrial()->items)
            texts.push_back((item->itemType == ItemType::MODEL ? "=" : "") + item->PlainText());
        return texts;
    }
    // Between words there may be no active trial; the empty string then lets a wait go on asking.
    // An active trial must have at least one item, as back() needs one.
    std::string Word() const { return demo().activeTrial() ? Pieces().back() : ""; }

    void Press(const char* button) {
        // Waiting for either state lets a level that ends too early fail at the next line, not
        // after the full limit of 40.
        WaitUntil([&] { return Waiting() || Over(); }, "the buttons", 40);
        // A fatal assertion leaves only this function: the click is skipped, but the calling test
        // runs on.
        ASSERT_TRUE(Waiting()) << "the level ended before the buttons showed";
        harness.Click(demo().buttons->FindChild(button));
        // Gives the click time to work before the caller asks again, as buttons still showing for
        // the old word could pass for those of the next.
        harness.Run(0.2);
    }

    /// Goes on after every word until the demonstration has left its scene.
    void WatchToTheEnd() {
        while (!Over()) {
            WaitUntil([&] { return Waiting() || Over(); }, "the buttons", 40);
            // The wait above may have finished because the level ended, and Press would report
            // that as a failure, so the end is asked for once more.
            if (!Over()) Press("Next");
        }
        // levelEnded() can turn true while the module is still there, so leaving the scene is a
        // wait of its own.
        WaitUntil([&] { return !DemoOn(); }, "the scene after the demonstration");
    }
};

TEST_F(JoinDemoTest, EachWordIsJoinedFromItsPiecesAndComesAgainUntilTheChildGoesOn) {
    // One word for each way of writing: "kissa" is split into its letters, "ta,lo{talo}" gives the
    // sound of the whole word in braces, the third has a spoken line first and a piece "s" that
    // sounds as "ss", and the last has "none" for its sounds.
    StartLevelText(
        "template: JoinDemo\ncontent:\nkissa | ta,lo{talo} | $sound/instructions/pick,s[ss],u\nq[none],x{none}\n");
    EXPECT_EQ(Pieces(), (std::vector<std::string>{"k", "i", "s", "s", "a", "=kissa"}));
    EXPECT_EQ(game().adaptation()->GetTrialsLeft(true), 4);
    EXPECT_FALSE(Waiting()) << "the buttons wait for the word";

    Press("Again");
    // The word is the same both times, so its text can't tell the repeat from the first showing;
    // the trial number can.
    WaitUntil([&] { return game().trialNumber() == 1 && demo().activeTrial(); }, "the same word again");
    EXPECT_EQ(Word(), "=kissa");
    EXPECT_FALSE(Waiting()) << "shown again from the start";
    EXPECT_FALSE(demo().joinItems[0]->sceneObject->ActiveInHierarchy()) << "the pieces come again one by one";
    // Still 4, as before the press: a repeat uses up none of the four words.
    EXPECT_EQ(game().adaptation()->GetTrialsLeft(true), 4);

    Press("Next");
    WaitUntil([&] { return Word() == "=talo"; }, "the next word");
    EXPECT_EQ(game().activeTrial()->items.back()->presetSoundName, "talo");
    Press("Next");
    WaitUntil([&] { return Word() == "=su"; }, "the last word");
    EXPECT_EQ(game().activeTrial()->GetInstructionCount(), 1) << "the spoken line";
    EXPECT_EQ(game().activeTrial()->items.front()->presetSoundName, "ss");
    EXPECT_EQ(game().activeTrial()->items.front()->PlainText(), "s");
    Press("Next");
    WaitUntil([&] { return Word() == "=qx"; }, "a word without any sound");
    Press("Next"); // its buttons come all the same
    WaitUntil([&] { return !DemoOn(); }, "the scene after the demonstration", 10);
    EXPECT_EQ(harness.CountLogged("Passed level Test:Level"), 1);
}

TEST_F(JoinDemoTest, PiecesStandInARowAboveTheMiddleAndFlyIntoTheWord) {
    // The row runs from -0.75 to 0.75 in equal steps of 1.5 / (count - 1): 0.375 for five pieces,
    // 1.5 for two. A single piece has no step and stands at the left end.
    for (const auto& [count, xs] :
         {std::pair{5, std::vector<float>{-0.75f, -0.375f, 0, 0.375f, 0.75f}}, {1, {-0.75f}}, {2, {-0.75f, 0.75f}}})
        for (int index = 0; index < count; ++index) {
            EXPECT_FLOAT_EQ(JoinDemo::PiecePosition(index, count).x, xs[index]);
            EXPECT_FLOAT_EQ(JoinDemo::PiecePosition(index, count).y, -0.66f);
        }
    StartLevelText("template: JoinDemo\ncontent:\nsusi\n");
    ASSERT_EQ(demo().joinItems.size(), 4u);
    // Four letters make steps of 1.5 / 3 = 0.5, so the second stands at -0.75 + 0.5 = -0.25.
    EXPECT_NEAR(GameObjectExtensions::GetLogicalPositionX(demo().joinItems[1]->sceneObject), -0.25f, 0.01f);
    EXPECT_GT(demo().joinItems[1]->sceneObject->transform->Position().y, 0.f) << "logical y is upside down";
    EXPECT_FALSE(demo().model->sceneObject->ActiveInHierarchy()) << "the word waits";

    // The pieces appear one by one, so once the last is active the row is complete.
    WaitUntil([&] { return demo().joinItems[3]->sceneObject->ActiveInHierarchy(); }, "the last piece");
    harness.SaveScreenshot("joindemo-start");
    // Read while the word is still hidden; the pieces are measured against this point at the end,
    // when they have flown there.
    const Vec3 middle = demo().model->sceneObject->transform->Position();
    WaitUntil([&] { return demo().model->sceneObject->ActiveInHierarchy(); }, "the whole word", 30);
    harness.Run(0.3);
    harness.SaveScreenshot("joindemo-middle");
    WaitUntil([&] { return Waiting(); }, "the buttons", 30);
    for (const Ref<BaseTrialObject>& piece : demo().joinItems) {
        EXPECT_FALSE(piece->sceneObject->ActiveInHierarchy()) << "the pieces have become the word";
        // A piece that is switched off keeps its transform, so where its flight ended can still be
        // read.
        EXPECT_NEAR(glm::distance(piece->sceneObject->transform->Position(), middle), 0, 0.01f);
    }
    EXPECT_NEAR(demo().model->sceneObject->transform->LocalScale().x, 1, 0.01f);
    harness.SaveScreenshot("joindemo-end");
    WatchToTheEnd();
}

TEST_F(JoinDemoTest, ALevelWithAJoinDemoShowsItFirstAndThenStartsOnce) {
    LaunchLevel("Words:Hear the word");
    ASSERT_TRUE(DemoOn()) << "the demonstration comes first";
    WatchToTheEnd();
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<BaseTrialGame>()); },
              "the level behind the demonstration");
    // The level asked for is the current one again, though another level, "Words:Join syllables",
    // was started in front of it.
    EXPECT_EQ(game().currentLevel()->FullName(), "Words:Hear the word");
    EXPECT_EQ(harness.CountLogged("Started level Words:Join syllables"), 1) << "the demonstration started once";
    PlayToTheEnd();
    LeaveLevelAndItsScreens();
}

TEST_F(JoinDemoTest, TheModuleCheatEndsTheDemonstrationAtOnce) {
    StartLevelText("template: JoinDemo\ncontent:\nkissa\n");
    harness.Run(1);
    // No button is pressed here: the cheat alone has to set the result and bring the scene to its
    // end within the limit of 3.
    demo().ProcessModuleCheat();
    EXPECT_EQ(harness.CountLogged("stopping demo!"), 1);
    EXPECT_EQ(game().levelResult(), LevelResult::Cheated);
    WaitUntil([&] { return !DemoOn(); }, "the scene after the demonstration", 3);
}

TEST_F(JoinDemoTest, StartedDirectlyTheRobotWatchesItsTestLevelToTheEnd) {
    harness.StartScene("JoinDemo");
    ASSERT_TRUE(WaitForAnswers());
    // The text matches the start of any level, so exactly one may have started.
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return Over(); }, "the level's end", 240);
    EXPECT_EQ(harness.CountLogged("Passed level JoinDemo"), 1);
}

TEST_F(JoinDemoTest, MemoryStaysFlatOverTenLevels) {
    // The demonstration leaves its scene as soon as it ends, with no summary to sit through.
    std::vector<double> resident;
    for (int level = 0; level < 10; ++level) {
        StartLevelText("template: JoinDemo\ncontent:\nta,lo | ku,u\n");
        WatchToTheEnd();
        resident.push_back(ResidentMemoryMiB());
        harness.Run(5.5);
    }
    fmt::print("resident after each level, MiB: {}\n", fmt::join(resident, " "));
    // Compares the third level with the tenth, so memory that the first two levels take and keep
    // does not count as growth.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

class JoinDemoScreens : public JoinDemoTest, public testing::WithParamInterface<ScreenShape> {
protected:
    // The edition and the size must reach the fixture's constructor, before the test body runs.
    JoinDemoScreens() : JoinDemoTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(JoinDemoScreens, ThePiecesAndTheWordAreTidyAndLargeEnough) {
    LaunchLevel(GetParam().edition == GameID::Pimora ? "Words:Join syllables" : "First sounds:Join the sounds");
    const Vec2 screen(GetParam().width, GetParam().height);
    // `word` serves only the screenshots, which are taken for the first word alone.
    for (int word = 0; !Over(); ++word) {
        // The size is asked first, as back() on an empty list is undefined.
        WaitUntil(
            [&] { return demo().joinItems.size() > 1 && demo().joinItems.back()->sceneObject->ActiveInHierarchy(); },
            "the pieces", 30);
        ExpectTidyScreen(screen, "the pieces");
        for (const Ref<BaseTrialObject>& piece : demo().joinItems)
            EXPECT_GE(CapitalShare(*piece->text), 0.06f) << piece->Item()->name;
        if (word == 0) harness.SaveScreenshot(fmt::format("joindemo-{}-pieces", GetParam().name));
        WaitUntil([&] { return Waiting(); }, "the buttons", 30);
        ExpectTidyScreen(screen, "the word");
        EXPECT_GE(CapitalShare(*demo().model->text), 0.06f);
        if (word == 0) harness.SaveScreenshot(fmt::format("joindemo-{}-word", GetParam().name));
        Press("Next");
        // A new word may take a while to become active; the next round must start with a trial or
        // with the end.
        WaitUntil([&] { return Over() || demo().activeTrial(); }, "the next word");
    }
    WaitUntil([&] { return !DemoOn(); }, "the scene after the demonstration");
}

INSTANTIATE_TEST_SUITE_P(Screens, JoinDemoScreens, EveryEditionAndShape(), ShapeName);

}
}
