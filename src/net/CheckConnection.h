#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

/// Asks the platform once a second whether the device has a network.
class CheckConnection : public Component {
public:
    /// Creates the one checker, on the persistent object.
    static void Init();
    /// True until a checker has found otherwise. Whether a given server is worth trying is its ConnectionAvailable.
    static bool InternetReachable() { return !connectionChecker || connectionChecker->internetReachable; }

private:
    void OnStart() override { StartRoutine(PollRoutine()); }
    Routine PollRoutine();

    static inline Ref<CheckConnection> connectionChecker;
    bool internetReachable = true;
};

}
