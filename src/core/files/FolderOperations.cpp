// The folder and path helpers of FileOperations.
#include "core/files/FileErrors.h"
#include "core/files/FileOperations.h"
#include "core/util/DateTimeExtensions.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace WendraGame::FileOperations {

namespace {

namespace fs = std::filesystem;

constexpr int CREATE_DIRECTORY_ROUNDS = 10;

bool IsDirectory(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

/// Runs calls of the standard library's file system, and throws their errors as the game's.
template <class Action>
void WithFileErrors(Action action) {
    try {
        action();
    } catch (const fs::filesystem_error& error) {
        // When the failed call had two paths, as a copy has, the second is the destination, and
        // that is the one reported.
        ThrowFileError(error.code(), error.path2().empty() ? error.path1() : error.path2());
    }
}

/// Without this, a power cut soon after a move can leave the new name on an empty file.
void FlushToDevice(const fs::path& file) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) ThrowLastFileError(file);
    // The error is saved at once because close may overwrite errno.
    const int error = fsync(descriptor) == 0 ? 0 : errno;
    close(descriptor);
    if (error != 0) ThrowFileError({error, std::generic_category()}, file);
}

void CopyTree(const fs::path& source, const fs::path& destination, bool copySubDirs) {
    // Listed first, since the destination may lie inside the source.
    const std::vector<fs::directory_entry> entries(fs::directory_iterator(source), {});
    CreateDirectory(destination);
    for (const fs::directory_entry& entry : entries) {
        const fs::path target = destination / entry.path().filename();
        if (!entry.is_directory()) {
            // Skipping existing files also lets a copy that broke off be run again without an
            // error for those already there.
            fs::copy_file(entry, target, fs::copy_options::skip_existing);
        } else if (copySubDirs) {
            CopyTree(entry, target, true);
        }
    }
}

}

void CreateDirectory(const fs::path& directory) {
    if (directory.empty()) return;
    // Some storage shows a new folder only after a while.
    for (int round = 0; round < CREATE_DIRECTORY_ROUNDS; ++round) {
        // The first two rounds run without a pause, so the usual case of create and then confirm
        // costs no wait. Later rounds wait 4, 9, 16 and so on up to 81 ms, 284 ms in all.
        if (round >= 2) std::this_thread::sleep_for(std::chrono::milliseconds(round * round));
        if (IsDirectory(directory)) return;
        WithFileErrors([&] { fs::create_directories(directory); });
    }
    // The last round ends with a creation, so its result is checked once more. A folder that still
    // does not show is only logged, and the caller's next use of it has to report the failure.
    if (!IsDirectory(directory)) Log::Info("Could not create directory {}", directory.string());
}

void MoveOrReplace(const fs::path& source, const fs::path& destination) {
    try {
        CreateDirectory(destination.parent_path());
        FlushToDevice(source);
        std::error_code error;
        fs::rename(source, destination, error);
        // A rename cannot cross file systems. The file is therefore copied to a name beside the
        // destination, which a second rename can replace in one step, so the destination never
        // holds half a copy.
        if (error == std::errc::cross_device_link) {
            const fs::path beside = destination.string() + ".tmp";
            // The wrapper turns the library's error into an IOException; without it the catch
            // below would miss a disk that fills up during the copy.
            WithFileErrors([&] { fs::copy_file(source, beside, fs::copy_options::overwrite_existing); });
            FlushToDevice(beside);
            fs::rename(beside, destination, error);
            // The source goes only after the new file is in place.
            if (!error) fs::remove(source, error);
        }
        if (error) ThrowFileError(error, destination);
    } catch (const IOException& error) {
        CheckDiskFullException(error);
    }
}

void DelTree(bool deleteRoot, const std::vector<fs::path>& directories) {
    for (const fs::path& directory : directories) {
        // A folder that is missing is passed over, so deleting twice does no harm.
        if (!IsDirectory(directory)) continue;
        WithFileErrors([&] {
            for (const fs::directory_entry& entry : fs::directory_iterator(directory))
                fs::remove_all(entry);
            if (deleteRoot) fs::remove(directory);
        });
    }
}

void DirectoryCopy(const fs::path& source, const fs::path& destination, bool copySubDirs) {
    if (!IsDirectory(source))
        throw IOException("Source directory does not exist or could not be found: " + source.string());
    try {
        // WithFileErrors sits inside the try so that a full disk reaches the handler as an
        // IOException.
        WithFileErrors([&] { CopyTree(source, destination, copySubDirs); });
    } catch (const IOException& error) {
        CheckDiskFullException(error);
    }
}

bool CheckWriteAccess(const fs::path& directory) {
    const fs::path probe = directory / fmt::format("tmp{}", DateTime::Now().ticks);
    std::error_code ignored;
    // Access is found by really making and removing a folder. Both calls must succeed, so true
    // also means that the probe is gone.
    return fs::create_directory(probe, ignored) && fs::remove(probe, ignored);
}

fs::path GetBakFileName(const fs::path& path) {
    return fmt::format("{}.{}.bak", path.string(), DateTimeExtensions::NormalizedTimeStamp(DateTime::UtcNow()));
}

fs::path Combine(const fs::path& folder, std::string_view name) {
    // Both kinds of slash count, so that a name is equally safe on every system that its file may be copied to.
    const std::vector<std::string> parts = Text::SplitAny(name, "/\\");
    // A leading backslash counts as absolute even where the system treats it as an ordinary
    // character.
    const bool isAbsolute = name.starts_with('/') || name.starts_with('\\') || fs::path(name).has_root_path();
    // Only a whole part equal to ".." is refused: "a\..\b" fails, while "a..b" passes. A zero
    // character is refused because system calls would end the path there.
    if (isAbsolute || std::ranges::count(parts, "..") > 0 || name.find('\0') != std::string_view::npos)
        throw ArgumentException(fmt::format("The name \"{}\" leads out of {}", name, folder.string()));
    // Joining an empty name would add a trailing slash, so the folder is returned as it is.
    return name.empty() ? folder : folder / name;
}

}
