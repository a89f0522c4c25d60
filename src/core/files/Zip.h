#pragma once

#include "core/util/ProgressUpdate.h"
#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace WendraGame {

struct ArchiveInfo {
    std::string ToString() const { return destinationArchivePath + " , " + sourceFolderPaths; }

    std::string destinationArchivePath;
    std::string sourceFolderPaths; ///< Separated by '|'.
};

struct ExtractInfo {
    std::string ToString() const { return archiveFile.string() + " , " + destinationDir.string(); }

    std::filesystem::path archiveFile;
    std::filesystem::path destinationDir;
};

/// A batch was stopped by clearing its Running flag.
struct OperationCanceledException : Exception {
    using Exception::Exception;
};

/// Takes the fraction of the files that is done.
using ZipProgressListener = std::function<void(float fraction)>;

/// Writes zip archives. An archive replaces an existing file only once it is whole.
class ZipFileCreator {
public:
    using Path = std::filesystem::path;
    /// Tells whether to take a file or folder; an empty filter takes all.
    using Filter = std::function<bool(const Path&)>;

    /// An archive of one entry named `fileName`, followed by the extra files under their bare names. Throws on failure.
    static void CreateZip(const Path& zipFile, std::string_view text, const std::string& fileName,
                          const std::vector<Path>& extraFiles = {});
    static void CreateZip(const Path& zipFile, ByteSpan bytes, const std::string& fileName,
                          const std::vector<Path>& extraFiles = {});

    /// Gives one entry of an existing archive a new text and keeps the others. Throws on failure.
    static void ReplaceEntry(const Path& zipFile, std::string_view text, const std::string& fileName);

    /// An archive of a folder tree. Logs a failure and returns false.
    static bool CreateZipOfFolder(const Path& zipFile, const Path& sourceFolder, const Filter& fileFilter = {},
                                  const Filter& folderFilter = {});

    /// The number of files in a folder and all its subfolders.
    static int FolderContentsCount(const Path& folder);

    /// Writes several archives, and replaces each one's path by the full path.
    ProcessDoneResult CompressFiles(const ZipProgressListener& progressMethod, std::vector<ArchiveInfo>& archives);

    /// Set while a batch runs; clearing it cancels the batch after the present file.
    std::atomic<bool> Running = false;
};

/// Reads zip archives.
class ZipFileExtractor {
public:
    /// Throws IOException when the archive or the entry is missing or unreadable.
    static std::string ReadZipAsString(const std::filesystem::path& file, const std::string& entryName);

    /// Replaces existing files. Throws for an entry whose name leads out of the destination.
    ProcessDoneResult ExtractFiles(const ZipProgressListener& progressListener,
                                   const std::vector<ExtractInfo>& archives);

    /// Set while a batch runs; clearing it cancels the batch after the present entry.
    std::atomic<bool> Running = false;
};

}
