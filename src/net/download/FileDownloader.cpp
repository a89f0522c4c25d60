/*
 * Downloads files in turn on the calling thread, or on a pooled thread with the outcome posted to
 * the main thread. A file that passes its check is skipped; any other is fetched, resumed where
 * possible, and checked again. Running is the one state shared with other threads: the transfer's
 * watcher reads it, the inner methods return normally once it is cleared, and DownloadFiles then
 * throws. As there is a single flag, a downloader should run one batch at a time.
 */
#include "net/download/FileDownloader.h"

#include "core/files/Zip.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/ThreadPool.h"

namespace WendraGame {

std::vector<FileDownloader::Path> FileDownloader::DownloadFiles(const DownloadProgressListener& progressListener,
                                                                std::vector<FileDownload> files) {
    Running = true;
    int64_t total = 0;
    for (const FileDownload& file : files)
        total += std::max<int64_t>(file.downloadInfo.fileSize, 0);

    int64_t done = 0;
    const auto progress = [&](int64_t ofThisFile) {
        if (progressListener) progressListener(done + ofThisFile, total);
    };
    std::vector<Path> paths;
    for (FileDownload& file : files) {
        file.Validate();
        if (!file.FileOK()) {
            FetchVerified(file, progress);
            done += file.LocalLength();
        } else if (Game::IsDebugBuild) {
            Log::Info("File {} already exists", file.destinationFilePath.string());
        }
        // FetchVerified returns normally when stopped, so without this test a partial file would
        // be listed as finished.
        if (!Running) throw OperationCanceledException("The download was canceled");
        paths.push_back(file.destinationFilePath);
    }
    return paths;
}

void FileDownloader::FetchVerified(FileDownload& file, const FileProgress& progress) {
    for (int tries = 0; tries <= MAX_TRIES; ++tries) {
        Fetch(file, progress);
        // Running is tested first, so a canceled file is neither hashed nor deleted and can be
        // resumed later.
        if (!Running || file.FileOK()) return;
        Log::Warning("Corrupted file {}, need to redownload", file.destinationFilePath.string());
        // Without this, Fetch would find a corrupted file of full length, take it as complete and
        // transfer nothing.
        file.DeleteLocalFile();
    }
    throw IOException(fmt::format("Failed to download {} {} times, aborting", file.downloadInfo.fileURI, MAX_TRIES));
}

void FileDownloader::Fetch(FileDownload& file, const FileProgress& progress) {
    const std::string path = file.destinationFilePath.string();
    int64_t& size = file.downloadInfo.fileSize;
    // More bytes than listed cannot be the start of the right file, so there is nothing to resume.
    if (size > 0 && size < file.LocalLength()) {
        if (Game::IsDebugBuild) Log::Warning("File {} already exists and is larger than expected size, deleting", path);
        file.DeleteLocalFile();
    }
    if (Game::IsDebugBuild) Log::Info("Start downloading {} to {}", file.downloadInfo.fileURI, path);

    const int64_t serverLength = file.QueryLength();
    if (size > 0 && size != serverLength)
        throw IOException(fmt::format("Expected file size is {} but size on server is {}", size, serverLength));
    // This writes to the file's own entry. FileOK thereby has a size to compare even if none was
    // listed; with no checksum either, it would otherwise reject every download.
    size = serverLength;

    // For 1000 bytes on the server, 400 here are resumed at 400, 1200 are replaced from 0, and
    // exactly 1000 need no transfer and are left to the caller's check.
    int64_t offset = file.LocalLength();
    if (offset > serverLength) {
        Log::Warning("{} size exceeds server file size", path);
        offset = 0;
    }
    progress(offset);
    if (offset == serverLength) return;
    // The result is not needed here, as the watcher stops the transfer only when Running is
    // cleared, and the callers test that themselves.
    file.Transfer(offset, [&](int64_t received) {
        progress(offset + received);
        return Running.load();
    });
}

FileDownloader::Path FileDownloader::DownloadFile(const DownloadProgressListener& progressListener, FileDownload file) {
    // There is a first path because DownloadFiles returns one for each file or throws.
    return DownloadFiles(progressListener, {std::move(file)}).front();
}

void FileDownloader::DownloadFilesInThread(DownloadDoneDelegate doneListener, DownloadProgressListener progressListener,
                                           std::vector<FileDownload> files) {
    // Thrown on the caller's thread; later failures reach doneListener as a result instead.
    if (files.empty()) throw ArgumentException("No files");
    ThreadPool::Run([=, this] {
        ProcessDoneResult result = ProcessDoneResult::OK;
        std::vector<Path> paths;
        try {
            paths = DownloadFiles(progressListener, files);
        } catch (const OperationCanceledException&) {
            result = ProcessDoneResult::CANCELED;
        } catch (const std::exception& error) {
            Log::Exception(error, "downloading files");
            result = ProcessDoneResult::FAILED;
        }
        if (doneListener) MainThread::Post([=] { doneListener(result, paths); });
    });
}

}
