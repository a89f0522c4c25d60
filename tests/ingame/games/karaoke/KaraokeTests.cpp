/*
 * Drives a game that shows a text while its recording plays, lights one word after another at
 * given times and then offers answers. The tests find the lit word by the colour of its first
 * character in the label, so the timing is measured on the text itself. Most of them start a
 * level, wait for the light or the answers, answer with letters such as "RW" for right and wrong,
 * and leave the level. A test of the reading has to launch its level without waiting for the
 * answers, because these come only when the recording is over.
 */
#include "engine/routine/Time.h"
#include "engine/text/Label.h"
#include "ingame/games/karaoke/Karaoke.h"
#include "ingame/items/objects/TextAnswerObjects.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

/// A level of one text to read along, over a shipped recording of 3.2 s, and a question with three answers.
std::string ReadAlong(const std::string& preview, const std::string& settings = "") {
    // `settings` stands between two lines of the level, so it must end with its own line break.
    // `preview` is the text with its times after a bar, as in "a b c|0.8,1.6".
    return "template: KaraokeDialog\n" + settings + "content:\ngroup:\n" + preview +
           " itemType=\"PREVIEW\" sound=\"sound/karaoke/lintu\"\nWhich one? itemType=\"MODEL\"\n"
           "one target=\"true\"\ntwo\nthree\n";
}

