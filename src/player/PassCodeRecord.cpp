/*
 * Remembers in the device's preferences when each player's pass code was set here, and uses that
 * time to settle a conflict with the server's profile.
 */
#include "player/PassCodeRecord.h"

#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "player/Player.h"

namespace WendraGame::PassCodeRecord {

namespace {

std::string Key(int64_t playerID) {
    return fmt::format("passCodeSetOnDevice_{}", playerID);
}

}

void SetOnDevice(Player& player, std::optional<std::string> code) {
    player.SetPassCode(std::move(code));
    Preferences::SetString(Key(player.playerID()), std::to_string(DateTime::UtcNow().ticks));
    Preferences::Save();
}

DateTime SetOnDeviceAt(int64_t playerID) {
    const std::string ticks = Preferences::GetString(Key(playerID));
    try {
        // A missing or unreadable entry counts as the minimum date, which is never later than a
        // profile, so the server's code is then taken.
        return ticks.empty() ? DateTime::MIN : DateTime::FromTicks(std::stoll(ticks));
    } catch (const std::exception&) {
        return DateTime::MIN;
    }
}

void TakeFromServer(Player& player, const std::string& code, DateTime profileDate) {
    // With a code set here at 10:05, an empty one from a profile of 10:00 is ignored, but one of
    // 10:10 clears it. Equal times favour the server, and a code that is not empty is taken
    // whatever its date.
    const bool keepOwn = code.empty() && player.passCode() && !player.passCode()->empty() &&
                         SetOnDeviceAt(player.playerID()) > profileDate;
    if (keepOwn)
        Log::Info("Kept the pass code of player {}, set on this device after the server's profile", player.playerID());
    else
        player.SetPassCode(code);
}

}
