#pragma once

#include "core/GameID.h"
#include "core/text/LanguageCode.h"

#include <optional>
#include <string>

namespace WendraGame {

/// One network endpoint.
struct ServerSettings {
    std::string ServerProtocol;
    std::string ServerName;
    int ServerPort = 443;
    std::string ServerPath; ///< Without a leading slash.

    std::string ServerURL() const;
};

/// An edition's names, language, data folder and endpoints, made from its GameID and the deployment settings.
struct LaunchConfig {
    /// A value that names no edition gives a configuration without servers.
    explicit LaunchConfig(GameID gameID);

    /// The run's configuration; that of GameID::None until one is set.
    static LaunchConfig& Instance();
    static void SetInstance(LaunchConfig config);

    GameID gameID;
    bool UseCommonStorage = false; ///< On Android the data lies under the shared external storage root.
    std::string infoURL;           ///< The notices shown at the title; empty for most editions.
    std::string GameName;
    std::string UpdateServer;
    std::string DataFolderName; ///< Never empty.
    ServerSettings ErrorServerSettings;
    ServerSettings FeedbackServerSettings;
    std::optional<ServerSettings> AuthServerSettings; ///< Absent, like the next two, for local editions.
    std::optional<ServerSettings> GameServerSettings;
    std::optional<ServerSettings> LogServerSettings;
    LanguageCode Locale = LanguageCode::EN;
    std::string ShortDatePattern;
};

}
