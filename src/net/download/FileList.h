#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace WendraGame {

/// A file that can be fetched.
struct FileListEntry {
    static constexpr char DENOMINATOR = '|';

    /// Reads "address|size|checksum", ignoring further fields. Throws FormatException.
    static FileListEntry Parse(std::string_view line);
    std::string ToString() const;

    std::string fileURI;
    /// 0 or less when it is not known.
    int64_t fileSize = 0;
    /// MD5 in lower-case hexadecimal or SHA-1 in Base64; empty for none.
    std::string fileCheckSum;
};

/// The files of an update. The list's own file has a signature on its first line and an entry on each of the others.
class FileList {
public:
    /// Throws IOException unless the signature is the update server's.
    void Load(const std::filesystem::path& fileListFile);
    /// The text that the signature covers. Sorts the entries by address.
    std::string ToString();

    std::vector<FileListEntry> entries;
};

}
