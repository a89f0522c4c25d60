/*
 * Prints log entries to stderr and passes them on to listeners. Write is the common path: it
 * prints entries at or above the threshold, then Notify calls the listeners whatever the type. One
 * process-wide State holds the listeners, the next id and the threshold. Its mutex is recursive,
 * so a listener can add or remove listeners from inside its own call.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace WendraGame::Log {

namespace {

using Listeners = std::map<int, std::function<void(const LogEntry&)>>;

struct State {
    /// Held while listeners run, so that once RemoveListener returns no thread is still inside that listener.
    std::recursive_mutex mutex;
    // Ordered by id, so listeners run in the order they were added.
    Listeners listeners;
    int nextId = 1;
    std::atomic<LogType> printThreshold = LogType::Log;
};

/// Never destroyed, because other static objects log from their destructors.
State& TheState() {
    static State& state = *new State;
    return state;
}

void Print(const LogEntry& entry) {
    // Indexed by the value of LogType, so the order here must follow that enum.
    static constexpr const char* PREFIXES[] = {"", "Warning: ", "Error: ", "Exception: "};
    std::string line = PREFIXES[static_cast<int>(entry.type)] + entry.text + "\n";
    if (!entry.trace.empty()) line += "    in " + entry.trace + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Notify(State& state, const LogEntry& entry) {
    // What a listener itself logs is only printed, or it would never end.
    static thread_local bool notifying = false;
    if (notifying) return;
    notifying = true;
    const std::lock_guard lock(state.mutex);
    // Looping over a copy keeps the iteration valid when a listener changes the map. The lookup
    // skips a listener removed earlier in the same pass; one just added waits for the next entry.
    for (const auto& [id, listener] : Listeners(state.listeners)) {
        try {
            if (state.listeners.contains(id)) listener(entry);
        } catch (const std::exception& exception) {
            Print({LogType::Exception, exception.what(), "a log listener"});
        }
    }
    notifying = false;
}

}

void Write(LogType type, std::string text, std::string trace) {
    State& state = TheState();
    const LogEntry entry{type, std::move(text), std::move(trace)};
    if (type >= state.printThreshold) Print(entry);
    Notify(state, entry);
}

void Exception(const std::exception& exception, std::string where) {
    Write(LogType::Exception, exception.what(), std::move(where));
}

int AddListener(std::function<void(const LogEntry&)> listener) {
    State& state = TheState();
    const std::lock_guard lock(state.mutex);
    state.listeners.emplace(state.nextId, std::move(listener));
    return state.nextId++;
}

void RemoveListener(int id) {
    State& state = TheState();
    const std::lock_guard lock(state.mutex);
    state.listeners.erase(id);
}

void SetPrintThreshold(LogType lowest) {
    TheState().printThreshold = lowest;
}

}
