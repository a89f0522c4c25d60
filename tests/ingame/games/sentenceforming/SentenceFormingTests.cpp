/*
 * Plays the sentence forming game: words are tapped from a bank into a row of places, and the
 * forward button judges the full row. A tapped word goes to the first free place, so the order of
 * the taps makes the sentence, and FillRight and FillSwapped build on that. PlaySentences repeats
 * the whole path for each trial: wait for the words, fill the row, go forward, wait for the next.
 * After a wrong answer the words fly back by an animation, which has to end before the row is
 * filled again.
 */
#include "adaptation/Trial.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/text/Label.h"
#include "ingame/games/sentenceforming/SentenceBehaviours.h"
#include "ingame/games/sentenceforming/SentenceForming.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/sentence/SentenceItemFactory.h"
#include "ingame/sentence/SentencePanel.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

class SentenceTest : public GameFixture {
protected:
    explicit SentenceTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    SentenceForming& forming() const { return game<SentenceForming>(); }
    SentencePanel& panel() const { return *forming().sentencePanel; }
    Ref<SceneObject> forward() const { return forming().forwardButton; }

    /// Until the words can be tapped; false when the level ends first.
    bool WaitForWords() {
        if (!WaitForAnswers()) return false;
        WaitUntil([&] { return !trial().trialAnimPlaying || game().levelEnded(); }, "the words", 10);
        return !game().levelEnded();
    }

    /// The words in the bank, in the bank's order.
    std::vector<Ref<SentenceTrialObject>> BankWords() const {
        std::vector<Ref<SentenceTrialObject>> words;
        for (const Ref<SceneObject>& child : panel().itemsHolder->Children())
            if (child->ActiveSelf())
                if (const auto word = child->GetComponent<SentenceTrialObject>()) words.push_back(word);
        return words;
    }

    // Throws when the word is missing, so a test stops at the cause and does not tap nothing. Of
    // two equal words it gives the first in the bank.
    Ref<SentenceTrialObject> BankWord(const std::string& text) const {
        for (const Ref<SentenceTrialObject>& word : BankWords())
            if (word->Item()->PlainText() == text) return word;
        throw std::runtime_error("No word " + text + " in the bank");
    }

    void Tap(Ref<SceneObject> object) {
        harness.Click(object);
        harness.Run(0.3);
    }

    /// The row as the child sees it, "_" for an empty place.
    std::string Row() const {
        bool full = false;
        std::string row = panel().GetCurrentSentence(full);
        std::string shown;
        for (const std::string& word : Text::Split(row, '|'))
            shown += (shown.empty() ? "" : " ") + (word.empty() ? "_" : word);
        return shown;
    }

    // Asks the trial for each next word, so it also completes a row that is partly filled, such as
    // "_ _ maitoa". The bound on the taps turns a word that does not go to its place into a
    // failure instead of an endless loop.
    void FillRight() {
        for (int taps = 0; panel().GetFirstFreePosIndex() >= 0; ++taps) {
            ASSERT_LT(taps, 20);
            const Ref<BaseTrialObject> next = trial().GetTargetAnswerObject(true);
            ASSERT_TRUE(next) << Row();
            Tap(next->sceneObject);
        }
    }

    /// Puts the words of the first two places the other way round, and the rest right.
    void FillSwapped() {
        // For "Isä|ui" it taps "ui" and then "Isä", which gives "ui Isä". The first two places
        // must be free and their words in the bank, so it does not suit a sentence whose first
        // word is given in advance.
        const std::vector<std::string> model = Text::Split(forming().modelSentence, '|');
        ASSERT_GE(model.size(), 2u);
        Tap(BankWord(model[1])->sceneObject);
        Tap(BankWord(model[0])->sceneObject);
        FillRight();
    }

    void Forward() {
        // The button is shown only once every place is filled; the row is printed on failure to
        // tell what was missing.
        ASSERT_TRUE(forward()->ActiveInHierarchy()) << Row();
        harness.Click(forward());
        harness.Run(0.2);
    }

    /// Builds each sentence, wrongly first where the answers say "W", until the level ends.
    void PlaySentences(std::string_view answers = "") {
        for (size_t trialIndex = 0; WaitForWords(); ++trialIndex) {
            // Taken before the first answer, as the right one may start the next trial at once.
            const int number = game().trialNumber();
            if (trialIndex < answers.size() && answers[trialIndex] == 'W') {
                FillSwapped();
                Forward();
                // While the wrong words still lie in the row it has no free place, and FillRight
                // would return without tapping anything.
                WaitUntil([&] { return !trial().trialAnimPlaying; }, "the wrong words to go back", 5);
            }
            FillRight();
            Forward();
            WaitUntil([&] { return game().trialNumber() != number || game().levelEnded(); }, "the next sentence", 20);
        }
    }

    void WaitForTheSummary() {
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    }
};

