/*
 * Plays the word-forming game in a running game driven by the harness, and checks the trial's
 * result, the slots, the sounds, the screen and the summary. A test starts a level, from text or
 * by a shipped level's name, then fills the slots by tapping, dragging or typing, and reads the
 * outcome from game() and writing(). The tapping helpers follow live state: a placed block leaves
 * choiceObjects, and AllowInteraction falls once the word is judged. Trial numbers count from 0,
 * so trialNumber() == 1 means that the first trial is over. The two plain tests at the end check
 * block widths and the cutting of words without starting a level.
 */
#include "adaptation/AdaptationBase.h"
#include "adaptation/Trial.h"
#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/WorldLabel.h"
#include "ingame/GameHandler.h"
#include "ingame/games/writing/BaseWritingGame.h"
#include "ingame/games/writing/WordFormifyTool.h"
#include "ingame/games/writing/WordRow.h"
#include "ingame/games/writing/WritingTestLevels.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame {
namespace {

// Edition and screen size go to the fixture's constructor, so a test that needs another screen or
// edition takes a derived fixture. Without one it plays Pimora at 1280 by 720, which is 16:9.
class WritingGameTest : public GameFixture {
protected:
    explicit WritingGameTest(int width = 1280, int height = 720, GameID edition = GameID::Pimora)
        : GameFixture(edition, width, height) {}

    BaseWritingGame& writing() const { return game<BaseWritingGame>(); }

    // Wraps the content in a WordForming level and lets it run on before the test touches a block.
    // The line may hold several trials separated by line breaks. Passing params replaces the
    // default, so a test with its own params plays without lockCorrectWordParts unless it names it
    // too.
    void StartWord(const std::string& line, const std::string& params = "lockCorrectWordParts=true") {
        StartLevelText("template: WordForming\nmoduleParams: " + params + "\ncontent:\n" + line);
        harness.Run(1);
    }

    // Looks only among the blocks that are not in a slot. When a letter occurs twice, as the u in
    // k,u,u, the first free one is returned; once that is placed, the next call finds its twin.
    Ref<SceneObject> FreeBlock(const std::string& text) const {
        for (const auto& block : writing().choiceObjects)
            if (block->partText == text) return block->sceneObject;
        // A throw fails the test at once with the missing text. An ASSERT_ macro cannot stand
        // here, because it returns without a value.
        throw std::runtime_error("No free block " + text);
    }

    // The pause after the click lets the block travel and the game update its slots, so that the
    // caller's next look at choiceObjects or the free slot sees the result of this tap.
    void TapBlock(Ref<SceneObject> block) {
        harness.Click(block);
        harness.Run(0.7);
    }

    /// Starts with a block that does not belong in the first slot, and fills the rest in the order of the row.
    void TapWrongWord() {
        const std::string first = writing().PartForSlot(writing().GetFreeAnswerSlot())->PlainText();
        // Blocks are compared by text and not by identity. With the parts s,a,n,a the first slot
        // wants "s", so an "a" or the "n" is picked; a second block with the wanted text would
        // never count as wrong.
        const auto wrong =
            std::ranges::find_if(writing().choiceObjects, [&](const auto& block) { return block->partText != first; });
        // Inside a helper a failed ASSERT_ leaves the helper only; the calling test goes on with
        // its next line.
        ASSERT_NE(wrong, writing().choiceObjects.end());
        TapBlock((*wrong)->sceneObject);
        // Each tap moves the front block out of choiceObjects, so the front is another block next
        // time. The loop ends when the slots are full or the game stops taking input, and the
        // limit of 12 turns a tap without effect into a failure instead of an endless loop.
        for (int taps = 0; writing().AllowInteraction && writing().GetFreeAnswerSlot() >= 0; ++taps) {
            ASSERT_LT(taps, 12);
            TapBlock(writing().choiceObjects.front()->sceneObject);
        }
    }

    /// Takes back whatever stands in the wrong place, and puts in the right blocks.
    void TapRightWord() {
        // Runs until the finished word closes the input, so it does nothing when called while
        // AllowInteraction is already false. The limit is twice that of TapWrongWord, because a
        // misplaced block can cost two taps: one to take it back and one for the right block.
        for (int taps = 0; writing().AllowInteraction; ++taps) {
            ASSERT_LT(taps, 24);
            const auto next = writing().GetTargetAnswerObject(true);
            ASSERT_TRUE(next);
            TapBlock(next->sceneObject);
        }
    }

    std::string TrialWord() const { return game().activeTrial()->firstTarget()->PlainText(); }

    void WaitForTheSummary() {
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    }

    // Expects the word "iso". Typing "ios" puts only the i in its place, so the retry must start
    // with "i" alone and "so" completes the word. The result stays Wrong although the second
    // attempt is right. firstSlot is the index where the word's first letter goes: 0 from left to
    // right, 2 from right to left.
    void RetryAfterOneRightLetter(int firstSlot) {
        harness.Type("ios");
        WaitUntil([&] { return writing().AllowInteraction; }, "the retry");
        EXPECT_EQ(writing().GetAnswer(), "i");
        EXPECT_TRUE(writing().answer[firstSlot]);
        harness.Type("so");
        EXPECT_EQ(trial().trialState(), TrialState::Ending);
        EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    }

