/*
 * Turns stored numbers into dates, and dates and durations into short texts or rounded seconds.
 */
#include "core/util/DateTimeExtensions.h"

#include "engine/base/Format.h"

#include <cmath>

namespace WendraGame {

namespace DateTimeExtensions {

DateTime CreateDateTimeFromUnixTimeStampMilliSeconds(int64_t milliseconds) {
    return DateTime::FromUnixMilliseconds(milliseconds).ToLocalTime();
}

DateTime CreateDateTimeFromUnixTimeStampMilliSecondsOrCSTimestamp(int64_t value) {
    // Any value that could be a Unix time in milliseconds is taken as one, so only values outside
    // the range of DateTime are read as ticks.
    const bool isMilliseconds =
        value >= UnixTimeStampMilliSeconds(DateTime::MIN) && value <= UnixTimeStampMilliSeconds(DateTime::MAX);
    return isMilliseconds ? CreateDateTimeFromUnixTimeStampMilliSeconds(value) : DateTime::FromTicks(value);
}

std::string NormalizedTimeStamp(DateTime time) {
    return time.ToString("yyyy_MM_dd_HH_mm");
}

}

namespace TimeUnits {

float MSToSec(int64_t milliseconds) {
    const double seconds = static_cast<float>(milliseconds) * 0.001f;
    // Scaling by ten around the rounding keeps one decimal: 1234 ms is 1.234 s, then 12.34, 12 and
    // 1.2.
    return static_cast<float>(std::round(seconds * 10) / 10);
}

std::string MSToMinSecStr(int64_t milliseconds) {
    return Format::Composite("{0}m {1:0.00}s", milliseconds / ONE_MINUTE_MS,
                             static_cast<float>(milliseconds % ONE_MINUTE_MS) / 1000);
}

}

}
