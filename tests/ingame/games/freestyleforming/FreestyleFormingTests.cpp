/*
 * Plays whole levels of the word-forming game with simulated taps and reads the outcome back from
 * the scene: the letters in the cloud, the hint cards, the trial's state and the log. The helpers
 * build on one another: Form taps the tiles of a word, Forward presses the arrow, Try does both
 * and waits, and FindAll repeats Try for the words that are still unknown. Tiles take taps only
 * once their animation is over, so WaitForTiles comes before the first tap of a trial. Found words
 * are kept for the player under a key such as s|a|t and change which letters the next level starts
 * with, so tests that replay a set clear its knowledge first.
 */
#include "content/FreeStyleItemKnownChecker.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/text/Label.h"
#include "ingame/games/freestyleforming/FreestyleForming.h"
#include "ingame/games/freestyleforming/HintWord.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/sentence/SentencePanel.h"
#include "player/records/PlayerDataSaver.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

// Each content line is one letter set: the letters left of the bar, the words to find on its
// right. A bracketed letter shows on the card from the start, so [s]at begins as s•• and [a]t as
// a•. Two words in each of two sets make four correct trials.
const std::string TWO_SETS = "template: FreestyleForming\ncontent:\ns a t | [s]at [a]t\np i n | [p]in [n]ip\n";

class FreestyleTest : public GameFixture {
protected:
    explicit FreestyleTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    FreestyleForming& forming() const { return game<FreestyleForming>(); }
    SentencePanel& panel() const { return *forming().sentencePanel; }
    Ref<SceneObject> forward() const { return forming().forwardButton; }

    /// Until the tiles can be tapped; false when the level ends first.
    bool WaitForTiles() {
        // The level can end during either wait, so both have to be checked before the trial's
        // state is trusted to mean that tiles can be tapped.
        if (!WaitForAnswers()) return false;
        WaitUntil([&] { return !trial().trialAnimPlaying || game().levelEnded(); }, "the tiles", 10);
        return !game().levelEnded() && trial().trialState() == TrialState::Active;
    }

    // Skips inactive tiles and returns the first match when a letter occurs twice. It throws when
    // there is none, so that a caller can use the result without a null check.
    Ref<SentenceTrialObject> TrayTile(const std::string& letter) const {
        for (const Ref<SceneObject>& child : panel().itemsHolder->Children())
            if (const auto tile = child->GetComponent<SentenceTrialObject>())
                if (child->ActiveSelf() && tile->Item() && tile->Item()->PlainText() == letter) return tile;
        throw std::runtime_error("No tile " + letter + " in the tray");
    }

    // The 0.3 seconds let the game act on the click, so that the cloud and the arrow can be read
    // straight afterwards.
    void Tap(Ref<SceneObject> object) {
        harness.Click(object);
        harness.Run(0.3);
    }

    /// The letters in the cloud, run together.
    std::string Cloud() const {
        // The panel puts a bar between letters; with the bars out, s|a|t compares equal to the
        // plain word sat. The value of full is not used.
        bool full = false;
        return Text::Replace(panel().GetCurrentSentence(full), "|", "");
    }

    /// The hint cards on the line as the child reads them.
    std::vector<std::string> Cards() const {
        std::vector<std::string> cards;
        // Cards come in the order of the panel's children, which the tests rely on: the first card
        // belongs to the first word of the content line.
        for (const Ref<SceneObject>& child : forming().hintWordsPanel->Children())
            if (child->ActiveSelf()) cards.push_back(child->GetComponent<HintWord>()->text->text);
        return cards;
    }

    // Needs an empty cloud, because the check at the end compares the whole cloud with the word.
    // Going through UTF-16 makes one lookup per letter: ä is two bytes in UTF-8 but one unit here.
    void Form(const std::string& word) {
        for (const char16_t letter : Text::ToUtf16(word))
            Tap(TrayTile(Text::FromUtf16(std::u16string(1, letter)))->sceneObject);
        ASSERT_EQ(Cloud(), word);
    }

    // A failed ASSERT leaves only this helper, not the test that called it. The run after the
    // click is short, so a test can still see the state while the cloud is clearing.
    void Forward() {
        ASSERT_TRUE(forward()->ActiveInHierarchy()) << Cloud();
        harness.Click(forward());
        harness.Run(0.2);
    }

