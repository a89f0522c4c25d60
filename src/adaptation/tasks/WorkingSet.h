#pragma once

#include <map>
#include <string>
#include <vector>

namespace WendraGame {

/// The few items of an ordered list that a child practises at a time: the first ones not yet known, taken in list
/// order, or random ones once the whole list is known. The current player's knowledge decides what is known; the
/// values read are kept for the level.
class WorkingSet {
public:
    WorkingSet(int size, float knownAt) : size(size), knownAt(knownAt) {}

    /// Tops the set up to its size from `items`. Does nothing for an empty list.
    void Fill(const std::vector<std::string>& items);
    /// The player's knowledge of the item, read once.
    float Knowledge(const std::string& item);
    /// Raises the player's knowledge of the item by 1, and takes it out of the set once it is known.
    void RaiseKnowledge(const std::string& item);

    std::vector<std::string> entries;
    /// Where the next search of the list starts: just after the last item taken into the set.
    int minimumIndex = 0;

private:
    int size;
    float knownAt;
    std::map<std::string, float> knowledge;
};

}
