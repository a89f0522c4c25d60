#include "core/run/ErrorLog.h"

#include "core/LaunchConfig.h"
#include "core/run/Game.h"
#include "core/run/VersionInfo.h"
#include "core/util/DateTimeExtensions.h"
#include "engine/Engine.h"
#include "engine/base/Text.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Platform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <execinfo.h>
#include <mutex>

namespace WendraGame {
namespace {

constexpr int REPORTED_ENTRIES = 500;
constexpr float REPORT_DELAY_SECONDS = 2;
constexpr int SEND_PATIENCE_MILLISECONDS = 10'000;

/// Complaints of the platform layer that tell us nothing about the game.
constexpr std::string_view FILTER_LIST[] = {"sound device"};

bool IsError(LogType type) {
    return type == LogType::Error || type == LogType::Exception;
}

bool Filter(std::string_view logString) {
    return Text::IsBlank(logString) || std::ranges::any_of(FILTER_LIST, [&](std::string_view filter) {
               return Text::ContainsIgnoreCase(logString, filter);
           });
}

/// One line for each caller above the logging calls: the program and an offset, which addr2line can place.
std::string CallStack() {
    constexpr int LOGGING_FRAMES = 4;
    std::array<void*, 24> frames{};
    const int count = backtrace(frames.data(), frames.size());
    const std::unique_ptr<char*[], decltype(&std::free)> lines(backtrace_symbols(frames.data(), count), &std::free);
    std::string stack;
    for (int i = LOGGING_FRAMES; lines && i < count; ++i)
        stack += std::string(lines[i]) + "\n";
    return stack;
}

std::string_view NameOf(LogType type) {
    constexpr std::string_view NAMES[] = {"Log", "Warning", "Error", "Exception"};
    return NAMES[static_cast<int>(type)];
}

WebForm ReportForm(const std::string& log, const LaunchConfig& launchConfig) {
    const PlatformFacts& facts = Platform::Facts();
    WebForm form;
    form.AddFile("log", Bytes(log.begin(), log.end()));
    form.AddField("version",
                  std::to_string(DateTimeExtensions::UnixTimeStampMilliSeconds(VersionInfo::Instance().buildDate)));
    form.AddField("game", fmt::format("{}/{}", launchConfig.GameName, static_cast<int>(launchConfig.gameID)));
    if (ErrorLog::notifyDevelopersOfErrors) form.AddField("notifyDevelopersOfErrors", "true");
    form.AddField("device", fmt::format("{}/{}/{}", facts.operatingSystem, facts.deviceType, facts.deviceModel));
    return form;
}

}

/// Threads log without the game lock, so the entries have a lock of their own.
struct ErrorLog::Store {
    struct Entry {
        std::string logString;
        std::string stacktrace;
        LogType type;
        DateTime time = DateTime::Now();
        bool sent = false;
    };

    std::mutex mutex;
    bool open = false;
    bool mustSendToServer = false;
    std::deque<Entry> logs;

    /// A game left running for days would otherwise keep every line it ever logged.
    void Add(Entry entry) {
        if (logs.size() >= ErrorLog::KEPT_ENTRIES) logs.pop_front();
        logs.push_back(std::move(entry));
    }

