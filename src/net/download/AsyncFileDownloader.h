#pragma once

#include "engine/scene/Object.h"
#include "net/download/FileDownload.h"

#include <memory>

namespace WendraGame {

/// Fetches one batch of files side by side, on pooled threads. The batch goes on when the downloader is dropped.
class AsyncFileDownloader {
public:
    /// What a failed transfer leads to: up to three more tries, going on without the file, or the batch's failure.
    enum class ErrorType { RETRY, CONTINUE, FAIL };
    using DownloadFilesAsyncResult = std::function<void(bool result, int downloaded, int total)>;

    /// The listener, which may be empty, hears of each file's success on a worker.
    AsyncFileDownloader(ErrorType errorType, BoolDelegate updateListener);

    /// Returns at once. The callback comes once, on the main thread. A file that is already there, whole, counts as
    /// downloaded; a failed transfer leaves no file.
    void DownloadFilesAsync(const std::vector<FileDownload>& files, DownloadFilesAsyncResult callback);
    /// The report, if it is still to come, says failure.
    void Cancel();

private:
    class Batch;

    std::shared_ptr<Batch> batch;
};

}
