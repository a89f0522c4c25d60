/*
 * Plays the story game and checks how its sentences are read aloud, coloured and laid out. A
 * sentence's words are highlighted and spoken in turn, then canSkip is set and the skip button
 * leads on, so the tests wait for the reading before they skip. What shows at a moment is read
 * from the game's own textItems and highlight panel. Further tests end a level early, let the
 * robot read and try the screen shapes of the editions.
 */
#include "adaptation/Trial.h"
#include "core/sound/BaseSoundEngine.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/text/Label.h"
#include "ingame/games/story/StoryGame.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

class StoryTest : public GameFixture {
protected:
    explicit StoryTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    StoryGame& story() const { return game<StoryGame>(); }

    /// The words of the row as they show now.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const StoryGame::StoryItemHolder& holder : story().textItems)
            if (holder.text) texts.push_back(holder.text->text);
        return texts;
    }

    /// The word under the highlight, or "" when none is.
    std::string Highlighted() const {
        // The panel decides whether a word is highlighted, and the white colour tag at the start
        // of a label tells which. A shown panel without a white word gives "?", so that it is not
        // mistaken for the resting state.
        if (!story().highlightPanel->sceneObject->ActiveSelf()) return "";
        for (const StoryGame::StoryItemHolder& holder : story().textItems)
            if (holder.text && holder.text->text.starts_with("<#FFFFFF>")) return holder.item->PlainText();
        return "?";
    }

    void WaitForTheSentenceRead() {
        // The level's end counts too, because a level that ends during the reading may not set
        // canSkip any more.
        WaitUntil([&] { return story().canSkip || game().levelEnded(); }, "the sentence to be read", 30);
    }

    void Skip() {
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(story().skipButton->ActiveInHierarchy());
        harness.Click(story().skipButton);
        harness.Run(0.5);
    }
};

TEST_F(StoryTest, TheSentenceIsReadWordByWordWithTheHighlightOnTheWordBeingSpoken) {
    progress().SetSetting(ProgressID::letterCase, ItemCase::LowerCase);
    StartLevel("Words:Story");
    // The picture holds index 0 and has no label, so the words begin at 1, and index 2 further
    // down is the second word, nä-kee.
    ASSERT_EQ(story().textItems.size(), 4u) << "the picture and three words";
    EXPECT_EQ(story().textItems[0].item->itemType, ItemType::POSTVIEW);
    EXPECT_FALSE(story().textItems[0].text);
    EXPECT_FALSE(story().skipButton->ActiveSelf()) << "not before the sentence is read";

    // The highlight moves along the words in order, each while its own clip plays.
    std::vector<std::string> highlighted;
    // The row is sampled every 0.05 seconds and a word is noted when it differs from the last one,
    // so a long word counts once.
    while (!story().canSkip) {
        harness.Run(0.05);
        const std::string now = Highlighted();
        if (!now.empty() && (highlighted.empty() || highlighted.back() != now)) {
            highlighted.push_back(now);
            EXPECT_TRUE(game().trialSoundEngine()->IsPlaying()) << now << " is spoken while it is highlighted";
            if (highlighted.size() == 2) harness.SaveScreenshot("story-reading");
        }
    }
    EXPECT_EQ(highlighted, (std::vector<std::string>{"Kis-sa", "nä-kee", "ke-rän."}));
    EXPECT_EQ(Highlighted(), "");
    EXPECT_TRUE(story().image->Enabled()) << "the sentence's picture shows";
    EXPECT_TRUE(story().skipButton->ActiveSelf());

    // A tapped word is spoken again, alone and highlighted.
    const Ref<Label> second = story().textItems[2].text;
    harness.Click(second->sceneObject);
    harness.Run(0.1);
    EXPECT_EQ(Highlighted(), "nä-kee");
    EXPECT_TRUE(game().trialSoundEngine()->IsPlaying());
    WaitUntil([&] { return Highlighted().empty(); }, "the word to end", 5);
    harness.SaveScreenshot("story-read");

    Skip();
    ASSERT_TRUE(WaitForAnswers());
    // The row now holds the second sentence, so its items are fetched anew and not kept across a
    // skip.
    EXPECT_EQ(story().textItems[1].item->PlainText(), "Ke-rä");
    // During the reading a tap is refused.
    harness.Run(0.1);
    harness.Click(story().textItems[3].text->sceneObject);
    harness.Run(0.1);
    EXPECT_NE(Highlighted(), "lat-ti-al-la.");
    WaitForTheSentenceRead();
    Skip();
    // Two sentences have been skipped by now; these are the last two of four.
    for (int sentence = 3; sentence <= 4; ++sentence) {
        ASSERT_TRUE(WaitForAnswers());
        WaitForTheSentenceRead();
        if (sentence == 4) harness.SaveScreenshot("story-end");
        Skip();
    }
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 20);
    LeaveLevelAndItsScreens();
}

