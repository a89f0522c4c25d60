/*
 * Turns a trial into one word with its pieces, and finds the order in which pieces spell a word.
 * `WordFormifyTrial` picks the model word, keeps the offered parts if they can spell it, and
 * otherwise cuts new ones from the word before shuffling. `SortCorrectItemOrder` searches
 * recursively: it tries the pieces from `FindCandidates` one by one and steps back when the rest
 * does not work out.
 */
#include "ingame/games/writing/WordFormifyTool.h"

#include "core/math/MersenneTwister.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"

#include <algorithm>

namespace WendraGame::WordFormifyTool {
namespace {

/// More parts have too many orderings to try, and are taken on trust.
constexpr size_t MAX_CHECKED_PARTS = 8;

// An item already marked as model wins, then the first target, then the longest text, where the
// first of equally long ones is taken.
TrialItemPtr ChooseModel(const TrialItems& items) {
    if (items.empty()) throw InvalidOperationException("A word cannot be formed from a trial without items");
    auto found = std::ranges::find(items, ItemType::MODEL, &TrialItem::itemType);
    if (found == items.end()) found = std::ranges::find_if(items, &TrialItem::IsTarget);
    if (found != items.end()) return *found;
    return *std::ranges::max_element(items, {},
                                     [](const TrialItemPtr& item) { return Text::Length(item->PlainText()); });
}

// Sorting first makes `next_permutation` run through every order. Left-over parts at the end are
// allowed: c, a, t and s can spell "cat", since "cats" begins with it.
bool CanSpell(const std::string& word, std::vector<std::string> parts) {
    if (parts.empty()) return false;
    if (parts.size() > MAX_CHECKED_PARTS) return true;
    std::ranges::sort(parts);
    do {
        if (Text::Join("", parts).starts_with(word)) return true;
    } while (std::ranges::next_permutation(parts).found);
    return false;
}

// Hyphens mark the cuts and disappear: "ba-na-na" gives ba, na and na.
std::vector<std::string> Cut(const std::string& word) {
    return Text::Contains(word, "-") ? Text::Split(word, '-', Text::SplitOptions::RemoveEmpty) : Text::Units(word);
}

}

TrialPtr WordFormifyTrial(TrialPtr trial, MersenneTwister* random) {
    TrialItems& items = trial->items;
    const TrialItemPtr model = ChooseModel(items);
    // Marked before the parts are gathered, so a model that was a selection is neither counted as
    // a part nor erased with them.
    model->itemType = ItemType::MODEL;

    std::vector<std::string> parts;
    for (const TrialItemPtr& item : items) {
        if (item->itemType == ItemType::PREVIEW) return trial;
        if (item->itemType == ItemType::SELECTION) parts.push_back(item->PlainText());
    }
    if (!CanSpell(model->PlainText(), parts)) {
        std::erase_if(items, [](const TrialItemPtr& item) { return item->itemType == ItemType::SELECTION; });
        for (const std::string& piece : Cut(model->PlainText()))
            items.push_back(TrialItem::FromText(piece));
    }

    // Each step swaps the last open place with a random one up to it, then closes that place.
    for (int count = static_cast<int>(items.size()); count > 1; --count)
        std::swap(items[random ? random->Next(count) : Random::Range(0, count)], items[count - 1]);
    return trial;
}

std::optional<TrialItems> SortCorrectItemOrder(std::string targetWord, TrialItems itemList, int startIndex) {
    std::erase_if(itemList, [](const TrialItemPtr& item) {
        return item->itemType == ItemType::DISTRACTOR || item->itemType == ItemType::INSTRUCTION;
    });
    // The search succeeds only when no piece is left over, so each remaining piece has found its
    // place.
    if (itemList.empty()) return TrialItems();

    const TrialItems candidates = FindCandidates(targetWord, itemList, startIndex);
    if (candidates.empty()) Log::Info("no candidates for {}", targetWord);
    for (const TrialItemPtr& candidate : candidates) {
        // A piece bound to its position may be longer than what is left of the word, so the cut is
        // limited to the rest.
        const int length = std::min(Text::Length(candidate->PlainText()), Text::Length(targetWord));
        TrialItems others = itemList;
        others.erase(std::ranges::find(others, candidate));
        // For "aba" with the pieces a and ab, starting with a leaves "ba", which ab does not
        // begin. The loop then tries ab, which leaves "a" for the other piece.
        if (auto order = SortCorrectItemOrder(Text::Substring(targetWord, length), others, startIndex + length)) {
            order->insert(order->begin(), candidate);
            return order;
        }
    }
    return std::nullopt;
}

TrialItems FindCandidates(const std::string& word, const TrialItems& items, int position) {
    const auto bound = std::ranges::find(items, position, &TrialItem::indexInWordFormingTarget);
    if (bound != items.end()) return {*bound};

    TrialItems candidates;
    for (const TrialItemPtr& item : items) {
        const std::string& text = item->PlainText();
        // Equal texts are tried once: for "nana" two pieces na give one candidate.
        if (word.starts_with(text) && std::ranges::count(candidates, text, &TrialItem::PlainText) == 0)
            candidates.push_back(item);
    }
    return candidates;
}

}
