/*
 * Checks two memory tasks: a game of picture and word cards whose boards grow by one pair, and a
 * span test whose sequences grow by one item after two trials. Parameters are set first, then
 * StartLevel builds the level and Play answers its trials from a string of marks and returns the
 * trials shown. The checks read card counts, names and tapping order from those trials. Both tasks
 * are also run with too few words and with none.
 */
#include "../AdaptationTest.h"

#include "adaptation/tasks/MemoryGameAdaptation.h"
#include "adaptation/tasks/MemorySpanTaskAdaptation.h"

#include <algorithm>

namespace WendraGame {

class MemoryTasks : public AdaptationTest {
protected:
    /// The items of a sequence trial by their place in the tapping order.
    static std::vector<std::string> Sequence(const Trial& trial) {
        std::vector<std::pair<int, std::string>> ordered;
        for (const TrialItemPtr& item : trial.items) {
            const int order = std::dynamic_pointer_cast<TrialItemWithOrder>(item)->correctOrder;
            // A negative order marks an item that is on the board but not part of the sequence.
            if (order >= 0) ordered.emplace_back(order, item->name);
        }
        std::ranges::sort(ordered);
        std::vector<std::string> names;
        for (const auto& [order, name] : ordered)
            names.push_back(name);
        return names;
    }

