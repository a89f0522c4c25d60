/*
 * Pins down the order in which calls that fall due together are run, by letting them append to one
 * string and comparing the whole of it.
 */
#include "engine/routine/Time.h"
#include "ingame/EventScheduler.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

TEST(EventSchedulerTest, DueCallsRunWeakOldestFirstThenStrongNewestFirstAndMayRemoveOneAnother) {
    Harness harness;
    EventScheduler& scheduler = *EventScheduler::Instance();
    std::string calls;
    const Ref<SceneObject> gone = SceneObject::Create("Gone");
    // Strong calls run newest first, so the removal scheduled after this one is reached before it
    // and its x never shows.
    const ScheduledEvent removed = scheduler.ScheduleEvent([&] { calls += "x"; }, 0);
    scheduler.ScheduleEvent([&] { calls += "a"; }, 0);
    scheduler.ScheduleEvent([&] { scheduler.RemoveScheduledEvent(removed); }, 0);
    scheduler.ScheduleEvent([&] { calls += "b"; }, 0);
    scheduler.ScheduleWeakEvent(&scheduler, [&] { calls += "1"; }, 0);
    scheduler.ScheduleWeakEvent(gone, [&] { calls += "x"; }, 0);
    scheduler.ScheduleWeakEvent(&scheduler, [&] { calls += "2"; }, 0);
    DestroyNow(gone);
    harness.Step(2);
    EXPECT_EQ(calls, "12ba");

    // With time standing still the 0.1 second delay never elapses, while a call for the next frame
    // still comes.
    Time::timeScale = 0;
    scheduler.ScheduleEvent([&] { calls += "x"; }, 0.1f);
    scheduler.ScheduleNextFrame([&] { calls += "!"; });
    harness.Run(1);
    EXPECT_EQ(calls, "12ba!");
}

}
}
