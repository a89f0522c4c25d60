#pragma once

#include "engine/base/Enum.h"

namespace WendraGame {

/// How a server call ended. The client gives NoConnection, UnknownFailure and Canceled itself, and so too
/// NoNewPlayerData, GameStateIncompatible and NoNeedToDownloadLogs when it sees that nothing is to be done.
WENDRA_ENUM(WendraStatusCode, uint8_t, NoConnection = 0, OK = 1, UnknownFailure = 2, PasswordNotGoodEnough = 3,
            UserAlreadyExists = 4, UserNotActive = 5, InvalidAuthToken = 6, InvalidRefreshToken = 7, InvalidLogin = 8,
            InvalidPlayerID = 9, InsufficientRights = 10, GameStateConflict = 11, GameStateIncompatible = 12,
            PasswordOkRequireChange = 13, PasswordAbuse = 14, UnknownLogSender = 15, IOException = 16,
            InvalidAuthCode = 17, BruteForceIP = 18, BruteForceUser = 19, NoNeedToDownloadLogs = 20,
            NoNewPlayerData = 21, InvalidPlayerToken = 22, TooMuchData = 23, ExpiredPlayerToken = 24,
            InvalidProtocolVersion = 25, InvalidCommand = 26, TokenError = 27, InvalidGameID = 28, InvalidUserID = 29,
            InternalServerError = 30, InvalidGroupName = 31, InvalidGroupID = 32, InvalidEmail = 33, Canceled = 255);

}
