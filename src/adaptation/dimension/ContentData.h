#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

/// One row of a dimension: a letter, or a family of syllables or words of equal difficulty.
struct ContentData {
    /// The row's name, which is the key of its knowledge record.
    std::string content;
    /// The row's syllables or words; empty for a row that is its own text.
    std::vector<std::string> instances;
    /// Further texts that may serve as distractors only.
    std::vector<std::string> distractors;
    /// Texts, in lower case, never to show beside this row.
    std::vector<std::string> forbiddenDistractors;
};

/// The rows of a dimension, easiest first.
using ContentRows = std::vector<ContentData>;
using RowTest = std::function<bool(const ContentData&)>;

/// The trimmed lines of a content text, without the empty ones and those that begin with `commentMark`.
std::vector<std::string> ContentLines(const std::string& text, std::string_view commentMark = {});

/// The indices of the first `most` rows that pass the test.
std::vector<int> FindRows(std::span<const ContentData> rows, const RowTest& test,
                          int most = std::numeric_limits<int>::max());

/// Not a number when there are no rows.
float KnownShare(const ContentRows& rows, const RowTest& isKnown);

/// Both groups keep their order.
void MoveKnownRowsFirst(ContentRows& rows, const RowTest& isKnown);

/// A share as a whole percentage, cut down; 0 for the share of nothing.
int WholePercent(float share);

/// Such as "50% a,i|u,s": the known share, the known rows and the others.
std::string DescribeRows(const ContentRows& rows, const RowTest& isKnown);

/// Gives the first of the rows three chances in a draw and the second two.
void FavourFirstRows(std::vector<int>& tickets);

/// Logs every row or instance that has no sound.
void CheckForMissingSounds(const ContentRows& rows);

/// The word without the marks between its syllables.
std::string StripDashes(std::string text);

}
