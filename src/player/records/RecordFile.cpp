/*
 * Reads and writes whole record files for callers that want a bool rather than an exception. Read
 * hands a file's bytes to the caller's parser and tries again when that throws; ReadOrSetAside
 * adds the move to a backup name, and Write sends its disk work through TrySave. The functions
 * keep no state between calls, so the file itself is all they share.
 */
#include "player/records/RecordFile.h"

#include "engine/base/Log.h"
#include "engine/platform/GameLock.h"
#include "shell/Tolvani.h"

namespace WendraGame::RecordFile {

namespace {

namespace fs = std::filesystem;

constexpr int RETRIES = 3;
constexpr int RETRY_DELAY_MS = 100;

}

bool HasData(const Path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return !error && size > 0;
}

std::vector<Path> List(const Path& folder, std::string_view suffix) {
    std::vector<Path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && entry.path().filename().string().ends_with(suffix))
            files.push_back(entry.path());
    }
    // Directory iteration has no set order, so the sort makes the result repeatable.
    std::ranges::sort(files);
    return files;
}

bool Read(const Path& file, const Parser& parse) {
    // HasData is asked before each try, so a file that vanishes meanwhile ends the loop with
    // false. Tries 0 to 2 sleep after a failure; try 3 logs it and returns.
    for (int tryCount = 0; HasData(file); ++tryCount) {
        try {
            const Bytes data = FileOperations::ReadBinaryFileBytesAuto(file);
            if (data.empty()) throw IOException("Trying to deserialize empty data");
            parse(data);
            return true;
        } catch (const std::exception& error) {
            if (tryCount == RETRIES) {
                Log::Exception(error, file.string());
                return false;
            }
        }
        Log::Info("Error loading {}. Retry {}", file.string(), tryCount);
        GameLock::Sleep(RETRY_DELAY_MS);
    }
    return false;
}

bool ReadOrSetAside(const Path& file, const Parser& parse) {
    if (Read(file, parse)) return true;
    // Read gives false for a missing or empty file too, and there is nothing in those to keep.
    if (HasData(file)) SetAside(file);
    return false;
}

void SetAside(const Path& file) {
    std::error_code error;
    Path backup = FileOperations::GetBakFileName(file);
    // For a.dat the backup names are built from a.dat, a.dat.2, a.dat.3 and so on until one is
    // free.
    for (int number = 2; fs::exists(backup, error); ++number)
        backup = FileOperations::GetBakFileName(fmt::format("{}.{}", file.string(), number));

    fs::rename(file, backup, error);
    if (error)
        Log::Error("Could not move {} aside: {}", file.string(), error.message());
    else
        Log::Warning("Moved {} aside to {}", file.string(), backup.filename().string());
}

bool TrySave(std::string_view what, const std::function<void()>& write) {
    try {
        write();
        return true;
    } catch (const DiskFullException& error) {
        if (error.handled) {
            Log::Warning("Disk full - failed to save {}", what);
        } else {
            Log::Exception(error, fmt::format("saving {}", what));
            if (const Ref<Tolvani> game = Tolvani::TolvaniInstance()) game->DiskSpaceWarning();
        }
    } catch (const std::exception& error) {
        Log::Exception(error, fmt::format("saving {}", what));
    }
    return false;
}

bool Write(std::string_view what, const Path& file, ByteSpan data, FileFlags flags) {
    return TrySave(what, [&] {
        // Removing a file that is already gone does not throw, so it counts as a success.
        if (data.empty())
            fs::remove(file);
        else
            FileOperations::WriteBinaryFileAuto(data, file, flags);
    });
}

}