    // Returns the last answer seen before the first trial ended. For the word "iso" and the typed
    // "osi" that is "iso" when the mode shows the right word, "osi" when it leaves the wrong one,
    // and "" when the slots were cleared.
    std::string WordShownLastAfterTyping(std::string word) {
        harness.Type(word);
        // The condition doubles as a recorder: each time it is asked it copies the current answer
        // into word. An empty answer list is skipped, since it would wipe out the last word on
        // show.
        const auto trialEnded = [&] {
            if (!writing().answer.empty()) word = writing().GetAnswer();
            return game().trialNumber() == 1;
        };
        WaitUntil(trialEnded, "the trial's end");
        EXPECT_EQ(game().wrongTrialsInLevel(), 1);
        return word;
    }

    // Plays a shipped level without a mistake and saves pictures on the way, with names that begin
    // with the given text. It ends by leaving the level, so one test can call it several times.
    void PlayShippedLevel(const std::string& name, const std::string& picture) {
        StartLevel(name);
        harness.Run(1.5);
        harness.SaveScreenshot(picture + "-start");
        while (WaitForAnswers()) {
            harness.Run(1);
            // Only right blocks are tapped, so 12 taps must be enough for a word; a word that
            // never closes the input fails here.
            for (int taps = 0; writing().AllowInteraction; ++taps) {
                ASSERT_LT(taps, 12);
                TapBlock(writing().GetTargetAnswerObject(true)->sceneObject);
                // Pictures are taken in the second trial only. While blocks are still missing the
                // name ends in "-middle"; the tap that completes the word has closed the input,
                // and its picture gets "-word".
                if (game().trialNumber() == 1)
                    harness.SaveScreenshot(picture + (writing().AllowInteraction ? "-middle" : "-word"));
            }
        }
        // Without this check a level that never opened for answers would skip the loop and still
        // pass with no wrong trials.
        EXPECT_GT(game().correctTrialsInLevel(), 0);
        EXPECT_EQ(game().wrongTrialsInLevel(), 0);
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
        harness.Run(3);
        harness.SaveScreenshot(picture + "-summary");
        LeaveLevel();
    }
};

// The same helpers on a 4:3 screen, the narrowest shape used here, where the row of blocks has the
// least room.
class NarrowWritingGameTest : public WritingGameTest {
protected:
    NarrowWritingGameTest() : WritingGameTest(1024, 768) {}
};

// The same helpers on a 20:9 screen, the widest shape used here.
class WideWritingGameTest : public WritingGameTest {
protected:
    WideWritingGameTest() : WritingGameTest(1600, 720) {}
};

TEST_F(WritingGameTest, WordsAreTappedTogetherUpToTheSummary) {
    PlayShippedLevel("Words:Writing 1", "writing");
}

TEST_F(NarrowWritingGameTest, AMissingLetterIsFilledIn) {
    PlayShippedLevel("Words:Missing letter Writing", "writing-letter");
}

TEST_F(WideWritingGameTest, AMissingSyllableIsFilledIn) {
    PlayShippedLevel("Words:Missing syllable Writing", "writing-syllable");
}

// One shipped level together with the screen it is played on and the start of its pictures' names.
struct EnglishLevelCase {
    int width, height;
    const char* level;
    const char* picture;
};

// The parameter is read in the constructor, because GameFixture takes the edition and the screen
// there, before the test body runs.
struct EnglishWritingTest : testing::WithParamInterface<EnglishLevelCase>, WritingGameTest {
    EnglishWritingTest() : WritingGameTest(GetParam().width, GetParam().height, GameID::WendraLearn_EN_UK_Phoneme) {}
};

TEST_P(EnglishWritingTest, AnEnglishLevelIsTappedTogetherUpToTheSummary) {
    PlayShippedLevel(GetParam().level, GetParam().picture);
}

// The last argument names each case by its width, giving names that end in /1024, /1280 and /1600.
// GoogleTest wants unique names within a suite, so a second case of the same width would need
// another naming rule.
INSTANTIATE_TEST_SUITE_P(Levels, EnglishWritingTest,
                         testing::Values(EnglishLevelCase{1024, 768, "Blends:Build longer words", "writing-en-4x3"},
                                         EnglishLevelCase{1280, 720, "Reading on:Build two syllables", "writing-en"},
                                         EnglishLevelCase{1600, 720, "Reading on:Build long words", "writing-en-20x9"}),
                         [](const auto& info) { return std::to_string(info.param.width); });

// Traces the slots of "iso": o goes to slot 1, s is dropped on the same slot and sends o back
// among the free blocks, o then goes to slot 2 and i to slot 0. FreeBlock would throw on the
// second "o" if the pushed-out block did not return.
TEST_F(WritingGameTest, ADroppedBlockTakesTheSlotAndTheButtonAppliesTheWord) {
    StartWord("i,s,o", "applyAnswerAutomatically=false");
    for (const auto& [text, slot] : {std::pair{"o", 1}, {"s", 1}, {"o", 2}, {"i", 0}}) {
        // Asked before each drag, when at least one slot is empty: the button must stay closed
        // even after the second drag, when slot 1 has been filled twice.
        EXPECT_FALSE(harness.Find("ApplyButton")->GetComponent<Button>()->IsInteractable());
        harness.Drag(FreeBlock(text), writing().answerSlots[slot]->sceneObject);
        harness.Run(1.5);
        ASSERT_TRUE(writing().answer[slot]);
        EXPECT_EQ(writing().answer[slot]->partText, text);
    }
    harness.SaveScreenshot("writing-apply");
    // With applyAnswerAutomatically=false the full row is not judged until this click, and the
    // displaced o does not count as a mistake.
    harness.Click("ApplyButton");
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
}

TEST_F(WritingGameTest, ABlockTypedAgainOnItsWayHomeStaysInItsSlot) {
    StartWord("h,y,v,ä");
    // The hyphen divides the word but is no letter to type: the test types "Hy" and "vä" and still
    // expects a right answer. The capital H must find the block "h" as well.
    game().activeTrial()->firstTarget()->SetRichText("hy-vä");
    harness.Type("Hy");
    harness.Press(KeyCode::Backspace);
    EXPECT_EQ(writing().GetAnswer(), "h");
    // No time is run between Backspace and this key, so the y block is still on its way home when
    // it is called back.
    harness.Type("y");
    harness.Run(2);
    // After the wait the block must rest at the slot's height; a homeward movement that was not
    // stopped would have carried it away.
    EXPECT_NEAR(writing().answer[1]->transform->Position().y, 0.4f, 0.01f);
    harness.Type("vä");
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
}

TEST_F(WritingGameTest, OnARetryTheRightBlocksStay) {
    StartWord("i,s,o");
    RetryAfterOneRightLetter(0);
}

TEST_F(WritingGameTest, AfterAWrongWordTheGameSaysSoAndSpeaksTheWordAgain) {
    StartWord("k,u,u");
    // Collects the name of each sound that starts from here on. The list is filled by the callback
    // while the harness runs, so it is read only after Run.
    std::vector<std::string> heard;
    game().trialSoundEngine()->OnPlayingStarted.Add(
        [&](const PlayingSound& sound) { heard.push_back(sound.sourceName()); });
    harness.Type("uku");
    harness.Run(6);
    // Part of a name is enough, because the names carry folders and an ending. The slash and the
    // dot in "/kuu." keep a longer word such as "kuusi" from matching.
    const auto said = [&](std::string_view part) {
        return std::ranges::any_of(heard, [&](const std::string& name) { return Text::Contains(name, part); });
    };
    // Either of the two phrases will do; the test does not depend on which one the game picks.
    EXPECT_TRUE(said("WFNotQuite") || said("WFButYouWrote")) << Text::Join(" ", heard);
    EXPECT_TRUE(said("/kuu.")) << Text::Join(" ", heard);
}

TEST_F(WritingGameTest, AWrongWordCountsOnceInTheSummaryAndItsRepeatPaysTheCoinsThatTheCounterShows) {
    // In the shipped level a wrong word is written again until right, and then the word comes once more. The summary
    // counts the missed trial once, as wrong, and leaves the repeat out; the repeat's right first answer earns its
    // coin like every trial's, so the coins may be one more than the right answers.
    StartLevel("Practice:First Writing");
    Play("R");
    harness.Run(2);
    // The second trial is missed here, and the right answer that follows belongs to the same trial
    // as its retry.
    TapWrongWord();
    harness.Run(4);
    // Kept before the retry, so that the trial after it can be recognised as the same word coming
    // again.
    const std::string missed = game().activeTrial()->firstTarget()->name;
    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    ASSERT_EQ(game().activeTrial()->firstTarget()->name, missed) << "the missed word comes again";
    // Tells the repeat from a first showing of the same word.
    ASSERT_EQ(game().activeTrial()->tryCount, 2);
    const int coinsBefore = game().resultStats()->rewardCoins;
    Play("R");
    EXPECT_EQ(game().resultStats()->rewardCoins, coinsBefore + 1);
    PlayToTheEnd();
    const Ref<LevelSummaryBase> summary = WaitForTheSummarysButton();
    const LevelResultStats& stats = *game().resultStats();
    EXPECT_EQ(stats.answersWrong, 1);
    // In a level of five words with one missed, four are right at first and one is wrong. The
    // repeat pays a coin too, so there are five coins for four right answers.
    EXPECT_EQ(stats.rewardCoins, stats.answersCorrect + 1);
    // The counter in the level and the one on the summary are separate displays, and both must
    // agree with the stats.
    EXPECT_EQ(CoinsShown(harness.Find("CoinCollector")), std::to_string(stats.rewardCoins));
    EXPECT_EQ(CoinsShown(summary->sceneObject), std::to_string(stats.rewardCoins));
}

TEST_F(WritingGameTest, FromRightToLeftTheRightBlocksStayToo) {
    StartWord("i,s,o", "RightToLeft=true | playWrongWordSound=true | TrialWrongFeedback=DisableAnswer");
    // In three slots numbered 0 to 2 from the left, the word's first letter stands in slot 2 when
    // the word is built from the right.
    RetryAfterOneRightLetter(2);
}

TEST_F(WritingGameTest, AWrongWordMayEndTheTrialWithTheRightOneOnShow) {
    StartWord("i,s,o", "TrialWrongFeedback=EndShowCorrect");
    EXPECT_EQ(WordShownLastAfterTyping("osi"), "iso");
}

TEST_F(WritingGameTest, AWrongWordMayEndTheTrialAsItIs) {
    StartWord("i,s,o", "TrialWrongFeedback=EndNoFeedback");
    EXPECT_EQ(WordShownLastAfterTyping("osi"), "osi");
}

// Presses on a block, closes the input by hand before the release and opens it again after. The
// block must not stay attached to the pointer.
TEST_F(WritingGameTest, AReleaseWhileTheGameIsBusyEndsTheDrag) {
    StartWord("i,s,o");
    const Ref<SceneObject> block = FreeBlock("s");
    const Vec3 start = block->transform->Position();
    harness.MouseDown(harness.ScreenPointOf(block));
    writing().AllowInteraction = false;
    harness.MouseUp();
    writing().AllowInteraction = true;
    // A drag that outlived the release would follow the pointer to this point; instead the block
    // must be back where it started.
    harness.MoveMouse({100, 600});
    harness.Run(1);
    EXPECT_NEAR(block->transform->Position().x, start.x, 0.02f);
    EXPECT_NEAR(block->transform->Position().y, start.y, 0.02f);
}

TEST_F(WritingGameTest, PartsThatSpellNothingLeaveTheTrialPlayable) {
    StartWord("i,s,o", "TrialWrongFeedback=EndShowCorrect");
    // Puts the game in the state where no order of the blocks spells the word. There is then no
    // next block to point to, and EndShowCorrect has nothing to show, so the row ends empty, but
    // the trial must still finish and count as wrong.
    writing().correctPartsOrder.reset();
    EXPECT_FALSE(writing().GetTargetAnswerObject(true));
    EXPECT_EQ(WordShownLastAfterTyping("osi"), "");
}

// The level's one trial has a target with a picture and an instruction word with another. The
// instruction appears after the right answer and goes away by itself, and the picture in front of
// the slots must be gone by then.
TEST_F(WritingGameTest, AWordWithAPictureShowsItInTheFirstSlotAndComparesItWithItsInstructionWord) {
    StartWord("group:\nkala itemType=\"MODEL\" target=\"true\" image=\"emoji/fish\"\n"
              "kalat itemType=\"INSTRUCTION\" image=\"emoji/tropical-fish\"");
    ASSERT_TRUE(writing().iconHolder);
    // The picture's place is not an answer slot: kala has four letters and there are four slots,
    // with the picture to the left of slot 0.
    ASSERT_EQ(writing().answerSlots.size(), 4u);
    EXPECT_LT(writing().iconHolder->transform->Position().x, writing().answerSlots[0]->transform->Position().x);
    harness.SaveScreenshot("writing-picture");
    harness.Type("kala");
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
    WaitUntil([] { return static_cast<bool>(SceneObject::Find("instruction")); }, "the instruction word");
    harness.Run(1.5);
    harness.SaveScreenshot("writing-picture-instruction");
    WaitUntil([&] { return !SceneObject::Find("instruction"); }, "the end of the instruction word");
    EXPECT_FALSE(writing().iconHolder);
}

// The stage, the sign with its ropes and the slots stand still while the child plays, so they are shown from the
// backdrop's picture with its sky and landscape. That must be what they would paint themselves, on every shape of
// screen, with a picture in the first slot and once a block stands in a slot.
TEST_F(WritingGameTest, TheStageAndTheSignAreShownFromTheBackdropsPictureAsTheyWouldPaintThemselves) {
    StartWord("group:\nkala itemType=\"MODEL\" target=\"true\" image=\"emoji/fish\"");
    StillBackdrop& still = *FindComponent<StillBackdrop>();
    // Gathers the renderers anew at each call, so the second call sees the scene as it is with a
    // block in a slot.
    const auto expectShown = [&] {
        std::vector<Ref<SpriteRenderer>> standing;
        for (const char* name : {"Stage", "Board", "SlotHolder"}) {
            const std::vector<Ref<SpriteRenderer>> found =
                harness.Find(name)->GetComponentsInChildren<SpriteRenderer>();
            standing.insert(standing.end(), found.begin(), found.end());
        }
        // The count keeps the loop below from passing on a short or empty list. It is the same
        // after a block was placed, so the block itself is not among the standing parts.
        EXPECT_EQ(standing.size(), 10u) << "the stage, the sign and its ropes, the slots, the picture and its slot";
        for (const Ref<SpriteRenderer>& renderer : standing)
            EXPECT_TRUE(still.Shows(*renderer)) << renderer->sceneObject->Path();
    };
    expectShown();
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still);
    harness.Type("k");
    harness.Run(1);
    // Makes sure that the k really arrived, otherwise the second comparison would only repeat the
    // first.
    ASSERT_TRUE(writing().answer[0]);
    expectShown();
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still);
}

