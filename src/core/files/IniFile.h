#pragma once

#include "engine/base/OrderedMap.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace WendraGame {

/// A file of "[section]" lines, each followed by "key=value" lines. Any other line is ignored, and of two sections or
/// keys with one name the first holds. A value that is missing or does not parse gives the default.
class IniFile {
public:
    /// Starts empty, whether or not the file exists.
    explicit IniFile(std::filesystem::path file) : file(std::move(file)) {}

    /// Returns false when there is no such file, and throws IOException when it cannot be read.
    bool Read();
    /// Rewrites the file when something has been set since it was last written.
    void Flush();

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    bool GetBool(std::string_view section, std::string_view key, bool defaultValue) const;
    double GetDouble(std::string_view section, std::string_view key, double defaultValue) const;

    void SetString(std::string_view section, std::string_view key, std::string value);
    void SetInt(std::string_view section, std::string_view key, int value);
    void SetBool(std::string_view section, std::string_view key, bool value);
    void SetDouble(std::string_view section, std::string_view key, double value);

    const std::filesystem::path& Path() const { return file; }

private:
    using Section = OrderedMap<std::string, std::string>;

    std::filesystem::path file;
    OrderedMap<std::string, Section> sections;
    bool modified = false;
};

/// Lines of "key=value" without sections; "//" starts a comment line.
namespace SimpleProperties {

std::string Serialize(const OrderedMap<std::string, std::string>& values);
OrderedMap<std::string, std::string> Load(std::string_view text);

}

}