TEST_F(SentenceTest, TheChildBuildsTheSentenceWordByWordAndTheArrowJudgesIt) {
    StartLevel("Words:Sentences");
    ASSERT_TRUE(WaitForWords());
    EXPECT_EQ(forming().modelSentence, "Isä|ui");
    EXPECT_EQ(game().activeTrial()->GetInstructions().size(), 1u) << "the sentence is spoken whole";
    EXPECT_EQ(Row(), "_ _");
    EXPECT_EQ(BankWords().size(), 3u) << "the two words and a distractor";
    EXPECT_FALSE(forward()->ActiveSelf());
    harness.SaveScreenshot("sentence-start");

    Tap(BankWord("ui")->sceneObject);
    EXPECT_EQ(Row(), "ui _") << "a word goes to the first free place";
    EXPECT_FALSE(forward()->ActiveSelf()) << "not before every place is filled";
    // Kept in a variable because the place no longer holds the word after the tap, while the check
    // below still needs it.
    const Ref<SentenceTrialObject> placed = panel().wordHolders[0]->CurrentText();
    Tap(placed->sceneObject);
    EXPECT_EQ(Row(), "_ _") << "a placed word goes back when tapped";
    EXPECT_FALSE(placed->draggable->InPlace());

    Tap(BankWord("uni")->sceneObject);
    Tap(BankWord("Isä")->sceneObject);
    EXPECT_EQ(Row(), "uni Isä");
    EXPECT_TRUE(forward()->ActiveSelf());
    // The third word is tapped with both places taken: the game logs that and leaves the row as it
    // is.
    Tap(BankWord("ui")->sceneObject);
    EXPECT_EQ(harness.CountLogged("No free positions!"), 1) << "a full row takes no more";
    EXPECT_EQ(Row(), "uni Isä");

    Forward();
    EXPECT_EQ(trial().trialState(), TrialState::Active) << "a wrong sentence is tried again";
    // Read while the wrong words still lie in the row and show their colour; after one more run
    // both places are empty again.
    harness.Run(0.5);
    EXPECT_EQ(panel().wordHolders[0]->CurrentText()->draggable->button->colors.disabled, panel().wrongColor);
    harness.SaveScreenshot("sentence-wrong");
    harness.Run(1);
    EXPECT_EQ(Row(), "_ _") << "both wrong words went back";
    EXPECT_FALSE(trial().trialAnimPlaying);

    FillSwapped();
    Forward();
    harness.Run(1.5);
    // Mistakes are kept under the model sentence with its bars. TryGet gives nothing for a
    // sentence without mistakes, which is read as 0 here. The trial has had two wrong rows by now,
    // but the count stays 1.
    EXPECT_EQ(game().itemMistakes().TryGet("Isä|ui") ? *game().itemMistakes().TryGet("Isä|ui") : 0, 1)
        << "a second wrong sentence in the trial is no second mistake";
    FillRight();
    EXPECT_EQ(Row(), "Isä ui");
    Forward();
    EXPECT_NE(trial().trialState(), TrialState::Active);
    // The sentence was right in the end, yet the trial counts as wrong because of its first
    // answer.
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);

    ASSERT_TRUE(WaitForWords());
    EXPECT_EQ(forming().modelSentence, "Kissa|juo|maitoa");
    EXPECT_EQ(Row(), "_ _ _") << "the row was cleared";
    // The row becomes "juo Kissa maitoa". Only the last word is in its right place, so it stays
    // and the two others go back.
    FillSwapped();
    Forward();
    harness.Run(1.5);
    EXPECT_EQ(Row(), "_ _ maitoa") << "a word in its right place stays";
    FillRight();
    Forward();

    ASSERT_TRUE(WaitForWords());
    EXPECT_EQ(Row(), "Koira _ _") << "a word given in advance";
    const Ref<SentenceTrialObject> given = panel().wordHolders[0]->CurrentText();
    EXPECT_EQ(panel().wordHolders[0]->status, WordPositionStatus::Predetermined);
    EXPECT_EQ(given->text->color, game().trialItemFactory().As<SentenceItemFactory>()->previewTextColor);
    Tap(given->sceneObject);
    EXPECT_EQ(Row(), "Koira _ _") << "cannot be taken out";
    harness.SaveScreenshot("sentence-middle");
    PlaySentences();
    WaitForTheSummary();
    harness.Run(4);
    harness.SaveScreenshot("sentence-end");
    // The first two sentences were first built wrong and do not count here; the four after them
    // were right at the first try.
    EXPECT_EQ(game().correctTrialsInLevel(), 4);
    LeaveLevelAndItsScreens();
}

