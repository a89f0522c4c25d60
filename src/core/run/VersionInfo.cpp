/*
 * Reads and writes the build's identity as lines of key=value. Text from the resources or from a
 * file goes through FromString, which hands it line by line to ParseLine; ToString is the reverse,
 * and Save writes its result. The build date stands apart: it comes from its own resource and is
 * filled in only for the shared Instance.
 */
#include "core/run/VersionInfo.h"

#include "core/LaunchConfig.h"
#include "core/files/FileOperations.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/resources/Resources.h"

namespace WendraGame {

namespace {

// Accepts a value's name or, failing that, its number. The three older OSX values, 10 to 12, are
// folded into one, so "11" gives OSX (13).
GamePlatform ParsePlatform(std::string_view text) {
    const std::optional<GamePlatform> named = ParseEnum<GamePlatform>(text);
    const GamePlatform platform = named ? *named : static_cast<GamePlatform>(Format::ParseInt(text));
    const bool isOldOSX = platform >= GamePlatform::OSX_x86 && platform <= GamePlatform::OSX_Universal;
    return isOldOSX ? GamePlatform::OSX : platform;
}

}

VersionInfo& VersionInfo::Instance() {
    // Built on the first call. If loading throws, the instance stays unbuilt and the next call
    // tries again.
    static VersionInfo instance = [] {
        VersionInfo info = LoadFromResources();
        info.loadBuildDate();
        return info;
    }();
    return instance;
}

VersionInfo VersionInfo::LoadFromResources() {
    const std::optional<std::string> text = Resources::LoadText("version");
    if (!text) throw IOException("The build has no \"version\" text");
    return FromString(*text, true);
}

VersionInfo VersionInfo::Load(const std::filesystem::path& file, bool notifyErrors) {
    if (std::filesystem::exists(file)) return FromString(FileOperations::ReadTextFile(file), notifyErrors);
    const LaunchConfig& config = LaunchConfig::Instance();
    VersionInfo info;
    info.gameID = static_cast<int64_t>(config.gameID);
    info.gameName = config.GameName;
    info.updateServer = config.UpdateServer;
    return info;
}

VersionInfo VersionInfo::FromString(std::string_view text, bool notifyErrors) {
    VersionInfo info;
    // The whole text is trimmed first, because a final line break would otherwise leave an empty
    // line, and ParseLine throws on a line without a value.
    for (const std::string& line : Text::Split(Text::Trim(text), '\n'))
        info.ParseLine(line, notifyErrors);
    return info;
}

void VersionInfo::ParseLine(std::string_view line, bool notifyErrors) {
    const std::vector<std::string> pieces = Text::Split(line, '=');
    if (pieces.size() < 2) throw FormatException(fmt::format("The version line \"{}\" has no value", line));
    const std::string& key = pieces[0];
    // The value is trimmed but the key is not, so a key must match exactly, including its case.
    const std::string value = Text::Trim(pieces[1]);

    if (key == "gameID") {
        gameID = Format::ParseLong(value);
    } else if (key == "versionCode") {
        versionCode = Format::ParseInt(value);
    } else if (key == "versionName") {
        versionName = value;
    } else if (key == "gameName") {
        gameName = value;
    } else if (key == "updateServer") {
        updateServer = value;
    } else if (key == "date") {
        // An unreadable date does not fail the load but becomes the earliest date.
        infoSavedDate = DateTime::TryParseExact(value, TIME_FORMAT_SERIALIZATION).value_or(DateTime::MIN);
    } else if (key == "platform") {
        platform = ParsePlatform(value);
    } else if (notifyErrors) {
        Log::Error("Unimplemented key {} on line {}", key, line);
    }
}

void VersionInfo::loadBuildDate() {
    if (const auto text = Resources::LoadText("buildversion"))
        buildDate = DateTime::FromTicks(Format::ParseLong(*text));
}

std::string VersionInfo::ToString() const {
    // The keys must stay the same as those in ParseLine, or a saved file no longer loads
    // completely. The build date is not part of the text.
    return fmt::format("gameID={}\nversionCode={}\nversionName={}\ngameName={}\nupdateServer={}\ndate={}\nplatform={}",
                       gameID, versionCode, versionName, gameName, updateServer,
                       infoSavedDate.ToString(TIME_FORMAT_SERIALIZATION), platform);
}

void VersionInfo::Save(const std::filesystem::path& file) {
    // Stamped before ToString runs, so that the file carries the new date.
    infoSavedDate = DateTime::UtcNow();
    FileOperations::WriteTextFile(file, ToString());
}

}
