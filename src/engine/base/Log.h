#pragma once

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>

namespace WendraGame {

enum class LogType { Log, Warning, Error, Exception };

struct LogEntry {
    LogType type = LogType::Log;
    std::string text;
    std::string trace;
};

/// The run's log. Safe on any thread; listeners are called on the thread that logs.
namespace Log {

void Write(LogType type, std::string text, std::string trace = {});

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Log, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogType::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// Logs a caught exception; `where` names what it ended and becomes the entry's trace.
void Exception(const std::exception& exception, std::string where = {});

/// Returns the id that removes the listener again.
int AddListener(std::function<void(const LogEntry&)> listener);
void RemoveListener(int id);

/// Entries below this type reach the listeners but are not printed.
void SetPrintThreshold(LogType lowest);

}

}
