/*
 * Plays the memory game by pointer, turning cards, waiting out wrong pairs and finding all
 * matches, and checks the cards, timers, counts and screen layout on the way. The fixture reads
 * the live cards from the running game, works out which word belongs to which picture, and builds
 * whole boards from single turns. PlayEveryBoard joins these steps into a complete level and hands
 * each solved board to a callback while its cards are still face up. The parameterised tests at
 * the end reuse it to measure the larger boards on several editions and screen sizes.
 */
#include "engine/base/Text.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/platform/Screen.h"
#include "engine/text/Label.h"
#include "ingame/games/memorygame/MemoryGame.h"
#include "ingame/games/memorygame/MemoryGameItemObject.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"

namespace WendraGame {
namespace {

using Card = Ref<MemoryGameItemObject>;

class MemoryGameTest : public GameFixture {
protected:
    using GameFixture::GameFixture;

    MemoryGame& memory() const { return game<MemoryGame>(); }
    std::vector<Card> Cards() const { return memory().cardObjects; }

    // Each board has one pair more than the last, so 2 and 3 give a board of four cards and then
    // one of six. The default words are enough for five pairs.
    void StartBoards(int firstPairs, int lastPairs, const std::string& words = "auto\ntalo\nkala\nsika\nkivi") {
        StartLevelText(fmt::format("template: MemoryGame\nadaptationParams: firstTrialPairs={} | lastTrialPairs={}\n"
                                   "content:\n{}",
                                   firstPairs, lastPairs, words));
        harness.Run(0.3);
    }

    // A pair is one word card and one picture card; the picture's item has an empty text, which is
    // what tells them apart.
    static bool IsWord(const Card& card) { return !card->Item()->PlainText().empty(); }
    // A word card is known by its text and a picture card by its item's name, so both halves of a
    // pair give the same string. The comparison in PartnerOf is exact, upper and lower case
    // included.
    static std::string WordOf(const Card& card) {
        return IsWord(card) ? card->Item()->PlainText() : card->Item()->name;
    }
    Card PartnerOf(const Card& card) const {
        for (const Card& other : Cards())
            if (other != card && IsWord(other) != IsWord(card) && WordOf(other) == WordOf(card)) return other;
        // Throwing ends the test at the cause, where a null card would only fail later in a click.
        throw InvalidOperationException("A card without its partner");
    }
    // Returns null when every card is face up, which is what ends the loop in FindEveryPair. The
    // default excludes nothing.
    Card AnyFaceDown(const Card& besides = nullptr) const {
        for (const Card& card : Cards())
            if (!card->Exposed && card != besides) return card;
        return nullptr;
    }
    // Being exposed is not enough, since the two cards of a wrong pair are exposed too while they
    // wait to turn back; a found card has also stopped taking touches.
    bool Found(const Card& card) const { return card->Exposed && !card->selectable->interactable; }

