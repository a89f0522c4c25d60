#pragma once

#include <algorithm>

namespace WendraGame {

/// A centred row of equally wide blocks, in logical units.
struct WordRow {
    static constexpr float GAP = 0.02f;
    static constexpr float MAX_BLOCK_WIDTH = 0.25f;

    static WordRow Fitting(int count, float space) {
        return {count, std::min((space - (count - 1) * GAP) / std::max(count, 1), MAX_BLOCK_WIDTH)};
    }

    float Length() const { return count * width + (count - 1) * GAP; }
    float X(int index) const { return (width - Length()) / 2 + index * (width + GAP); }

    int count = 0;
    float width = 0;
};

}
