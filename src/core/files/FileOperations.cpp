// Reading and writing files, and the save envelope. The folder helpers are in FolderOperations.cpp.
#include "core/files/FileOperations.h"

#include "core/Deployment.h"
#include "core/LaunchConfig.h"
#include "core/crypto/EncryptionTool.h"
#include "core/files/FileErrors.h"
#include "core/files/GZipTool.h"
#include "core/files/ReplacementFile.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"

#include <algorithm>
#include <fmt/ranges.h>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace WendraGame::FileOperations {

namespace {

namespace fs = std::filesystem;

// Six attempts have five pauses between them, so a write that keeps failing holds its thread for
// at least half a second before it throws.
constexpr int WRITE_ATTEMPTS = 6;
constexpr std::chrono::milliseconds RETRY_PAUSE{100};

// Guards the map and the counter below.
std::mutex listenersMutex;
std::map<int, std::function<void()>> diskFullListeners;
int lastListenerID = 0;

float Megabytes(int64_t size) {
    return static_cast<float>(size) / 1024 / 1024;
}

/// Nothing when there is no such file.
std::optional<int64_t> SizeOf(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // Errors come back as a code and not as an exception, so callers word their own message for a
    // file without a size.
    return error ? std::nullopt : std::optional<int64_t>(size);
}

Bytes ReadAll(const fs::path& file, int64_t size) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) ThrowLastFileError(file);
    Bytes bytes(size);
    // A file that has become shorter since its size was taken fails here, and no partly filled
    // buffer is returned.
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), size)) throw IOException("Could not read " + file.string());
    return bytes;
}

// Runs before the buffer is allocated, so a size above 100 MB costs no memory. Between 10 MB and
// 100 MB the read goes on after a warning.
void CheckReadSize(std::string_view operation, const fs::path& file, int64_t size) {
    if (size > MAX_FILE_SIZE)
        throw IOException(
            fmt::format("{} - The file {} is too big ({:.2f} MB)", operation, file.string(), Megabytes(size)));
    if (size > WARNING_FILE_SIZE)
        Log::Warning("{} - The size for file {} is {:.2f} MB, possibly corrupted?", operation, file.string(),
                     Megabytes(size));
}

/// Nothing but zeroes is what a failing memory card leaves behind, and is never a real save.
void RefuseZeroes(ByteSpan data, const std::string& logLine, const std::string& message) {
    // The Test edition skips the check, and AnalysisToolNew logs the finding but carries on.
    // Elsewhere zeroes end the operation with an exception.
    const GameID edition = LaunchConfig::Instance().gameID;
    if (edition == GameID::Test || std::any_of(data.begin(), data.end(), [](uint8_t byte) { return byte != 0; }))
        return;
    Log::Error("{}", logLine);
    if (edition != GameID::AnalysisToolNew) throw Exception(message);
}

void CheckDataToWrite(const fs::path& file, ByteSpan data) {
    const int64_t size = std::ssize(data);
    if (file.empty()) throw IOException("WriteBinaryFileRaw - no file parameter");
    if (size == 0) throw IOException(fmt::format("WriteBinaryFileRaw - Cannot write {}, no data", file.string()));
    if (size > MAX_FILE_SIZE)
        throw IOException(fmt::format("WriteBinaryFileRaw - Cannot write {}, The data size is too big ({:.2f} MB)",
                                      file.string(), Megabytes(size)));
    if (size > WARNING_FILE_SIZE)
        Log::Warning("WriteBinaryFileRaw - Writing {}, but the data size is {:.2f} MB and possibly corrupted",
                     file.string(), Megabytes(size));
    const std::string message = fmt::format("File to write is all zeroes. Length {}", size);
    RefuseZeroes(data, message + ", destfile: " + file.filename().string(), message);
}