    void Turn(const Card& card) {
        harness.Click(card->sceneObject);
        harness.Step();
    }
    // Returns at once if no wrong pair is waiting, so it may follow any turn.
    void WaitUntilIdle() {
        WaitUntil([&] { return memory().state != MemoryGame::GameState::Waiting; }, "two cards to turn back");
    }
    /// Turns two cards that do not belong together, and waits until they lie face down again.
    void TurnAWrongPair() {
        // The second card starts as any other face-down card and is then replaced by one that is
        // not the partner, the last such card winning. This needs two unfound pairs: with one pair
        // left the second card stays the partner, and the assertion stops the helper before a card
        // is turned.
        const Card first = AnyFaceDown();
        Card second = AnyFaceDown(first);
        for (const Card& card : Cards())
            if (!card->Exposed && card != first && card != PartnerOf(first)) second = card;
        ASSERT_NE(second, PartnerOf(first));
        Turn(first);
        Turn(second);
        WaitUntilIdle();
    }
    /// Finds every pair that is left, by pointer.
    void FindEveryPair() {
        // The search starts afresh after each pair, because the two cards just turned are no
        // longer face down. Call it with no single card lying open, or the first turn here would
        // complete that card's pair instead of starting a new one.
        for (Card card = AnyFaceDown(); card; card = AnyFaceDown()) {
            Turn(card);
            Turn(PartnerOf(card));
            ASSERT_TRUE(Found(card));
        }
    }
    /// Every board: a wrong pair first, then all pairs, then on to the next board.
    void PlayEveryBoard(const std::function<void(int)>& onBoard = {}) {
        for (int board = 0; WaitForAnswers(); ++board) {
            // Taken before any card is turned, so that the waits below can tell this board from
            // the next even if the game moves on by itself.
            const int number = game().trialNumber();
            // A card dealt again comes back whole from the fading of the board before.
            for (const Card& card : Cards())
                EXPECT_EQ(card->GetComponent<CanvasGroup>()->alpha, 1) << "board " << board;
            TurnAWrongPair();
            FindEveryPair();
            // Called with all pairs found and before the done button is pressed, so the callback
            // sees every card face up.
            if (onBoard) onBoard(board);
            // A board ends in one of two ways: the done button appears, or, on the level's last
            // board, the trial moves on without it. Waiting for the button alone would hang on the
            // last board.
            WaitUntil([&] { return game().trialNumber() > number || memory().doneButton->ActiveSelf(); },
                      "the done button");
            if (memory().doneButton->ActiveSelf()) harness.Click(memory().doneButton);
            WaitUntil([&] { return game().trialNumber() > number; }, "the next board");
        }
    }
};

TEST_F(MemoryGameTest, AShippedLevelIsPlayedByPointerToItsSummary) {
    StartLevel("Practice:First memory");
    harness.Run(0.5);
    harness.SaveScreenshot("memory-start");
    ASSERT_EQ(Cards().size(), 4u);
    for (const Card& card : Cards())
        EXPECT_FALSE(card->text->IsActiveAndEnabled() || card->itemImage->IsActiveAndEnabled()) << "face down";

    std::vector<size_t> boards;
    PlayEveryBoard([&](int) { boards.push_back(Cards().size()); });
    EXPECT_EQ(boards, (std::vector<size_t>{4, 6, 8, 10}));
    EXPECT_EQ(game().correctTrialsInLevel(), 4);
    // A wrong pair was turned on each of the four boards, so this also shows that a mismatch does
    // not make the trial a wrong one.
    EXPECT_EQ(game().wrongTrialsInLevel(), 0);
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(6);
    harness.SaveScreenshot("memory-summary");
    LeaveLevel();
    EXPECT_EQ(playedLevels().GetTimesTried("Practice:First memory"), 1);
}

TEST_F(MemoryGameTest, EverySecondPairOfCardsRestsLowerAndAFaceDownCardLiftsUnderThePointer) {
    StartBoards(2, 2);
    ASSERT_EQ(Cards().size(), 4u);
    harness.Run(0.5);
    // Pairs here are neighbours in the deal, not matching cards: the first two rest at 0 and the
    // next two lie lower by PAIR_DROP.
    const std::vector<float> rest = {0, 0, -MemoryGame::PAIR_DROP, -MemoryGame::PAIR_DROP};
    for (size_t i = 0; i < rest.size(); ++i)
        EXPECT_NEAR(Cards()[i]->VisualsTransform->AnchoredPosition().y, rest[i], 0.01f) << i;

    const Card first = Cards()[0];
    harness.MoveMouse(harness.ScreenPointOf(first->sceneObject));
    harness.Run(0.6);
    EXPECT_NEAR(first->VisualsTransform->AnchoredPosition().y, MemoryGameItemObject::HOVER_LIFT, 0.5f);
    // A corner of the screen, away from the cards, so that the lifted card has to settle back.
    harness.MoveMouse({2, 2});
    harness.Run(0.6);
    EXPECT_NEAR(first->VisualsTransform->AnchoredPosition().y, 0, 0.5f);

    // A found pair stays where it lies.
    Turn(first);
    Turn(PartnerOf(first));
    // The pointer rests on the same card that lifted above; now that it is found, its height must
    // stay at 0.
    harness.MoveMouse(harness.ScreenPointOf(first->sceneObject));
    harness.Run(0.6);
    EXPECT_NEAR(first->VisualsTransform->AnchoredPosition().y, 0, 0.5f);
}

TEST_F(MemoryGameTest, AWrongPairTurnsBackAfterItsWaitWhichEveryFurtherTouchHalves) {
    StartBoards(3, 3);
    const Card first = Cards()[0];
    Card second;
    for (const Card& card : Cards())
        if (card != first && card != PartnerOf(first)) second = card;
    // The words speak as they turn; the wait is measured once they have had their say.
    Turn(first);
    WaitUntil([&] { return !game().trialSoundEngine()->IsPlaying(); }, "the first card's word");
    Turn(second);
    EXPECT_EQ(memory().state, MemoryGame::GameState::Waiting);
    WaitUntil([&] { return !game().trialSoundEngine()->IsPlaying(); }, "the second card's word");
    // The timer counts down from WAIT_TIME, so the difference is what the spoken word has already
    // used up. The next run stops 0.2 before the end of the wait, with both cards still open, and
    // the 0.5 after it goes 0.3 past the end.
    const float waited = MemoryGame::WAIT_TIME - memory().waitTimer;
    harness.Run(MemoryGame::WAIT_TIME - waited - 0.2);
    EXPECT_TRUE(first->Exposed && second->Exposed);
    harness.Run(0.5);
    EXPECT_FALSE(first->Exposed || second->Exposed);
    EXPECT_EQ(memory().state, MemoryGame::GameState::Idle);
    EXPECT_EQ(memory().matchedPairs, 0);

    // Two more touches during the wait make it a quarter as long, and turn no card.
    Turn(first);
    Turn(second);
    WaitUntil([&] { return !game().trialSoundEngine()->IsPlaying(); }, "the words");
    const Card third = AnyFaceDown();
    // Two touches halve the rest twice: 2.0 would become 1.0 and then 0.5. The tolerance of 0.1
    // covers the frames that pass during the two turns.
    const float before = memory().waitTimer;
    Turn(third);
    Turn(third);
    EXPECT_FALSE(third->Exposed);
    EXPECT_NEAR(memory().waitTimer, before / 4, 0.1f);
    harness.Run(before / 4 + 0.2);
    EXPECT_FALSE(first->Exposed || second->Exposed);
}

TEST_F(MemoryGameTest, AWordMatchesItsPictureInAnyCaseButNotAnotherWordOrPicture) {
    struct Row {
        TrialItemPtr one, other;
        bool match;
    };
    // These build items the way IsWord tells them apart: a word has a text and a name with a
    // prefix, a picture has a name and an empty text.
    const auto word = [](const char* text) { return std::make_shared<TrialItem>(std::string("txt_") + text, text); };
    const auto picture = [](const char* name) { return std::make_shared<TrialItem>(name, ""); };
    const Row rows[] = {
        {word("kissa"), picture("KISSA"), true},  {picture("Kissa"), word("kissa"), true},
        {word("kissa"), word("kissa"), false},    {picture("kissa"), picture("kissa"), false},
        {word("kissa"), picture("koira"), false},
    };
    StartBoards(2, 2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.one->name + " " + row.other->name);
        const Card one = Cards()[0], other = Cards()[1];
        one->SetItem(row.one);
        other->SetItem(row.other);
        memory().HandleCardClick(one);
        memory().HandleCardClick(other);
        EXPECT_EQ(memory().matchedPairs, row.match ? 1 : 0);
        if (row.match) break;
        WaitUntilIdle();
    }
}

TEST_F(MemoryGameTest, TheDoneButtonComesAfterTheLastPairAndTheLevelsLastBoardEndsByItself) {
    StartBoards(2, 3);
    FindEveryPair();
    EXPECT_FALSE(memory().doneButton->ActiveSelf());
    harness.Run(0.1);
    EXPECT_FALSE(memory().doneButton->ActiveSelf()) << "not before a quarter of a second";
    WaitUntil([&] { return memory().doneButton->ActiveSelf(); }, "the done button");
    // The button may only come once the last word has been spoken.
    EXPECT_FALSE(game().trialSoundEngine()->IsPlaying());
    harness.Run(1);
    EXPECT_EQ(game().trialNumber(), 0) << "the board waits for the child";
    harness.SaveScreenshot("memory-done");
    harness.Click(memory().doneButton);
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_FALSE(memory().doneButton->ActiveSelf());
    EXPECT_EQ(Cards().size(), 6u);

    FindEveryPair();
    // Far longer than the quarter of a second after which a button could come, so its absence
    // means that the last board does without one.
    harness.Run(3);
    EXPECT_FALSE(memory().doneButton->ActiveSelf());
    WaitUntil([&] { return game().levelEnded(); }, "the level's end");
    EXPECT_EQ(game().correctTrialsInLevel(), 2);
}

TEST_F(MemoryGameTest, ABoardCancelledByALongPauseStaysCancelledAndCountsNoAnswer) {
    StartBoards(2, 3);
    const Card first = Cards()[0];
    Turn(first);
    Turn(PartnerOf(first));
    // One of the two pairs has been found, so the board is still unfinished when it is cancelled.
    // The count is kept to show that cancelling does not add an answer to it.
    const int answers = game().correctAnswerClickedTimesOnTrial();
    game().CancelTrial();
    EXPECT_EQ(game().trialResult(), TrialResult::Canceled);
    EXPECT_EQ(game().correctAnswerClickedTimesOnTrial(), answers);
    // The level goes on with another board after the cancelled one, and nothing has been counted
    // as correct so far.
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(game().correctTrialsInLevel(), 0);
}

TEST_F(MemoryGameTest, ThePauseMenuHidesTheCardsAndHoldsTheWaitOfAWrongPair) {
    StartBoards(2, 3);
    const Card first = Cards()[0];
    Card second;
    for (const Card& card : Cards())
        if (card != first && card != PartnerOf(first)) second = card;
    Turn(first);
    Turn(second);
    // Read with the wrong pair already waiting; if the timer ran on behind the menu, the 3 that
    // follow would take it far outside the tolerance.
    const float left = memory().waitTimer;
    harness.Press(KeyCode::Escape);
    harness.Run(3);
    harness.SaveScreenshot("memory-paused");
    EXPECT_EQ(memory().contentGrid->GetComponent<CanvasGroup>()->alpha, 0);
    EXPECT_NEAR(memory().waitTimer, left, 0.05f) << "a frame goes by before the pause";
    EXPECT_TRUE(first->Exposed && second->Exposed);
    harness.Click("ResumeButton");
    // The wait picks up where it stopped: the cards turn back only after the game is resumed, and
    // the board can still be finished.
    WaitUntilIdle();
    EXPECT_FALSE(first->Exposed || second->Exposed);
    FindEveryPair();
    WaitUntil([&] { return memory().doneButton->ActiveSelf(); }, "the done button");
}

TEST_F(MemoryGameTest, TheRobotPlaysTheSceneWhenItIsStartedDirectly) {
    harness.StartScene("MemoryGame");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5);
    EXPECT_EQ(Cards().size(), 4u);
    for (const Card& card : Cards())
        if (!IsWord(card)) EXPECT_TRUE(card->itemImage->sprite) << card->Item()->name;
    // The robot is switched on only after the cards have been checked, since it would start
    // turning them.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 300);
    EXPECT_EQ(game().correctTrialsInLevel(), 3);
}

