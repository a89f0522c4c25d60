#pragma once

#include "core/files/FileOperations.h"

#include <memory>

/// What the files of players and users have in common: patience when reading, and no exceptions when writing.
namespace WendraGame::RecordFile {

using Path = std::filesystem::path;
/// Takes the contents of a save envelope, and throws when they are damaged.
using Parser = std::function<void(ByteSpan)>;

/// Whether the file exists and is not empty.
bool HasData(const Path& file);
/// The files of a folder whose names end with `suffix`, by name; none when the folder is missing.
std::vector<Path> List(const Path& folder, std::string_view suffix = {});

/// Tries four times, 100 ms apart. False when the file has no data or the last try failed, which is logged.
bool Read(const Path& file, const Parser& parse);
/// Like Read, but a file that cannot be read is moved aside, so that what takes its place does not destroy it.
bool ReadOrSetAside(const Path& file, const Parser& parse);
/// A new record filled by ReadOrSetAside, or null.
template <class Record>
std::shared_ptr<Record> Load(const Path& file) {
    auto record = std::make_shared<Record>();
    return ReadOrSetAside(file, [&](ByteSpan data) { record->Deserialize(data); }) ? record : nullptr;
}
/// Renames a file to a backup name that is not in use.
void SetAside(const Path& file);

/// Runs `write` and returns whether it succeeded. A failure is logged as one to save `what`, and a full disk is
/// brought to the user's notice.
bool TrySave(std::string_view what, const std::function<void()>& write);
/// TrySave of the data in a save envelope. No data deletes the file.
bool Write(std::string_view what, const Path& file, ByteSpan data,
           FileFlags flags = FileOperations::DefaultFileFlags());

}
