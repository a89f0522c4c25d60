#pragma once

#include "net/WendraServerConnection.h"

#include <filesystem>
#include <set>

namespace WendraGame {

/// A connection that carries a player's log files both ways: mini-logs on the game server, game logs on the log server.
class ILogServer : public WendraServerConnection {
public:
    using Path = std::filesystem::path;
    using SendLogsCallback =
        std::function<void(WendraStatusCode result, std::shared_ptr<User> user, std::shared_ptr<Player> player)>;
    /// The cursor, empty for none, is what the next download starts from.
    using GetLogsCallback =
        std::function<void(WendraStatusCode result, std::shared_ptr<Player> player, std::string cursor)>;

    /// Downloads the logs that came to the server after the cursor. `logDownloadUpdate` may be empty; it is told of
    /// each bundle, on a worker.
    virtual void GetLogs(std::shared_ptr<Player> player, std::string cursor, GetLogsCallback callback,
                         BoolDelegate logDownloadUpdate) = 0;

protected:
    struct LogUpload {
        void Finish(WendraStatusCode result) const;

        WendraServerCommands command;
        bool miniLogs;
        std::string_view synchedDir;
        /// The file that crosses the limit still belongs to the batch.
        size_t maxBatchSize;
        std::set<Path> LogsToSend;
        std::shared_ptr<User> user;
        std::shared_ptr<Player> player;
        std::optional<std::string> playerToken;
        SendLogsCallback callback;
    };

    struct LogDownload {
        void Finish(WendraStatusCode result, std::string cursorToKeep = {}) const;

        WendraServerCommands command;
        bool minilogs;
        /// Logs on a page.
        int batchSize;
        /// Pages after the first.
        int maxBatchesToDownload;
        Path downloadDir;
        std::shared_ptr<User> user;
        std::shared_ptr<Player> player;
        std::string playerToken;
        std::string cursor;
        BoolDelegate DownloadUpdate;
        /// On the main thread, with the files that were written.
        std::function<void(WendraStatusCode result, std::string cursor, const std::vector<Path>& newLogs)> callback;

        int batchesDownloaded = 0;
        std::vector<Path> newLogs;
    };

    using WendraServerConnection::WendraServerConnection;

    /// Sends one batch, and queues the next while files are left.
    void SendLogs(std::shared_ptr<LogUpload> upload);
    /// Fetches one page, and queues the next while the server has more.
    void GetLogsInternal(std::shared_ptr<LogDownload> download);
    /// Whether the player's time stamps say that the server has nothing new.
    static bool HasAllLogs(const Player& player, bool miniLogs);

private:
    struct Batch;
    struct Page;

    static Batch ReadBatch(LogUpload& upload);
    void BatchAccepted(const std::shared_ptr<LogUpload>& upload, const Batch& batch, WendraResponsePacket& reply);
    void DownloadLogLinks(const std::shared_ptr<LogDownload>& download, Page page);
    void PageDownloaded(const std::shared_ptr<LogDownload>& download, const Page& page);
};

}
