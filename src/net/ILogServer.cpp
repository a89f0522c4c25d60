/*
 * Uploads a player's log files in batches and downloads logs page by page, while keeping time
 * stamps of what the server and this device have. SendLogs takes a batch from ReadBatch, and
 * BatchAccepted queues SendLogs again while files remain. GetLogsInternal requests a page,
 * DownloadLogLinks fetches and unpacks its files, and PageDownloaded moves the cursor and queues
 * the next request. One shared LogUpload or LogDownload object carries the state through these
 * steps, and its Finish hands the result to the callback.
 */
#include "net/ILogServer.h"

#include "core/files/DataStorage.h"
#include "core/files/FileOperations.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "net/AuthServer.h"
#include "net/download/AsyncFileDownloader.h"
#include "net/download/LogBundles.h"
#include "net/protocol/WendraRequestPacket.h"
#include "net/protocol/WendraResponsePacket.h"
#include "player/Player.h"
#include "player/User.h"

namespace WendraGame {

namespace {

namespace fs = std::filesystem;
using Status = WendraStatusCode;

/// A larger log is deleted once the server has it.
constexpr uintmax_t LARGEST_KEPT_LOG = 20000;

/// A player's two time stamps for one kind of log.
struct LogStamps {
    // The flag picks the pair of stamps, and StoreIn must be given the same one, or the stamps of
    // one kind of log would overwrite the other's.
    static LogStamps Of(const Player& player, bool miniLogs) {
        if (miniLogs) return {player.LatestMinilogOnServer(), player.LatestDownloadedMinilog()};
        return {player.LatestLogOnServer(), player.LatestDownloadedLog()};
    }

    void StoreIn(Player& player, bool miniLogs) const {
        if (miniLogs) {
            player.SetLatestMinilogOnServer(onServer);
            player.SetLatestDownloadedMinilog(downloaded);
        } else {
            player.SetLatestLogOnServer(onServer);
            player.SetLatestDownloadedLog(downloaded);
        }
    }

    DateTime onServer;
    DateTime downloaded;
};

// On these statuses both directions drop the user's stored player token, so that a rejected one is
// not used again.
bool RejectsPlayerToken(Status status) {
    return status == Status::InvalidPlayerToken || status == Status::ExpiredPlayerToken || status == Status::TokenError;
}

/// Empty for a file that cannot be sent. One that has no content is deleted.
Bytes ReadLog(const fs::path& file) {
    try {
        // file_size throws for a missing file, which the handler turns into the same empty result
        // as an unreadable one.
        if (fs::file_size(file) > 0) return FileOperations::ReadBinaryFileRaw(file);
        fs::remove(file);
    } catch (const std::exception& error) {
        Log::Exception(error, file.string());
    }
    return {};
}

/// Moves a log that the server has accepted to the folder of that name beside its own, or deletes it.
void Settle(const fs::path& file, std::string_view synchedDir) {
    // Two steps up and one down: a log at logs/new/a.log with the folder name sent goes to
    // logs/sent/a.log.
    const fs::path kept = file.parent_path().parent_path() / synchedDir / file.filename();
    try {
        const uintmax_t size = fs::file_size(file);
        // A log of exactly 20000 bytes may still be kept. If a copy of the same name is already
        // there, the larger one wins: a new log of 500 bytes is deleted beside a copy of 500 and
        // replaces one of 300.
        if (size > LARGEST_KEPT_LOG || (fs::exists(kept) && fs::file_size(kept) >= size)) {
            fs::remove(file);
        } else {
            // A rename fails if the target folder does not exist. After a failure the log stays
            // where it was, and the caller goes on with the next file.
            fs::create_directories(kept.parent_path());
            fs::rename(file, kept);
        }
    } catch (const fs::filesystem_error& error) {
        Log::Exception(error, file.string());
    }
}

}

// Each entry in files has two entries in parameters, so three files give six. Files that ReadLog
// returned empty are in neither, which keeps the count sent to the server right.
struct ILogServer::Batch {
    std::vector<Path> files;
    /// The name and the content of each file.
    std::vector<PacketParameter> parameters;
    // Counts the contents only, not the file names.
    size_t dataSize = 0;
};

/// The server's answer to one request for logs.
struct ILogServer::Page {
    static Page Read(WendraResponsePacket& reply) {
        Page page{.newCursor = reply.GetNextParameter<std::string>()};
        for (int left = reply.GetNextCount(2); left > 0; --left) {
            // The size travels ahead of the link and is read in its own statement, because the
            // order in which the arguments of the call below are evaluated is not fixed.
            const auto size = reply.GetNextParameter<int32_t>();
            page.links.emplace_back(reply.GetNextParameter<std::string>(), size);
        }
        page.lastLogStamp = reply.GetNextParameter<DateTime>();
        page.moreLogsAvailable = reply.GetNextParameter<bool>();
        return page;
    }

