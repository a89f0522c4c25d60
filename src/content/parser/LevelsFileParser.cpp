/*
 * Turns the text of a levels file into streams of levels, line by line. Header lines select a
 * phase, and the phase decides how the lines after them are read. Template, shortcut and module
 * parameter lines act at once, while other settings and adaptation parameters are stored raw and
 * applied after the last line; references between levels are resolved after that. A referenced
 * file is read by a nested parser that has its own levels, streams and defaults but shares phase,
 * replacements, open files and the growth count through `SharedState`. Errors end the load, and
 * `lineNumber` is kept pointing at the line to blame.
 */
#include "content/parser/LevelsFileParser.h"

#include "content/parser/LevelLines.h"
#include "content/templates/LevelTemplates.h"
#include "core/ResourceList.h"
#include "core/run/ErrorLog.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"

#include <exception>

namespace WendraGame {

using LevelLines::SplitAt;
using LevelLines::ValueAfter;

namespace {

/// Word processors put these in place of the plain double quote.
constexpr std::string_view QUOTATION_MARKS[] = {"“", "”", "„", "‟"};
/// Replacements that feed each other can double a line with every key.
constexpr size_t MAX_REPLACED_LINE_BYTES = 1 << 20;
/// What replacements may add to one load, over all its lines and the files they refer to.
constexpr size_t MAX_REPLACED_GROWTH_BYTES = 1 << 20;

}

// The shared state is created here and outlives the nested parsers, which hold it by reference.
StreamList LevelsFileParser::LoadFileInternal(std::string_view levelsFileText, std::string_view levelsFileName) {
    SharedState shared;
    return LevelsFileParser(shared, levelsFileName).Parse(levelsFileText);
}

StreamList LevelsFileParser::Parse(std::string_view text) {
    ErrorLog::LogWithoutConsole("Loading levels file " + fileName);
    // A referenced file starts without a phase too, so its first meaningful line has to be a
    // header.
    shared.phase = Phase::None;
    shared.openFiles.push_back(text);
    try {
        for (const std::string& line : Text::SplitLines(text)) {
            ++lineNumber;
            ReadLine(Text::Trim(line));
        }
        // Has to wait for the last line, because a level keeps collecting overrides until then,
        // and has to precede the references, which copy settings with the target's overrides
        // already in them.
        for (const auto& pending : levels)
            ApplyPendingLines(*pending);
        ResolveReferenceLevels();
    } catch (const Exception&) {
        // Both passes above move `lineNumber` back to the level concerned, so this location fits
        // late errors as well. With nested files each parser logs its own place on the way out.
        Log::Error("{}", Location());
        throw;
    }
    // Once closed, the same file may be referenced again by another level.
    shared.openFiles.pop_back();
    return std::move(streams);
}

// Headers are recognised in every phase and before replacements, so a content line that begins
// with '#' or '%' starts something new, and a replacement cannot produce a header.
void LevelsFileParser::ReadLine(const std::string& line) {
    if (SkipComment(line)) return;

    if (line.starts_with("[DefaultSettings]")) {
        shared.phase = Phase::DefaultSettings;
        // Levels already begun hold their own copy of the defaults, so this affects later ones.
        // String replacements are not cleared.
        defaults.clear();
    } else if (line.starts_with("[StreamSettings:")) {
        shared.phase = Phase::StreamSettings;
        BeginStream(line);
    } else if (line.starts_with('%')) {
        // The copy is complete after this one line; anything but a header or comment that follows
        // is logged as an error and dropped.
        shared.phase = Phase::None;
        CopyStream(line);
    } else if (auto fullName = ValueAfter(line, "#")) {
        shared.phase = Phase::LevelSettings;
        BeginLevel(std::move(*fullName));
    } else {
        ReadPhaseLine(line);
    }
}

bool LevelsFileParser::SkipComment(std::string_view line) {
    if (line.empty() || line.starts_with(';') || line.starts_with("//")) return true;
    if (!inComment && !line.starts_with("/*")) return false;
    inComment = !line.starts_with("*/");
    return true;
}

void LevelsFileParser::ReadPhaseLine(const std::string& line) {
    switch (shared.phase) {
    case Phase::None: Log::Error("Invalid phase None on line {}: {}", lineNumber, line); break;
    case Phase::DefaultSettings: ReadDefaultLine(line); break;
    case Phase::StreamSettings: ReadStreamLine(line); break;
    case Phase::LevelSettings: ReadLevelLine(ApplyReplacements(line)); break;
    case Phase::LevelContent: ReadContentLine(ApplyReplacements(line)); break;
    }
}

void LevelsFileParser::ReadDefaultLine(const std::string& line) {
    // The '$' stays part of the key: "$pet = cat" replaces the text "$pet", not "pet".
    if (line.starts_with('$')) {
        ReadReplacement(line);
        return;
    }

    const auto setting = SplitAt(line, ':');
    if (!setting) {
        throw InvalidOperationException(
            fmt::format("Invalid setting line: '{}' (missing colon : ), line number: {}", line, lineNumber));
    }
    try {
        // Unknown keys are checked in debug builds here, whereas ReadSettingLine checks the keys
        // of a level in every build.
        if (Platform::Facts().isDebugBuild) LevelSettings::CheckSettingKey(setting->key);
    } catch (const FormatException&) {
        Log::Error("Error reading levels file, line: {}", lineNumber);
        throw;
    }
    defaults.insert_or_assign(setting->key, setting->value);
}

void LevelsFileParser::ReadReplacement(const std::string& line) {
    try {
        const auto replacement = SplitAt(line, '=');
        if (!replacement) throw FormatException("String replacement has no '='.");
        AddStringReplacement(replacement->key, replacement->value);
    } catch (const Exception&) {
        std::throw_with_nested(InvalidOperationException(
            fmt::format("Failed to parse string replacement: '{}', line number: {}", line, lineNumber)));
    }
}

// An empty key would be found in every line, so it is refused. An empty value is refused too,
// which means a replacement cannot be used to delete text. Defining a key again replaces its
// value, also across referenced files.
void LevelsFileParser::AddStringReplacement(const std::string& key, std::string value) {
    if (key.empty()) throw ArgumentException("String replacement key cannot be empty!");
    if (value.empty()) throw ArgumentException("String replacement value cannot be empty!");
    shared.stringReplacements.insert_or_assign(key, std::move(value));
}

// Each key works on the result of the keys before it, so a value that contains another key is
// expanded if that key comes later in the container's order. Although const, this adds to the
// shared growth count.
std::string LevelsFileParser::ApplyReplacements(std::string line) const {
    const size_t original = line.size();
    for (const auto& [key, value] : shared.stringReplacements) {
        if (line.find(key) == std::string::npos) continue;
        line = Text::Replace(line, key, value);
        // Checked after each key and not once at the end, because growth can compound: if every
        // key doubles the line, 20 keys turn 1 byte into 1048576, which is still allowed, and the
        // next one exceeds the limit.
        if (line.size() > MAX_REPLACED_LINE_BYTES) {
            throw FormatException(Location() + ". String replacements make the line too long.");
        }
    }
    // Counts growth alone: a line that goes from 40 to 100 bytes adds 60, and a line that shrinks
    // gives nothing back.
    if (line.size() > original) shared.replacedGrowth += line.size() - original;
    if (shared.replacedGrowth > MAX_REPLACED_GROWTH_BYTES) {
        throw FormatException(
            fmt::format("{}. String replacements make the file longer than {} bytes more than it was.", Location(),
                        MAX_REPLACED_GROWTH_BYTES));
    }
    // Runs after the count, which it cannot upset, since the plain quote is shorter than each of
    // these marks.
    for (const std::string_view mark : QUOTATION_MARKS) {
        if (line.find(mark) != std::string::npos) line = Text::Replace(line, mark, "\"");
    }
    return line;
}

void LevelsFileParser::BeginStream(std::string_view line) {
    // For "[StreamSettings:Intro]" the colon is at 15 and the bracket at 21, so `start` is 16 and
    // five characters are taken. The name is not trimmed.
    const size_t start = line.find(':') + 1;
    const size_t end = line.find(']');
    if (end == std::string_view::npos) throw FormatException(Location() + ". The stream's name does not end in ']'.");

    const std::string name(line.substr(start, end - start));
    // A level creates its stream when none exists, so the settings block of a stream has to come
    // before its first level.
    if (FindStream(name)) throw FormatException(LineMessage("Stream already defined: " + name));
    stream = std::make_shared<GameLevelStream>(name);
    AddStream(stream);
}

// Reads "%New:Old". The copy holds the levels that the source has at this point; levels added to
// the source later do not reach it.
void LevelsFileParser::CopyStream(std::string_view line) {
    const std::vector<std::string> names = Text::Split(line.substr(1), ':');
    if (names.size() < 2) throw FormatException(Location() + ". A stream copy needs ':' and the stream to copy.");

    const std::string newName = Text::Trim(names[0]);
    const std::string sourceName = Text::Trim(names[1]);
    if (FindStream(newName)) throw FormatException(LineMessage("Stream already defined: " + newName));
    const auto source = FindStream(sourceName);
    if (!source) throw FormatException(LineMessage("Referenced stream not found: " + sourceName));

    const auto copy = source->DeepCopy();
    // Has to precede AddStream, which files the stream under the name it has at that moment.
    copy->SetStreamName(newName);
    AddStream(copy);
    // Relies on the copy keeping the order of the source's levels. Each copied level is registered
    // like one that was read, so pending lines and references are handled for it too, with this
    // line as its head line.
    for (size_t i = 0; i < copy->streamLevels.size(); ++i) {
        AddLevel(copy->streamLevels[i], origins.at(source->streamLevels[i].get()).hasContent);
    }
}

// Lines with other keys are ignored without a message.
void LevelsFileParser::ReadStreamLine(std::string_view line) {
    if (auto description = ValueAfter(line, "description:")) {
        stream->description = std::move(*description);
    } else if (auto folder = ValueAfter(line, "soundFolder:")) {
        StreamDefaults().trialSettings.soundFolder = std::move(*folder);
    } else if (auto font = ValueAfter(line, "font:")) {
        StreamDefaults().itemSettings.font = std::move(*font);
    }
}

// Created on first use, because its mere existence makes ApplyTemplate build on the stream's
// defaults.
LevelSettings& LevelsFileParser::StreamDefaults() {
    if (!stream->streamDefaultSettings)
        stream->streamDefaultSettings.emplace(stream->StreamName() + "_defaultSettings");
    return *stream->streamDefaultSettings;
}

std::shared_ptr<GameLevelStream> LevelsFileParser::FindStream(std::string_view name) const {
    const auto found = streamsByName.find(Text::ToUpper(name));
    return found == streamsByName.end() ? nullptr : found->second;
}

// The vector keeps the order of the result and the map serves lookups regardless of case. An
// existing map entry would stay, so callers check FindStream first.
void LevelsFileParser::AddStream(const std::shared_ptr<GameLevelStream>& added) {
    streams.push_back(added);
    streamsByName.emplace(Text::ToUpper(added->StreamName()), added);
}

void LevelsFileParser::BeginLevel(std::string fullName) {
    if (Text::Length(fullName) < 2) throw FormatException(LineMessage("Level name not long enough: " + fullName));
    if (levelNames.contains(Text::ToUpper(fullName))) {
        throw FormatException(LineMessage("Level name not unique: " + fullName));
    }

    level = std::make_shared<GameLevel>();
    level->SetFullName(std::move(fullName));
    // A copy of the defaults as they stand now; the level's own lines then replace entries in it.
    level->overrideSettingsRawData = defaults;
    AddLevel(level, false);

    // The stream follows from the level's name and need not be the one current so far. It becomes
    // the current one, since ApplyTemplate takes the defaults from it.
    stream = FindStream(level->StreamName());
    if (!stream) {
        stream = std::make_shared<GameLevelStream>(level->StreamName());
        AddStream(stream);
    }
    stream->streamLevels.push_back(level);
}

void LevelsFileParser::AddLevel(const std::shared_ptr<GameLevel>& added, bool hasContent) {
    levels.push_back(added);
    levelNames.insert(Text::ToUpper(added->FullName()));
    // The address is a usable key because `levels` keeps the object alive. The head line serves
    // error messages raised after reading has finished.
    origins[added.get()] = {.headLine = lineNumber, .hasContent = hasContent};
}

// Fixed keys are tried first, then shortcuts, and what remains is treated as a general setting.
void LevelsFileParser::ReadLevelLine(const std::string& line) {
    if (!level) throw FormatException(Location() + ". No level.");

    if (auto streamName = ValueAfter(line, "referenceNextLevelFromStream:")) {
        level->referenceNextFromStream = std::move(*streamName);
    } else if (auto visibleName = ValueAfter(line, "visibleName:")) {
        level->SetVisibleName(std::move(*visibleName));
    } else if (auto description = ValueAfter(line, "description:")) {
        level->description = std::move(*description);
    } else if (const auto templateName = ValueAfter(line, "template:")) {
        ApplyTemplate(*templateName);
    } else if (auto levelName = ValueAfter(line, "referenceLevel:")) {
        level->referenceLevel = std::move(*levelName);
    } else if (const auto path = ValueAfter(line, "referenceFile:")) {
        ApplyReferenceFile(*path);
    } else if (const auto firstLine = ValueAfter(line, "content:")) {
        // From here on, lines go to the content unchanged in meaning until the next header, so
        // settings have to come before "content:".
        shared.phase = Phase::LevelContent;
        BeginContent();
        if (!firstLine->empty()) level->AddContentRawData(*firstLine);
    } else if (!LevelLines::CheckShortCuts(*level, line)) {
        ReadSettingLine(line);
    }
}

void LevelsFileParser::ReadContentLine(const std::string& line) {
    // A template line within content suggests that the next level's header lacks its '#'; without
    // this check that level would vanish into the content of this one.
    if (line.starts_with("template:")) {
        throw FormatException(fmt::format("Error reading levels file:{}\n Line: {}. Found '{}' while reading level "
                                          "content for '#{}'! Check level structure, missing # from level name?",
                                          fileName, lineNumber, line, level->FullName()));
    }
    level->AddContentRawData(line);
}

void LevelsFileParser::ReadSettingLine(const std::string& line) {
    if (line.starts_with(':')) return;
    const auto setting = SplitAt(line, ':');
    if (!setting)
        throw FormatException(fmt::format("Unrecognized line '{}' in {}\n Line: {}", line, fileName, lineNumber));

    // Checked against the game of the settings in force now, so the template line has to come
    // first.
    if (setting->key == "moduleParams") {
        try {
            LevelLines::AddOverrideModuleParams(*level, lineNumber, setting->value);
        } catch (const Exception&) {
            std::throw_with_nested(
                ArgumentException(fmt::format("Failed to verify module params for level {} in {}, line: {}",
                                              level->FullName(), fileName, lineNumber)));
        }
    } else if (setting->key == "adaptationParams") {
        // Kept by line number, so several such lines are all retained and each can be named in an
        // error later.
        level->adaptationParamsRawData[lineNumber] = setting->value;
    } else {
        try {
            LevelSettings::CheckSettingKey(setting->key);
        } catch (const FormatException&) {
            std::throw_with_nested(FormatException(Location()));
        }
        level->overrideSettingsRawData.insert_or_assign(setting->key, setting->value);
    }
}

// Replaces the settings as a whole, so a second template line discards what shortcuts and module
// parameters had set. The raw overrides survive, because they are stored in the level.
void LevelsFileParser::ApplyTemplate(const std::string& templateName) {
    level->templateName = templateName;
    if (stream->streamDefaultSettings) {
        level->settings = stream->streamDefaultSettings;
        level->settings->Name = templateName;
        // The stream's defaults go in first and the template is applied over them.
        LevelTemplates::ApplyTemplateSettings(*level->settings, templateName);
        return;
    }
    try {
        level->settings = LevelSettings::GetAddTemplate(templateName);
    } catch (const Exception&) {
        throw FormatException(Location() + ". Template does not exist: " + templateName);
    }
}

void LevelsFileParser::ApplyReferenceFile(const std::string& path) {
    const auto failure = [&](std::string_view problem) {
        return FormatException(fmt::format("{}. Referenced file {} {}", Location(), path, problem));
    };

    level->referenceFile = path;
    // A missing file and an empty one are treated alike.
    const std::string text = ResourceList::Instance().GetText(path).value_or("");
    if (text.empty()) throw failure("does not exist!");
    // Compares texts and not paths, so a loop is also found when the same file is reached under
    // two names.
    if (std::ranges::count(shared.openFiles, text) > 0) throw failure("leads back to itself!");

    // The phase stays where the referenced file leaves it, so further lines can add to its content.
    LevelsFileParser nested(shared, path);
    // The returned streams are dropped; the nested parser's own list keeps its level alive for the
    // copying below.
    nested.Parse(text);
    if (nested.levels.size() != 1) {
        throw failure(fmt::format("contains {} levels! There should be only one level specified in referenced file.",
                                  nested.levels.size()));
    }

    const GameLevel& source = *nested.levels.front();
    BeginContent();
    for (const std::string& line : source.contentRawData)
        level->AddContentRawData(line);
    level->templateName = source.templateName;
    if (!source.settings) throw failure("has a level without settings!");
    // These settings already include the overrides of the referenced file. The overrides of this
    // level follow in ApplyPendingLines.
    level->settings = source.settings;
}

// The flag records that content was given, even if it is empty, which an empty list alone could
// not tell.
void LevelsFileParser::BeginContent() {
    level->contentRawData.clear();
    origins.at(level.get()).hasContent = true;
}

void LevelsFileParser::ApplyPendingLines(GameLevel& pending) {
    // Makes errors point at the level's header, as reading has long passed it.
    lineNumber = origins.at(&pending).headLine;
    if (pending.settings) {
        try {
            pending.settings->ApplyOverrideSettings(pending.overrideSettingsRawData);
        } catch (const Exception& error) {
            throw Exception(LevelMessage(pending, fmt::format(". {}", error.what())));
        }
    } else if (!pending.IsReference() && pending.referenceNextFromStream.empty()) {
        throw Exception(LevelMessage(pending, " template not set."));
    }

    // Comes after the overrides, so the names are checked against the adaptation that the level
    // has once they are applied.
    for (const auto& [paramsLine, params] : pending.adaptationParamsRawData) {
        lineNumber = paramsLine;
        try {
            LevelLines::AddOverrideAdaptationParams(pending, paramsLine, params);
        } catch (const Exception&) {
            std::throw_with_nested(
                ArgumentException(fmt::format("Failed to verify adaptation params for level {} in {} line {}",
                                              pending.FullName(), fileName, paramsLine)));
        }
    }
}

// Works in file order. If A refers to B and B to C, B has to precede A unless it has a template of
// its own; otherwise B still lacks settings when A asks for them.
void LevelsFileParser::ResolveReferenceLevels() {
    std::unordered_map<std::string_view, const GameLevel*> levelsByName;
    for (const auto& target : levels)
        levelsByName[target->FullName()] = target.get();

    for (const auto& referrer : levels) {
        if (referrer->referenceLevel.empty()) continue;
        lineNumber = origins.at(referrer.get()).headLine;
        // Matches the full name exactly, including case, among the levels of this parser.
        const auto target = levelsByName.find(referrer->referenceLevel);
        if (target == levelsByName.end()) {
            throw Exception(LevelMessage(*referrer, " referenceLevel not found:" + referrer->referenceLevel));
        }
        TakeFromReference(*referrer, *target->second);
    }
}

void LevelsFileParser::TakeFromReference(GameLevel& referrer, const GameLevel& target) {
    if (!target.settings) {
        throw Exception(LevelMessage(referrer, " referenceLevel has no settings:" + referrer.referenceLevel));
    }
    // A target without content leaves the referrer's own content alone. Setting the flag passes
    // the content on to levels that refer to this one in turn.
    if (origins.at(&target).hasContent) {
        referrer.contentRawData = target.contentRawData;
        origins.at(&referrer).hasContent = true;
    }
    referrer.settings = target.settings;
    // Applied again because the settings that received them in the first pass, if there were any,
    // have just been replaced.
    referrer.settings->ApplyOverrideSettings(referrer.overrideSettingsRawData);
    referrer.templateName = target.templateName;
}

std::string LevelsFileParser::LineMessage(std::string_view problem) const {
    return fmt::format("Error reading levels file, line: {}. {}", lineNumber, problem);
}

std::string LevelsFileParser::Location() const {
    return fmt::format("Error reading levels file:{}\n  Line: {}", fileName, lineNumber);
}

std::string LevelsFileParser::LevelMessage(const GameLevel& failed, std::string_view problem) const {
    return fmt::format("Error reading levels file:{}. Level: {}{}", fileName, failed.FullName(), problem);
}

}
