/*
 * Turns the bracketed text of a conversation into lines with a side, a text and triggers.
 * ParseLines cuts the text at the brackets into alternating markers and texts, LineOf splits each
 * marker into side and triggers, and the constructor sorts the triggers into start and end ones.
 * TakeTitle works apart from this and ParseLines knows nothing of titles, so a title has to be
 * taken out first or it ends up in the pieces.
 */
#include "ui/conversation/DialogueLine.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace WendraGame {
namespace {

constexpr std::string_view DIALOGUE_SEPARATORS = "[]";
constexpr char TRIGGER_SEPARATORS = ',';
constexpr std::string_view TITLE_START = "(title=";

std::string Join(const std::optional<std::vector<std::string>>& words) {
    std::string joined;
    if (!words) return joined;
    for (const std::string& word : *words)
        joined += (joined.empty() ? "" : ",") + word;
    return joined;
}

// Case does not matter. An unknown marker costs only a warning and the line goes to the left, so
// its text is still shown.
TalkingSide SideOf(const std::string& marker) {
    const std::string upper = Text::ToUpper(marker);
    if (upper == "L" || upper == "P") return TalkingSide::Left;
    if (upper == "R" || upper == "C") return TalkingSide::Right;
    if (upper == "@INTRO") return TalkingSide::Intro;
    Log::Warning("Unknown side marker: '{}'! Should be L or P for left side, R or C or @ for right side.", upper);
    return TalkingSide::Left;
}

DialogueLine LineOf(std::string marker, const std::string& text) {
    marker = Text::Trim(marker);
    std::vector<std::string> triggers;
    const std::size_t colon = marker.find(':');
    // "L:wave,$bow" has its colon at 1: the triggers are "wave" and "$bow", and the marker shrinks
    // to "L" once they have been copied out. A colon at 0 has no side before it, so such a marker
    // goes to SideOf whole.
    if (colon != std::string::npos && colon >= 1) {
        triggers = Text::Split(std::string_view(marker).substr(colon + 1), TRIGGER_SEPARATORS,
                               Text::SplitOptions::RemoveEmpty);
        marker.resize(colon);
    }
    return DialogueLine(SideOf(marker), Text::Trim(text), triggers);
}

}

DialogueLine::DialogueLine(TalkingSide side, std::string text, const std::vector<std::string>& triggers)
    : talkingPortrait(side), text(std::move(text)) {
    // Without triggers both lists stay nullopt; with at least one, both exist, even if one of them
    // is empty.
    if (triggers.empty()) return;
    startTriggers.emplace();
    endTriggers.emplace();
    for (const std::string& word : triggers) {
        // Trimmed before the test for "$", so that " $bow" still counts as an end trigger.
        std::string trigger = Text::Trim(word);
        if (trigger.starts_with('$'))
            endTriggers->push_back(trigger.substr(1));
        else
            startTriggers->push_back(std::move(trigger));
    }
}

std::string DialogueLine::ToString() const {
    return fmt::format("[{}: {}, param:'{}{}']", talkingPortrait, text, Join(startTriggers), Join(endTriggers));
}

std::pair<std::optional<std::string>, std::string> Dialogue::TakeTitle(std::string_view text) {
    const std::size_t start = text.find(TITLE_START);
    if (start == std::string_view::npos) return {std::nullopt, std::string(text)};
    // For "(title=T)rest" the title starts at 7 and the bracket is found at 8, which gives "T",
    // and the rest is taken from 9 on.
    const std::size_t titleStart = start + TITLE_START.size();
    const std::size_t end = text.find(')', titleStart);
    if (end == std::string_view::npos) return {std::nullopt, std::string(text)};
    std::string rest = std::string(text.substr(0, start)) + std::string(text.substr(end + 1));
    return {std::string(text.substr(titleStart, end - titleStart)), std::move(rest)};
}

std::optional<std::vector<DialogueLine>> Dialogue::ParseLines(std::string_view text) {
    std::string trimmed = Text::Trim(text);
    if (trimmed.find_first_of(DIALOGUE_SEPARATORS) == std::string::npos) trimmed = "[L]" + trimmed;
    const std::vector<std::string> pieces =
        Text::SplitAny(trimmed, DIALOGUE_SEPARATORS, Text::SplitOptions::RemoveEmpty);
    // Pieces come in pairs of marker and text: "[R]hello[L:wave]hi" gives four pieces and so two
    // lines. An empty text becomes "[L]" alone, a single piece, and is refused here.
    if (pieces.empty() || pieces.size() % 2 != 0) {
        Log::Error("Invaliding dialogue syntax:\n{}", Text::Trim(text));
        return std::nullopt;
    }
    std::vector<DialogueLine> lines;
    for (std::size_t i = 0; i < pieces.size(); i += 2)
        lines.push_back(LineOf(pieces[i], pieces[i + 1]));
    return lines;
}

}