// A screen size as test parameter, for tests that differ in nothing else.
struct Shape {
    int width, height;
};

struct WritingShapeTest : testing::WithParamInterface<Shape>, WritingGameTest {
    WritingShapeTest() : WritingGameTest(GetParam().width, GetParam().height) {}
};

TEST_P(WritingShapeTest, ARightWordIsComparedWithTheInstructionWordOnACardBelowTheSign) {
    StartWord("i,s,o");
    // The level line names no instruction word, so one is set by hand. It must be there before the
    // word is typed, since the comparison follows the right answer.
    writing().Instruction = std::make_shared<TrialItem>("omena", "omena", "emoji/red-apple");
    harness.Type("iso");
    WaitUntil([] { return static_cast<bool>(SceneObject::Find("instruction")); }, "the instruction word");
    harness.Run(2.5);
    harness.SaveScreenshot(fmt::format("writing-instruction-{}", GetParam().width));
    const Ref<SceneObject> holder = harness.Find("instruction");
    EXPECT_GE(holder->ChildCount(), 5);
    const Bounds card = harness.Find("instruction/Face")->GetComponent<SpriteRenderer>()->WorldBounds();
    // World y grows upwards: the card's upper edge must lie under the lower edge of the board.
    EXPECT_LT(card.Max().y, writing().board->WorldBounds().Min().y);
    for (const Ref<WorldLabel>& letter : holder->GetComponentsInChildren<WorldLabel>()) {
        // An empty label has no letter whose bounds could be held against the card.
        if (letter->text.empty()) continue;
        EXPECT_GT(letter->WorldTextBounds().Min().x, card.Min().x) << letter->text;
        EXPECT_LT(letter->WorldTextBounds().Max().x, card.Max().x) << letter->text;
    }
    WaitUntil([&] { return game().trialNumber() == 1; }, "the trial's end");
    // One more step after the change of trial, by which time the card must have left the scene.
    harness.Step();
    EXPECT_FALSE(SceneObject::Find("instruction"));
}

