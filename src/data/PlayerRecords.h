// The saved forms of children, their groups and their avatars.
#pragma once

#include "data/RecordEnums.h"
#include "data/WorldRecords.h"

namespace WendraGame {

struct ProtoPlayer {
    static constexpr int TYPE_KEY = 6;

    int64_t playerID = 0; ///< Negative while the player is known only on this device.
    std::optional<std::string> playerName;
    Gender gender = Gender::boy;
    int32_t birthYear = 0;
    std::optional<std::string> firstName;
    std::optional<std::string> surName;
    std::optional<std::string> birthPlace;
    int64_t birthDate = 0;
    bool excludeFromAnalysis = false;
    int64_t timeStamp = 0;
    int64_t wendraPoints = 0;
    std::optional<std::string> additionalText;
    int64_t created = 0;
    int64_t localPlayerID = 0;
    std::optional<std::string> passCode;
    bool isShared = false;
};

struct ProtoPlayerGroup {
    static constexpr int TYPE_KEY = 10;

    std::optional<std::string> groupName;
    std::vector<int64_t> playerIDs;
    int64_t groupID = 0;
    bool isShared = false;
};

/// An avatar's look. The colours are identifiers of the colour catalogue, except skinColor, which is 0xAARRGGBB.
struct ProtoAvatarSettings {
    static constexpr int TYPE_KEY = 5;

    int64_t playerID = 0;
    Gender gender = Gender::boy;
    int32_t hairColorPrefabID = -1502751873;
    int32_t skinColor = -3102366;
    int32_t clothesColorPrefabID = -1140426064;
    int32_t pantsColorPrefabID = -1140426064;
    std::vector<int32_t> equippedItems;
    int32_t eyeColorPrefabID = -269896875; ///< 0 is not stored and reads back as this default.
    uint8_t newAvatarHeadModel = 0;
    uint8_t newAvatarEarModel = 0;
    uint8_t newAvatarBrowModel = 0;
    int32_t newAvatarSkinColorPrefabID = 0;
};

/// A running change of the size of the avatar or its head.
struct ProtoTimedAvatarScaler {
    static constexpr int TYPE_KEY = 29;

    float startTimeStamp = 0; ///< Seconds of the player's total play time.
    float durationInMinutes = 0;
    std::optional<ProtoVector3> targetScaleMul;
    AvatarBodyPart avatarBodyPart = AvatarBodyPart::Avatar;
};

}
