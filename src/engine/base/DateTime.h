#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace WendraGame {

/// A length of time in ticks of 100 ns.
struct TimeSpan {
    static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr int64_t TICKS_PER_SECOND = 1000 * TICKS_PER_MILLISECOND;
    static constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

    int64_t ticks = 0;

    /// These round to whole milliseconds, and throw OutOfRangeException for not-a-number or too long a time.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr int Days() const { return int(ticks / TICKS_PER_DAY); }
    constexpr int Hours() const { return int(ticks / TICKS_PER_HOUR % 24); }
    constexpr int Minutes() const { return int(ticks / TICKS_PER_MINUTE % 60); }
    constexpr int Seconds() const { return int(ticks / TICKS_PER_SECOND % 60); }
    constexpr int Milliseconds() const { return int(ticks / TICKS_PER_MILLISECOND % 1000); }

    constexpr double TotalDays() const { return double(ticks) / TICKS_PER_DAY; }
    constexpr double TotalHours() const { return double(ticks) / TICKS_PER_HOUR; }
    constexpr double TotalMinutes() const { return double(ticks) / TICKS_PER_MINUTE; }
    constexpr double TotalSeconds() const { return double(ticks) / TICKS_PER_SECOND; }
    constexpr double TotalMilliseconds() const { return double(ticks) / TICKS_PER_MILLISECOND; }

    /// "[-][d.]hh:mm:ss[.fffffff]", or a pattern of d, h, m, s and f with literal text between.
    std::string ToString(std::string_view pattern = {}) const;

    constexpr TimeSpan operator+(TimeSpan other) const { return {ticks + other.ticks}; }
    constexpr TimeSpan operator-(TimeSpan other) const { return {ticks - other.ticks}; }
    constexpr TimeSpan operator-() const { return {-ticks}; }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    auto operator<=>(const TimeSpan&) const = default;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A moment in ticks of 100 ns since the start of year 1. It does not record whether it is local or universal.
struct DateTime {
    int64_t ticks = 0;

    static const DateTime MIN, MAX, UNIX_EPOCH;

    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today() { return Now().Date(); }

    /// Throws OutOfRangeException for a date or time that does not exist.
    static DateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                             int millisecond = 0);
    /// For ticks from a file or a peer: throws OutOfRangeException outside years 1 to 9999.
    static DateTime FromTicks(int64_t ticks);
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);
    static int DaysInMonth(int year, int month);

    /// Reads "yyyy-MM-dd", "M/d/yyyy" or "d.M.yyyy" with an optional time of day, or a date as HTTP writes it.
    /// A time with a zone comes back as universal time.
    static std::optional<DateTime> TryParse(std::string_view text);
    /// Reads text laid out exactly as a ToString pattern.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern);

    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    WendraGame::DayOfWeek DayOfWeek() const;
    constexpr int Hour() const { return TimeOfDay().Hours(); }
    constexpr int Minute() const { return TimeOfDay().Minutes(); }
    constexpr int Second() const { return TimeOfDay().Seconds(); }
    constexpr int Millisecond() const { return TimeOfDay().Milliseconds(); }
    constexpr TimeSpan TimeOfDay() const { return {ticks % TimeSpan::TICKS_PER_DAY}; }
    /// The start of the day.
    constexpr DateTime Date() const { return {ticks - TimeOfDay().ticks}; }

    DateTime AddMilliseconds(double count) const { return *this + TimeSpan::FromMilliseconds(count); }
    DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
    DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
    DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
    DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }
    /// A day that the new month lacks becomes its last.
    DateTime AddMonths(int count) const;
    DateTime AddYears(int count) const { return AddMonths(count * 12); }

    /// Takes this as universal time.
    DateTime ToLocalTime() const;
    /// Takes this as local time.
    DateTime ToUniversalTime() const;
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;

    /// A pattern is made of yyyy, yy, M to MMMM, d to dddd, H, h, m, s, f and tt with literal text between, or is
    /// one of the letters d, t, T, g, G, s, u, o and r. The default is "MM/dd/yyyy HH:mm:ss".
    std::string ToString(std::string_view pattern = {}) const;

    constexpr DateTime operator+(TimeSpan span) const { return {ticks + span.ticks}; }
    constexpr DateTime operator-(TimeSpan span) const { return {ticks - span.ticks}; }
    constexpr TimeSpan operator-(DateTime other) const { return {ticks - other.ticks}; }
    constexpr DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    constexpr DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    auto operator<=>(const DateTime&) const = default;
};

inline constexpr DateTime DateTime::MIN{0};
inline constexpr DateTime DateTime::MAX{3'155'378'975'999'999'999};
inline constexpr DateTime DateTime::UNIX_EPOCH{621'355'968'000'000'000};

/// The source of DateTime::Now and of every Stopwatch. Safe on any thread.
namespace WallClock {

/// Stops following the system's clock: universal time stands at `start` until it is advanced.
void Drive(DateTime start);
/// Does nothing unless the clock is driven.
void Advance(double seconds);
void Release();
bool IsDriven();

}

/// Measures elapsed time, unmoved by changes to the system's date.
class Stopwatch {
public:
    static Stopwatch StartNew();

    void Start();
    void Stop();
    /// Stops and clears.
    void Reset() { *this = {}; }
    void Restart() { *this = StartNew(); }

    bool IsRunning() const { return startedAt.has_value(); }
    TimeSpan Elapsed() const;
    int64_t ElapsedMilliseconds() const { return Elapsed().ticks / TimeSpan::TICKS_PER_MILLISECOND; }
    double ElapsedSeconds() const { return Elapsed().TotalSeconds(); }

private:
    TimeSpan gathered;
    std::optional<TimeSpan> startedAt;
};

}