INSTANTIATE_TEST_SUITE_P(Screens, WritingShapeTest,
                         testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1600, 720}),
                         [](const auto& info) { return std::to_string(info.param.width); });

// What an edition's own test level must turn out to be when the writing scene is started without a
// chosen level.
struct EditionLevelCase {
    GameID edition;
    const char* templateName;
    AdaptationType adaptation;
    /// With it the child presses the apply button.
    bool applyButton;
};

struct WritingEditionTest : testing::WithParamInterface<EditionLevelCase>, WritingGameTest {
    WritingEditionTest() : WritingGameTest(1280, 720, GetParam().edition) {}
};

// Starts the scene by name with no level picked, which makes the game fall back on test values and
// log that once. The level found is compared with the case, and its first word is then formed
// without a mistake.
TEST_P(WritingEditionTest, StartedDirectlyItPlaysTheEditionsTestLevel) {
    harness.StartScene("BaseWritingGame");
    ASSERT_TRUE(WaitForAnswers());
    const GameLevel& level = *game().currentLevel();
    EXPECT_EQ(level.templateName, GetParam().templateName);
    EXPECT_EQ(level.adaptationSettings().adaptation, GetParam().adaptation);
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
    // The first trial waits for a background scene, so the writing scene must name some.
    const auto backgrounds = Scenes::Loaded();
    EXPECT_TRUE(std::ranges::any_of(backgrounds, [](const Ref<Scene>& scene) {
        return scene->name == "Farm" || scene->name == "Park" || scene->name == "Mountains";
    }));

    harness.Run(1);
    const int parts = static_cast<int>(writing().answer.size());
    // Loops on the free slots and not on AllowInteraction, because with the apply button a full
    // row still waits for a click. The number of slots is the limit, so in a row of four a fifth
    // tap fails: a tap must fill a slot.
    for (int taps = 0; writing().GetFreeAnswerSlot() >= 0; ++taps) {
        ASSERT_LT(taps, parts);
        TapBlock(writing().GetTargetAnswerObject(true)->sceneObject);
    }
    if (GetParam().applyButton) harness.Click("ApplyButton");
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
}

