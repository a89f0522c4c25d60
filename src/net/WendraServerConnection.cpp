// The connections' lives and their queues. The exchange itself is in WendraServerConnectionSend.cpp.
#include "net/WendraServerConnection.h"

#include "core/Deployment.h"
#include "core/run/ErrorLog.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/platform/GameLock.h"
#include "engine/scene/SceneObject.h"
#include "engine/web/WebRequest.h"
#include "net/AuthServer.h"
#include "net/CheckConnection.h"
#include "net/ConnectionShutDown.h"
#include "net/GameServer.h"
#include "net/LogServer.h"
#include "net/http/NetworkStream.h"
#include "net/http/Uri.h"

#include <pthread.h>

namespace WendraGame {

namespace {

// Shutting down in the other case matters when the game ID changes: an instance made for the
// previous edition must not live on.
template <class Server>
void InitServer(const LaunchConfig& config, const std::optional<ServerSettings>& settings) {
    if (settings)
        Server::CreateNewInstance(config);
    else
        Server::ShutDownInstance();
}

// Linux allows 15 characters and a terminator, and refuses a longer name outright instead of
// cutting it. "Connection " takes 11 of them, so a worker for "localhost" is called "Connection
// loca".
void NameThisThread(const std::string& name) {
    constexpr size_t LONGEST_THREAD_NAME = 15;
    pthread_setname_np(pthread_self(), name.substr(0, LONGEST_THREAD_NAME).c_str());
}

}

void WendraServerConnection::InitServers(GameID gameID) {
    const LaunchConfig config(gameID);
    // Set before any worker is started, so that the first request already finds it.
    WebRequest::SetExtraTrustRoot(Deployment::ExtraTrustRoot());
    InitServer<AuthServer>(config, config.AuthServerSettings);
    InitServer<GameServer>(config, config.GameServerSettings);
    InitServer<LogServer>(config, config.LogServerSettings);
}

void WendraServerConnection::WaitForImportantSendsToComplete() {
    if (GameServer::hasInstance()) GameServer::Instance().WaitUntilAllCallsFinish();
    if (LogServer::hasInstance()) LogServer::Instance().WaitUntilAllCallsFinish();
}

namespace {

NetworkStream::Clock::time_point After(float seconds) {
    return NetworkStream::Clock::now() +
           std::chrono::duration_cast<NetworkStream::Clock::duration>(NetworkStream::Seconds(seconds));
}

}

void WendraServerConnection::GiveUpOnServersAfter(float seconds) {
    NetworkStream::GiveUpAt(After(seconds));
}

void WendraServerConnection::GiveUpOnServersForNowAfter(float seconds) {
    NetworkStream::GiveUpForNowAt(After(seconds));
}

void WendraServerConnection::WaitForServersAgain() {
    NetworkStream::WaitAgain();
}

WendraServerConnection::WendraServerConnection(LaunchConfig config, ServerSettings serverSettings, std::string typeName)
    : config(std::move(config)), serverSettings(std::move(serverSettings)), typeName(std::move(typeName)) {}

// Destroying a std::thread that is still joinable ends the program. The queue is shut down first
// because WaitUntilAllCallsFinish joins the worker only after that.
WendraServerConnection::~WendraServerConnection() {
    ShutDownQueue();
    WaitUntilAllCallsFinish();
}

void WendraServerConnection::LogCreation(std::string_view kind) const {
    Log::Info("Creating {} server instance to {}, server game ID {}", kind, serverSettings.ServerURL(), config.gameID);
}

// Kept out of the constructor because weak_from_this is empty until a shared pointer owns the
// object. Without a persistent object the worker still starts, but is not registered for stopping.
void WendraServerConnection::SetupConnection() {
    if (connectionThread.joinable()) return;
    connectionThread = std::thread(&WendraServerConnection::runQueue, this);
    if (Game::PersistentObjectExists())
        Game::PersistentObject()->GetOrAddComponent<ConnectionShutDown>()->RegisterConnection(weak_from_this());
}

bool WendraServerConnection::ServerConnectionAvailable() const {
    const std::string& host = serverSettings.ServerName;
    return Uri::IsLoopback(host) || (!WebRequest::IsReservedHost(host) && CheckConnection::InternetReachable());
}

void WendraServerConnection::QueueNetworkCall(DefaultDelegate call, double priority) {
    if (!call) return;
    // Returns before the mutex is taken, so a call run this way can queue further calls. Priority
    // and shutdown play no part here.
    if (ForceSingleThreaded) return call();
    const std::lock_guard lock(queueMutex);
    // A multimap keeps equal keys in order of insertion: with priorities 10, 5, 10 the second call
    // runs first, then the first, then the third.
    if (shouldRun) processQueue.emplace(priority, std::move(call));
    // The worker and the threads in WaitUntilAllCallsFinish wait on the same signal, so waking
    // just one could miss the worker.
    queueChanged.notify_all();
}

void WendraServerConnection::runQueue() {
    NameThisThread("Connection " + serverSettings.ServerName);
    {
        const GameLock::Hold hold;
        ErrorLog::LogWithoutConsole("Network thread started " + typeName);
    }
    // An empty delegate means shutdown and ends the loop. The game lock is taken anew for each
    // call and is not held inside TakeCall, where the worker may sleep for long.
    while (DefaultDelegate taken = TakeCall()) {
        const GameLock::Hold hold;
        try {
            // What the call has captured is game state too, so it is let go of under the lock.
            std::exchange(taken, nullptr)();
        } catch (const std::exception& error) {
            Log::Error("Networking error: {}", error.what());
        }
    }
    const GameLock::Hold hold;
    ErrorLog::LogWithoutConsole(fmt::format("<color=olive>Network thread ended {}</color>", typeName));
}

DefaultDelegate WendraServerConnection::TakeCall() {
    std::unique_lock lock(queueMutex);
    // Coming back for more is what marks the previous call as finished, and the signal tells
    // waiting threads so.
    processingNetwork = false;
    queueChanged.notify_all();
    queueChanged.wait(lock, [this] { return !shouldRun || !processQueue.empty(); });
    if (!shouldRun) return nullptr;
    // Set under the same lock that takes the call out, so IsProcessing never sees an empty queue
    // and an idle worker while a call is about to run.
    processingNetwork = true;
    return std::move(processQueue.extract(processQueue.begin()).mapped());
}

bool WendraServerConnection::IsProcessing() const {
    const std::lock_guard lock(queueMutex);
    return processingNetwork || !processQueue.empty();
}

void WendraServerConnection::WaitUntilAllCallsFinish() {
    // The worker needs the game lock to finish its call, so waiting with it held would never end.
    // Being declared before the queue lock, this takes the game lock back after the queue has been
    // unlocked.
    const GameLock::Release unlocked;
    std::unique_lock lock(queueMutex);
    queueChanged.wait(lock, [this] { return !processingNetwork && processQueue.empty(); });
    if (shouldRun || !connectionThread.joinable()) return;
    // The worker has to lock the queue once more to see that it should stop, so joining with the
    // mutex held would hang.
    lock.unlock();
    connectionThread.join();
}

void WendraServerConnection::ShutDownQueue() {
    // Declared first, so that the calls are destroyed after the queue has been unlocked.
    decltype(processQueue) dropped;
    const std::lock_guard lock(queueMutex);
    shouldRun = false;
    dropped.swap(processQueue);
    queueChanged.notify_all();
}

void WendraServerConnection::ShutDownAndWaitToFinish() {
    // ShutDown can drop the last shared pointer to this connection, which would otherwise be
    // destroyed while this method is still running.
    const auto keptAlive = shared_from_this();
    ShutDownQueue();
    WaitUntilAllCallsFinish();
    // Comes last so that the call still running can reach its server through Instance() until it
    // is done.
    ShutDown();
}

}