    using Pairs = MemoryGameAdaptationParams;
    using Span = MemorySpanTaskAdaptationParams;
    const std::vector<std::string> words{"cat", "dog", "fish", "bear", "goat", "crab", "wolf"};
};

TEST_F(MemoryTasks, BoardsGrowByOnePairBetweenTheLimitsTheLevelGives) {
    struct Case {
        int first;
        int last;
        std::vector<size_t> cards;
    };
    // A board of n pairs has 2n cards, so 2 to 5 pairs give 4, 6, 8 and 10. Limits given the wrong
    // way round are put in order: 4 and 3 give boards of 3 and 4 pairs. The limits 6 and 1 come
    // out as 2 to 5.
    const Case cases[] = {
        {2, 5, {4, 6, 8, 10}},
        {6, 1, {4, 6, 8, 10}},
        {3, 3, {6}},
        {4, 3, {6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} to {}", c.first, c.last));
        SetAdaptationParam(Pairs::firstTrialPairs, c.first);
        SetAdaptationParam(Pairs::lastTrialPairs, c.last);
        const auto adaptation = StartLevel(AdaptationType::MemoryGameAdaptation, words);
        EXPECT_EQ(adaptation->GetTrialsLeft(true), static_cast<int>(c.cards.size()));
        std::vector<size_t> cards;
        // The marks mix right, wrong and cancelled results, yet the boards grow at every step: the
        // result of a board has no say in the next one. Seven marks are more than any case has
        // boards, so the level ends by itself.
        for (const TrialPtr& trial : Play(*adaptation, "+-x++++"))
            cards.push_back(trial->items.size());
        EXPECT_EQ(cards, c.cards);
        EXPECT_EQ(adaptation->GetTrialsLeft(true), 0);
    }
}

TEST_F(MemoryTasks, EveryPictureCardHasItsWordCardAndNoCardSpeaksWithoutLeave) {
    SetAdaptationParam(Pairs::textCardHasSound, false);
    const auto adaptation = StartLevel(AdaptationType::MemoryGameAdaptation, {R"(cat image="kitten")", "dog", "fish"});
    const auto trials = Play(*adaptation, "++++");
    ASSERT_EQ(trials.size(), 4u);
    for (const TrialPtr& trial : trials) {
        EXPECT_TRUE(trial->isMultipleChoice);
        std::vector<std::string> pictures;
        std::vector<std::string> texts;
        for (const TrialItemPtr& card : trial->items) {
            // The preset is an empty name and not a missing one, which keeps the card silent.
            EXPECT_EQ(card->presetSoundName, std::optional(std::string{})) << card->name;
            EXPECT_FALSE(card->HasItemSound());
            if (card->PlainText().empty()) {
                pictures.push_back(card->name);
                EXPECT_EQ(card->image, card->name == "cat" ? "kitten" : card->name);
            } else {
                EXPECT_EQ(card->name, "txt_" + card->PlainText());
                EXPECT_TRUE(card->image.empty());
                texts.push_back(card->PlainText());
            }
        }
        std::ranges::sort(pictures);
        std::ranges::sort(texts);
        // Equal sorted lists mean that every picture has one text card of the same word. Sorting
        // also brings duplicates side by side, which the next check needs.
        EXPECT_EQ(pictures, texts);
        EXPECT_EQ(std::ranges::adjacent_find(pictures), pictures.end()) << "a word is drawn once a board";
    }
}

TEST_F(MemoryTasks, ABoardLargerThanTheWordsDealsThemAllAndNoWordsDealNoBoard) {
    // Three words for boards of up to five pairs: the boards of four and five pairs hold the three.
    const auto few = StartLevel(AdaptationType::MemoryGameAdaptation, {"cat", "dog", "fish"});
    std::vector<size_t> cards;
    for (const TrialPtr& trial : Play(*few, "++++"))
        cards.push_back(trial->items.size());
    // Boards of 2, 3, 4 and 5 pairs are due, but three words fill no more than 3 pairs, or 6
    // cards.
    EXPECT_EQ(cards, (std::vector<size_t>{4, 6, 6, 6}));

    harness.ExpectError("has no words");
    const auto none = StartLevel(AdaptationType::MemoryGameAdaptation, {});
    EXPECT_EQ(none->GetNextTrial(), nullptr);
}

TEST_F(MemoryTasks, SequencesGrowEveryTwoTrialsAndTwoMissesOfOneLengthEndTheTest) {
    struct Case {
        int limit;
        const char* marks;
        size_t played;
        bool passed;
    };
    // With a limit of 2, "++--" misses both trials of length 3 and stops after four. In "+--+" the
    // two misses in a row belong to lengths 2 and 3, so play goes on to the tenth trial. A limit
    // of 3 cannot be reached with two trials a length, so ten misses are all played, yet the level
    // is not passed. Cancelled trials are no misses: two at the start do not end the test.
    const Case cases[] = {
        {2, "++--++++++", 4, false}, {2, "+--+++++++", 10, true}, {3, "----------", 10, false},
        {2, "+-+-+-", 6, false},     {2, "++-+-+", 6, true},      {2, "xx++-+-+", 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("limit {} {}", c.limit, c.marks));
        SetAdaptationParam(Span::maxWrongAnswers, c.limit);
        const auto adaptation = StartLevel(AdaptationType::MemorySpanTaskAdaptation, words);
        const auto trials = Play(*adaptation, c.marks);
        EXPECT_EQ(trials.size(), c.played);
        EXPECT_EQ(adaptation->IsLevelPassed(), c.passed);
    }

    SetAdaptationParam(Span::maxWrongAnswers, 3);
    std::vector<size_t> lengths;
    for (const TrialPtr& trial : Play(*StartLevel(AdaptationType::MemorySpanTaskAdaptation, words), "++++++++++++"))
        lengths.push_back(Sequence(*trial).size());
    // Lengths 2 to 6 with two trials each make ten, so the last two of the twelve marks find no
    // trial.
    EXPECT_EQ(lengths, (std::vector<size_t>{2, 2, 3, 3, 4, 4, 5, 5, 6, 6}));
}

TEST_F(MemoryTasks, ABoardShowsEveryItemInContentOrderReversedAndDealsTheSameSequencesEveryRun) {
    const auto first = Play(*StartLevel(AdaptationType::MemorySpanTaskAdaptation, words), "++++++");
    const auto second = Play(*StartLevel(AdaptationType::MemorySpanTaskAdaptation, words), "++++++");
    ASSERT_EQ(first.size(), 6u);
    for (size_t i = 0; i < first.size(); ++i) {
        // The sequences are the same in both runs, so a difference in results cannot come from the
        // items dealt.
        EXPECT_EQ(Sequence(*first[i]), Sequence(*second[i]));
        std::vector<std::string> board;
        for (const TrialItemPtr& item : first[i]->items)
            board.push_back(item->name);
        // The board shows all seven words, also those outside the sequence, and only its order is
        // reversed.
        EXPECT_EQ(board, (std::vector<std::string>(words.rbegin(), words.rend())));
    }
}

TEST_F(MemoryTasks, ASequenceLongerThanTheItemsIsNumberedByTheItemsItHolds) {
    for (const bool backwards : {true, false}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        SetAdaptationParam(Span::backwards, backwards);
        SetAdaptationParam(Span::maxWrongAnswers, 3);
        const auto trials =
            Play(*StartLevel(AdaptationType::MemorySpanTaskAdaptation, {"red", "blue", "green"}), "++++++++++");
        ASSERT_EQ(trials.size(), 10u);
        for (const TrialPtr& trial : trials) {
            std::vector<int> orders;
            for (const TrialItemPtr& item : trial->items) {
                const int order = std::dynamic_pointer_cast<TrialItemWithOrder>(item)->correctOrder;
                if (order >= 0) orders.push_back(order);
            }
            std::ranges::sort(orders);
            std::vector<int> expected(orders.size());
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] = static_cast<int>(i);
            // The sorted orders must run from 0 up without a gap or a repeat: three items in a
            // sequence give 0, 1, 2. A repeated or missing position would break the equality.
            EXPECT_EQ(orders, expected) << "each tapping position belongs to one item";
        }
        // The tenth trial is due to have six items, but only three exist, so the sequence is cut
        // to 3.
        EXPECT_EQ(Sequence(*trials.back()).size(), 3u);
    }
    harness.ExpectError("has no items");
    EXPECT_EQ(StartLevel(AdaptationType::MemorySpanTaskAdaptation, {})->GetNextTrial(), nullptr);
}

}
