/*
 * Turns content texts into lines and supplies the row searches, shares and reorderings that
 * dimensions build on. Whether a row is known is decided by a test the caller passes in, so
 * nothing here reads or stores knowledge. The functions share no state; MoveKnownRowsFirst and
 * FavourFirstRows change their argument in place.
 */
#include "adaptation/dimension/ContentData.h"

#include "adaptation/TrialItem.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <cmath>

namespace WendraGame {

namespace {

bool HasSoundOrReport(const std::string& text) {
    if (TrialItem::FindItemSound(text)) return true;
    Log::Info("{} is missing sound.", text);
    return false;
}

}

std::vector<std::string> ContentLines(const std::string& text, std::string_view commentMark) {
    std::vector<std::string> lines;
    for (const std::string& rawLine : Text::SplitLines(text)) {
        std::string line = Text::Trim(rawLine);
        // Every string starts with the empty string, so an empty mark must be ruled out first or
        // no line would be kept.
        const bool isComment = !commentMark.empty() && line.starts_with(commentMark);
        if (!line.empty() && !isComment) lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<int> FindRows(std::span<const ContentData> rows, const RowTest& test, int most) {
    std::vector<int> found;
    for (int index = 0; index < std::ssize(rows) && std::ssize(found) < most; index++) {
        if (test(rows[index])) found.push_back(index);
    }
    return found;
}

float KnownShare(const ContentRows& rows, const RowTest& isKnown) {
    return static_cast<float>(std::ranges::count_if(rows, isKnown)) / static_cast<float>(rows.size());
}

// Replaces the whole vector, so pointers and references to rows taken earlier must not be used
// afterwards.
void MoveKnownRowsFirst(ContentRows& rows, const RowTest& isKnown) {
    ContentRows known;
    ContentRows unknown;
    for (ContentData& row : rows)
        (isKnown(row) ? known : unknown).push_back(std::move(row));
    std::ranges::move(unknown, std::back_inserter(known));
    rows = std::move(known);
}

int WholePercent(float share) {
    // Converting not-a-number to int is undefined, hence the test; 2 of 3 rows known gives 66.
    return std::isnan(share) ? 0 : static_cast<int>(share * 100);
}

std::string DescribeRows(const ContentRows& rows, const RowTest& isKnown) {
    std::vector<std::string> known;
    std::vector<std::string> unknown;
    for (const ContentData& row : rows)
        (isKnown(row) ? known : unknown).push_back(row.content);
    return fmt::format("{}% {}|{}", WholePercent(KnownShare(rows, isKnown)), Text::Join(",", known),
                       Text::Join(",", unknown));
}

// Tickets 4, 7, 9 become 4, 7, 9, 7, 4, 4; a single ticket 4 becomes 4, 4, 4, and an empty list
// stays empty.
void FavourFirstRows(std::vector<int>& tickets) {
    if (tickets.size() >= 2) tickets.push_back(tickets[1]);
    if (!tickets.empty()) tickets.insert(tickets.end(), {tickets[0], tickets[0]});
}

void CheckForMissingSounds(const ContentRows& rows) {
    for (const ContentData& row : rows) {
        if (row.instances.empty()) HasSoundOrReport(row.content);

        std::vector<std::string> spoken;
        std::ranges::copy_if(row.instances, std::back_inserter(spoken), HasSoundOrReport);
        if (spoken.size() == row.instances.size()) continue;
        // The row's name goes first, so the logged text has the form of a content line: the name,
        // then the instances that have a sound.
        spoken.insert(spoken.begin(), row.content);
        Log::Info("Here's a replacement for you:{}", Text::Join(" ", spoken));
    }
}

std::string StripDashes(std::string text) {
    std::erase(text, '-');
    return text;
}

}
