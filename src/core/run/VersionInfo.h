#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Enum.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace WendraGame {

WENDRA_ENUM(GamePlatform, int32_t, UNKNOWN = 0, Windows_x86 = 1, Windows_x64 = 2, Android_Bytecode = 3,
            Android_Native = 4, iOS_Bytecode = 5, iOS_Native = 6, Linux_x86 = 7, Linux_x64 = 8, Linux_Universal = 9,
            OSX_x86 = 10, OSX_x86_x64 = 11, OSX_Universal = 12, OSX = 13);

/// Which build this is, read from the text assets "version" (lines of key=value) and "buildversion" (ticks).
/// The build writes both, so a malformed one throws.
class VersionInfo {
public:
    static constexpr std::string_view TIME_FORMAT_SERIALIZATION = "yyyy/MM/dd HH:mm:ss";
    static constexpr std::string_view BUILD_TIME_FORMAT = "yyyy/MM/dd HH:mm:ss";
    static constexpr std::string_view BUILD_TIME_FILE_NAME_FORMAT = "yyyy_MM_dd_HH_mm_ss";

    static VersionInfo& Instance();

    static VersionInfo LoadFromResources();
    /// A missing file gives a record of the running edition with no version.
    static VersionInfo Load(const std::filesystem::path& file, bool notifyErrors);
    /// `notifyErrors` logs unknown keys.
    static VersionInfo FromString(std::string_view text, bool notifyErrors);

    std::string BuildDateString() const { return buildDate.ToString(BUILD_TIME_FORMAT); }
    std::string BuildDateFileNameString() const { return buildDate.ToString(BUILD_TIME_FILE_NAME_FORMAT); }

    /// The version text.
    std::string ToString() const;
    /// Stamps the record with the present time and writes the version text.
    void Save(const std::filesystem::path& file);

    int64_t gameID = 0;
    int32_t versionCode = 0;
    std::string versionName;
    std::string gameName;
    std::string updateServer;
    DateTime infoSavedDate;
    DateTime buildDate;
    GamePlatform platform = GamePlatform::UNKNOWN;

private:
    void ParseLine(std::string_view line, bool notifyErrors);
    void loadBuildDate();
};

}
