#pragma once

#include "core/LaunchConfig.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/Object.h"
#include "net/protocol/WendraServerCommands.h"
#include "net/protocol/WendraStatusCode.h"

#include <condition_variable>
#include <map>
#include <thread>

namespace WendraGame {

class Player;
class User;
class WendraRequestPacket;
class WendraResponsePacket;

WENDRA_ENUM(ServerConnectionStatus, int32_t, UNKNOWN, ONLINE, OFFLINE);

/// The way to one server: a worker that runs queued calls one at a time, and the exchange of a request for its reply.
///
/// A server's operations block until the reply has been handled, so they are called from a queued call:
///
///     GameServer::Instance().QueueNetworkCall([=] { GameServer::Instance().AddPlayerGroup(name, callback); });
///
/// Each ends in one call of its callback, which may be empty, on the main thread unless it says otherwise. The
/// worker holds the game lock except while it waits for a call or for the server.
class WendraServerConnection : public std::enable_shared_from_this<WendraServerConnection> {
public:
    static constexpr int HIGH_PRIORITY = 5;
    static constexpr int NORMAL_PRIORITY = 10;
    static constexpr int SEND_PLAYER_STATE_PRIORITY = 20;

    /// The packet is null when no reply came.
    using SendListener = std::function<void(WendraResponsePacket* packet, WendraStatusCode resultCode)>;
    using GetServerTimeCallback = std::function<void(WendraStatusCode result, DateTime serverTime)>;

    /// Called on the main thread, and cleared, when a reply looks like a firewall's or a sign-in page.
    static inline DefaultDelegate onSuspectedFirewallBlock;

    /// Creates the connections to the servers that the edition has, and shuts down any other.
    static void InitServers(GameID gameID);
    /// Waits for the game and log connections.
    static void WaitForImportantSendsToComplete();
    /// For a game that is closing: after that many seconds no exchange waits for its server any longer, and every
    /// later one fails at once. What was not sent stays on the device for the next start.
    static void GiveUpOnServersAfter(float seconds);
    /// The same for a game that is being put away, until WaitForServersAgain.
    static void GiveUpOnServersForNowAfter(float seconds);
    static void WaitForServersAgain();

    virtual ~WendraServerConnection();

    virtual int ProtocolVersion() const = 0;
    /// The class forgets its single instance.
    virtual void ShutDown() = 0;

    /// The lowest number runs first, equal ones in the order they came. Dropped after ShutDownQueue.
    void QueueNetworkCall(DefaultDelegate call, double priority = NORMAL_PRIORITY);
    bool IsProcessing() const;
    /// Lets go of the game lock meanwhile. Not for use in a call of this connection.
    void WaitUntilAllCallsFinish();
    /// The running call finishes; the queued ones never run.
    void ShutDownQueue();
    void ShutDownAndWaitToFinish();

    /// Exchanges the packet for a reply. With a user, the first parameter is their authentication token, which is
    /// renewed once if need be. A listener that throws is called again with no packet and UnknownFailure. When the
    /// adult has to type the password again, this returns early and the listener is called later.
    void Send(std::shared_ptr<User> user, WendraRequestPacket packet, SendListener sendListener,
              float timeOutSeconds = DEFAULT_TIME_OUT, int tryCount = 0);
    void GetServerTime(GetServerTimeCallback callback);

    /// Whether a request could get through at all, judged without touching the network. A host on this device always
    /// can be reached and a reserved name never; for any other the device needs a network.
    bool ServerConnectionAvailable() const;
    /// What the latest exchanges say.
    bool ServerUnReachable() const { return connectionStatus == ServerConnectionStatus::OFFLINE; }

    const LaunchConfig config;
    const ServerSettings serverSettings;
    ServerConnectionStatus connectionStatus = ServerConnectionStatus::UNKNOWN;
    /// Set when failures take the connection offline, and cleared by five successes.
    bool PoorConnection = false;
    /// While set, a call runs at once on the thread that queues it.
    bool ForceSingleThreaded = false;
    /// Stops a paged download after its present page. Every Send clears it.
    bool cancelCurrent = false;

protected:
    static constexpr float DEFAULT_TIME_OUT = 100;

    WendraServerConnection(LaunchConfig config, ServerSettings serverSettings, std::string typeName);

    template <class>
    friend class SingleConnection;

    /// Starts the worker, once, and has it stopped at the end of the run.
    void SetupConnection();

    /// Logs the making of this connection; `kind` is "auth", "game" or "log".
    void LogCreation(std::string_view kind) const;

    /// Whether a listener's arguments stand for an answer from the server.
    static bool Answered(const WendraResponsePacket* packet, WendraStatusCode status) {
        return packet && status != WendraStatusCode::NoConnection;
    }

    /// Calls back on the main thread.
    template <class Callback, class... Args>
    static void Report(Callback callback, Args... args) {
        if (callback) MainThread::Post([=] { callback(args...); });
    }

private:
    struct Exchange;

    void runQueue();
    DefaultDelegate TakeCall();

    /// Runs a step of an exchange, and tells the listener if it throws.
    static void Guard(const Exchange& exchange, const DefaultDelegate& step);
    void Attempt(const std::shared_ptr<Exchange>& exchange);
    void PostRequest(const std::shared_ptr<Exchange>& exchange);
    void HandleReply(const std::shared_ptr<Exchange>& exchange, const std::vector<uint8_t>& body);
    void RenewToken(const std::shared_ptr<Exchange>& exchange);
    void TokenRenewed(const std::shared_ptr<Exchange>& exchange, WendraStatusCode result);
    void ConnectionFail();
    void ConnectionSuccess();

    const std::string typeName;
    int connectionQuality = 0;

    std::thread connectionThread;
    /// Guards the three fields after the signal, which the worker reads without the game lock.
    mutable std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::multimap<double, DefaultDelegate> processQueue;
    bool processingNetwork = false;
    bool shouldRun = true;
};

/// Gives a class of connection its single instance.
template <class Server>
class SingleConnection {
public:
    static bool hasInstance() { return connection != nullptr; }
    /// Throws when the edition has no such server, and after the end of the run.
    static Server& Instance() { return *connection; }
    static bool ConnectionAvailable() { return connection && connection->ServerConnectionAvailable(); }
    static bool InstanceProcessing() { return connection && connection->IsProcessing(); }
    /// Does nothing when there is no instance.
    static void ShutDownInstance() {
        if (connection) connection->ShutDownAndWaitToFinish();
    }

protected:
    static void Replace(const LaunchConfig& config) {
        ShutDownInstance();
        connection = std::make_shared<Server>(config);
        connection->SetupConnection();
    }

    /// A connection that has been replaced must not take its successor with it.
    void Forget() {
        if (connection.get() == this) connection = nullptr;
    }

private:
    static inline Shared<Server> connection;
};

}
