/*
 * Turns tick counts into calendar dates and back through std::chrono, and supplies the time for
 * both dates and stopwatches. UtcNow and SteadyTime read the same atomics, so a driven clock moves
 * both together. WallClock switches between the system's clocks and the driven one, and adjusts
 * steadyOffset at each switch so that running stopwatches do not jump.
 */
#include "engine/base/DateTime.h"

#include "engine/base/Exceptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace WendraGame {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::TICKS_PER_SECOND>>;

constexpr int64_t DAYS_BEFORE_1970 = DateTime::UNIX_EPOCH.ticks / TimeSpan::TICKS_PER_DAY;

std::atomic<bool> clockIsDriven = false;
std::atomic<int64_t> drivenTicks = 0;
/// Keeps the stopwatches' time continuous when the clock is taken over or let go.
std::atomic<int64_t> steadyOffset = 0;

TimeSpan SteadyTime() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now); // unlike the steady clock, this one goes on while the machine sleeps
    const auto real =
        std::chrono::duration_cast<Ticks>(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    return {(clockIsDriven ? drivenTicks.load() : real.count()) + steadyOffset};
}

std::chrono::year_month_day CalendarDate(DateTime time) {
    return std::chrono::sys_days(std::chrono::days(time.ticks / TimeSpan::TICKS_PER_DAY - DAYS_BEFORE_1970));
}

TimeSpan LocalOffset(DateTime universal) {
    const std::time_t seconds = universal.ToUnixSeconds();
    std::tm local{};
    // tm_gmtoff is in seconds east of universal time. A moment that cannot be converted counts as
    // having no offset.
    return {localtime_r(&seconds, &local) ? local.tm_gmtoff * TimeSpan::TICKS_PER_SECOND : 0};
}

DateTime WithinCalendar(DateTime time) {
    return std::clamp(time, DateTime::MIN, DateTime::MAX);
}

