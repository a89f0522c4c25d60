/*
 * Turns a status code into a translated sentence. KeyOf folds the many codes into a few text keys,
 * and Language::Get looks the key up in one sheet, so codes that share a key also share their
 * words.
 */
#include "net/protocol/StatusText.h"

#include "core/text/Language.h"

namespace WendraGame {

namespace {

constexpr const char* SHEET = "Servers";

// Returns string literals, which live as long as the program, so the caller need not copy them.
const char* KeyOf(WendraStatusCode status) {
    using enum WendraStatusCode;
    switch (status) {
    case NoConnection: return "serverStatus_unreachable";
    case UnknownFailure: return "serverStatus_noAnswer";
    case InternalServerError: return "serverStatus_serverFault";
    case IOException: return "serverStatus_storage";
    case InsufficientRights:
    case UnknownLogSender: return "serverStatus_rights";
    case InvalidAuthToken:
    case InvalidRefreshToken:
    case InvalidPlayerToken:
    case ExpiredPlayerToken:
    case TokenError:
    case InvalidLogin: return "serverStatus_signIn";
    case InvalidProtocolVersion:
    case InvalidCommand:
    case InvalidGameID: return "serverStatus_version";
    case TooMuchData: return "serverStatus_tooMuch";
    case InvalidGroupName:
    case InvalidEmail:
    case InvalidAuthCode:
    case PasswordNotGoodEnough:
    case UserAlreadyExists: return "serverStatus_refused";
    case InvalidPlayerID:
    case InvalidGroupID:
    case InvalidUserID:
    case UserNotActive: return "serverStatus_notFound";
    case GameStateConflict:
    case GameStateIncompatible: return "serverStatus_newerElsewhere";
    case Canceled: return "serverStatus_canceled";
    // Takes the codes without a case of their own, such as BruteForceIP or OK, and also a number
    // from a server that the enumeration does not name.
    default: return "serverStatus_notUnderstood";
    }
}

}

std::string DescribeStatus(WendraStatusCode status) {
    return Language::Get(KeyOf(status), SHEET);
}

std::string PlaysOfflineText(bool shortForm) {
    return Language::Get(shortForm ? "serverStatus_playsOfflineShort" : "serverStatus_playsOffline", SHEET);
}

}
