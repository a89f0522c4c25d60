#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

/// The first byte of a saved file: what was done to the bytes after it.
enum class FileFlags : uint8_t { None = 0, Compression = 1, Encryption = 2, CompressionAndEncryption = 3 };

/// Whether every bit of `value` is set in `flags`.
constexpr bool CheckFileFlag(FileFlags flags, FileFlags value) {
    return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(value)) == static_cast<uint8_t>(value);
}

struct DiskFullException : IOException {
    explicit DiskFullException(bool handled, const std::string& message = "Disk full!")
        : IOException(message), handled(handled) {}

    bool handled; ///< A disk-full listener was told, so the catcher need not warn the user.
};

/// How every file of the game is read and written. Failures throw, mostly IOException. Safe on any thread; the game
/// lock is kept throughout, which is what keeps two writers of one file apart.
namespace FileOperations {

constexpr int64_t WARNING_FILE_SIZE = 10 * 1024 * 1024;
constexpr int64_t MAX_FILE_SIZE = 100 * 1024 * 1024;

/// Compression, except in a debug build.
FileFlags DefaultFileFlags();

/// Replaces the file, creating its folder. Whatever happens, the file holds its old or its new contents, whole.
/// Empty and all-zero data is refused.
void WriteBinaryFileRaw(const std::filesystem::path& destinationFile, ByteSpan binaryData);
Bytes ReadBinaryFileRaw(const std::filesystem::path& file);

/// Writes the data inside the save envelope. An encrypted file is readable by its owner alone.
void WriteBinaryFileAuto(ByteSpan data, const std::filesystem::path& file, FileFlags flags = DefaultFileFlags());
Bytes ReadBinaryFileBytesAuto(const std::filesystem::path& file);
/// Takes the data out of the save envelope.
Bytes ProcessBinaryBytesAuto(ByteSpan rawBytes);

void WriteTextFile(const std::filesystem::path& file, std::string_view text);
std::string ReadTextFile(const std::filesystem::path& file);
/// Splits at every carriage return and every line feed; `trimmed` drops the empty entries.
std::vector<std::string> ReadTextLines(const std::filesystem::path& file, bool trimmed);
/// Splits at line ends of any kind; `trimmed` drops the blank lines. The lines kept are not trimmed.
std::vector<std::string> ReadTextLinesList(std::string_view text, bool trimmed);

void CreateDirectory(const std::filesystem::path& directory);
/// Moves a file over another in one step.
void MoveOrReplace(const std::filesystem::path& source, const std::filesystem::path& destination);
/// Empties each folder that exists, and with `deleteRoot` removes it too.
void DelTree(bool deleteRoot, const std::vector<std::filesystem::path>& directories);
/// Files that exist at the destination are left as they are.
void DirectoryCopy(const std::filesystem::path& source, const std::filesystem::path& destination, bool copySubDirs);
bool CheckWriteAccess(const std::filesystem::path& directory);
/// The path followed by the present minute and ".bak".
std::filesystem::path GetBakFileName(const std::filesystem::path& path);

/// `folder` / `name`. Throws ArgumentException for a name that is absolute or has a ".." part.
std::filesystem::path Combine(const std::filesystem::path& folder, std::string_view name);

/// Listeners run on the thread that met the full disk. Returns the id that removes the listener again.
int AddDiskFullListener(std::function<void()> listener);
void RemoveDiskFullListener(int id);

/// For use while `error` is being handled: throws DiskFullException, after telling the listeners, when the error
/// is a full disk, and otherwise throws the error on.
[[noreturn]] void CheckDiskFullException(const std::exception& error);

/// Logs the bytes of a text as it is, decomposed and composed.
void TestStringComposition(std::string_view text);

}

}