    /// Forms a word, presses the arrow and waits for the cloud to clear.
    void Try(const std::string& word) {
        Form(word);
        Forward();
        WaitUntil([&] { return !trial().trialAnimPlaying || game().levelEnded(); }, "the cloud to clear", 5);
    }

    /// Finds every word not found yet, set after set, forming first a wrong word in each set when asked.
    void FindAll(bool wrongFirst = false) {
        // WaitForTiles returns false once the level is over, which is the usual way out of this
        // loop.
        while (WaitForTiles()) {
            // The wrong word is put together from the first letters that are not MODEL items, two
            // in a set of single letters. If they happen to spell one of the set's words, the
            // wrong try is left out.
            if (wrongFirst) {
                std::string wrong;
                for (const TrialItemPtr& item : game().activeTrialItems())
                    if (item->itemType != ItemType::MODEL && wrong.size() < 2) wrong += item->PlainText();
                if (!forming().freestyleMatches.TryGet(wrong)) Try(wrong);
            }
            // Looked up anew on each round, because a found word turns known and the matches
            // change with the letter set.
            const auto unfound = std::ranges::find_if(forming().freestyleMatches,
                                                      [](const auto& match) { return !match.second->isKnown; });
            if (unfound == forming().freestyleMatches.end()) break;
            // Read before the word is tried, since the number may already change inside Try.
            // Without the wait for a new number, WaitForTiles could still see the old trial as
            // active and the same word would be formed again.
            const int number = game().trialNumber();
            Try(unfound->first);
            WaitUntil([&] { return game().trialNumber() != number || game().levelEnded(); }, "the next trial", 10);
        }
    }

    /// Starts the level of two sets and finds both words of the first; the second waits.
    void FindTheFirstSet() {
        // Leaves the level at the start of p|i|n with its tiles ready, provided that s|a|t had no
        // known words before.
        StartLevelText(TWO_SETS);
        ASSERT_TRUE(WaitForTiles());
        Try("at");
        ASSERT_TRUE(WaitForTiles());
        Try("sat");
        ASSERT_TRUE(WaitForTiles());
    }

    void WaitForTheSummary() {
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    }

    // Asks a checker of its own instead of the game's match list, so it tells what was stored for
    // the player.
    static bool Known(const std::string& set, const std::string& word) {
        return FreeStyleItemKnownChecker().IsKnown(set, word);
    }
};

TEST_F(FreestyleTest, EachNewWordIsRevealedAndTheLettersStayUntilEveryWordIsFound) {
    StartLevelText(TWO_SETS);
    ASSERT_TRUE(WaitForTiles());
    EXPECT_EQ(game().activeTrial()->trialName, "s|a|t");
    EXPECT_EQ(Cards(), (std::vector<std::string>{"s••", "a•"})) << "only the bracketed letters show";
    EXPECT_FALSE(forward()->ActiveSelf());
    harness.SaveScreenshot("freestyle-start");

    // Spells "as", which is not among the set's words sat and at, so it serves as the wrong
    // answer.
    Tap(TrayTile("a")->sceneObject);
    EXPECT_FALSE(forward()->ActiveSelf()) << "one letter is no word";
    Tap(TrayTile("s")->sceneObject);
    EXPECT_TRUE(forward()->ActiveSelf()) << "two letters may be one";
    Forward();
    EXPECT_FALSE(forward()->ActiveSelf()) << "hidden while the cloud clears";
    harness.Run(0.6);
    EXPECT_EQ(Cloud(), "") << "a word that is no hint goes back";
    EXPECT_EQ(trial().trialState(), TrialState::Active) << "and the trial goes on";
    EXPECT_EQ(game().wrongAnswerClickedTimesOnTrial(), 1);

    Form("sat");
    harness.SaveScreenshot("freestyle-middle");
    Forward();
    EXPECT_EQ(Cards().front(), "sat");
    // The trial number goes from 0 to 1 although the letters stay: one word is one trial, and the
    // same set is used again for the next.
    WaitUntil([&] { return game().trialNumber() == 1; }, "the word's trial to end", 5);
    EXPECT_TRUE(Known("s|a|t", "sat")) << "kept for the player";
    ASSERT_TRUE(WaitForTiles());
    EXPECT_EQ(game().activeTrial()->trialName, "s|a|t") << "the same letters again";
    EXPECT_EQ(Cards(), (std::vector<std::string>{"sat", "a•"}));
    EXPECT_EQ(harness.CountLogged("Reusing earlier trial"), 1);

    // The word is known by now, so this takes the third way an answer can go: neither wrong nor a
    // new trial.
    Form("sat");
    Forward();
    harness.Run(0.6);
    EXPECT_EQ(Cloud(), "sat") << "a word found already only blinks";
    EXPECT_EQ(trial().trialState(), TrialState::Active);
    // Taps the first holder each time, and stops after three taps, the length of sat. A letter
    // that refuses to leave then fails the check below instead of looping for ever.
    for (int taps = 0; !Cloud().empty() && taps < 3; ++taps)
        Tap(panel().wordHolders[0]->CurrentText()->sceneObject);
    EXPECT_EQ(Cloud(), "") << "tapped, the letters go back to the tray";

    Try("at");
    ASSERT_TRUE(WaitForTiles());
    EXPECT_EQ(game().activeTrial()->trialName, "p|i|n") << "every word found: the next letters";
    EXPECT_EQ(Cards(), (std::vector<std::string>{"p••", "n••"}));
    FindAll();
    WaitForTheSummary();
    harness.Run(4);
    harness.SaveScreenshot("freestyle-end");
    // One each for sat, at, pin and nip; the wrong word and the repeated sat add nothing.
    EXPECT_EQ(game().correctTrialsInLevel(), 4);
    EXPECT_EQ(game().levelResult(), LevelResult::Passed);
    LeaveLevelAndItsScreens();
}

