#pragma once

#include "engine/scene/Component.h"

#include <mutex>

namespace WendraGame {

class Label;

/// Shows the run's log over the screen, newest message first, without levels or traces. Messages may come from any
/// thread; the text is kept under a lock of its own and shown on the main thread.
class LogConsole : public Component {
public:
    static constexpr int MAX_LENGTH = 10000;

    static void Describe(Description<LogConsole>& d);

    /// The collected text, newest first, cut to MAX_LENGTH characters.
    std::string Text() const;

    Ref<Label> label;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void Add(const std::string& message);

    mutable std::mutex lock;
    std::string myLog;
    bool changed = false;
    int listener = 0;
};

}
