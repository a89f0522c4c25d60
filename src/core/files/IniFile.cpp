/*
 * Keeps the sections and keys of a settings file in memory, in ordered maps that Read fills and
 * Flush writes back. Typed getters all end in Find and typed setters all end in SetString, so
 * numbers and switches are stored as plain text. Setters touch memory only, and a change reaches
 * the disk with the next Flush.
 */
#include "core/files/IniFile.h"

#include "core/files/FileOperations.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"

namespace WendraGame {

bool IniFile::Read() {
    if (!std::filesystem::exists(file)) return false;
    sections.clear();
    if (std::filesystem::is_empty(file)) return true;

    Section* section = nullptr;
    for (const std::string& rawLine : FileOperations::ReadTextLines(file, true)) {
        const std::string line = Text::Trim(rawLine);
        const size_t equals = line.find('=');
        // Three characters are the least for a name between brackets. A bare "[]" is passed over,
        // and the keys below it still go to the section before it.
        if (line.size() >= 3 && line.starts_with('[') && line.ends_with(']')) {
            const auto [entry, isNew] = sections.try_emplace(line.substr(1, line.size() - 2));
            // A repeated header clears the pointer, so the keys under it are dropped instead of
            // mixing with the first section's.
            section = isNew ? &entry->second : nullptr;
        } else if (section && equals != std::string::npos && equals > 0) {
            // Only the first equals sign splits the line: "a=b=c" gives the key "a" and the value
            // "b=c".
            section->try_emplace(Text::Trim(line.substr(0, equals)), Text::Trim(line.substr(equals + 1)));
        }
    }
    return true;
}

// The text is built from the maps alone, so lines that Read ignored are gone after a rewrite.
void IniFile::Flush() {
    if (!modified) return;
    std::string text;
    for (const auto& [name, section] : sections) {
        if (!text.empty()) text += '\n';
        text += fmt::format("[{}]\n", name);
        for (const auto& [key, value] : section)
            text += fmt::format("{}={}\n", key, value);
    }
    FileOperations::WriteTextFile(file, text);
    // Cleared only after the write. When that throws, the change still counts as unsaved and the
    // next Flush tries again.
    modified = false;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    const Section* entries = sections.TryGet(std::string(section));
    const std::string* value = entries ? entries->TryGet(std::string(key)) : nullptr;
    return value ? std::optional(*value) : std::nullopt;
}

std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    return Find(section, key).value_or(std::string(defaultValue));
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    return Format::TryParseInt(GetString(section, key)).value_or(defaultValue);
}

// The default passes through GetInt as 0 or 1. A stored "2" counts as true, while the word "true"
// is no number and gives the default.
bool IniFile::GetBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return GetInt(section, key, defaultValue) != 0;
}

double IniFile::GetDouble(std::string_view section, std::string_view key, double defaultValue) const {
    return Format::TryParseDouble(GetString(section, key)).value_or(defaultValue);
}

void IniFile::SetString(std::string_view section, std::string_view key, std::string value) {
    sections[std::string(section)][std::string(key)] = std::move(value);
    modified = true;
}

void IniFile::SetInt(std::string_view section, std::string_view key, int value) {
    SetString(section, key, std::to_string(value));
}

void IniFile::SetBool(std::string_view section, std::string_view key, bool value) {
    SetInt(section, key, value ? 1 : 0);
}

void IniFile::SetDouble(std::string_view section, std::string_view key, double value) {
    SetString(section, key, Format::Number(value));
}

std::string SimpleProperties::Serialize(const OrderedMap<std::string, std::string>& values) {
    std::vector<std::string> lines;
    for (const auto& [key, value] : values)
        lines.push_back(key + "=" + value);
    return Text::Join("\n", lines);
}

OrderedMap<std::string, std::string> SimpleProperties::Load(std::string_view text) {
    OrderedMap<std::string, std::string> values;
    for (const std::string& line : Text::Split(text, '\n')) {
        const std::vector<std::string> parts = Text::Split(Text::Trim(line), '=');
        // A key that comes twice keeps its last value here, unlike in IniFile.
        if (parts.size() >= 2 && !parts[0].starts_with("//")) values[parts[0]] = parts[1];
    }
    return values;
}

}