    std::string newCursor;
    std::vector<FileListEntry> links;
    DateTime lastLogStamp;
    bool moreLogsAvailable = false;
};

bool ILogServer::HasAllLogs(const Player& player, bool miniLogs) {
    const LogStamps stamps = LogStamps::Of(player, miniLogs);
    // The second condition covers a player with no server stamp yet. Both stamps are then
    // DateTime::MIN and equal, which would otherwise pass for having everything.
    return stamps.downloaded >= stamps.onServer && stamps.onServer > DateTime::MIN;
}

void ILogServer::LogUpload::Finish(Status result) const {
    Report(callback, result, user, player);
}

void ILogServer::SendLogs(std::shared_ptr<LogUpload> upload) {
    const int64_t playerID = upload->player->playerID();
    // A player that may only be read, or an upload without files, ends as OK without a request.
    if (upload->player->readOnly || upload->LogsToSend.empty()) return upload->Finish(Status::OK);
    if (!upload->user || upload->user->isLocal()) return upload->Finish(Status::NoConnection);
    Log::Info("Sending {} logs of player {} {}", upload->LogsToSend.size(), playerID, upload->command);

    const Batch batch = ReadBatch(*upload);
    // Files were left, but none had content that could be read.
    if (batch.files.empty()) return upload->Finish(Status::NoNewPlayerData);
    if (Game::IsDebugBuild)
        Log::Info("Sending {} logs ({} bytes) of player {}", batch.files.size(), batch.dataSize, playerID);

    WendraRequestPacket packet(upload->command, {upload->user->AuthToken, playerID});
    // The player token is optional, and the file count follows it directly, so these steps cannot
    // be swapped.
    if (upload->playerToken) packet.AddParameter(*upload->playerToken);
    packet.AddParameter(static_cast<int32_t>(batch.files.size()));
    packet.AddParameters(batch.parameters);
    Send(nullptr, std::move(packet), [=, this](WendraResponsePacket* reply, Status status) {
        if (!Answered(reply, status)) return upload->Finish(Status::NoConnection);
        // The files of this batch have already left LogsToSend but are still on disk, since only
        // BatchAccepted moves or deletes them.
        if (RejectsPlayerToken(status)) {
            upload->user->playerToken.reset();
            return upload->Finish(status);
        }
        AuthServer::AuthSuccess();
        if (status == Status::OK) return BatchAccepted(upload, batch, *reply);
        if (status == Status::InsufficientRights) {
            // Remembered on the player, so later uploads stop at the first check in SendLogs. It
            // counts as OK because there is nothing for the caller to retry.
            upload->player->readOnly = true;
            return upload->Finish(Status::OK);
        }
        Log::Warning("Log sending failed: {}", status);
        upload->Finish(status);
    });
}

ILogServer::Batch ILogServer::ReadBatch(LogUpload& upload) {
    Batch batch;
    // The size is checked before a file is added, so the last one may pass the limit. With a limit
    // of 1000 and files of 600, 500 and 300 bytes, the batch takes the first two and the third
    // waits. A single file above the limit is still sent.
    while (!upload.LogsToSend.empty() && batch.dataSize <= upload.maxBatchSize) {
        // Whatever becomes of a file, this upload does not come back to it.
        const Path file = upload.LogsToSend.extract(upload.LogsToSend.begin()).value();
        Bytes content = ReadLog(file);
        if (content.empty()) continue;
        // Has to come before the content is moved into the parameters.
        batch.dataSize += content.size();
        batch.files.push_back(file);
        batch.parameters.emplace_back(file.filename().string());
        batch.parameters.emplace_back(std::move(content));
    }
    return batch;
}

void ILogServer::BatchAccepted(const std::shared_ptr<LogUpload>& upload, const Batch& batch,
                               WendraResponsePacket& reply) {
    LogStamps stamps = LogStamps::Of(*upload->player, upload->miniLogs);
    // The stamp from before this batch shows whether the device was up to date. If it equals the
    // downloaded stamp, that one moves along with the server's; if the device was behind, it
    // stays, and HasAllLogs keeps saying that logs are missing.
    const auto newestBefore = reply.GetNextParameter<DateTime>();
    stamps.onServer = reply.GetNextParameter<DateTime>();
    // A device that had everything before this batch still has everything.
    if (newestBefore == stamps.downloaded || newestBefore == DateTime::UNIX_EPOCH) stamps.downloaded = stamps.onServer;
    stamps.StoreIn(*upload->player, upload->miniLogs);

    Log::Info("Logs sent successfully.");
    for (const Path& file : batch.files)
        Settle(file, upload->synchedDir);
    if (upload->LogsToSend.empty())
        upload->Finish(Status::OK);
    else
        QueueNetworkCall([=, this] { SendLogs(upload); });
}

// The new logs go along with every result, so those from earlier pages are not lost to the caller
// when a later page fails.
void ILogServer::LogDownload::Finish(Status result, std::string cursorToKeep) const {
    Report(callback, result, cursorToKeep, newLogs);
}

void ILogServer::GetLogsInternal(std::shared_ptr<LogDownload> download) {
    // Checked before each request, so a download stops between pages and not within one. Reading
    // the flag clears it for the next download.
    if (std::exchange(cancelCurrent, false)) {
        Log::Info("Canceled GetLogsInternal");
        return download->Finish(Status::Canceled);
    }
    WendraRequestPacket packet(download->command, {download->user->AuthToken, download->player->playerID()});
    // Only full logs are requested with a player token.
    if (!download->minilogs) packet.AddParameter(download->playerToken);
    packet.AddParameter(download->cursor);
    packet.AddParameter(download->batchSize);

    Send(download->user, std::move(packet), [=, this](WendraResponsePacket* reply, Status status) {
        if (!Answered(reply, status)) return download->Finish(Status::NoConnection);
        AuthServer::AuthSuccess();
        if (RejectsPlayerToken(status)) download->user->playerToken.reset();
        if (status != Status::OK) return download->Finish(status);

        Page page = Page::Read(*reply);
        if (!page.links.empty()) return DownloadLogLinks(download, std::move(page));
        LogStamps stamps = LogStamps::Of(*download->player, download->minilogs);
        // The server has nothing to download, so a stamp never set is raised to the epoch. If the
        // server's stamp is also the epoch, HasAllLogs then returns true.
        if (stamps.downloaded == DateTime::MIN) stamps.downloaded = DateTime::UNIX_EPOCH;
        stamps.StoreIn(*download->player, download->minilogs);
        download->Finish(Status::OK, page.newCursor);
    });
}

void ILogServer::DownloadLogLinks(const std::shared_ptr<LogDownload>& download, Page page) {
    const std::vector<FileDownload> bundles = LogBundles::PlanDownloads(page.links);
    // The weak pointer is tested before PageDownloaded, which needs this object. If the object is
    // gone, Finish can still run, because the download is held by the callback itself.
    const auto arrived = [=, this, alive = weak_from_this()](bool success, int downloaded, int total) {
        if (!success) Log::Warning("Failed to download logs, {} / {} downloaded", downloaded, total);
        // Nothing is unpacked unless the whole download succeeded. The bundles are deleted in both
        // cases, and on failure the old cursor is reported, so the same page can be requested
        // again.
        const bool unpacked = success && LogBundles::Unpack(bundles, download->downloadDir, download->newLogs);
        LogBundles::Delete(bundles);
        if (unpacked && !alive.expired())
            PageDownloaded(download, page);
        else
            download->Finish(Status::UnknownFailure, download->cursor);
    };
    using enum AsyncFileDownloader::ErrorType;
    AsyncFileDownloader(download->minilogs ? CONTINUE : FAIL, download->DownloadUpdate)
        .DownloadFilesAsync(bundles, arrived);
}

void ILogServer::PageDownloaded(const std::shared_ptr<LogDownload>& download, const Page& page) {
    const DateTime onServer = LogStamps::Of(*download->player, download->minilogs).onServer;
    // The server's stamp never moves back, while the downloaded one is set to the page's. With
    // 12:00 on the server and a page ending at 11:00, the stamps become 12:00 and 11:00, so
    // HasAllLogs is still false.
    LogStamps{std::max(onServer, page.lastLogStamp), page.lastLogStamp}.StoreIn(*download->player, download->minilogs);
    // Reaching the batch limit is also OK, and the new cursor lets the caller go on later.
    if (!page.moreLogsAvailable || download->batchesDownloaded >= download->maxBatchesToDownload)
        return download->Finish(Status::OK, page.newCursor);

    // The cursor moves only after a page has been unpacked, so it never points past logs that did
    // not arrive.
    download->cursor = page.newCursor;
    ++download->batchesDownloaded;
    QueueNetworkCall([=, this] { GetLogsInternal(download); });
}

}