class KaraokeTest : public GameFixture {
protected:
    explicit KaraokeTest(GameID id = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(id, width, height) {}

    Karaoke& karaoke() const { return game<Karaoke>(); }

    /// Starts a level written here, without waiting for its answers.
    void LaunchText(const std::string& lines) {
        // The heading put in front gives the level the name by which the next line launches it.
        LoadLevels("#Test:Level\n" + lines);
        LaunchLevel("Test:Level");
    }

    /// The word whose first character has the highlight colour, or -1.
    int LitWord() const {
        Label& text = *karaoke().trialText;
        const TextLayout& layout = text.GetLayout();
        // The first match wins, so with two words in the highlight colour the earlier one is
        // reported. Only a word's first character is looked at.
        for (size_t word = 0; word < layout.words.size(); ++word)
            if (text.CharacterColors(layout.words[word].firstCharacterIndex)[0] == karaoke().highlightColor)
                return static_cast<int>(word);
        return -1;
    }

    /// Seconds from now until the light is on `word`.
    double UntilLit(int word) {
        // Counted from the call and not from the start of the recording; a word that is already
        // lit gives about zero.
        const double start = Time::realTime;
        WaitUntil([&] { return LitWord() == word; }, "the light on word " + std::to_string(word), 10);
        return Time::realTime - start;
    }
};

TEST_F(KaraokeTest, TheLightMovesOnAtTheGivenTimesAndTheAnswersComeWhenTheRecordingEnds) {
    LaunchText(ReadAlong("a b c|0.8,1.6"));
    WaitUntil([&] { return karaoke().trialPanel->ActiveSelf(); }, "the text");
    EXPECT_EQ(karaoke().trialText->text, "a b c");
    EXPECT_FALSE(karaoke().dialogContainer->ActiveSelf());
    // The light on the first word marks the start of the reading. Three words need only two times,
    // as the first word is lit from the beginning.
    UntilLit(0);
    const double started = Time::realTime;
    // The label's own colour stays the plain one while a word is lit, since the highlight is set
    // on single characters.
    const Color plain = karaoke().trialText->color;
    UntilLit(1);
    // Both times count from the start of the reading: 0.8 for the second word and 1.6 for the
    // third, not 1.6 after the second.
    EXPECT_NEAR(Time::realTime - started, 0.8, 0.05);
    const TextLayout& layout = karaoke().trialText->GetLayout();
    EXPECT_EQ(karaoke().trialText->CharacterColors(layout.words[0].firstCharacterIndex)[0], plain);
    UntilLit(2);
    EXPECT_NEAR(Time::realTime - started, 1.6, 0.05);
    EXPECT_FALSE(karaoke().dialogContainer->ActiveSelf()) << "the last word keeps the light until the end";
    // No time is given for the end of the last word, so it stays lit from 1.6 until the recording
    // of 3.2 s is over.
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_NEAR(Time::realTime - started, 3.2, 0.1) << "the answers come when the recording ends";
    EXPECT_FALSE(karaoke().trialPanel->ActiveSelf());
    EXPECT_TRUE(karaoke().dialogContainer->ActiveSelf());
    EXPECT_EQ(karaoke().dialogueText->text, "Which one?");
    // The level has a single trial, so one right answer finishes it before it is left.
    Play("R");
    LeaveLevelAndItsScreens();
}

TEST_F(KaraokeTest, AWordWithItsOwnColourGetsThePlainColourBackAndPunctuationIsLitWithItsWord) {
    // The tag takes up no character positions, so "R" is still character 0. It closes after the
    // comma, which therefore has the tag's colour too and must lose the light as well.
    LaunchText(ReadAlong("<color=#B3261E>Red,</color> then blue.|0.5,1.0"));
    UntilLit(0);
    Label& text = *karaoke().trialText;
    const TextLayout& layout = text.GetLayout();
    // "Red," is characters 0 to 3; the comma is no part of the word but is lit with it.
    EXPECT_EQ(text.CharacterColors(3)[0], karaoke().highlightColor);
    UntilLit(1);
    // The colour put back is the label's, not the one from the tag.
    EXPECT_EQ(text.CharacterColors(0)[0], text.color);
    EXPECT_EQ(text.CharacterColors(3)[0], text.color);
    // Punctuation makes no words of its own: "Red, then blue." is three.
    EXPECT_EQ(layout.words.size(), 3u);
    harness.SaveScreenshot("karaoke-colour");
    Play("R");
    LeaveLevelAndItsScreens();
}

TEST_F(KaraokeTest, ATextWithoutTimesIsReadWithoutTheLight) {
    harness.ExpectError("has no word times");
    LaunchText(ReadAlong("a b c"));
    // 1.5 s lies well inside the recording of 3.2 s, so the text is still being read when the
    // missing light is checked.
    harness.Run(1.5);
    EXPECT_EQ(LitWord(), -1);
    EXPECT_EQ(karaoke().trialText->text, "a b c");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(karaoke().dialogContainer->ActiveSelf());
    Play("R");
    LeaveLevelAndItsScreens();
}

TEST_F(KaraokeTest, ATextWithoutARecordingGoesStraightToItsAnswers) {
    // Written out here because ReadAlong() always names a recording that exists. The word times
    // are valid, so the missing sound alone makes the game skip the reading.
    LoadLevels(
        "#Test:Level\ntemplate: KaraokeDialog\ncontent:\ngroup:\n"
        "a b c|0.8,1.6 itemType=\"PREVIEW\" sound=\"sound/karaoke/nothing-here\"\nWhich one? itemType=\"MODEL\"\n"
        "one target=\"true\"\ntwo\n");
    harness.AllowError("nothing-here");
    LaunchLevel("Test:Level");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_FALSE(karaoke().trialPanel->ActiveSelf());
    EXPECT_TRUE(karaoke().dialogContainer->ActiveSelf());
    Play("R");
    LeaveLevelAndItsScreens();
}

TEST(KaraokeReadingText, IsTheTextAndItsTimesUpToASecondBar) {
    // The second bar ends the list of times, and a blank after a comma does no harm: "0.5, 1.25"
    // gives 0.5 and 1.25.
    const Karaoke::ReadingText reading = Karaoke::ParseReadingText("The cat sat.|0.5, 1.25|ignored");
    EXPECT_EQ(reading.text, "The cat sat.");
    EXPECT_EQ(reading.pauses, (std::vector<float>{0.5f, 1.25f}));
    // One bad entry empties the whole list; the valid 0.5 before it is not kept either, so a text
    // never has only part of its times.
    EXPECT_TRUE(Karaoke::ParseReadingText("a b|0.5,x").pauses.empty()) << "a time that is no number";
    EXPECT_TRUE(Karaoke::ParseReadingText("a b|").pauses.empty());
    EXPECT_EQ(Karaoke::ParseReadingText("a b").text, "a b");
}

TEST_F(KaraokeTest, WithPicturesTheAnswerPanelGoesBeforeTheNextText) {
    // Two groups make two trials, each with its own text, question and pictures, so that the
    // change from one to the next can be watched. The module parameter puts the answers in the
    // picture panel and not in the dialog.
    StartLevelText(
        "template: KaraokeDialog\nmoduleParams: TrialType=ImageSelection\ncontent:\n"
        "group:\nlintu|0.5 itemType=\"PREVIEW\" sound=\"sound/karaoke/lintu\"\nWhich one? itemType=\"MODEL\"\n"
        "bird image=\"emoji/bird\" target=\"true\"\nbear image=\"emoji/teddy-bear\"\n"
        "group:\nkoira|0.5 itemType=\"PREVIEW\" sound=\"sound/karaoke/koira\"\nWhich one? itemType=\"MODEL\"\n"
        "dog image=\"emoji/dog-face\" target=\"true\"\nbear image=\"emoji/teddy-bear\"\n");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(karaoke().imageSelection->ActiveSelf());
    EXPECT_FALSE(karaoke().dialogContainer->ActiveSelf());
    harness.SaveScreenshot("karaoke-pictures");
    ASSERT_TRUE(Answer(true));
    // The new text is the sign that the second trial has begun; the panels are looked at right
    // then, before its answers come.
    WaitUntil([&] { return karaoke().trialText->text == "koira"; }, "the next text");
    EXPECT_TRUE(karaoke().trialPanel->ActiveSelf());
    EXPECT_FALSE(karaoke().imageSelection->ActiveSelf()) << "the pictures are not left over the next text";
    Play("R");
    LeaveLevelAndItsScreens();
}

TEST_F(KaraokeTest, TheLevelIsPlayedToItsSummaryWithRightAndWrongAnswers) {
    LaunchLevel("Fluency:Sing along");
    WaitUntil([&] { return LitWord() == 0; }, "the light on the first word");
    harness.Run(0.5);
    ExpectTidyScreen(Vec2(1280, 720), "the reading");
    harness.SaveScreenshot("karaoke-start");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5);
    ExpectTidyScreen(Vec2(1280, 720), "the answers");
    harness.SaveScreenshot("karaoke-middle");
    // The default ends a wrong trial showing the right answer.
    Play("RWRR");
    // The summary is looked for as a component in the scene, since it appears some time after the
    // last answer.
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(4);
    harness.SaveScreenshot("karaoke-end");
    // A wrong answer ends its trial here, so the letters R, W, R, R are four trials, three of them
    // right.
    EXPECT_EQ(game().correctTrialsInLevel(), 3);
    LeaveLevelAndItsScreens();
}

