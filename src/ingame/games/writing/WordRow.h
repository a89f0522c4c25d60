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

/// The one width of a writing trial's slots and blocks, and the lines of its choices: one line while the blocks keep
/// a size that a finger can hit, else two, the second resting on the first. The choices keep clear of the child's
/// figure, which stands at the left.
struct WritingLayout {
    static constexpr float SLOT_ROW_SPACE = 1.7f;
    /// Where choices may lie: from the figure's right side to the wall at the screen's right edge.
    static constexpr float CHOICES_LEFT = -0.62f;
    static constexpr float CHOICES_RIGHT = 0.95f;
    static constexpr float CHOICE_ROW_SPACE = CHOICES_RIGHT - CHOICES_LEFT;
    /// 64 px on a 4:3 screen 720 px high. Blocks are smaller only when their slots would not fit otherwise.
    static constexpr float MIN_BLOCK_WIDTH = 0.135f;

    /// `choices` are the blocks that do not start in a slot.
    static WritingLayout Fitting(int slots, int extraBlocks, int choices) {
        const float slotWidth = WordRow::Fitting(slots, SLOT_ROW_SPACE).width;
        // Several extra blocks make every block a little smaller.
        const int extras = std::min(extraBlocks, 4);
        const float shrunk = slotWidth - (extras >= 2 ? 0.01f * extras : 0);
        const float width = std::min(std::max(shrunk, MIN_BLOCK_WIDTH), slotWidth);

        const float oneLine = WordRow::Fitting(choices, CHOICE_ROW_SPACE).width;
        if (oneLine >= std::min(width, MIN_BLOCK_WIDTH)) return {std::min(width, oneLine), choices, choices};
        const int perLine = (choices + 1) / 2;
        return {std::min(width, WordRow::Fitting(perLine, CHOICE_ROW_SPACE).width), perLine, choices};
    }

    /// The line of a choice, counted from the bottom, and its row.
    int Line(int choice) const { return choice / std::max(perLine, 1); }
    WordRow Row(int line) const { return {std::min(perLine, choices - line * perLine), width}; }
    /// The middle of the screen, unless a row that long would reach the figure.
    float Centre() const { return std::max(0.0f, CHOICES_LEFT + Row(0).Length() / 2); }
    float X(int choice) const { return Centre() + Row(Line(choice)).X(choice % std::max(perLine, 1)); }

    float width = 0;
    int perLine = 0;
    int choices = 0;
};

}