    bool HasBeenSent(const std::string& logString, const std::string& stacktrace) const {
        return std::ranges::any_of(logs, [&](const Entry& entry) {
            return entry.sent && entry.logString == logString && entry.stacktrace == stacktrace;
        });
    }
};

ErrorLog::Store& ErrorLog::TheStore() {
    static Store& store = *new Store;
    return store;
}

void ErrorLog::OnCreate() {
    logListener = Log::AddListener([self = Ref(this)](const LogEntry& entry) { LogHandler(entry, self); });
    const std::lock_guard lock(TheStore().mutex);
    TheStore().open = true;
}

void ErrorLog::OnDestroy() {
    Log::RemoveListener(logListener);
    const std::lock_guard lock(TheStore().mutex);
    TheStore().open = false;
}

void ErrorLog::LogActual(std::string message, LogType type) {
    Store& store = TheStore();
    const std::lock_guard lock(store.mutex);
    if (store.open && !Game::Exited()) store.Add({std::move(message), {}, type});
}

void ErrorLog::LogInfo(std::string message) {
    if (Platform::Facts().isBatchMode)
        Log::Info("{}", message);
    else
        LogWithoutConsole(std::move(message));
}

void ErrorLog::LogHandler(const LogEntry& entry, Ref<ErrorLog> reporter) {
    if (entry.type != LogType::Log && Filter(entry.text)) return;
    const std::string trace = !IsError(entry.type) ? "" : entry.trace.size() > 1 ? entry.trace : CallStack();

    Store& store = TheStore();
    const std::lock_guard lock(store.mutex);
    if (!store.open || Game::Exited() || (!store.logs.empty() && store.logs.back().logString == entry.text)) return;
    store.Add({entry.text, trace, entry.type});

    if (!IsError(entry.type) || store.HasBeenSent(entry.text, trace) || std::exchange(store.mustSendToServer, true))
        return;
    MainThread::Post([reporter] {
        if (reporter) reporter->StartRoutine(reporter->SendErrorsAfterWait(REPORT_DELAY_SECONDS));
    });
}

std::string ErrorLog::GetErrorLog(int limitToLastCount) {
    LogWithoutConsole(fmt::format("Current player: {}", currentPlayerID.load()));
    Store& store = TheStore();
    const std::lock_guard lock(store.mutex);
    const size_t count =
        limitToLastCount < 1 ? store.logs.size() : std::min<size_t>(limitToLastCount, store.logs.size());

    auto entries = nlohmann::ordered_json::array();
    for (const Store::Entry& entry :
         std::ranges::subrange(store.logs.end() - static_cast<std::ptrdiff_t>(count), store.logs.end())) {
        nlohmann::ordered_json& object = entries.emplace_back();
        object["type"] = NameOf(entry.sent && IsError(entry.type) ? LogType::Warning : entry.type);
        object["time"] = entry.time.ToString("yyyy-MM-dd HH:mm:ss:fff");
        object["log"] = entry.logString;
        if (!entry.stacktrace.empty()) object["trace"] = entry.stacktrace;
    }
    return entries.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<WebRequest> ErrorLog::SendErrors(const LaunchConfig& launchConfig) {
    Store& store = TheStore();
    if (const std::lock_guard lock(store.mutex); !std::exchange(store.mustSendToServer, false)) return std::nullopt;

    const std::string log = GetErrorLog(REPORTED_ENTRIES);
    for (const std::lock_guard lock(store.mutex); Store::Entry & entry : store.logs)
        entry.sent = true;
    if (Platform::Facts().isBatchMode && !sendInEditor) return std::nullopt;
    return WebRequest::Post(launchConfig.ErrorServerSettings.ServerURL(), ReportForm(log, launchConfig));
}

Routine ErrorLog::SendErrorsAfterWait(float timeToWait) {
    co_await RealSeconds(timeToWait);
    const std::optional<WebRequest> request = SendErrors(LaunchConfig::Instance());
    if (!request) co_return;
    sendingToServerRightNow = request;
    co_await *request;
    sendingToServerRightNow.reset();
}

void ErrorLog::SendErrorsWithoutWaiting() {
    // A run that is ending waits for no server: the report goes as far as it gets before the process ends.
    const int patience = Game::Exited() || Engine::IsQuitting() ? 0 : SEND_PATIENCE_MILLISECONDS;
    const std::optional<WebRequest> request = SendErrors(LaunchConfig::Instance());
    if (request && request->Wait(patience) && request->Succeeded()) Log::Info("Error log sent");
    if (sendingToServerRightNow) {
        Log::Info("Waiting for error log to be sent");
        sendingToServerRightNow->Wait(patience);
    }
}

}
