// The saved forms of adults' accounts.
#pragma once

#include "data/RecordEnums.h"
#include "engine/base/OrderedMap.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

/// One user's right on one player group.
struct ProtoPlayerGroupRights {
    static constexpr int TYPE_KEY = 15;

    int64_t userID = 0;
    int64_t groupID = 0;
    GroupRightsType rightsType = GroupRightsType::NONE;
};

struct ProtoUser {
    static constexpr int TYPE_KEY = 12;

    int64_t userID = 0;
    std::optional<std::string> userName;
    std::optional<std::string> passwordHash;
    std::optional<std::string> refreshToken;
    UserType userType = UserType::PARENT;
    std::vector<int64_t> playerIDs;
    std::vector<int64_t> gameIDs;
    int64_t timeStamp = 0;
    std::vector<std::string> playerGroupNames;
    std::optional<std::string> deviceName;
    std::optional<std::string> currentPlayerGroupName;
    int64_t currentPlayerGroupID = 0;
    std::vector<ProtoPlayerGroupRights> playerGroupRights;
    int64_t defaultGroupID = 0;
    int64_t archivedGroupID = 0;
};

/// The users file. Only `users` is in use; the other two fields are read so that old files load.
struct ProtoUsersSave {
    static constexpr int TYPE_KEY = 13;

    int64_t savedUserID = 0;
    OrderedMap<int64_t, std::shared_ptr<ProtoUser>> usersOld;
    std::vector<ProtoUser> users;
};

/// Which user is signed in automatically in which edition.
struct ProtoUserAutoLogin {
    static constexpr int TYPE_KEY = 14;

    int64_t gameID = 0;
    int64_t userID = 0;
};

}
