#pragma once

#include <string>
#include <vector>

namespace WendraGame {

/// Players or groups that one user has offered to another, who has yet to accept them. Only one list is filled.
struct PendingShare {
    std::string sharerName;
    std::string targetEmail;
    /// What the receiver enters to accept.
    std::string authCode;
    std::vector<std::string> groupNames;
    std::vector<std::string> playerNames;
};

}
