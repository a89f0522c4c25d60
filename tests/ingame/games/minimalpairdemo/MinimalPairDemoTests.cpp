/*
 * Watches the demonstration that presents two words differing in one sound, and recognises its
 * phases by the colours of the two words. Each pair runs through its phases by itself and then
 * waits for the arrow, whose click leads to the next pair or the level's end. WatchToTheEnd
 * repeats that click for the tests that care only about the outcome. Other tests cover a
 * demonstration placed before another level, a word without its partner, steady memory and the
 * layout on each screen shape.
 */
#include "engine/canvas/Image.h"
#include "engine/text/Label.h"
#include "ingame/games/minimalpairdemo/MinimalPairDemo.h"
#include "ingame/items/objects/UITrialObject.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

// Braces mark the sound that differs, and parentheses name a picture. In the first pair only the
// second word has one, so a test can check a word with a picture beside a word without.
const std::string TWO_PAIRS = "template: MinimalPairDemo\nimageFolder: graphics/picturematching\ncontent:\n"
                              "ku{k}a ku{kk}a(kukka)\nki{s}a ki{ss}a(kissa)\n";

class PairTest : public GameFixture {
protected:
    explicit PairTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    MinimalPairDemo& demo() const { return game<MinimalPairDemo>(); }
    // at() throws if the word does not exist yet, so conditions polled while a pair is being built
    // check the size first.
    const UITrialObject& Word(size_t index) const { return *demo().trialObjects.at(index); }
    Color Ink(size_t index) const { return Word(index).text->color; }
    // An enabled image without a sprite shows nothing and does not count.
    bool PictureOn(size_t index) const {
        const Ref<Image>& picture = Word(index).itemImage;
        return picture->IsActiveAndEnabled() && picture->sprite;
    }
    // The arrow appears only after the last phase, so its presence means that the pair has been
    // played through.
    bool Waiting() const { return demo().forwardButton->ActiveInHierarchy(); }

    void WaitFor(const std::function<bool()>& shown, std::string_view what) { WaitUntil(shown, what, 20); }

    /// Presses the arrow after each pair until the level ends.
    void WatchToTheEnd() {
        // Waits for either the arrow or the level's end, because no further arrow comes after the
        // last pair. The run after the click gives the arrow time to disappear; otherwise the next
        // turn could click it again for the same pair.
        while (!game().levelEnded()) {
            WaitUntil([&] { return Waiting() || game().levelEnded(); }, "the arrow", 30);
            if (game().levelEnded()) break;
            harness.Click(demo().forwardButton);
            harness.Run(0.5);
        }
    }
};

TEST_F(PairTest, EachWordIsShownAloneThenBothInTurnAndLastBothWithTheArrow) {
    StartLevelText(TWO_PAIRS);
    // The phases, as first and second word, are normal and hidden, hidden and normal, normal and
    // dimmed, dimmed and normal, and at last both normal. No two are alike, so waiting for them
    // one after another also proves their order.
    const Color normal = demo().normalColor, dimmed = demo().disabledColor, hidden = demo().hiddenColor;
    WaitFor([&] { return demo().trialObjects.size() == 2 && Ink(0) == normal; }, "the first word alone");
    EXPECT_EQ(Ink(1), hidden);
    EXPECT_FALSE(PictureOn(0)) << "kuka names no picture";
    EXPECT_NE(Word(0).text->text, "kuka") << "the sound that differs is marked";
    harness.SaveScreenshot("pair-start");

    WaitFor([&] { return Ink(1) == normal && Ink(0) == hidden; }, "the second word alone");
    EXPECT_TRUE(PictureOn(1));
    WaitFor([&] { return Ink(0) == normal && Ink(1) == dimmed; }, "both, the first spoken");
    EXPECT_TRUE(PictureOn(1));
    // The picture is dimmed along with its word.
    EXPECT_EQ(Word(1).itemImage->color, dimmed);
    harness.SaveScreenshot("pair-middle");
    WaitFor([&] { return Ink(1) == normal && Ink(0) == dimmed; }, "both, the second spoken");
    EXPECT_FALSE(Waiting());
    WaitFor([&] { return Waiting(); }, "the arrow");
    EXPECT_EQ(Ink(0), normal);
    EXPECT_EQ(Ink(1), normal);
    // White leaves the picture untinted, so it is back at full brightness.
    EXPECT_EQ(Word(1).itemImage->color, Color(1, 1, 1, 1));

    harness.Click(demo().forwardButton);
    harness.Run(0.5);
    EXPECT_FALSE(Waiting());
    // The name is checked because the old pair may still be in place for a while, and the item
    // because a new word may not have received its own yet.
    WaitFor([&] { return demo().trialObjects.size() == 2 && Word(1).Item() && Word(1).Item()->name == "kissa"; },
            "the next pair");
    EXPECT_EQ(game().trialNumber(), 1);
    WatchToTheEnd();
    EXPECT_EQ(game().levelResult(), LevelResult::Passed);
    harness.Run(1);
    harness.SaveScreenshot("pair-end");
}