TEST_F(KaraokeTest, UnderForceCorrectAWrongAnswerWaitsForTheRightOne) {
    StartLevelText(ReadAlong("a b c|0.8,1.6", "moduleParams: TrialWrongFeedback=ForceCorrect\n"));
    ASSERT_TRUE(WaitForAnswers());
    ASSERT_TRUE(Answer(false));
    // Leaves time for the trial to end, so that finding it still active means something.
    harness.Run(1);
    EXPECT_EQ(trial().trialState(), TrialState::Active) << "the trial waits for the right answer";
    ASSERT_TRUE(Answer(true));
    WaitUntil([&] { return game().levelEnded(); }, "the level's end");
    // The trial was finished with the right answer, but the mistake before it keeps it from
    // counting: 0 and not 1.
    EXPECT_EQ(game().correctTrialsInLevel(), 0);
    LeaveLevelAndItsScreens();
}

TEST_F(KaraokeTest, AWrongAnswerDuringAReplayKeepsTheNextTrialWhole) {
    // The wrong answer's correction plays the recording once more after the replay: the trial must wait for it, and
    // what it does to its answers must not reach the rows of the next trial.
    const std::string question = "Which one? itemType=\"MODEL\"\none target=\"true\"\ntwo\nthree\n";
    // Both groups have the same question and answers, so the second trial has rows just like those
    // that the first one's correction works on.
    StartLevelText("template: KaraokeDialog\ncontent:\ngroup:\nKoira juoksee.|0.4 itemType=\"PREVIEW\" "
                   "sound=\"sound/karaoke/koira\"\n" +
                   question + "group:\nPieni lintu.|0.4 itemType=\"PREVIEW\" sound=\"sound/karaoke/lintu\"\n" +
                   question);
    const Ref<SceneObject> replay = game().replayButton();
    ASSERT_TRUE(replay);
    // The button can be active before it takes clicks, and a click in between would start no
    // replay.
    WaitUntil([&] { return replay->ActiveInHierarchy() && GameObjectExtensions::IsClickable(replay); },
              "the replay button");
    harness.Click(replay);
    // Short enough that the replay is still running when the wrong answer is given, which is the
    // case under test.
    harness.Run(0.3);
    ASSERT_TRUE(Answer(false));
    WaitUntil([&] { return karaoke().trialText->text == "Pieni lintu."; }, "the second text");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_FALSE(karaoke().trialPanel->ActiveSelf()) << "the answers come after the reading";
    // The text alone would not show a loss here: the correction belongs to the first trial but
    // could still be working when the second has its rows.
    EXPECT_TRUE(trial().GetTargetAnswerObject(true)) << "the second trial keeps its right answer";
    harness.Run(0.5);
    // Both rows are collected before the first click, so the second tap does not depend on what
    // the first one changes on the screen.
    std::vector<Ref<SceneObject>> wrongRows;
    for (const Ref<BaseTrialObject>& row : game().ShownTrialObjects())
        if (!row->IsTarget()) wrongRows.push_back(row->sceneObject);
    ASSERT_EQ(wrongRows.size(), 2u);
    harness.Click(wrongRows[0]);
    harness.Click(wrongRows[1]); // a second wrong tap at once, as a hasty child makes it
    WaitUntil([&] { return game().levelEnded(); }, "the level's end");
    EXPECT_EQ(game().correctTrialsInLevel(), 0);
    // One for each trial: the two quick taps in the second trial count as one mistake, which gives
    // 2 and not 3.
    EXPECT_EQ(game().wrongTrialsInLevel(), 2);
    LeaveLevelAndItsScreens();
}

