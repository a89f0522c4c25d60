// The enumerations whose numbers are stored in records.
#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace WendraGame {

WENDRA_ENUM(Gender, uint8_t, boy = 0, girl = 1);

WENDRA_ENUM(UserType, uint8_t, PARENT = 0, TEACHER = 1, COORDINATOR = 2, SCIENTIST = 3, TOP_COORD = 4, IT_SUPPORT = 5);

WENDRA_ENUM(GroupRightsType, int32_t, NONE = 0, OWNER = 1, MODIFY = 2, PLAY = 3);

WENDRA_ENUM(AvatarBodyPart, uint8_t, Avatar = 0, Head = 1);

/// The tag that says which kind of payload a dynamically typed value is stored as.
WENDRA_ENUM(DataType, uint8_t, BYTE = 1, BOOL = 2, INT = 3, FLOAT = 4, DOUBLE = 5, STRING = 6, CUSTOM = 7, LIST = 8,
            DICTIONARY = 9, SHORT = 10, LONG = 11, WENDRA_SERIALIZABLE = 12, PROTOBUF = 13, RAW_BYTES = 14, ARRAY = 15,
            ENUM = 16, OTHER_OBJECT = 127);

}
