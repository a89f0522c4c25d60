#pragma once

#include "engine/base/DateTime.h"

#include <cstdint>
#include <string>

namespace WendraGame::StatFormats {

/// A duration as the adult's screens show it: "1h 30m" from an hour up, below it the minutes rounded up, "60m".
std::string GetPlayTimeString(int64_t milliseconds);

/// A stored universal time as the local date "dd.MM.yyyy"; "-" for no time and for any time before 2010.
std::string GetDateString(DateTime time);

/// A share from 0 to 1 as a whole percentage, halves to the even neighbour: 0.125 shows "12%".
std::string WholePercent(double share);

}