DateTime FromUnix(int64_t count, int64_t ticksEach) {
    // Clamping the count first keeps the product from overflowing. A count that far out still
    // lands outside the calendar, so FromTicks throws.
    const int64_t limit = DateTime::MAX.ticks / ticksEach;
    return DateTime::FromTicks(DateTime::UNIX_EPOCH.ticks + std::clamp(count, -limit, limit) * ticksEach);
}

}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    // Written as a negated less-than because comparisons with not-a-number are false, so that
    // throws here too.
    if (!(std::abs(milliseconds) < double(INT64_MAX / TICKS_PER_MILLISECOND)))
        throw OutOfRangeException(fmt::format("{} ms is not a length of time", milliseconds));
    // 0.4 ms becomes nothing, while 1.5 ms becomes 2 ms, or 20'000 ticks.
    return {std::llround(milliseconds) * TICKS_PER_MILLISECOND};
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromMilliseconds(seconds * 1000);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromMilliseconds(minutes * 60'000);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromMilliseconds(hours * 3'600'000);
}
TimeSpan TimeSpan::FromDays(double days) {
    return FromMilliseconds(days * 86'400'000);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::UtcNow() {
    if (clockIsDriven) return {drivenTicks};
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return UNIX_EPOCH + TimeSpan{std::chrono::duration_cast<Ticks>(sinceEpoch).count()};
}

DateTime DateTime::FromDate(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    // The month is checked before the day, so DaysInMonth is asked only about a real month.
    if (!within(year, 1, 9999) || !within(month, 1, 12) || !within(day, 1, DaysInMonth(year, month)) ||
        !within(hour, 0, 23) || !within(minute, 0, 59) || !within(second, 0, 59) || !within(millisecond, 0, 999))
        throw OutOfRangeException(fmt::format("There is no {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
    const std::chrono::sys_days date = std::chrono::year(year) / month / day;
    return {(date.time_since_epoch().count() + DAYS_BEFORE_1970) * TimeSpan::TICKS_PER_DAY +
            hour * TimeSpan::TICKS_PER_HOUR + minute * TimeSpan::TICKS_PER_MINUTE +
            second * TimeSpan::TICKS_PER_SECOND + millisecond * TimeSpan::TICKS_PER_MILLISECOND};
}

DateTime DateTime::FromTicks(int64_t ticks) {
    if (ticks < MIN.ticks || ticks > MAX.ticks) throw OutOfRangeException(fmt::format("{} ticks is not a date", ticks));
    return {ticks};
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    return FromUnix(seconds, TimeSpan::TICKS_PER_SECOND);
}
DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return FromUnix(milliseconds, TimeSpan::TICKS_PER_MILLISECOND);
}

int DateTime::DaysInMonth(int year, int month) {
    return int(unsigned((std::chrono::year(year) / month / std::chrono::last).day()));
}

int DateTime::Year() const {
    return int(CalendarDate(*this).year());
}
int DateTime::Month() const {
    return int(unsigned(CalendarDate(*this).month()));
}
int DateTime::Day() const {
    return int(unsigned(CalendarDate(*this).day()));
}
int DateTime::DayOfYear() const {
    return (*this - FromDate(Year(), 1, 1)).Days() + 1;
}

DayOfWeek DateTime::DayOfWeek() const {
    // Day 0, 1 January of year 1, is a Monday, hence the 1 added. Day 719162, 1 January 1970,
    // gives 719163 % 7 = 4, a Thursday.
    return static_cast<WendraGame::DayOfWeek>((ticks / TimeSpan::TICKS_PER_DAY + 1) % 7);
}

DateTime DateTime::AddMonths(int count) const {
    // Counts months from 0 so that division splits off the year. One month after 31 January 2024
    // is 2024 * 12 + 0 + 1 = 24289, which gives year 2024, month 2 and, at most, day 29. FromDate
    // throws when the year leaves 1 to 9999.
    const int months = Year() * 12 + Month() - 1 + count;
    const int year = months / 12;
    const int month = months % 12 + 1;
    return FromDate(year, month, std::min(Day(), DaysInMonth(year, month))) + TimeOfDay();
}

DateTime DateTime::ToLocalTime() const {
    return WithinCalendar(*this + LocalOffset(*this));
}
DateTime DateTime::ToUniversalTime() const {
    // The offset depends on the universal time being sought. The inner lookup treats the local
    // time as universal to get an estimate, and the outer one takes the offset in force at that
    // estimate.
    return WithinCalendar(*this - LocalOffset(*this - LocalOffset(*this)));
}
int64_t DateTime::ToUnixSeconds() const {
    // Division drops the fraction towards zero, so 1.5 s before 1970 gives -1.
    return (*this - UNIX_EPOCH).ticks / TimeSpan::TICKS_PER_SECOND;
}
int64_t DateTime::ToUnixMilliseconds() const {
    return (*this - UNIX_EPOCH).ticks / TimeSpan::TICKS_PER_MILLISECOND;
}

void WallClock::Drive(DateTime start) {
    // Must come before drivenTicks changes, as SteadyTime may already be reading it. Afterwards
    // start plus this offset equals the steady time read here, so stopwatches carry on from where
    // they were.
    steadyOffset = SteadyTime().ticks - start.ticks;
    drivenTicks = start.ticks;
    clockIsDriven = true;
}

void WallClock::Advance(double seconds) {
    if (clockIsDriven) drivenTicks += std::llround(seconds * TimeSpan::TICKS_PER_SECOND);
}

void WallClock::Release() {
    // Taken while the clock is still driven. The difference from the reading after the switch goes
    // into the offset, so the real clock continues from the driven time.
    const TimeSpan before = SteadyTime();
    clockIsDriven = false;
    steadyOffset += (before - SteadyTime()).ticks;
}

bool WallClock::IsDriven() {
    return clockIsDriven;
}

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start() {
    // Starting a running stopwatch again keeps its first start.
    if (!startedAt) startedAt = SteadyTime();
}

void Stopwatch::Stop() {
    // Elapsed adds the current run from startedAt, so it has to be read before the reset.
    gathered = Elapsed();
    startedAt.reset();
}

TimeSpan Stopwatch::Elapsed() const {
    return startedAt ? gathered + SteadyTime() - *startedAt : gathered;
}

}
