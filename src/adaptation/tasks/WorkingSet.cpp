/*
 * Keeps the practice set filled from the item list and drops an item once its knowledge reaches
 * the threshold, reading and raising the player's knowledge through one cache so both steps judge
 * by the same values.
 */
#include "adaptation/tasks/WorkingSet.h"

#include "adaptation/PlayerKnowledge.h"
#include "engine/base/Random.h"

#include <algorithm>

namespace WendraGame {

void WorkingSet::Fill(const std::vector<std::string>& items) {
    if (items.empty()) return;
    while (std::ssize(entries) < size) {
        bool found = false;
        // The search resumes after the last item taken, so skipped items are not looked at again.
        for (int index = minimumIndex; index < std::ssize(items) && !found; ++index) {
            const std::string& item = items[index];
            if (Knowledge(item) >= knownAt || std::ranges::find(entries, item) != entries.end()) continue;
            entries.push_back(item);
            minimumIndex = index + 1;
            found = true;
        }
        // A random pick may repeat an entry; this lets the loop end when the list has too few
        // unknown items.
        if (!found) entries.push_back(Random::Pick(items));
    }
}

float WorkingSet::Knowledge(const std::string& item) {
    const auto cached = knowledge.find(item);
    if (cached != knowledge.end()) return cached->second;
    return knowledge[item] = PlayerKnowledge::GetItemKnowledge(item);
}

void WorkingSet::RaiseKnowledge(const std::string& item) {
    PlayerKnowledge::IncreaseItemKnowledge(item, 1);
    const float value = knowledge[item] = PlayerKnowledge::GetItemKnowledge(item);
    if (value < knownAt) return;
    if (const auto entry = std::ranges::find(entries, item); entry != entries.end()) entries.erase(entry);
}

}