// Cases are named after their edition, so an edition can appear once only.
INSTANTIATE_TEST_SUITE_P(
    Editions, WritingEditionTest,
    testing::Values(
        // Pairs of words that differ in the length of one sound.
        EditionLevelCase{GameID::Pimora, "WordForming", AdaptationType::AuditoryDurationWritingAdaptation, false},
        EditionLevelCase{GameID::MorvelC, "WordForming_MissingSyllable", AdaptationType::WritingMissingPartAdaptation,
                         false},
        EditionLevelCase{GameID::WendraLearnEditable, "WordForming", AdaptationType::WordFormingAdaptation, true}),
    [](const auto& info) { return EnumName(info.param.edition); });

// The French editions have no levels of their own here, so their test level is played in this one.
TEST_F(WritingGameTest, TheFrenchTestLevelIsPlayedToTheSummary) {
    // The level is built for another edition than the one the fixture runs, and is handed to the
    // handler directly instead of being looked up by name.
    const std::shared_ptr<GameLevel> level = WritingTestLevel(GameID::WendraGame_French);
    level->SetFullName("Test:French");
    ASSERT_TRUE(GameHandler::Instance().StartLevel(level));
    // Both conditions count: the module must exist and loading must be over before blocks are
    // tapped.
    WaitUntil([] { return !Game::IsLoadingNextModule() && GameModule::FindModule<BaseWritingGame>(); }, "the scene");
    int trials = 0;
    while (WaitForAnswers()) {
        harness.Run(1);
        TapRightWord();
        ++trials;
    }
    // Ten trials and ten right ones together show that no word came twice and none was missed.
    EXPECT_EQ(trials, 10);
    EXPECT_EQ(game().correctTrialsInLevel(), 10);
    WaitForTheSummary();
}

struct ShippedWritingTest : testing::WithParamInterface<GameID>, WritingGameTest {
    ShippedWritingTest() : WritingGameTest(1280, 720, GetParam()) {}
};

