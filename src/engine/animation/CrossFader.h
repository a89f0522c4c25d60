#pragma once

#include <algorithm>
#include <vector>

namespace WendraGame {

/// The thing that plays, with those it is still taking over from. `Entry` has a `float weight`; they add up to 1.
template <class Entry>
class CrossFader {
public:
    void Start(Entry entry, float fadeSeconds) {
        if (!(fadeSeconds > 0)) entries.clear();
        if (entries.size() == MOST_ENTRIES) {
            entries[1].weight += entries[0].weight;
            entries.erase(entries.begin());
        }
        entry.weight = entries.empty() ? 1.0f : 0.0f;
        entries.push_back(std::move(entry));
        duration = fadeSeconds;
    }

    void Advance(float seconds) {
        if (!IsFading()) return;
        const float before = entries.back().weight;
        const float after = std::min(before + seconds / duration, 1.0f);
        for (Entry& entry : entries)
            entry.weight *= (1 - after) / (1 - before);
        entries.back().weight = after;
        if (after == 1) entries.erase(entries.begin(), entries.end() - 1);
    }

    bool IsFading() const { return entries.size() > 1; }

    /// The newest is last.
    std::vector<Entry> entries;

private:
    static constexpr size_t MOST_ENTRIES = 6;

    float duration = 0;
};

}
