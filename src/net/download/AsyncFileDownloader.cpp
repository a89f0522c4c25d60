/*
 * Downloads a batch of files with several pooled workers that take jobs from one queue until it is
 * empty or the batch stops. Each file that is settled lowers a shared count, and the worker that
 * settles the last one posts the report. Downloader and workers own the batch jointly, so it
 * outlives the downloader. The game lock guards its state but is released during transfers, so
 * what was read before a transfer may have changed after it. The queue must be filled before the
 * workers start, as a worker that finds it empty ends.
 */
#include "net/download/AsyncFileDownloader.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/ThreadPool.h"

namespace WendraGame {

namespace {

// Counted after the first attempt, so a file is tried four times at most.
constexpr int MAX_RETRIES = 3;
constexpr int LEAST_THREADS = 4;

}

/// What the workers share, under the game lock.
class AsyncFileDownloader::Batch {
public:
    Batch(ErrorType errorType, BoolDelegate updateListener)
        : errorType(errorType), updateListener(std::move(updateListener)) {}

    void Begin(const std::vector<FileDownload>& files, DownloadFilesAsyncResult report) {
        running = true;
        callback = std::move(report);
        downloadsCount = filesToDownload = static_cast<int>(files.size());
        for (const FileDownload& file : files)
            downloadQueue.push_back({file});
        // No worker is started for an empty list, so success with 0 of 0 files is reported here.
        if (files.empty()) DoCallback(true);
    }

    void Work() {
        while (running && !downloadQueue.empty()) {
            // The job leaves the queue before its transfer, or another worker could take the same
            // one while the lock is released.
            const Job job = std::move(downloadQueue.front());
            downloadQueue.pop_front();
            try {
                FileDownloadFinished(Fetch(job.file));
            } catch (const std::exception& error) {
                TransferFailed(job, error);
            }
        }
    }

    // May be reached by several workers and by Cancel. The first call empties the callback, so
    // later ones report nothing. The counts are bound as they stand now.
    void DoCallback(bool success) {
        running = false;
        if (callback)
            MainThread::Post(std::bind(std::exchange(callback, nullptr), success, downloaded, downloadsCount));
    }

private:
    struct Job {
        FileDownload file;
        int retriesLeft = MAX_RETRIES;
    };

    /// False when the batch was stopped meanwhile.
    bool Fetch(const FileDownload& file) {
        file.Validate();
        if (file.FileOK()) {
            if (Game::IsDebugBuild) Log::Info("File {} already exists", file.destinationFilePath.string());
            return true;
        }
        // The watcher also sees a stop caused by Cancel or by another worker's failure, so
        // transfers under way end too.
        if (file.Transfer(0, [this](int64_t) { return running && !Game::Exited(); })) return true;
        Log::Warning("Canceled - deleting {}", file.destinationFilePath.string());
        file.DeleteLocalFile();
        // Needed when the game's exit ended the transfer: the batch is then still marked as
        // running and would go on with the next file.
        running = false;
        return false;
    }

    void TransferFailed(const Job& job, const std::exception& error) {
        job.file.DeleteLocalFile();
        if (errorType == ErrorType::RETRY && job.retriesLeft > 0) {
            // The job goes to the back, behind files not yet tried. This worker's own loop looks
            // at the queue again, so the job is taken up even if the other workers have ended.
            downloadQueue.push_back({job.file, job.retriesLeft - 1});
        } else if (errorType == ErrorType::CONTINUE) {
            Log::Warning("Failed to download URL {}\nto file {}:\n{}", job.file.downloadInfo.fileURI,
                         job.file.destinationFilePath.string(), error.what());
            FileDownloadFinished(false);
        } else {
            Log::Info("{}", error.what());
            DoCallback(false);
        }
    }

    void FileDownloadFinished(bool success) {
        if (success) ++downloaded;
        if (updateListener) updateListener(success);
        // A stopped batch reports failure, a finished one success, even if files were skipped
        // under CONTINUE: with one of three failed, the report is true, 2, 3.
        if (!running || --filesToDownload <= 0) DoCallback(running);
    }

    const ErrorType errorType;
    const BoolDelegate updateListener;
    /// Empty once the report has been made.
    DownloadFilesAsyncResult callback;
    std::deque<Job> downloadQueue;
    bool running = false;
    int downloadsCount = 0;
    // Includes files in transfer or waiting for a retry, so an empty queue does not yet mean the
    // end.
    int filesToDownload = 0;
    int downloaded = 0;
};

AsyncFileDownloader::AsyncFileDownloader(ErrorType errorType, BoolDelegate updateListener)
    : batch(std::make_shared<Batch>(errorType, std::move(updateListener))) {}

void AsyncFileDownloader::DownloadFilesAsync(const std::vector<FileDownload>& files,
                                             DownloadFilesAsyncResult callback) {
    batch->Begin(files, std::move(callback));
    // Two processors give 4 threads and eight give 16, but never more than there are files.
    const size_t maxThreads = std::max(LEAST_THREADS, 2 * Game::processorCount());
    for (size_t started = 0; started < std::min(maxThreads, files.size()); ++started)
        ThreadPool::Run([batch = batch] { batch->Work(); });
}

void AsyncFileDownloader::Cancel() {
    batch->DoCallback(false);
}

}