// Walks through the edition's level list and plays the writing levels only: the first trial right
// and, where there is a second, that one wrong.
TEST_P(ShippedWritingTest, EveryShippedWritingLevelTakesARightAndAWrongWord) {
    int played = 0;
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        // The settings are tested first, because a level may have none and the second condition
        // reads its module settings.
        if (!level->settings || level->moduleSettings().gameModule != IngameModule::BaseWritingGame) continue;
        SCOPED_TRACE(level->FullName());
        StartLevel(level->FullName());
        harness.Run(1);
        // Without an order TapRightWord has no block to tap, so the level is reported here
        // together with the word that its parts cannot spell.
        ASSERT_TRUE(writing().correctPartsOrder) << "no order of the blocks spells " << TrialWord();
        TapRightWord();
        EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
        // A level with a single trial has no second word to get wrong, and then this part is left
        // out.
        if (WaitForAnswers()) {
            harness.Run(1);
            TapWrongWord();
            EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
        }
        // The level is broken off after two trials, so it is skipped and its screens are left
        // before the loop starts the next one.
        game().SkipLevel(true);
        LeaveLevelAndItsScreens();
        ++played;
    }
    // Guards the filter above: if it matched no level, the loop would pass without having tested
    // anything.
    EXPECT_GT(played, 5);
}

INSTANTIATE_TEST_SUITE_P(Editions, ShippedWritingTest,
                         testing::Values(GameID::Pimora, GameID::WendraLearn_EN_UK_Phoneme),
                         [](const auto& info) { return EnumName(info.param); });

TEST_F(WritingGameTest, TheFinnishShortAndLongWordsAreAtMostEightToALevel) {
    StartLevel("DurationPractice:Writing");
    // The adaptation answers -1 and so gives no number of trials; the limit of eight has to come
    // from the trial count behaviour.
    EXPECT_EQ(game().adaptation()->GetTrialsLeft(true), -1);
    EXPECT_LE(game().trialCountBehaviour()->GetTrialsLeft(true), 8);
    EXPECT_GE(game().trialCountBehaviour()->GetTrialsLeft(true), 1);
}

TEST_F(WritingGameTest, TheFinnishShortAndLongWordsArePlayedToTheSummaryWithOrWithoutTheirPictures) {
    // The first pair has pictures; of the third, "muta" has one and "mutta", which cannot be drawn, none.
    for (const int pair : {0, 2}) {
        SCOPED_TRACE(pair);
        // The setting counts words and not pairs, two to a pair: pair 0 starts at index 0 and pair
        // 2 at index 4. It is set before the level starts, so that the level begins with that
        // pair.
        progress().SetSetting(ProgressID::AuditoryDurationWritingAdaptationIndex, 2 * pair);
        PlayShippedLevel("DurationPractice:Writing", pair == 0 ? "writing-length" : "writing-length-no-picture");
    }
    // Covers both rounds: a word without a picture must not make the game look for one that is not
    // there.
    EXPECT_EQ(harness.CountLogged("does not exist"), 0);
}

TEST_F(WritingGameTest, TheRobotFinishesALevel) {
    StartLevel("Words:Writing 1");
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    // The robot plays at its own pace through the whole level, so this wait gets a far longer
    // limit than the default.
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 400);
    WaitForTheSummary();
    LeaveLevel();
}

// A value of TrialWrongFeedback and what the test has to do after the wrong word in that mode.
struct WrongFeedbackCase {
    const char* mode;
    /// Whether the child forms the word again in the same trial.
    bool retry;
};

struct WritingWrongFeedbackTest : testing::WithParamInterface<WrongFeedbackCase>, WritingGameTest {};

// Plays three words, the first one wrong. The totals are the same in all four modes: one wrong
// trial and two right ones, because a retry that succeeds does not turn its trial into a right
// one.
TEST_P(WritingWrongFeedbackTest, AWrongWordAndThenRightOnesLeadToTheSummary) {
    StartLevelText(fmt::format("template: WordForming\nadaptationParams: fixedOrder=true\n"
                               "moduleParams: TrialWrongFeedback={}\ncontent:\ni,s,o\nu,n,i | a\ns,a,n,a",
                               GetParam().mode));
    harness.Run(1);
    TapWrongWord();
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    if (GetParam().retry) {
        WaitUntil([&] { return writing().AllowInteraction; }, "the retry");
        // The number is still 0, so the retry takes place inside the first trial and not in a new
        // one.
        EXPECT_EQ(game().trialNumber(), 0);
        TapRightWord();
    }
    while (WaitForAnswers()) {
        harness.Run(1);
        TapRightWord();
    }
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
    EXPECT_EQ(game().correctTrialsInLevel(), 2);
    WaitForTheSummary();
    harness.Run(2);
    harness.SaveScreenshot(fmt::format("writing-summary-{}", GetParam().mode));
    LeaveLevel();
}

// The mode's name serves as the case's name, which works because it is made of letters only.
INSTANTIATE_TEST_SUITE_P(Modes, WritingWrongFeedbackTest,
                         testing::Values(WrongFeedbackCase{"ForceCorrect", true},
                                         WrongFeedbackCase{"DisableAnswer", true},
                                         WrongFeedbackCase{"EndShowCorrect", false},
                                         WrongFeedbackCase{"EndNoFeedback", false}),
                         [](const auto& info) { return std::string(info.param.mode); });

