/*
 * Checks that log listeners receive formatted entries in order until they are removed by id, and
 * that a misbehaving listener stays contained.
 */
#include "engine/base/Log.h"

#include "engine/base/Exceptions.h"

#include <gmock/gmock.h>

namespace WendraGame {

TEST(Log, ListenersHearEveryEntryUntilRemoved) {
    // The threshold governs printing; listeners must still hear the lower levels.
    Log::SetPrintThreshold(LogType::Exception);
    std::vector<std::string> heard;
    const int id = Log::AddListener([&](const LogEntry& entry) { heard.push_back(entry.text); });
    Log::Info("{} apples", 3);
    Log::Error("none left");
    Log::RemoveListener(id);
    Log::Warning("unheard");
    EXPECT_THAT(heard, testing::ElementsAre("3 apples", "none left"));
}

TEST(Log, AListenerThatLogsOrThrowsHarmsNoOther) {
    int heard = 0;
    // Logging from inside a listener could recurse without end. The count of one shows that the
    // other listener gets the outer entry despite the exception, and does not get the echo.
    const int thrower = Log::AddListener([](const LogEntry&) {
        Log::Info("echo");
        throw IOException("expected by the test");
    });
    const int counter = Log::AddListener([&](const LogEntry&) { ++heard; });
    Log::Info("once");
    Log::RemoveListener(thrower);
    Log::RemoveListener(counter);
    EXPECT_EQ(heard, 1);
}

}
