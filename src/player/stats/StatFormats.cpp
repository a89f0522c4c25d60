/*
 * Turns durations, dates and shares into short display texts.
 */
#include "player/stats/StatFormats.h"

#include <cmath>
#include <fmt/format.h>

namespace WendraGame::StatFormats {

std::string GetPlayTimeString(int64_t milliseconds) {
    constexpr int64_t MS_PER_MINUTE = 60'000;
    constexpr int64_t MS_PER_HOUR = 60 * MS_PER_MINUTE;
    // From an hour up, leftover seconds are dropped, so 3,659,999 ms gives "1h 0m"; below it,
    // 61,000 ms rounds up to "2m".
    if (milliseconds >= MS_PER_HOUR)
        return fmt::format("{}h {}m", milliseconds / MS_PER_HOUR, milliseconds % MS_PER_HOUR / MS_PER_MINUTE);
    return fmt::format("{}m", static_cast<int64_t>(std::ceil(static_cast<double>(milliseconds) / MS_PER_MINUTE)));
}

std::string GetDateString(DateTime time) {
    // The year is tested before the conversion to local time.
    if (time.ticks == 0 || time.Year() < 2010) return "-";
    return time.ToLocalTime().ToString("dd.MM.yyyy");
}

std::string WholePercent(double share) {
    return fmt::format("{}%", static_cast<int64_t>(std::nearbyint(share * 100)));
}

}
