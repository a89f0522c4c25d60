/*
 * Checks how an edition's number and the deployment settings together decide its hosts, addresses
 * and data folder. The first test looks at the values that are shipped, the second loads a site
 * file over them. The last one installs configurations as the current instance, which
 * OnlineSettings consults when asked about servers.
 */
#include "core/LaunchConfig.h"

#include "core/Deployment.h"
#include "shell/settings/GameSettings.h"
#include "support/Files.h"

namespace WendraGame {
namespace {

using testing::EndsWith;

TEST(LaunchConfig, TheShippedSettingsNameEveryHostAndNoneThatExists) {
    for (const GameID gameID : EnumValues<GameID>()) {
        const LaunchConfig config(gameID);
        // Compared for equality below, so these four must have the name TestGame and no other
        // edition may.
        const bool isUnnamed =
            gameID == GameID::None || gameID == GameID::Test || gameID == GameID::MorvelA || gameID == GameID::MorvelB;
        EXPECT_EQ(config.GameName == "TestGame", isUnnamed) << EnumName(gameID);
        EXPECT_THAT(config.UpdateServer, EndsWith(".wendragame.invalid"));
        // The error server is always present while the others are optional; wrapping it gives the
        // list one element type. The .invalid domain is reserved and never resolves.
        for (const auto& server : {std::optional(config.ErrorServerSettings), config.AuthServerSettings,
                                   config.GameServerSettings, config.LogServerSettings}) {
            if (server) EXPECT_THAT(server->ServerName, EndsWith(".wendragame.invalid")) << EnumName(gameID);
        }
    }
    EXPECT_EQ(Deployment::RegistrationKey().size(), 16u);
}

TEST(LaunchConfig, EditionsShareHostsAndFoldersByTheDeploymentSettings) {
    // Only the first host is given a port. It stays in the addresses but not in the folder name,
    // and hosts without one get 443.
    Deployment::Load(PutFile("site.ini", "[Hosts]\nreport=r.example:8443\ncommon-feedback=f.example\n"
                                         "game.us-research=us.example\ngame.saravo=s.example\n"
                                         "[Security]\nextraTrustRoot=root.pem"));
    const LaunchConfig pimora(GameID::Pimora);
    EXPECT_EQ(pimora.DataFolderName, "r.example");
    EXPECT_EQ(pimora.infoURL, "https://r.example:8443/tolvaninotices3.xml");
    EXPECT_EQ(pimora.ErrorServerSettings.ServerURL(), "https://r.example:8443/error");
    EXPECT_EQ(pimora.ShortDatePattern, "dd.MM.yyyy");
    // The file names no host for this server, so the shipped one remains.
    EXPECT_THAT(pimora.AuthServerSettings->ServerName, EndsWith(".invalid"));

    const LaunchConfig brazil(GameID::WendraGame_Brazil);
    EXPECT_EQ(brazil.GameServerSettings->ServerURL(), "https://us.example:443/gameclient");
    EXPECT_EQ(brazil.FeedbackServerSettings.ServerURL(), "https://f.example:443/feedback");
    EXPECT_EQ(LaunchConfig(GameID::Saravo).DataFolderName, "s.example");
    EXPECT_EQ(LaunchConfig(GameID{99}).DataFolderName, "r.example");

    // The relative path is resolved against the folder that holds site.ini.
    EXPECT_EQ(Deployment::ExtraTrustRoot(), TemporaryHome::Path() / "root.pem");
    EXPECT_THROW(Deployment::FileCipherSeed(), std::exception);
}

TEST(OnlineSettings, ServersNeedAnEndpointAndALocalEditionAlwaysOffersLocalMode) {
    OnlineSettings online;
    LaunchConfig::SetInstance(LaunchConfig(GameID::WendraLearn_Cyprus));
    EXPECT_FALSE(online.useServers());
    LaunchConfig::SetInstance(LaunchConfig(GameID::Pimora));
    EXPECT_TRUE(online.useServers());

    online.SetAllowLocalMode(false);
    // Forcing local mode overrides both the Pimora endpoint, which gave servers above, and the
    // refusal of local mode just before.
    online.forceLocalModeOnly = true;
    EXPECT_FALSE(online.useServers());
    EXPECT_TRUE(online.AllowLocalMode());
}

}
}