TEST_F(FreestyleTest, TheWordsFoundAreStillFoundAfterARestart) {
    FindTheFirstSet();
    // Leaves nip as the only unknown word of the four, so the restart can show both a finished set
    // and a half-finished one.
    Try("pin");
    game().DoLevelSkip(false);
    LeaveLevelAndItsScreens();

    // The order matters: write to disk, drop the players held in memory, make a new saver, then
    // load the same player by ID. If the old player stayed in memory, the words could be found
    // there and the test would say nothing about the saved file.
    PlayerDataSaver::Instance().SaveToDisk();
    ForgetPlayersAndUsers();
    PlayerDataSaver::CreateInstance();
    const Shared<Player> again = PlayerHandler::LoadPlayer(PlayerSession::PLAYER_ID);
    ASSERT_TRUE(again);
    PlayerHandler::SetCurrentPlayer(again);
    again->LoadLocalData();

    StartLevelText(TWO_SETS);
    ASSERT_TRUE(WaitForTiles());
    EXPECT_EQ(game().activeTrial()->trialName, "p|i|n") << "the first letters with a word left";
    EXPECT_EQ(Cards(), (std::vector<std::string>{"pin", "n••"}));
    FindAll();
    WaitForTheSummary();
    LeaveLevel();
}

TEST_F(FreestyleTest, AWrongWordNeverEndsTheTrialWhateverTheWrongAnswerMode) {
    for (const std::string mode : {"EndNoFeedback", "EndShowCorrect", "ForceCorrect", "DisableAnswer"}) {
        SCOPED_TRACE(mode);
        // The round before has found "top"; without clearing it, this round's only set would have
        // no word left to find.
        FreeStyleItemKnownChecker().ClearKnowledge("t|o|p");
        StartLevelText("template: FreestyleForming\nmoduleParams: TrialWrongFeedback=" + mode +
                       "\ncontent:\nt o p | [t]op\n");
        ASSERT_TRUE(WaitForTiles());
        // Both words use letters of the set but differ from "top", its one hint, so the trial has
        // to outlive two wrong answers in a row.
        Try("ot");
        Try("po");
        EXPECT_EQ(trial().trialState(), TrialState::Active);
        EXPECT_EQ(game().trialNumber(), 0);
        FindAll();
        WaitForTheSummary();
        EXPECT_EQ(game().correctTrialsInLevel(), 1);
        LeaveLevel();
    }
}