/// The new contents are read back before they replace the old, so a bad write costs nothing.
void AttemptWrite(const fs::path& file, ByteSpan data, ReplacementFile::Access access) {
    ReplacementFile replacement(file, access);
    replacement.Write(data);
    const int64_t size = std::ssize(data);
    // A missing temporary file has no size, which also compares as unequal. The length is checked
    // first so that the read below asks for exactly what is there.
    if (SizeOf(replacement.TemporaryPath()) != size) throw Exception("Written file is wrong length");
    RefuseZeroes(ReadAll(replacement.TemporaryPath(), size), fmt::format("Written file is all zeroes. Length {}", size),
                 "Written file is all zeroes");
    // Commit comes after both checks; a failed one leaves by exception and never reaches it.
    replacement.Commit();
}

void SafeWrite(const fs::path& file, ByteSpan data, ReplacementFile::Access access) {
    // Unsuitable data is refused once, outside the loop, since trying again could not change the
    // outcome.
    CheckDataToWrite(file, data);
    for (int attempt = 1;; ++attempt) {
        try {
            AttemptWrite(file, data, access);
            return;
        } catch (const std::exception& error) {
            // Earlier failures are dropped silently and tried again, whatever their kind. On the
            // sixth, CheckDiskFullException always throws, which is what ends the loop.
            if (attempt == WRITE_ATTEMPTS) {
                Log::Exception(error);
                Log::Error("Error writing {}", file.string());
                CheckDiskFullException(error);
            }
        }
        std::this_thread::sleep_for(RETRY_PAUSE);
    }
}

}

FileFlags DefaultFileFlags() {
    return Platform::Facts().isDebugBuild ? FileFlags::None : FileFlags::Compression;
}

void WriteBinaryFileRaw(const fs::path& destinationFile, ByteSpan binaryData) {
    SafeWrite(destinationFile, binaryData, ReplacementFile::Access::Everyone);
}

Bytes ReadBinaryFileRaw(const fs::path& file) {
    if (file.empty()) throw IOException("ReadBinaryFileRaw - FileInfo is null");
    const std::optional<int64_t> size = SizeOf(file);
    if (!size) throw IOException(fmt::format("ReadBinaryFileRaw - File {} does not exist", file.string()));
    if (*size == 0) throw IOException(fmt::format("ReadBinaryFileRaw - File {} is empty", file.string()));
    CheckReadSize("ReadBinaryFileRaw", file, *size);
    return ReadAll(file, *size);
}

void WriteBinaryFileAuto(ByteSpan data, const fs::path& file, FileFlags flags) {
    const bool encrypted = CheckFileFlag(flags, FileFlags::Encryption);
    // Compression has to come before encryption, because ciphertext has no patterns left to
    // compress. ProcessBinaryBytesAuto undoes the steps in the opposite order.
    Bytes envelope =
        CheckFileFlag(flags, FileFlags::Compression) ? GZipTool::CompressGZip(data) : Bytes(data.begin(), data.end());
    if (encrypted) envelope = EncryptionTool::EncryptInsecure(envelope, Deployment::FileCipherSeed());
    // The flags go in last and stay unencrypted, since the reader needs them to know whether to
    // decrypt. With both flags the file starts with the byte 3, followed by the cipher block.
    envelope.insert(envelope.begin(), static_cast<uint8_t>(flags));
    SafeWrite(file, envelope, encrypted ? ReplacementFile::Access::OwnerOnly : ReplacementFile::Access::Everyone);
}

Bytes ReadBinaryFileBytesAuto(const fs::path& file) {
    // The raw read refuses an empty file, so there is at least the flag byte to take off.
    return ProcessBinaryBytesAuto(ReadBinaryFileRaw(file));
}

Bytes ProcessBinaryBytesAuto(ByteSpan rawBytes) {
    ByteReader reader(rawBytes);
    // The file's own first byte decides the steps, not DefaultFileFlags, so debug and release
    // builds can read each other's files. A first byte of 1 skips decryption and only unpacks;
    // bits other than the two known ones are ignored.
    const auto flags = static_cast<FileFlags>(reader.ReadByte());
    Bytes payload = reader.ReadBytes(reader.Remaining());
    if (CheckFileFlag(flags, FileFlags::Encryption))
        payload = EncryptionTool::DecryptInsecure(payload, Deployment::FileCipherSeed());
    if (CheckFileFlag(flags, FileFlags::Compression)) payload = GZipTool::UncompressBytesGZip(payload);
    return payload;
}

