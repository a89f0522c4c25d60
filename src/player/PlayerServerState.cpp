// What a player has that the servers do not have yet.
#include "core/LaunchConfig.h"
#include "player/Player.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

#include <filesystem>
#include <set>

namespace WendraGame {

bool Player::HasUnsynchedGameData() {
    if (readOnly) return false;
    // More points here than on the server, say 120 against 100, count as progress not yet sent.
    if (LaunchConfig::Instance().GameServerSettings && LocalWendraPoints() > ServerWendraPoints()) {
        // Loads the records on demand. If one is still absent or the progress is empty, the
        // mini-logs decide.
        if (!avatar || !analysis || !progressData) LoadLocalData();
        if (avatar && analysis && progressData && !progressData->isEmpty()) return true;
    }
    return HasUnSynchedMiniLogs();
}

bool Player::HasUnSynchedMiniLogs() {
    if (!GameSettings::logging.miniLogs || !GameSettings::logging.sendLogs) return false;
    std::set<std::filesystem::path> files;
    MiniLogs()->GetUnsynchedMiniLogFiles(files);
    return !files.empty();
}

// The log files are listed last, only when the settings allow sending at all.
bool Player::HasUnSynchedLogs(bool includeSessionLogs) const {
    return LaunchConfig::Instance().LogServerSettings && GameSettings::logging.fullLogs &&
           GameSettings::logging.sendLogs && !GetLocalLogFiles(includeSessionLogs).empty();
}

}
