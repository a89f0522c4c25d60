/*
 * Turns a file list into entries and back, and accepts it only if its signature fits. Load checks
 * the signature against the text that ToString makes from the parsed entries, not against the
 * lines as read, so a change to how entries are parsed, written or sorted can make signed lists
 * fail.
 */
#include "net/download/FileList.h"

#include "core/crypto/UpdaterPublicKey.h"
#include "core/files/FileOperations.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"

namespace WendraGame {

FileListEntry FileListEntry::Parse(std::string_view line) {
    const std::vector<std::string> fields = Text::Split(line, DENOMINATOR);
    if (fields.size() < 3) throw FormatException("A file list entry needs an address, a size and a checksum");
    return {fields[0], Format::ParseLong(fields[1]), fields[2]};
}

std::string FileListEntry::ToString() const {
    // Address "a", size 5 and checksum "c" give "a|5|c".
    return fmt::format("{1}{0}{2}{0}{3}", DENOMINATOR, fileURI, fileSize, fileCheckSum);
}

void FileList::Load(const std::filesystem::path& fileListFile) {
    entries.clear();
    const std::vector<std::string> lines = FileOperations::ReadTextLines(fileListFile, true);
    for (size_t i = 1; i < lines.size(); ++i)
        entries.push_back(FileListEntry::Parse(lines[i]));
    // The test for an empty list must come first, as front() needs a line.
    if (lines.empty() || !UpdaterPublicKey::VerifySignature(lines.front(), ToString()))
        throw IOException("File signature verification failed!");
}

std::string FileList::ToString() {
    // Sorting makes the text independent of the file's order; entries with equal addresses keep
    // theirs.
    std::ranges::stable_sort(entries, [](auto& a, auto& b) { return Text::Compare(a.fileURI, b.fileURI) < 0; });
    std::vector<std::string> lines;
    for (const FileListEntry& entry : entries)
        lines.push_back(entry.ToString());
    return Text::Join("\n", lines);
}

}