// Nine choices fit on one line at 4:3; sixteen go on two.
TEST_F(NarrowWritingGameTest, ManyChoicesStayOnTheScreenAndBigEnoughToTouch) {
    // Half of the screen's 768 pixels in height, so one world unit covers half the screen.
    constexpr float PIXELS_PER_UNIT = 384;
    // The parts before the bar spell the word and those after it are extra choices: 5 + 4 makes 9
    // blocks, 10 + 6 makes 16. fixedOrder keeps the two lines in this order, which the loop relies
    // on.
    const char* lines = "s,t,a,m,p | a,e,o,i\nk,u,l,j,e,t,u,s,k,o | a,i,m,n,p,r";
    StartLevelText(fmt::format("template: WordForming\nadaptationParams: fixedOrder=true\ncontent:\n{}", lines));
    for (const size_t choices : {9u, 16u}) {
        harness.Run(2);
        harness.SaveScreenshot(fmt::format("writing-{}-choices-4x3", choices));
        ASSERT_EQ(writing().choiceObjects.size(), choices);
        for (const auto& block : writing().choiceObjects) {
            // Extents are half sizes, so this is the distance from the block's middle to its edge
            // in pixels. The 64 pixels asked for below are a sixth of a world unit.
            const float halfWidth = block->GetComponent<SpriteRenderer>()->WorldBounds().Extents().x * PIXELS_PER_UNIT;
            const Vec2 middle = harness.ScreenPointOf(block->sceneObject);
            EXPECT_GE(middle.x - halfWidth, 0);
            EXPECT_LE(middle.x + halfWidth, 1024);
            EXPECT_GE(2 * halfWidth, 64);
        }
        harness.Type(TrialWord());
        EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
        // Moves on to the second word. After the last one there is nothing to wait for, so the
        // result is not checked.
        WaitForAnswers();
    }
}

// Places two of five letters, changes the screen's shape twice in the running trial and then
// finishes the word, so the new layout has to reach placed and free blocks alike.
TEST_F(WritingGameTest, AResizedScreenKeepsThePlacedBlocksInTheirSlotsAndTheOthersInSight) {
    StartWord("s,t,a,m,p | a,e,o,i");
    harness.Type("st");
    harness.Run(1);
    for (const auto& [width, height] : {std::pair{1024, 768}, {1600, 720}}) {
        SCOPED_TRACE(width);
        Screen::SetResolution(width, height, false);
        harness.Run(1.5);
        harness.SaveScreenshot(fmt::format("writing-resized-{}", width));
        for (size_t slot = 0; slot < 2; ++slot) {
            // Block and slot are compared on the screen, because both may move with the new shape;
            // what counts is that they still meet within two pixels.
            const Vec2 block = harness.ScreenPointOf(writing().answer[slot]->sceneObject);
            const Vec2 place = harness.ScreenPointOf(writing().answerSlots[slot]->sceneObject);
            EXPECT_NEAR(block.x, place.x, 2);
            EXPECT_NEAR(block.y, place.y, 2);
        }
        for (const auto& block : writing().choiceObjects) {
            const Vec2 point = harness.ScreenPointOf(block->sceneObject);
            EXPECT_GT(point.x, 0);
            EXPECT_LT(point.x, width);
            // A free block must have arrived at its home for the new shape, and not have stayed at
            // the old one.
            EXPECT_NEAR(block->transform->Position().x, block->home.x, 0.02f) << block->partText;
        }
    }
    harness.Type("amp");
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
}

// Cancels "iso" after one letter. The word must come again as trial 1, before "uni", so that the
// level ends with two right trials and the cancelled one as wrong.
TEST_F(WritingGameTest, ACancelledTrialTakesNoMoreBlocksAndItsWordComesAgain) {
    StartLevelText("template: WordForming\nadaptationParams: fixedOrder=true\ncontent:\ni,s,o\nu,n,i");
    harness.Type("i");
    game().CancelTrial();
    EXPECT_EQ(game().trialResult(), TrialResult::Canceled);
    EXPECT_FALSE(writing().AllowInteraction);
    harness.Type("so");
    // The slots may already have been cleared. The test for empty comes first, because back() may
    // not be called on an empty list.
    EXPECT_TRUE(writing().answer.empty() || !writing().answer.back());
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(game().trialNumber(), 1);
    EXPECT_EQ(TrialWord(), "iso");
    harness.Type("iso");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(TrialWord(), "uni");
    harness.Type("uni");
    WaitForTheSummary();
    EXPECT_EQ(game().correctTrialsInLevel(), 2);
    // As every trial that was not right at once.
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
}

// Listening starts when the first word is already running, so the order of sounds is checked on
// the second word.
TEST_F(WritingGameTest, TheLetsPlaySoundComesBeforeEveryWord) {
    StartWord("i,s,o\nu,n,i", "letsPlaySound=sound/effects/naks");
    std::vector<std::string> heard;
    game().trialSoundEngine()->OnPlayingStarted.Add(
        [&](const PlayingSound& sound) { heard.push_back(sound.sourceName()); });
    // The order of the two words is not fixed here, so the word is asked for instead of being
    // written out.
    harness.Type(TrialWord());
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(3);
    const std::string word = TrialWord();
    const auto spoken =
        std::ranges::find_if(heard, [&](const std::string& name) { return name.ends_with("/" + word + ".ogg"); });
    ASSERT_NE(spoken, heard.end()) << "the word " << word << " was not heard in " << Text::Join(" ", heard);
    // The sound before the word is read through spoken[-1], which exists only if the word was not
    // the first sound heard.
    ASSERT_NE(spoken, heard.begin());
    EXPECT_TRUE(spoken[-1].ends_with("effects/naks")) << spoken[-1];
}

// A drag described by its screen, the number of frames it takes and where the block is held.
struct FlickCase {
    int width, height, frames;
    float grab; // from the block's middle towards its lower left corner, in halves of its size
};

struct WritingFlickTest : testing::WithParamInterface<FlickCase>, WritingGameTest {
    WritingFlickTest() : WritingGameTest(GetParam().width, GetParam().height) {}
};

