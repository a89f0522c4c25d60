/*
 * Checks calendar arithmetic and date parsing, then the two clocks that tests can take over. Both
 * clocks are changed through static calls, so each test that takes one over must release it again
 * for those that follow.
 */
#include "engine/base/DateTime.h"

#include "engine/base/Exceptions.h"
#include "engine/base/TrueClock.h"

#include <gtest/gtest.h>

namespace WendraGame {

TEST(DateTime, KnowsTheCalendar) {
    EXPECT_EQ(DateTime::FromDate(1970, 1, 1), DateTime::UNIX_EPOCH);
    EXPECT_EQ(DateTime::MAX.ToString("o"), "9999-12-31T23:59:59.9999999");
    // The 31st does not exist in February, so the day is cut to the month's last, the 29th in a
    // leap year.
    EXPECT_EQ(DateTime::FromDate(2024, 1, 31).AddMonths(1).ToString("dddd d.M.yy"), "Thursday 29.2.24");
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1'000'000'000'123).ToString("yyyy-MM-dd HH:mm:ss:fff"),
              "2001-09-09 01:46:40:123");
    // 90061.5 s are one day, one hour, one minute and 1.5 seconds.
    EXPECT_EQ(TimeSpan::FromSeconds(-90061.5).ToString(), "-1.01:01:01.5000000");
    EXPECT_THROW(DateTime::FromDate(2023, 2, 29), OutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixMilliseconds(INT64_MAX), OutOfRangeException);
}

// An offset is converted to UTC, so 19:06 at +02:00 is 17:06. With slashes the month comes first,
// with dots the day.
TEST(DateTime, ReadsTheUsualForms) {
    for (const char* text : {"2020-03-04 17:06", "2020-03-04T19:06:00.000+02:00", "3/4/2020 5:06:00 PM",
                             "4.3.2020 17:06:00", "Wed, 04 Mar 2020 17:06:00 GMT"})
        EXPECT_EQ(DateTime::TryParse(text), DateTime::FromDate(2020, 3, 4, 17, 6)) << text;
    for (const char* text : {"", "2020-02-30", "2020-03-04 x", "2020-13-01"})
        EXPECT_FALSE(DateTime::TryParse(text)) << text;
    EXPECT_EQ(DateTime::TryParseExact("20200304", "yyyyMMdd"), DateTime::FromDate(2020, 3, 4));
}

TEST(DateTime, ADrivenClockMovesDatesAndStopwatchesOnlyWhenTold) {
    const DateTime start = DateTime::FromDate(2020, 1, 1);
    WallClock::Drive(start);
    const Stopwatch stopwatch = Stopwatch::StartNew();
    WallClock::Advance(1.5);
    EXPECT_EQ(DateTime::UtcNow(), start.AddSeconds(1.5));
    // Setting the date back three days must not reach the stopwatch, which counts the 1.5 s
    // advanced.
    WallClock::Drive(start.AddDays(-3));
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 1500);
    WallClock::Release();
    // After the release the elapsed time must not jump by the years between 2020 and today.
    EXPECT_NEAR(stopwatch.ElapsedSeconds(), 1.5, 10);
}

TEST(TrueClock, AHeldClockMovesOnlyWhenSkippedAndLetGoRunsOnFromThere) {
    using namespace std::chrono_literals;
    TrueClock::Hold();
    const TrueClock::Clock::time_point start = TrueClock::Now();
    // Spins until the system clock has visibly ticked; otherwise an equal reading would prove
    // nothing.
    for (const auto system = TrueClock::Clock::now(); TrueClock::Clock::now() == system;) {
    }
    EXPECT_EQ(TrueClock::Now(), start) << "the system's clock moved, the held one did not";
    TrueClock::SkipAhead(2.5);
    EXPECT_EQ(TrueClock::Now() - start, 2500ms);
    TrueClock::Release();
    const TrueClock::Clock::time_point resumed = TrueClock::Now();
    EXPECT_GE(resumed, start + 2500ms);
    // Allows one second of real running time after the release.
    EXPECT_LT(resumed, start + 3500ms);
    while (TrueClock::Now() == resumed) {
    }
    TrueClock::SkipAhead(1);
    EXPECT_GT(TrueClock::Now(), resumed + 1s);
}

}
