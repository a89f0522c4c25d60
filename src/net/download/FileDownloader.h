#pragma once

#include "core/util/ProgressUpdate.h"
#include "net/download/FileDownload.h"

#include <atomic>

namespace WendraGame {

/// Fetches files one after another, resuming those that are partly there and verifying each.
class FileDownloader {
public:
    using Path = std::filesystem::path;
    /// The total counts only the sizes that were listed.
    using DownloadProgressListener = std::function<void(int64_t downloadedBytes, int64_t totalBytes)>;
    using DownloadDoneDelegate = std::function<void(ProcessDoneResult result, std::vector<Path> files)>;

    /// A file that fails its check is fetched again this many times.
    static constexpr int MAX_TRIES = 2;

    /// Blocks, and throws at the first failure; the files finished by then stay. The listener may be empty.
    std::vector<Path> DownloadFiles(const DownloadProgressListener& progressListener, std::vector<FileDownload> files);
    Path DownloadFile(const DownloadProgressListener& progressListener, FileDownload file);
    /// The same on a pooled thread, which the downloader must outlive. `doneListener` is called on the main thread.
    void DownloadFilesInThread(DownloadDoneDelegate doneListener, DownloadProgressListener progressListener,
                               std::vector<FileDownload> files);

    /// Set when a batch starts; clearing it, on any thread, ends the batch with OperationCanceledException.
    std::atomic<bool> Running = false;

private:
    /// Takes the bytes of one file that are on the device.
    using FileProgress = std::function<void(int64_t)>;

    void FetchVerified(FileDownload& file, const FileProgress& progress);
    void Fetch(FileDownload& file, const FileProgress& progress);
};

}
