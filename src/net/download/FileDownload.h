#pragma once

#include "net/download/FileList.h"

#include <functional>

namespace WendraGame {

/// One file to fetch and where to put it, with the steps that both downloaders are made of. They follow no redirects,
/// and let go of the game lock while they wait.
struct FileDownload {
    /// Called every few milliseconds with the bytes received so far. Returning false stops the transfer.
    using Watcher = std::function<bool(int64_t received)>;

    /// Throws IOException unless there is a destination and an HTTP address.
    void Validate() const;
    /// Whether the destination exists and agrees with the size and the checksum, of which there must be at least one.
    bool FileOK() const;
    /// The length that the server states for the file.
    int64_t QueryLength() const;
    /// Appends the file's bytes from `offset` on to the destination, or replaces it when the offset is 0. False when
    /// the watcher stopped it; throws unless the whole body of a successful reply has been written.
    bool Transfer(int64_t offset, const Watcher& watcher) const;

    /// 0 when the destination does not exist.
    int64_t LocalLength() const;
    void DeleteLocalFile() const;

    std::filesystem::path destinationFilePath;
    FileListEntry downloadInfo;
};

}
