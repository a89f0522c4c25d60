/*
 * Collects log messages through a listener that lives from enable to disable. Add puts each
 * message in front of the text under the lock, and OnLateUpdate copies the text to the label only
 * when something has changed.
 */
#include "devtools/overlays/LogConsole.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {

WENDRA_COMPONENT(LogConsole);

void LogConsole::Describe(Description<LogConsole>& d) {
    d.Field("label", &LogConsole::label);
}

std::string LogConsole::Text() const {
    const std::lock_guard guard(lock);
    return myLog;
}

void LogConsole::OnEnable() {
    listener = Log::AddListener([this](const LogEntry& entry) { Add(entry.text); });
}

void LogConsole::OnDisable() {
    Log::RemoveListener(std::exchange(listener, 0));
}

void LogConsole::Add(const std::string& message) {
    const std::lock_guard guard(lock);
    myLog = message + "\n" + myLog;
    // The newest text is in front, so cutting the end drops the oldest, possibly in the middle of
    // a message.
    if (Text::Length(myLog) > MAX_LENGTH) myLog = Text::Substring(myLog, 0, MAX_LENGTH);
    changed = true;
}

void LogConsole::OnLateUpdate() {
    const std::lock_guard guard(lock);
    if (!std::exchange(changed, false) || !label) return;
    label->text = myLog;
}

}
