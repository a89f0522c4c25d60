#pragma once

#include "net/download/FileDownload.h"

/// Logs come down in bundles: a run of records, each a file name and a content after their big-endian lengths.
namespace WendraGame::LogBundles {

/// Gives each link a new file in the cache folder, the last link first.
std::vector<FileDownload> PlanDownloads(const std::vector<FileListEntry>& links);

/// Writes into the folder the logs that are not there whole yet, and adds them to `newLogs`. A bundle that did not
/// arrive is skipped. One that is damaged, or names anything but plain files, is logged and gives false.
bool Unpack(const std::vector<FileDownload>& bundles, const std::filesystem::path& folder,
            std::vector<std::filesystem::path>& newLogs);

void Delete(const std::vector<FileDownload>& bundles);

}
