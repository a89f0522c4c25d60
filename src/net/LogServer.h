#pragma once

#include "net/ILogServer.h"

namespace WendraGame {

/// The connection to the log server, which keeps the game logs. It takes them under a player token that the game
/// server gives out.
class LogServer final : public ILogServer, public SingleConnection<LogServer> {
public:
    static constexpr size_t LOG_BATCH_BYTES = 204800;

    static void CreateNewInstance(const LaunchConfig& config) { Replace(config); }
    explicit LogServer(const LaunchConfig& config);

    int ProtocolVersion() const override { return 2; }
    void ShutDown() override { Forget(); }

    /// Queues SendLogs. False, with no callback, for a player who is not registered or has nothing to send.
    bool SendPlayerLogs(std::shared_ptr<User> user, std::shared_ptr<Player> player, bool includeSessionLogs,
                        SendLogsCallback callback = {});
    void SendLogs(std::shared_ptr<User> user, std::shared_ptr<Player> player, SendLogsCallback callback,
                  bool includeSessionLogs);

    void GetLogs(std::shared_ptr<Player> player, std::string cursor, GetLogsCallback callback,
                 BoolDelegate logDownloadUpdate) override;
    /// Into any folder, under any token, and however many there are.
    void GetLogsResearch(std::shared_ptr<Player> player, Path downloadDir, std::string cursor, GetLogsCallback callback,
                         BoolDelegate logDownloadUpdate, std::string playerToken);

private:
    void SendLogsWithRetries(std::shared_ptr<User> user, std::shared_ptr<Player> player, SendLogsCallback callback,
                             bool includeSessionLogs, int retriesLeft);
    void DownloadGameLogs(LogDownload download, GetLogsCallback callback);
};

}
