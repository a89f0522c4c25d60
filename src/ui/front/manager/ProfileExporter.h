#pragma once

#include <filesystem>
#include <optional>

/// Copies the running edition's data folder into one zip in the public results folder, so that the players' data
/// can be taken off the device. The archive leaves out every "settings.ini", the folders of the current user's
/// archived players, and the users file and sign-in records, which hold the adults' sign-in tokens.
namespace WendraGame::ProfileExporter {

/// Holds the path of the newest silent export, the only one that a silent export replaces.
constexpr const char* AUTOEXPORT_LATEST = "latestAutoExportFile";
constexpr const char* EXPORT_FOLDER = "ExportedProfiles";

/// Silent: into the public folder, with no question and no message. Otherwise the adult picks a folder first.
void ExportProfiles(bool silentExport);
/// Writes the archive into the folder; the archive's path, or nothing when there was no data or the write failed.
std::optional<std::filesystem::path> DirectorySelected(const std::filesystem::path& folder, bool silentExport);

}
