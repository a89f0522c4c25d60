/*
 * Plans where bundles of logs are downloaded to, unpacks them into a folder and deletes them.
 * PlanDownloads pairs links with new cache files; once these are fetched, Unpack and Delete take
 * the same list. Unpack checks the whole of a bundle before it writes any log from it, and the
 * first bundle that throws ends the run.
 */
#include "net/download/LogBundles.h"

#include "core/crypto/EncryptionTool.h"
#include "core/files/DataStorage.h"
#include "core/files/FileOperations.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "net/protocol/BinaryReaderBigEndian.h"

namespace WendraGame::LogBundles {

namespace {

namespace fs = std::filesystem;

constexpr int RANDOM_NAME_BYTES = 6;

struct Record {
    std::string_view name;
    ByteSpan data;
};

bool IsPlainFileName(std::string_view name) {
    // Unsigned, so that the bytes of a UTF-8 letter, which lie above 127, do not count as control
    // characters.
    const auto forbidden = [](unsigned char c) { return c < ' ' || c == '/' || c == '\\'; };
    return !name.empty() && name != "." && name != ".." && std::ranges::none_of(name, forbidden);
}

// The records are views into the bundle, so its bytes must outlive them.
std::vector<Record> ReadRecords(ByteSpan bundle) {
    std::vector<Record> records;
    for (ByteReader reader(bundle); !reader.AtEnd();) {
        const std::string_view name = AsText(BinaryReaderBigEndian::ReadCountedBytes(reader));
        if (!IsPlainFileName(name)) throw FormatException("A log bundle names something other than a plain file");
        records.push_back({name, BinaryReaderBigEndian::ReadCountedBytes(reader)});
    }
    return records;
}

void UnpackBundle(const fs::path& file, const fs::path& folder, std::vector<fs::path>& newLogs) {
    if (!fs::exists(file)) return Log::Warning("Log file {} does not exist", file.string());
    if (fs::is_empty(file)) return;
    const Bytes bundle = FileOperations::ReadBinaryFileRaw(file);
    for (const auto& [name, data] : ReadRecords(bundle)) {
        const fs::path target = folder / name;
        // A log is written only when it would grow: 300 bytes on disk give way to 500 in the
        // bundle, but not the reverse. A missing file counts as 0, so an empty record makes no
        // file.
        if ((fs::exists(target) ? fs::file_size(target) : 0) >= data.size()) continue;
        FileOperations::WriteBinaryFileRaw(target, data);
        newLogs.push_back(target);
    }
}

}

std::vector<FileDownload> PlanDownloads(const std::vector<FileListEntry>& links) {
    std::vector<FileDownload> bundles;
    for (auto link = links.rbegin(); link != links.rend(); ++link) {
        // The random part keeps the names apart when several links are planned within one tick.
        const std::string name = fmt::format("wendragamelogs_{}_{}", DateTime::Now().ticks,
                                             ToHex(EncryptionTool::SecureRandomBytes(RANDOM_NAME_BYTES)));
        bundles.push_back({DataStorage::Instance().TemporaryCachePath / name, *link});
    }
    return bundles;
}

bool Unpack(const std::vector<FileDownload>& bundles, const fs::path& folder, std::vector<fs::path>& newLogs) {
    try {
        FileOperations::CreateDirectory(folder);
        for (const FileDownload& bundle : bundles)
            UnpackBundle(bundle.destinationFilePath, folder, newLogs);
        return true;
    } catch (const std::exception& error) {
        // Logs written before the error stay in the folder and in `newLogs`.
        Log::Exception(error, "unpacking logs");
        return false;
    }
}

void Delete(const std::vector<FileDownload>& bundles) {
    std::ranges::for_each(bundles, &FileDownload::DeleteLocalFile);
}

}