TEST_F(SentenceTest, RightToLeftTheFirstPlaceIsOnTheRight) {
    StartLevelText("template: SentenceForming-Game\nmoduleParams: RightToLeft=true\ncontent:\nle loup joue | jeu\n");
    ASSERT_TRUE(WaitForWords());
    // Lets the layout place the holders before their positions on the screen are read.
    harness.Run(0.1);
    EXPECT_TRUE(panel().sentenceLayout->rightToLeft);
    // Place 0 still belongs to the first word of the sentence; only its position on the screen
    // changes with the direction.
    const float first = ScreenRectOf(*panel().wordHolders[0]->GetComponent<RectTransform>()).Center().x;
    const float last = ScreenRectOf(*panel().wordHolders[2]->GetComponent<RectTransform>()).Center().x;
    EXPECT_GT(first, last);
    PlaySentences();
    WaitForTheSummary();
    LeaveLevel();
}

TEST_F(SentenceTest, EveryWrongAnswerModeLetsTheChildTryTheSentenceAgain) {
    for (const std::string mode : {"EndNoFeedback", "EndShowCorrect", "ForceCorrect", "DisableAnswer"}) {
        SCOPED_TRACE(mode);
        StartLevelText("template: SentenceForming-Game\nmoduleParams: TrialWrongFeedback=" + mode +
                       "\ncontent:\nle loup joue | jeu\nelle dort\n");
        // Both sentences are answered wrong once and then right, so each mode has to give the
        // words back and take a second answer. Both still count as wrong trials.
        PlaySentences("WW");
        WaitForTheSummary();
        EXPECT_EQ(game().wrongTrialsInLevel(), 2);
        EXPECT_EQ(game().correctTrialsInLevel(), 0);
        LeaveLevel();
    }
}

TEST_F(SentenceTest, AWordOfAnotherKindMakesNoCard) {
    StartLevelText("template: SentenceForming-Game\ncontent:\nle loup joue\n");
    ASSERT_TRUE(WaitForWords());
    auto model = std::make_shared<TrialItem>("model", "x");
    model->itemType = ItemType::MODEL;
    // The factory gives back nothing for this kind of item and logs an error; the level goes on
    // and is played to its end below.
    EXPECT_FALSE(game().trialItemFactory()->CreateItem(model));
    EXPECT_EQ(harness.CountLogged("Cannot create item from ItemType MODEL(model)"), 1);
    PlaySentences();
    LeaveLevel();
}

TEST_F(SentenceTest, StartedDirectlyTheRobotPlaysItsTestLevelToTheEnd) {
    harness.StartScene("SentenceForming");
    ASSERT_TRUE(WaitForWords());
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    EXPECT_EQ(forming().modelSentence, "kissa|juo|maitoa");
    // The robot is switched on after the model sentence has been read, so it cannot have moved on
    // to another one before the check.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 240);
}

TEST_F(SentenceTest, MemoryStaysFlatOverTenLevels) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] {
        StartLevelText("template: SentenceForming-Game\ncontent:\nle loup joue | jeu\nelle dort\n");
        PlaySentences();
    });
    // Measured from the third level on, so that what the first levels load once is not taken for
    // growth.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

class SentenceScreens : public SentenceTest, public testing::WithParamInterface<ScreenShape> {
protected:
    SentenceScreens() : SentenceTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(SentenceScreens, TheCloudAndTheWordsAreTidyAndLargeEnough) {
    const Vec2 screen(GetParam().width, GetParam().height);
    StartLevel(GetParam().edition == GameID::Pimora ? "Words:Sentences" : "Two letters one sound:Build a sentence");
    for (int sentence = 0; WaitForWords(); ++sentence) {
        const int number = game().trialNumber();
        harness.Run(0.3);
        // The second sentence is filled before the check, so a full row is looked at for tidiness
        // too, and not just empty places.
        if (sentence == 1) FillSwapped();
        ExpectTidyScreen(screen, "sentence " + std::to_string(sentence));
        for (const Ref<SentenceTrialObject>& word : BankWords())
            EXPECT_GE(CapitalShare(*word->text), 0.06f) << word->text->text;
        if (sentence < 2 || sentence == 4)
            harness.SaveScreenshot(fmt::format("sentence-{}-{}", GetParam().name, sentence));
        if (sentence == 1) {
            Forward();
            // As in PlaySentences, the places must be free again before FillRight below can do its
            // work.
            WaitUntil([&] { return !trial().trialAnimPlaying; }, "the wrong words to go back", 5);
        }
        FillRight();
        Forward();
        WaitUntil([&] { return game().trialNumber() != number || game().levelEnded(); }, "the next sentence", 20);
    }
    harness.SaveScreenshot(fmt::format("sentence-{}-ending", GetParam().name));
    // The English edition goes on from the ending without a summary.
    if (harness.RunUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, 10)) {
        harness.Run(4);
        harness.SaveScreenshot(fmt::format("sentence-{}-end", GetParam().name));
    }
    // Where the edition has already gone on, the trial game may be gone, and then there is no
    // level left to leave.
    if (GameModule::FindModule<BaseTrialGame>()) LeaveLevelAndItsScreens();
}

INSTANTIATE_TEST_SUITE_P(Screens, SentenceScreens, EveryEditionAndShape(), ShapeName);

}
}
