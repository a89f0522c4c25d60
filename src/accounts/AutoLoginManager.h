#pragma once

#include "core/GameID.h"
#include "data/UserRecords.h"

#include <filesystem>

namespace WendraGame {

/// Remembers which user is signed in for good in this edition, so that the next start skips the login screen.
class AutoLoginManager {
public:
    static std::filesystem::path GetAutoLoginFile(GameID gameID);

    /// A file that is damaged or belongs to another edition is deleted and gives nothing.
    std::optional<ProtoUserAutoLogin> GetAutoLogin();
    /// Nothing deletes the file.
    void SaveAutoLogin(std::optional<ProtoUserAutoLogin> autoLogin);

private:
    std::optional<ProtoUserAutoLogin> currentAutoLogin;
};

}
