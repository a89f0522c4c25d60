#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace WendraGame {

namespace DiskSpaceChecker {

/// Once a run, writes a test file on a worker, and raises the disk-space warning when that fails.
void PerformDiskSpaceCheck();

}

namespace AnalyticsHelper {

/// Names with their values as text.
using EventData = std::vector<std::pair<std::string, std::string>>;

/// There is no analytics service: the event goes to the log.
void CustomEvent(std::string_view eventName, const EventData& eventData = {});

}

namespace ApplicationExit {

/// What the process returns once the game exits.
inline int exitCode = 0;

void Exit();

}

/// Hides its object in the family of editions that it does not belong to.
class ShowInWendraGameOrTolvani : public Component {
public:
    static void Describe(Description<ShowInWendraGameOrTolvani>& d);

private:
    void OnEnable() override;

    bool ShowInTolvani = false;
    bool ShowInWendraGame = false;
};

}