TEST_F(MemoryGameTest, TenLevelsInARowLeaveTheMemoryFlat) {
    std::vector<double> resident;
    for (int level = 0; level < 10; ++level) {
        StartLevel("Practice:First memory");
        PlayEveryBoard();
        LeaveLevel();
        // Measured after the level has been left, so the figures compare what stays behind and not
        // what a running board needs.
        resident.push_back(ResidentMemoryMiB());
    }
    fmt::print("resident after each level, MiB: {}\n", fmt::join(resident, " "));
    // From the third level on, once the game's pictures, sounds and pools have all been made.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

struct Shipped {
    GameID edition;
    const char* level;
    int width, height;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one the fixture already has, and make the base ambiguous.
class MemoryGameScreenTest : public testing::WithParamInterface<Shipped>, public MemoryGameTest {
protected:
    // GetParam is static and is set before the fixture is constructed, so the edition and the
    // screen size can already be chosen here.
    MemoryGameScreenTest() : MemoryGameTest(GetParam().edition, GetParam().width, GetParam().height) {}

    // Keeps the level's part after the colon without its spaces: "Practice:First memory" gives
    // Firstmemory, followed by a size such as 1024x768 and the moment. The cases therefore do not
    // overwrite each other's screenshots.
    std::string Name(std::string_view moment) const {
        return fmt::format("memory-{}-{}-{}x{}-{}", EnumName(GetParam().edition),
                           Text::Replace(Text::Split(GetParam().level, ':').back(), " ", ""), GetParam().width,
                           GetParam().height, moment);
    }
};

/// In pixels, of a canvas rectangle.
Rect ScreenBox(const RectTransform& rect) {
    const Rect local = rect.LocalRect();
    const Vec2 from = rect.LocalToScreen(local.Min()), to = rect.LocalToScreen(local.Max());
    // The way to the screen may turn an axis round, so the corners are sorted again before they
    // make a rectangle.
    return Rect::FromMinMax(glm::min(from, to), glm::max(from, to));
}

bool Within(Rect inner, Rect outer) {
    // One pixel of slack on each side, so that rounding at the rim does not count as being cut
    // off.
    constexpr float SLACK = 1;
    return glm::all(glm::greaterThanEqual(inner.Min(), outer.Min() - SLACK)) &&
           glm::all(glm::lessThanEqual(inner.Max(), outer.Max() + SLACK));
}

TEST_P(MemoryGameScreenTest, TheLargestBoardShowsReadableWordsThatNothingCuts) {
    StartLevel(GetParam().level);
    harness.Run(0.5);
    harness.SaveScreenshot(Name("start"));
    PlayEveryBoard([&](int board) {
        // Only boards of at least eight cards are measured; of the boards of 4, 6, 8 and 10 cards
        // in First memory, these are the last two.
        if (Cards().size() < 8) return;
        harness.Run(0.5);
        const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        std::vector<Rect> boxes;
        for (const Card& card : Cards()) {
            // The visuals are measured and not the card object, because the lowered resting place
            // is applied to them and could push them off the screen or into a neighbour.
            const Rect box = ScreenBox(*card->VisualsTransform);
            EXPECT_TRUE(Within(box, screen)) << WordOf(card);
            // Each card is compared with those measured before it, so every two cards meet once.
            // An overlap of up to one square pixel is let through.
            for (const Rect& other : boxes)
                EXPECT_LE(box.Intersection(other).width * box.Intersection(other).height, 1) << WordOf(card);
            boxes.push_back(box);
            if (!IsWord(card)) continue;
            Label& word = *card->text;
            const RectTransform& rect = *word.GetComponent<RectTransform>();
            // Takes 0.71 of the font size as the height of a capital and measures it between two
            // points on the screen, so the canvas scale is included. On a screen 720 high the
            // limit of 0.06 asks for at least 43.2 pixels.
            const float capital =
                glm::distance(rect.LocalToScreen(Vec2(0)), rect.LocalToScreen(Vec2(0, 0.71f * word.fontSize)));
            EXPECT_GE(capital / static_cast<float>(Screen::Height()), 0.06f) << word.text;
            EXPECT_LE(word.TextBounds().size.x, rect.Size().x + 1) << word.text;
            // A word keeps air between it and the card's rim, as on a printed card.
            EXPECT_LE(rect.LocalToScreen(Vec2(word.TextBounds().size.x, 0)).x - rect.LocalToScreen(Vec2(0)).x,
                      0.82f * box.width)
                << word.text;
        }
        if (Cards().size() >= 8) harness.SaveScreenshot(Name(fmt::format("board{}", board)));
    });
    WaitUntil([&] { return game().levelEnded(); }, "the level's end");
    harness.Run(3);
    harness.SaveScreenshot(Name("end"));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MemoryGameScreenTest,
    testing::Values(Shipped{GameID::Pimora, "Practice:First memory", 1024, 768},
                    Shipped{GameID::Pimora, "Practice:First memory", 1280, 720},
                    Shipped{GameID::Pimora, "Practice:First memory", 1600, 720},
                    Shipped{GameID::Pimora, "Words:Memory 2", 1024, 768},
                    Shipped{GameID::WendraLearnEditable, "More sounds:Memory cat and dog", 1024, 768},
                    Shipped{GameID::WendraLearnEditable, "More sounds:Memory cat and dog", 1600, 720}),
    [](const testing::TestParamInfo<Shipped>& info) {
        // Test names must be unique and may hold only letters, digits and underscores, so the
        // level's name with its colon is left out. The index then keeps apart cases that share
        // edition and size, such as First memory and Memory 2 at 1024x768, which have 0 and 3.
        return fmt::format("{}_{}x{}_{}", EnumName(info.param.edition), info.param.width, info.param.height,
                           info.index);
    });

}
}
