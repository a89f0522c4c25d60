/*
 * Writes a run's report as text close to JSON and reads it back. The written form departs from the
 * standard, with booleans as True and False and control characters left raw inside strings, so
 * reading passes the text through ToStandardJson before the parser sees it. Times travel as quoted
 * tick counts. NoteQuest stands apart from both and picks quest ids out of log messages while a
 * run goes on.
 */
#include "devtools/batch/RobotReport.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>

namespace WendraGame::RobotRunner {
namespace {

std::string Quoted(std::string_view text) {
    // Backslashes are doubled first; in the other order, the ones added before quotes would be
    // doubled too.
    return '"' + Text::Replace(Text::Replace(text, "\\", "\\\\"), "\"", "\\\"") + '"';
}

std::string QuotedTicks(int64_t ticks) {
    return Quoted(std::to_string(ticks));
}

/// An object or an array whose brackets are indented by `depth` tabs.
std::string Block(std::string_view brackets, int depth, const std::vector<std::string>& lines) {
    if (lines.empty()) return std::string(brackets);
    // Lines sit one tab deeper than the closing bracket: at depth 1 they get two tabs and the
    // bracket one. The opening bracket gets none, as the caller has already placed it.
    const std::string indent(depth, '\t');
    return brackets.front() + ("\n\t" + indent) + Text::Join(",\n\t" + indent, lines) + "\n" + indent + brackets.back();
}

std::string ToStandardJson(std::istream& file) {
    std::string json;
    bool inString = false;
    for (char c; file.get(c);) {
        if (c == '\\') {
            // An escape is copied as a pair, so that an escaped quote does not flip inString.
            json += {c, static_cast<char>(file.get())};
        } else if (inString && static_cast<unsigned char>(c) < ' ') {
            // The parser rejects raw control characters in strings, so a line break in a stack
            // trace becomes its four-digit hexadecimal escape, 000a.
            json += fmt::format("\\u{:04x}", static_cast<int>(c));
        } else {
            inString ^= c == '"';
            // Lower case outside strings turns True into true. Keys and texts are inside strings
            // and keep their case.
            json += inString ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return json;
}

void GetFromLongField(const nlohmann::json& object, int64_t& ticks, const char* field) {
    const std::string text = object.value(field, "");
    // A missing or empty field has no digits to read, so ticks keeps the value it had, which the
    // caller's fresh report supplies.
    std::from_chars(text.data(), text.data() + text.size(), ticks);
}

}

std::string RobotReport::Serialize() const {
    std::vector<std::string> entries;
    for (const LogEntry& entry : logEntries)
        entries.push_back(
            Block("{}", 2,
                  {"\"type\":" + std::to_string(static_cast<int>(entry.type)),
                   "\"timeStamp\":" + QuotedTicks(entry.timeStamp.ticks), "\"message\":" + Quoted(entry.message),
                   "\"stackTrace\":" + Quoted(entry.stackTrace)}));
    std::vector<std::string> members{std::string("\"succeeded\":") + (succeeded ? "True" : "False"),
                                     "\"startTime\":" + QuotedTicks(startTime.ticks),
                                     "\"endTime\":" + QuotedTicks(endTime.ticks),
                                     "\"runTime\":" + QuotedTicks(runTime.ticks),
                                     "\"projectPath\":" + Quoted(projectPath),
                                     "\"projectName\":" + Quoted(projectName),
                                     "\"logEntries\":" + Block("[]", 1, entries)};
    for (const auto& [key, list] :
         {std::pair{"reached", &reached}, std::pair{"notReached", &notReached}, std::pair{"questsBegun", &questsBegun},
          std::pair{"questsFinished", &questsFinished}}) {
        // An empty list is left out altogether, unlike logEntries, which is then written as [].
        // Deserialize reads an absent list as empty.
        if (list->empty()) continue;
        std::vector<std::string> names;
        for (const std::string& name : *list)
            names.push_back(Quoted(name));
        members.push_back(fmt::format("\"{}\":", key) + Block("[]", 1, names));
    }
    return Block("{}", 0, members);
}

void RobotReport::Serialize(const std::filesystem::path& file) const {
    std::ofstream stream(file, std::ios::binary);
    // Flushing before the check brings out write errors that would otherwise show only when the
    // stream closes, where they would go unnoticed.
    if (!(stream << Serialize()).flush()) throw IOException("Cannot write " + file.string());
}

// Gives nullopt only when the file cannot be opened; text that is still malformed after the
// conversion makes the parser throw.
std::optional<RobotReport> RobotReport::Deserialize(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    const auto json = nlohmann::json::parse(ToStandardJson(stream));

    RobotReport report{.succeeded = json.value("succeeded", false),
                       .projectPath = json.value("projectPath", ""),
                       .projectName = json.value("projectName", "")};
    GetFromLongField(json, report.startTime.ticks, "startTime");
    GetFromLongField(json, report.endTime.ticks, "endTime");
    GetFromLongField(json, report.runTime.ticks, "runTime");
    for (const nlohmann::json& object : json.value("logEntries", nlohmann::json::array())) {
        // An entry without a type is taken as an error, and its time is filled in below from the
        // quoted ticks.
        LogEntry& entry = report.logEntries.emplace_back(object.value("type", LogType::Error), DateTime(),
                                                         object.value("message", ""), object.value("stackTrace", ""));
        GetFromLongField(object, entry.timeStamp.ticks, "timeStamp");
    }
    for (const auto& [key, list] :
         {std::pair{"reached", &report.reached}, std::pair{"notReached", &report.notReached},
          std::pair{"questsBegun", &report.questsBegun}, std::pair{"questsFinished", &report.questsFinished}})
        for (const nlohmann::json& name : json.value(key, nlohmann::json::array()))
            if (name.is_string()) list->push_back(name.get<std::string>());
    return report;
}

void RobotReport::NoteQuest(std::string_view logMessage) {
    // The map logs "QUEST STARTED: <id> in <map>" and "QUEST COMPLETED: <id>".
    constexpr std::string_view BEGUN = "QUEST STARTED: ", FINISHED = "QUEST COMPLETED: ";
    const bool begun = logMessage.starts_with(BEGUN);
    if (!begun && !logMessage.starts_with(FINISHED)) return;
    std::string_view id = logMessage.substr((begun ? BEGUN : FINISHED).size());
    // Cuts at the last " in ", so "find in cave in forest" gives "find in cave". Without that
    // separator the whole rest is the id.
    if (begun) id = id.substr(0, id.rfind(" in "));
    std::vector<std::string>& list = begun ? questsBegun : questsFinished;
    // Each list holds an id once, however often it is logged, while a quest both begun and
    // finished stands in both lists.
    if (!id.empty() && std::ranges::find(list, id) == list.end()) list.emplace_back(id);
}

}