TEST_F(FreestyleTest, TheLevelEndsWhenItsMinuteIsUpEvenInTheMiddleOfALetterSet) {
    FindTheFirstSet();
    ASSERT_EQ(game().activeTrial()->trialName, "p|i|n");
    // A child who keeps moving letters in and out, and never presses the arrow.
    for (int moves = 0; moves < 200 && !game().levelEnded(); ++moves) {
        Tap(TrayTile("n")->sceneObject);
        Tap(panel().wordHolders[0]->CurrentText()->sceneObject);
        harness.Run(0.7);
    }
    ASSERT_TRUE(game().levelEnded());
    // The tolerance is slightly more than one round of 1.3 seconds, the step at which the loop
    // notices the end.
    EXPECT_NEAR(game().TimeOutTime(), game().levelSettings().passSettings.levelTimeOut, 1.5);
    EXPECT_EQ(harness.CountLogged("TIMEOUT!"), 1);
    WaitForTheSummary();
    EXPECT_EQ(game().levelResult(), LevelResult::Passed) << "the level always passes";
    LeaveLevel();
}

TEST_F(FreestyleTest, StartedDirectlyTheRobotPlaysItsTestLevelToTheEnd) {
    harness.StartScene("FreestyleForming");
    ASSERT_TRUE(WaitForTiles());
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    EXPECT_EQ(game().activeTrial()->trialName, "a|i|e");
    EXPECT_EQ(Cards(), (std::vector<std::string>{"a••", "e•"}));
    // Switched on only after the opening state has been checked, since the robot's answers would
    // change the cards.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 120);
    EXPECT_GE(game().correctTrialsInLevel(), 1);
}

TEST_F(FreestyleTest, MemoryStaysFlatOverTenLevels) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] {
        // Both sets are made unknown again so that each of the ten levels has the same four words
        // to play.
        FreeStyleItemKnownChecker().ClearKnowledge("s|a|t");
        FreeStyleItemKnownChecker().ClearKnowledge("p|i|n");
        StartLevelText(TWO_SETS);
        FindAll();
    });
    // Measured from the third level, which leaves what the first levels load once out of the
    // growth.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

class FreestyleScreens : public FreestyleTest, public testing::WithParamInterface<ScreenShape> {
protected:
    // GetParam is static in GoogleTest, so it can be used while the base class is still being
    // constructed.
    FreestyleScreens() : FreestyleTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(FreestyleScreens, TheCardsTheCloudAndTheTilesAreTidyAndLargeEnough) {
    const Vec2 screen(GetParam().width, GetParam().height);
    StartLevel(GetParam().edition == GameID::Pimora ? "Words:Free words" : "More sounds:Make your own words");
    for (int word = 0; WaitForTiles(); ++word) {
        harness.Run(0.3);
        ExpectTidyScreen(screen, "word " + std::to_string(word));
        for (const Ref<SceneObject>& child : panel().itemsHolder->Children())
            if (const auto tile = child->GetComponent<SentenceTrialObject>(); tile && child->ActiveSelf())
                EXPECT_GE(CapitalShare(*tile->text), 0.06f) << tile->text->text;
        if (word == 0) harness.SaveScreenshot(fmt::format("freestyle-{}-start", GetParam().name));
        const auto unfound =
            std::ranges::find_if(forming().freestyleMatches, [](const auto& match) { return !match.second->isKnown; });
        ASSERT_NE(unfound, forming().freestyleMatches.end());
        // Forms the word without pressing the arrow, so that the screen can be checked with
        // letters standing in the cloud.
        Form(unfound->first);
        if (word == 2) {
            ExpectTidyScreen(screen, "a word in the cloud");
            harness.SaveScreenshot(fmt::format("freestyle-{}-middle", GetParam().name));
        }
        const int number = game().trialNumber();
        Forward();
        WaitUntil([&] { return game().trialNumber() != number || game().levelEnded(); }, "the next word", 10);
    }
    // RunUntil reports a missing summary by its result instead of failing, so a level that shows
    // none within ten seconds merely goes without the last picture.
    if (harness.RunUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, 10)) {
        harness.Run(8);
        harness.SaveScreenshot(fmt::format("freestyle-{}-end", GetParam().name));
    }
    // Leaves the level only if a trial game is still there to be left.
    if (GameModule::FindModule<BaseTrialGame>()) LeaveLevelAndItsScreens();
}

INSTANTIATE_TEST_SUITE_P(Screens, FreestyleScreens, EveryEditionAndShape(), ShapeName);

}
}
