#pragma once

#include "engine/base/DateTime.h"

#include <optional>
#include <string>

namespace WendraGame {

class Player;

/// When a child's pass code was last set on this device, so that an empty code in an older profile from the server
/// does not take it away.
namespace PassCodeRecord {

/// Sets the code and remembers the time.
void SetOnDevice(Player& player, std::optional<std::string> code);
/// The minimum date-time when the code was never set here.
DateTime SetOnDeviceAt(int64_t playerID);
/// Takes the code of a profile that the server dated so: an empty one leaves a code set here since.
void TakeFromServer(Player& player, const std::string& code, DateTime profileDate);

}

}
