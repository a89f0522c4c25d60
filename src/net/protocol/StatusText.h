#pragma once

#include "net/protocol/WendraStatusCode.h"

#include <string>

namespace WendraGame {

/// What went wrong, in the adult's own language and in words: never the code's name or number.
std::string DescribeStatus(WendraStatusCode status);
/// That play goes on offline, as a sentence of its own; short, for a line on the screen.
std::string PlaysOfflineText(bool shortForm = false);

}