void WriteTextFile(const fs::path& file, std::string_view text) {
    if (file.empty()) throw IOException("WriteTextFile - no file parameter");
    if (text.empty()) throw IOException(fmt::format("WriteTextFile - Cannot write {}, no text", file.string()));
    // The limit counts two bytes for each unit of Text::Length, so 52,428,801 units make
    // 104,857,602 bytes and are refused, being over 104,857,600. WriteBinaryFileRaw then applies
    // the same limit to the bytes really written.
    const int64_t utf16Size = int64_t{2} * Text::Length(text);
    if (utf16Size > MAX_FILE_SIZE)
        throw IOException(fmt::format("WriteTextFile - Cannot write {}, The string is too big ({:.2f} MB)",
                                      file.string(), Megabytes(utf16Size)));
    if (utf16Size > WARNING_FILE_SIZE)
        Log::Warning("WriteTextFile - Writing {}, but the string size is {:.2f} MB and possibly corrupted",
                     file.string(), Megabytes(utf16Size));
    WriteBinaryFileRaw(file, AsBytes(text));
}

std::string ReadTextFile(const fs::path& file) {
    if (file.empty()) throw IOException("FileInfo is null");
    const std::optional<int64_t> size = SizeOf(file);
    if (!size) throw IOException(fmt::format("File {} does not exist", file.string()));
    if (*size == 0) throw IOException("File length is 0");
    CheckReadSize("ReadTextFile", file, *size);
    return Text::Decode(AsText(ReadAll(file, *size)));
}

std::vector<std::string> ReadTextLines(const fs::path& file, bool trimmed) {
    // Each of the two characters separates on its own, so "a\r\nb" gives "a", "" and "b" unless
    // the empty entries are removed.
    return Text::SplitAny(ReadTextFile(file), "\r\n",
                          trimmed ? Text::SplitOptions::RemoveEmpty : Text::SplitOptions::KeepEmpty);
}

std::vector<std::string> ReadTextLinesList(std::string_view text, bool trimmed) {
    std::vector<std::string> lines = Text::SplitLines(Text::Decode(text));
    if (trimmed) std::erase_if(lines, Text::IsBlank);
    return lines;
}

int AddDiskFullListener(std::function<void()> listener) {
    const std::lock_guard lock(listenersMutex);
    // The counter is raised before use, so the first id is 1, and removing a listener does not
    // free its id for another.
    diskFullListeners[++lastListenerID] = std::move(listener);
    return lastListenerID;
}

void RemoveDiskFullListener(int id) {
    const std::lock_guard lock(listenersMutex);
    // An id that is not in the map is ignored.
    diskFullListeners.erase(id);
}

void CheckDiskFullException(const std::exception& error) {
    // The bare throw passes on the very exception being handled, with its full type. With no
    // exception in flight it would terminate the program, so call this only from a catch block.
    if (!Text::Contains(error.what(), "Disk full")) throw;

    Log::Warning("DISK FULL! Invoking DiskFullListener");
    std::unique_lock lock(listenersMutex);
    // The listeners run from a copy with the mutex released, so a listener may add or remove
    // listeners without locking up. One removed meanwhile by another thread can still be called
    // this once.
    const auto listeners = diskFullListeners;
    lock.unlock();
    for (const auto& [id, listener] : listeners)
        listener();
    // The original error stays attached as the nested exception. It counts as handled when at
    // least one listener was registered.
    std::throw_with_nested(DiskFullException(!listeners.empty()));
}

void TestStringComposition(std::string_view text) {
    const auto log = [](std::string_view title, std::string_view form) {
        // The format applies to each byte: in UTF-8, a composed "é" prints as C3-A9 and a
        // decomposed one as 65-CC-81.
        Log::Info("{}: '{}' ->\n{:02X}", title, form, fmt::join(AsBytes(form), "-"));
    };
    log("Text", text);
    log("D-form text", Text::Decompose(text));
    log("C-form text", Text::Compose(text));
}

}