TEST_F(PairTest, ALevelThatAsksForTheDemonstrationPlaysItFirst) {
    LaunchLevel("DurationPractice:Vowels");
    ASSERT_TRUE(GameModule::FindModule<MinimalPairDemo>()) << "the demonstration comes first";
    WatchToTheEnd();
    // Both halves are needed: the demonstration is itself a trial game, so finding one does not
    // yet mean that the level behind it has begun.
    WaitUntil([] { return GameModule::FindModule<BaseTrialGame>() && !GameModule::FindModule<MinimalPairDemo>(); },
              "the level behind the demonstration");
    EXPECT_EQ(game().currentLevel()->FullName(), "DurationPractice:Vowels");
    PlayToTheEnd();
    LeaveLevelAndItsScreens();
}

TEST_F(PairTest, AWordWithoutItsPairIsShownAloneAndTheArrowFollows) {
    // Announced before the level starts, because the error comes while the trial is being set up.
    harness.ExpectError("A minimal pair needs two words; the trial has only kissa");
    StartLevelText("template: MinimalPairDemo\ncontent:\nkissa\n");
    WaitFor([&] { return Waiting(); }, "the arrow");
    EXPECT_EQ(demo().trialObjects.size(), 1u);
    EXPECT_EQ(Ink(0), demo().normalColor);
    WatchToTheEnd();
}

TEST_F(PairTest, StartedDirectlyTheRobotWatchesItsTestLevelToTheEnd) {
    harness.StartScene("MinimalPairDemo");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    // From here the robot has to press the arrow, as the test itself clicks nothing.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 240);
}

TEST_F(PairTest, MemoryStaysFlatOverTenLevels) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] {
        StartLevelText(TWO_PAIRS);
        WatchToTheEnd();
    });
    // Compared with the third level, which leaves the first two to load what is kept afterwards.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

class PairScreens : public PairTest, public testing::WithParamInterface<ScreenShape> {
protected:
    PairScreens() : PairTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(PairScreens, BothWordsAndTheirPicturesAreTidyAndLargeEnough) {
    const Vec2 screen(GetParam().width, GetParam().height);
    // Each edition is shown a level of its own, so the pairs differ between the shapes.
    LaunchLevel(GetParam().edition == GameID::Pimora ? "DurationPractice:Short and long" : "More sounds:Pin and pen");
    for (int pair = 0; !game().levelEnded(); ++pair) {
        WaitUntil([&] { return Waiting() || game().levelEnded(); }, "the arrow", 30);
        if (game().levelEnded()) break;
        ExpectTidyScreen(screen, "pair " + std::to_string(pair));
        // Goes by the number of words present, so a trial with a single word would be measured
        // too.
        for (size_t word = 0; word < demo().trialObjects.size(); ++word)
            EXPECT_GE(CapitalShare(*Word(word).text), 0.06f) << Word(word).text->text;
        // Every pair is checked, but only the first two are saved as pictures.
        if (pair < 2) harness.SaveScreenshot(fmt::format("pair-{}-{}", GetParam().name, pair));
        harness.Click(demo().forwardButton);
        harness.Run(0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PairScreens, EveryEditionAndShape(), ShapeName);

}
}
