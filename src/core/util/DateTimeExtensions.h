#pragma once

#include "engine/base/DateTime.h"

#include <cstdint>
#include <string>

namespace WendraGame {

/// The time stamps of logs, file names and saved records. A time is taken as its clock reads, without a change of zone.
namespace DateTimeExtensions {

constexpr int64_t UnixZeroTicks = DateTime::UNIX_EPOCH.ticks;

constexpr int64_t UnixTimeStampSeconds(DateTime time) {
    return (time.ticks - UnixZeroTicks) / TimeSpan::TICKS_PER_SECOND;
}

constexpr int64_t UnixTimeStampMilliSeconds(DateTime time) {
    return (time.ticks - UnixZeroTicks) / TimeSpan::TICKS_PER_MILLISECOND;
}

/// The test for a missing date.
constexpr bool IsUnixZeroOrLess(DateTime time) {
    return time.ticks <= UnixZeroTicks;
}

/// Gives local time.
DateTime CreateDateTimeFromUnixTimeStampMilliSeconds(int64_t milliseconds);

/// Older records hold ticks, which come back as they are; newer ones Unix milliseconds, which come back as local time.
DateTime CreateDateTimeFromUnixTimeStampMilliSecondsOrCSTimestamp(int64_t value);

/// "yyyy_MM_dd_HH_mm", for file names.
std::string NormalizedTimeStamp(DateTime time);

}

namespace TimeUnits {

constexpr int64_t ONE_MINUTE_MS = 60'000;
constexpr int64_t ONE_HOUR_MS = 60 * ONE_MINUTE_MS;
constexpr int64_t ONE_DAY_MS = 24 * ONE_HOUR_MS;
constexpr int64_t ONE_WEEK_MS = 7 * ONE_DAY_MS;

/// Rounded to one decimal, halves away from zero.
float MSToSec(int64_t milliseconds);

/// Such as "2m 5.50s".
std::string MSToMinSecStr(int64_t milliseconds);

}

}