TEST_F(StoryTest, ALevelEndedMidSentenceReadsNoFurther) {
    StartLevel("Words:Story");
    WaitUntil([&] { return !Highlighted().empty(); }, "the first word");
    game().EndLevel();
    harness.Step();
    EXPECT_FALSE(game().trialSoundEngine()->IsPlaying());
    // The ending leaves the scene soon, as a story sums nothing up.
    const Ref<StoryGame> level = &story();
    for (int frame = 0; frame < 90 && level; ++frame) {
        ASSERT_EQ(Highlighted(), "") << "no word is read after the level's end";
        EXPECT_FALSE(game().trialSoundEngine()->IsPlaying());
        harness.Step();
    }
}

TEST_F(StoryTest, WordsTakeTheNextColourAcrossSentencesAndLoseTheirDotsWithoutSyllableMarks) {
    harness.AllowError("Sound not found for");
    progress().SetSetting(ProgressID::letterCase, ItemCase::LowerCase);
    StartLevelText("template: StoryGame\ncontent:\ngroup:\nSa-lis-sa\non\nhil-jais-ta.\ngroup:\nko-li-naa.\n");
    // With three colours, four words in a row get red, green, blue and red again. The dots between
    // syllables are black, so the word's colour is set again after each: x-y has blue before both
    // letters.
    story().wordColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    const int first = story().colorIndex;
    EXPECT_EQ(story().ColorHyphenate("Sa-lis-sa"), "<#FF0000>Sa<#000000>·<#FF0000>lis<#000000>·<#FF0000>sa")
        << "after " << first;
    EXPECT_EQ(story().ColorHyphenate("on"), "<#00FF00>on");
    EXPECT_EQ(story().ColorHyphenate("x-y"), "<#0000FF>x<#000000>·<#0000FF>y");
    EXPECT_EQ(story().ColorHyphenate("ko"), "<#FF0000>ko");
    EXPECT_EQ(story().GetWait(1.3f), 1.3f);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    EXPECT_FLOAT_EQ(story().GetWait(1.3f), 0.13f) << "a robot waits a tenth";
    Tolvani::TolvaniInstance()->SetTestRobotActive(false);
}

TEST_F(StoryTest, StartedDirectlyTheRobotReadsTheStoryToItsEnd) {
    harness.StartScene("StoryGame");
    ASSERT_TRUE(WaitForAnswers());
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 120);
}

class StoryScreens : public StoryTest, public testing::WithParamInterface<ScreenShape> {
protected:
    StoryScreens() : StoryTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(StoryScreens, ThePageAndItsWordsAreTidyAndLargeEnough) {
    const Vec2 screen(GetParam().width, GetParam().height);
    StartLevel(GetParam().edition == GameID::Pimora ? "Words:Story" : "Two letters one sound:The cat in the sun");
    // WaitForAnswers turns false when no further sentence comes, which ends the loop; the level
    // may also end while a sentence is being read.
    for (int sentence = 0; WaitForAnswers(); ++sentence) {
        WaitForTheSentenceRead();
        if (game().levelEnded()) break;
        ExpectTidyScreen(screen, "sentence " + std::to_string(sentence));
        for (const StoryGame::StoryItemHolder& holder : story().textItems)
            if (holder.text) EXPECT_GE(CapitalShare(*holder.text), 0.06f) << holder.text->text;
        if (sentence == 0 || sentence == 3)
            harness.SaveScreenshot(fmt::format("story-{}-{}", GetParam().name, sentence));
        Skip();
    }
    // The story may already have left its scene by itself, and then there is no level to leave.
    if (GameModule::FindModule<BaseTrialGame>()) LeaveLevelAndItsScreens();
}

INSTANTIATE_TEST_SUITE_P(Screens, StoryScreens, EveryEditionAndShape(), ShapeName);

}
}