TEST_F(KaraokeTest, StartedDirectlyTheRobotPlaysItsTestLevelToTheEnd) {
    // The scene is started by its own name with no level chosen, so it has to bring a level
    // itself.
    harness.StartScene("Karaoke");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 120);
}

TEST_F(KaraokeTest, TenLevelsInARowLeaveTheMemoryFlat) {
    // The callback starts the same shipped level for each of the ten readings; the third is the
    // base, so what the first two load and keep is left out.
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartLevel("Fluency:Sing along"); });
    EXPECT_LT(resident.back() - resident.at(2), 4) << "MiB from the third level to the tenth";
}

class KaraokeAspect : public KaraokeTest, public testing::WithParamInterface<ScreenShape> {
protected:
    KaraokeAspect() : KaraokeTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(KaraokeAspect, TheStageAndTheAnswersAreTidy) {
    const std::string size = GetParam().name;
    const Vec2 screen(GetParam().width, GetParam().height);
    LaunchLevel(GetParam().edition == GameID::Pimora ? "Fluency:Sing along" : "Reading on:Sing along");
    // With the second word lit, the picture shows a word already read, one in the light and, in a
    // longer text, those still to come.
    WaitUntil([&] { return LitWord() == 1; }, "the light on the second word");
    ExpectTidyScreen(screen, "the reading");
    harness.SaveScreenshot("karaoke-" + size + "-reading");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5); // the rows have dealt
    ExpectTidyScreen(screen, "the answers");
    // Each row is measured by itself, so one answer with letters too small fails and is named in
    // the message.
    for (const Ref<BaseTrialObject>& row : game().ShownTrialObjects())
        EXPECT_GE(CapitalShare(*row->text), 0.06f) << row->text->text;
    harness.SaveScreenshot("karaoke-" + size + "-answers");
    PlayToTheEnd();
    // The English edition shows no level summary.
    if (GetParam().edition == GameID::Pimora) {
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
        harness.Run(3);
    }
    harness.SaveScreenshot("karaoke-" + size + "-end");
    LeaveLevelAndItsScreens();
}

INSTANTIATE_TEST_SUITE_P(Screens, KaraokeAspect, EveryEditionAndShape(), ShapeName);

class KaraokeEnglish : public KaraokeTest {
protected:
    // Changes only the edition; the size stays at the fixture's 1280 by 720.
    KaraokeEnglish() : KaraokeTest(GameID::WendraLearnEditable) {}
};

TEST_F(KaraokeEnglish, TheCourseLevelIsPlayedWithRightAndWrongAnswersToItsEnd) {
    StartLevel("Reading on:Sing along");
    Play("RWRW");
    // Four letters use up the level's trials, so no further answers may come.
    EXPECT_FALSE(WaitForAnswers());
    EXPECT_EQ(game().correctTrialsInLevel(), 2);
    LeaveLevelAndItsScreens();
}

}
}
