#pragma once

#include "adaptation/dimension/ContentData.h"

#include <unordered_set>

namespace WendraGame {

/// A weighted draw of wrong answers that gives neither the target nor any text twice, in whatever letter case.
/// The pool refers to the texts it is given, which must outlive it.
class DistractorPool {
public:
    explicit DistractorPool(std::string_view target) : target(target) {}

    /// A text that is already in the pool keeps the tickets it has.
    void Add(std::string_view text, int tickets = 1);

    /// Adds the rows that are their own text. Those next to the target, learned at about the same time, get the most
    /// tickets.
    void AddNeighbours(const ContentRows& rows, const RowTest& allowed = nullptr);

    /// Draws until `chosen` holds `count` texts or the pool is empty.
    void Fill(std::vector<std::string>& chosen, int count);

private:
    struct Entry {
        std::string_view text;
        int tickets;
    };

    std::string_view Take();

    std::string_view target;
    std::vector<Entry> entries;
    std::unordered_set<std::string_view> entered;
    int ticketCount = 0;
};

}
