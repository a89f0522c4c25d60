#pragma once

#include "engine/base/Enum.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

/// Who speaks a line. An `Intro` line is spoken on the right, where the active quest's intro object may show.
WENDRA_ENUM(TalkingSide, int32_t, Left, Right, Intro);

/// One line of a conversation, with the triggers that fire when it is first shown and first left.
struct DialogueLine {
    /// Both trigger lists exist, perhaps empty, when `triggers` holds at least one word; end triggers begin with "$",
    /// which is dropped.
    DialogueLine(TalkingSide side, std::string text, const std::vector<std::string>& triggers);

    /// For logs: "[Left: text, param:'start,end']".
    std::string ToString() const;

    TalkingSide talkingPortrait = TalkingSide::Left;
    std::string text;
    std::optional<std::vector<std::string>> startTriggers;
    std::optional<std::vector<std::string>> endTriggers;
    bool startTriggerUsed = false;
    bool endTriggerUsed = false;
    /// The clip that reads the line aloud when it is shown; none when empty.
    std::string speech;
};

namespace Dialogue {

/// The panel's title of a text and the text without it: "(title=T)rest" gives "T" and "rest". No title is nullopt.
/// A "(title=" with no ")" after it is left in the text as it stands.
std::pair<std::optional<std::string>, std::string> TakeTitle(std::string_view text);

/// The lines of a text in the bracketed format ("[R]hello[L:wave]hi"); a text without brackets is one left line.
/// Nullopt, with the error logged, when markers and texts do not pair up.
std::optional<std::vector<DialogueLine>> ParseLines(std::string_view text);

}

}