TEST_P(WritingFlickTest, ABlockFlickedOntoItsSlotLandsThere) {
    // The blocks stand in the row in another order than in the word, so that some fly across the screen.
    StartWord("k,u,u,s,i");
    // Slots are filled in the order of the word. At the second u of "kuusi" the first one is
    // already placed, so FreeBlock returns the other.
    for (size_t slot = 0; slot < writing().answer.size(); ++slot) {
        const std::string part = writing().PartForSlot(slot)->PlainText();
        SCOPED_TRACE(part);
        const Ref<SceneObject> block = FreeBlock(part);
        const Bounds bounds = block->GetComponent<SpriteRenderer>()->WorldBounds();
        // The hold point is taken off both ends of the drag. With a half width of 0.1 and a grab
        // of 0.8 the block is held 0.08 left of its middle and released 0.08 left of the slot's
        // middle, so the block itself ends on the slot.
        const Vec3 grab = bounds.Extents() * GetParam().grab;
        const auto onScreen = [](Vec3 point) { return Vec2(Camera::Main()->WorldToScreenPoint(point)); };
        harness.Drag(onScreen(bounds.center - grab),
                     onScreen(writing().answerSlots[slot]->transform->Position() - grab), GetParam().frames);
        harness.Run(0.8);
        ASSERT_TRUE(writing().answer[slot]);
        EXPECT_EQ(writing().answer[slot]->partText, part);
    }
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
}

// No naming rule is given, so the cases are numbered from 0. The width could not name them, since
// 800 and 1280 occur more than once.
INSTANTIATE_TEST_SUITE_P(Screens, WritingFlickTest,
                         testing::Values(FlickCase{800, 600, 1, 0.8f}, FlickCase{800, 600, 2, 0.8f},
                                         FlickCase{800, 600, 2, 0}, FlickCase{1024, 768, 2, 0.8f},
                                         FlickCase{1280, 720, 2, 0.8f}, FlickCase{1280, 720, 10, 0.8f}));

// Checks the shared width and the blocks per line for some words, and that both the lines of
// choices and the row of slots stay within their space. Sixteen choices go on two lines of 8;
// thirteen go on lines of 7 and 6.
TEST(WritingLayout, BlocksShareOneWidthThatFitsTheScreenAndAFinger) {
    struct Case {
        int slots, extras, choices;
        float width;
        int perLine;
    };
    const Case cases[] = {
        {2, 0, 2, 0.25f, 2},    {10, 0, 10, 0.139f, 10}, {5, 4, 9, 0.1567f, 9},
        {10, 6, 16, 0.135f, 8}, {13, 0, 13, 0.1123f, 7}, {4, 2, 5, 0.23f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} slots, {} extras", c.slots, c.extras));
        const WritingLayout layout = WritingLayout::Fitting(c.slots, c.extras, c.choices);
        EXPECT_NEAR(layout.width, c.width, 0.0005f);
        EXPECT_EQ(layout.perLine, c.perLine);
        // Clear of the figure at the left, and inside the wall at the right.
        EXPECT_GE(layout.X(0) - layout.width / 2, WritingLayout::CHOICES_LEFT - 0.0001f);
        // X gives the middle of a block, so half a width is added to reach its outer edge. The
        // small allowance is for rounding.
        EXPECT_LE(layout.X(layout.perLine - 1) + layout.width / 2, WritingLayout::CHOICES_RIGHT + 0.0001f);
        // The extra brackets are needed: without them the preprocessor would take the comma inside
        // the braces as the end of the macro's first argument.
        EXPECT_LE((WordRow{c.slots, layout.width}.Length()), WritingLayout::SLOT_ROW_SPACE + 0.0001f);
    }
}

// A word without offered parts is cut at its hyphens, or into letters if it has none. Offered
// parts are kept when some order of them spells the word, as "la" and "ka" do for "kala"; "ka" and
// "li" do not, so "kala" falls back to letters. For "aba" the part "a" fits first but leaves "ba",
// which "ab" cannot fill, so the search has to try "ab" first.
TEST(WordFormifyTool, CutsAWordThatItsPartsDoNotSpell) {
    const std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> cases = {
        {"kala", {}, "k a l a "},
        {"hy-vä", {}, "hy vä "},
        {"kala", {"la", "ka"}, "ka la "},
        {"kala", {"ka", "li"}, "k a l a "},
        {"aba", {"a", "ab"}, "ab a "}};
    for (const auto& [word, offered, expected] : cases) {
        const auto trial = std::make_shared<Trial>();
        trial->AddItem(TrialItem::FromText(word));
        for (const std::string& part : offered)
            trial->AddItem(TrialItem::FromText(part));
        TrialItems parts = WordFormifyTool::WordFormifyTrial(trial)->items;
        // The whole word is among the trial's items too. It is taken out, so that only the parts
        // are left to spell the word.
        std::erase_if(parts, [](const TrialItemPtr& item) { return item->itemType == ItemType::MODEL; });

        std::string letters = word;
        // Hyphens mark the cuts and are in none of the parts, so "hy-vä" has to be spelled as
        // "hyvä".
        std::erase(letters, '-');
        // value() throws when no order was found, which fails the test at this case.
        const TrialItems order = WordFormifyTool::SortCorrectItemOrder(letters, parts, 0).value();
        std::string spelled;
        for (const TrialItemPtr& part : order)
            spelled += part->PlainText() + " ";
        EXPECT_EQ(spelled, expected);
    }
}

}
}
