#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/web/WebRequest.h"

#include <optional>

namespace WendraGame {

struct LaunchConfig;

/// Keeps the run's latest log entries in memory, and posts its latest entries to the edition's error endpoint two
/// seconds after an error that has not been reported before. The static calls are safe on any thread.
class ErrorLog : public Component {
public:
    /// Reports are posted from a batch run too.
    static inline bool sendInEditor = false;
    static inline bool notifyDevelopersOfErrors = false;
    static inline std::atomic<int64_t> currentPlayerID = -1;
    /// The most entries kept, the oldest let go first: ten reports' worth.
    static constexpr size_t KEPT_ENTRIES = 5000;

    /// Adds an entry that is not printed and never causes a report. Dropped while there is no game.
    static void LogActual(std::string message, LogType type);
    static void LogError(std::string message) { LogActual(std::move(message), LogType::Error); }
    static void LogWithoutConsole(std::string message) { LogActual(std::move(message), LogType::Log); }
    /// Printed as well in a batch run.
    static void LogInfo(std::string message);

    /// The latest entries as a JSON array; a limit below 1 gives all that are kept.
    std::string GetErrorLog(int limitToLastCount);
    /// Posts the scheduled report, if there is one.
    std::optional<WebRequest> SendErrors(const LaunchConfig& launchConfig);
    /// The same, but blocks until it and any earlier report are through, for ten seconds each at most.
    void SendErrorsWithoutWaiting();

private:
    struct Store;

    void OnCreate() override;
    void OnDestroy() override;
    void OnSuspend(bool) override { SendErrorsWithoutWaiting(); }
    void OnQuit() override { SendErrorsWithoutWaiting(); }

    static Store& TheStore();
    static void LogHandler(const LogEntry& entry, Ref<ErrorLog> reporter);
    Routine SendErrorsAfterWait(float timeToWait);

    std::optional<WebRequest> sendingToServerRightNow;
    int logListener = 0;
};

}
