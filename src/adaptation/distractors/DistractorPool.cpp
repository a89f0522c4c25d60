/*
 * Draws wrong answers in proportion to their tickets and removes each one drawn, so that filling
 * always ends. `ticketCount` must equal the sum of the entries' tickets, because `Take` relies on
 * it to stay within the list.
 */
#include "adaptation/distractors/DistractorPool.h"

#include "adaptation/distractors/DistractorGenerator.h"

#include <algorithm>

namespace WendraGame {

void DistractorPool::Add(std::string_view text, int tickets) {
    if (!entered.insert(text).second) return;
    entries.push_back({text, tickets});
    ticketCount += tickets;
}

void DistractorPool::AddNeighbours(const ContentRows& rows, const RowTest& allowed) {
    const auto isTarget = [&](const ContentData& row) { return Text::EqualsIgnoreCase(row.content, target); };
    const auto targetRow = std::ranges::find_if(rows, isTarget);
    // A target without a row of its own is placed at the first row, which is then left out.
    const auto centre = targetRow == rows.end() ? rows.begin() : targetRow;

    for (auto row = rows.begin(); row != rows.end(); ++row) {
        if (row == centre || !row->instances.empty() || (allowed && !allowed(*row))) continue;
        const auto distance = std::abs(row - centre);
        Add(row->content, distance == 1 ? 4 : distance == 2 ? 2 : 1);
    }
}

void DistractorPool::Fill(std::vector<std::string>& chosen, int count) {
    while (std::ssize(chosen) < count && !entries.empty()) {
        const std::string_view text = Take();
        // `entered` compares exact spelling, so "A" and "a" can both be in the pool; this test
        // drops the second.
        if (!Text::EqualsIgnoreCase(text, target) && !ContainsIgnoringCase(chosen, text)) chosen.emplace_back(text);
    }
}

std::string_view DistractorPool::Take() {
    auto entry = entries.begin();
    // With tickets 4, 2 and 1, ticket 5 passes the first entry and falls to the second with 1
    // left.
    for (int ticket = Random::Range(0, ticketCount); ticket >= entry->tickets; ++entry)
        ticket -= entry->tickets;

    const Entry taken = *entry;
    entries.erase(entry);
    ticketCount -= taken.tickets;
    return taken.text;
}

}
