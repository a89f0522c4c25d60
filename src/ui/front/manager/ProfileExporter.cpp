/*
 * Packs the common data folder into a zip, either unasked into the public export folder or into a
 * folder that the adult picks. Both ways meet in DirectorySelected, which checks for data, names
 * the archive, and has the zip writer ask IsExported about files and a folder test about archived
 * players. What follows depends on the mode: a silent export replaces the one before it, while the
 * other opens the archive's location and shows a message. The replacement comes after a successful
 * write, so a failed export doesn't cost the older archive.
 */
#include "ui/front/manager/ProfileExporter.h"

#include "accounts/UserHandler.h"
#include "core/LaunchConfig.h"
#include "core/files/DataStorage.h"
#include "core/files/Zip.h"
#include "core/text/Language.h"
#include "engine/base/Enum.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "player/PlayerGroup.h"
#include "ui/filebrowser/FileBrowser.h"
#include "ui/menus/MenuManager.h"

#include <charconv>
#include <fmt/format.h>

namespace WendraGame::ProfileExporter {
namespace fs = std::filesystem;

namespace {

/// The seconds of the device's local clock reading since 1970, as the archive's name gives them.
int64_t LocalUnixSeconds() {
    // Whole seconds, so two exports into one folder within the same second get the same name.
    return (DateTime::Now() - DateTime::UNIX_EPOCH).ticks / TimeSpan::TICKS_PER_SECOND;
}

std::string ArchiveName() {
    return fmt::format("profiles_{}_{}.zip", EnumName(LaunchConfig::Instance().gameID), LocalUnixSeconds());
}

bool HasData(const fs::path& folder) {
    // The error_code forms report a missing or unreadable folder without throwing; a missing one
    // counts as no data.
    std::error_code error;
    return fs::is_directory(folder, error) && !fs::is_empty(folder, error);
}

/// Files that stay on the device: the settings, and what holds the adults' sign-in tokens.
bool IsExported(const fs::path& file) {
    // Only the file name is compared, so the rule holds at any depth of the data folder.
    const std::string name = file.filename().string();
    return name != "settings.ini" && name != UserHandler::USERS_FILE_NAME && !name.starts_with("autologin_");
}

/// A folder named by the number of one of the archive group's players, directly under "players".
bool IsArchivedPlayersFolder(const fs::path& folder, const PlayerGroup* archive) {
    // Without an archive group no folder is left out.
    if (!archive) return false;
    const std::string path = folder.generic_string();
    const size_t at = path.find("/players/");
    if (at == std::string::npos || at == 0) return false;
    const std::string rest = path.substr(at + std::string_view("/players/").size());
    if (rest.empty() || rest.find('/') != std::string::npos) return false;
    int64_t playerID = 0;
    // The number must fill the whole rest. "data/players/17" gives 17, which is then looked up in
    // the group; "17b" stops before the end and "17/x" has failed the slash test above, so neither
    // matches.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), playerID);
    return error == std::errc{} && end == rest.data() + rest.size() && archive->ContainsPlayerID(playerID);
}

void ReplaceLatestSilentExport(const fs::path& archive) {
    const std::string previous = Preferences::GetString(AUTOEXPORT_LATEST);
    std::error_code error;
    // An export within the same second has the path of the one before; without this comparison the
    // new archive would be deleted. A failed removal is ignored, and the preference moves on to
    // the new path.
    if (!previous.empty() && fs::path(previous) != archive && fs::is_regular_file(previous, error))
        fs::remove(previous, error);
    Preferences::SetString(AUTOEXPORT_LATEST, archive.string());
    Preferences::Save();
}

}

void ExportProfiles(bool silentExport) {
    const fs::path folder = DataStorage::Instance().GetPublicDir(EXPORT_FOLDER);
    if (silentExport) {
        DirectorySelected(folder, true);
        return;
    }
    // Choosing a folder continues in DirectorySelected; cancelling does nothing.
    FileBrowser::ShowFileBrowser(
        Language::Get("playerManager_exportChooseFolder"), folder, FileBrowser::FileListType::DirectoriesOnly,
        [](const fs::path& chosen) { DirectorySelected(chosen, false); }, [] {});
}

std::optional<fs::path> DirectorySelected(const fs::path& folder, bool silentExport) {
    const fs::path source = DataStorage::Instance().GetCommonDir();
    if (!HasData(source)) {
        Log::Info("No data to save");
        return std::nullopt;
    }
    const Stopwatch stopwatch = Stopwatch::StartNew();
    std::error_code error;
    // A folder that exists already is no error. A failure isn't acted on here: the result of the
    // zip writer decides.
    fs::create_directories(folder, error);
    // Made absolute because a silent export stores this path, and a later run may have another
    // working directory.
    const fs::path archive = fs::absolute(folder, error) / ArchiveName();

    const std::shared_ptr<PlayerGroup> archiveGroup = UserHandler::Instance().CurrentUser()->LoadArchivedGroup();
    int skippedPlayers = 0;
    // Called during the zip writing below, so it may hold the local counter and group by
    // reference. It counts folders, one for each archived player found.
    const auto folderTest = [&](const fs::path& path) {
        if (!IsArchivedPlayersFolder(path, archiveGroup.get())) return true;
        ++skippedPlayers;
        return false;
    };
    if (!ZipFileCreator::CreateZipOfFolder(archive, source, IsExported, folderTest)) {
        // The writer has logged why; the last good export stays where it is.
        if (!silentExport)
            MenuManager::Instance()->ShowErrorDialog(
                Language::Get("playerManager_exportFailedTitle"),
                Format::Composite(Language::Get("playerManager_exportFailed"), archive.string()));
        return std::nullopt;
    }
    Log::Info("Exported profiles to {} in {} ms.", archive.string(), stopwatch.ElapsedMilliseconds());
    if (skippedPlayers > 0) Log::Info("Skipped {} archived players.", skippedPlayers);

    if (silentExport) {
        ReplaceLatestSilentExport(archive);
    } else {
        OpenInFileBrowser::Open(archive);
        MenuManager::Instance()->ShowMessageDialog(
            Language::Get("playerManager_exportCompleteTitle"),
            Format::Composite(Language::Get("playerManager_exportComplete"), archive.string()));
    }
    return archive;
}

}
