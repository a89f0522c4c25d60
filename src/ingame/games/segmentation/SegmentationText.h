#pragma once

#include "engine/text/TextLayout.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What the segmentation task asks of a laid-out sentence, in the label's local space. A gap is named by the index of
/// the character just before it; the gap at a space is named by the space's index.
namespace WendraGame::SegmentationText {

struct Gap {
    int index = -1;
    /// Where a pin stands in it: between the two letters, at the middle of the line's height.
    Vec2 position{0};
};

/// One pin for every space and line break, except the one that ends each line but the last: the renderer breaks a
/// wrapped line at a space, and that space needs no pin.
int CountPinsNeeded(const TextLayout& layout);

/// The gap nearest to the left of a point inside a line, if it may take a pin: a gap lies between a letter or digit
/// (or a space, full stop or comma) and the letter or digit after it, never at a line's start nor before the text's
/// last character. `reserved` says whether another pin holds a gap.
std::optional<Gap> FindGap(const TextLayout& layout, Vec2 point, const std::function<bool(int)>& reserved);

/// The shown sentence as pins in those gaps cut it into words, with single spaces. The indices must be ascending.
std::string FormedSentence(std::string_view shown, const TextLayout& layout, const std::vector<int>& pinIndices);

/// The sentence as shown with its line breaks as spaces: what a right segmentation forms.
std::string ModelAnswer(std::string_view shown);

/// A content line as the task shows it: a written backslash and n become a line break, and the ends are trimmed.
std::string ShownSentence(std::string_view content);

}
