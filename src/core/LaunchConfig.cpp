/*
 * Turns a GameID into a full launch configuration: it finds the edition's row in a fixed table and
 * fills in host names and ports from the deployment settings. A row holds labels, not addresses;
 * the prefixes "auth.", "game." and "log." are put before them to look up the hosts. The
 * constructor copies what it finds, so a deployment value changed later does not reach a
 * configuration that already exists. The run shares one configuration, which SetInstance replaces.
 */
#include "core/LaunchConfig.h"

#include "core/Deployment.h"
#include "engine/platform/Platform.h"

#include <algorithm>

namespace WendraGame {

namespace {

using enum LanguageCode;

// Bit flags, each its own power of two, so that a row can join them in one int: DottedDates |
// FirstLanguageUpdates | Notices is 16 + 4 + 8 = 28. Being unscoped, they convert to int without a
// cast.
enum Trait {
    CommonStorage = 1,
    CommonFeedback = 2, ///< Errors and feedback go to the common feedback host.
    FirstLanguageUpdates = 4,
    Notices = 8,
    DottedDates = 16,
    SlashedDates = 32,
};

/// In place of a folder name: the folder is named after that host.
constexpr std::string_view REPORT_HOST_FOLDER = "<report host>";
// A row with this marker needs a gameHost, since DataFolder looks the folder up as "game." plus
// that label.
constexpr std::string_view GAME_HOST_FOLDER = "<game host>";

// The views point at string literals, which last for the whole run, so rows can be constexpr and
// references to them stay valid.
struct Edition {
    GameID gameID;
    std::string_view gameName;
    LanguageCode locale;
    std::string_view dataFolder;
    /// Labels of hosts in the deployment settings; empty for a local edition. Each game host has its own log host.
    std::string_view authHost;
    // The label serves both the "game." and the "log." host. The constructor tests only authHost,
    // so a row without that one gets neither server, whatever stands here.
    std::string_view gameHost;
    int traits;
};

// Used for a GameID without a row, such as None or Test. With no traits and no hosts, it takes its
// date pattern from the platform and gets no authentication, game or log server.
constexpr Edition NO_EDITION{GameID::None, "TestGame", EN, REPORT_HOST_FOLDER, "", "", 0};

// clang-format off
constexpr Edition EDITIONS[] = {
    {GameID::Pimora, "Pimora", FI,
        REPORT_HOST_FOLDER, "first-language", "first-language", DottedDates | FirstLanguageUpdates | Notices},
    {GameID::Kelvast, "Kelvast", FI,
        REPORT_HOST_FOLDER, "first-language", "first-language", DottedDates | FirstLanguageUpdates},
    {GameID::Dravik, "Dravik", SV_FI,
        REPORT_HOST_FOLDER, "first-language", "first-language", DottedDates | FirstLanguageUpdates | Notices},
    {GameID::WendraLearnSwedish, "WendraLearnSwedish", SV_FI,
        REPORT_HOST_FOLDER, "first-language", "swedish", DottedDates | FirstLanguageUpdates | Notices},
    {GameID::MorvelA, "TestGame", FI,
        REPORT_HOST_FOLDER, "first-language", "morvel", DottedDates | FirstLanguageUpdates},
    {GameID::MorvelB, "TestGame", FI,
        REPORT_HOST_FOLDER, "first-language", "morvel", DottedDates | FirstLanguageUpdates},
    {GameID::MorvelC, "Morvel C", FI,
        REPORT_HOST_FOLDER, "first-language", "morvel", DottedDates | FirstLanguageUpdates},
    {GameID::MorvelD, "Morvel D", FI,
        REPORT_HOST_FOLDER, "first-language", "morvel", DottedDates | FirstLanguageUpdates},
    {GameID::MorvelE, "Morvel E", FI,
        REPORT_HOST_FOLDER, "first-language", "morvel", DottedDates | FirstLanguageUpdates},
    {GameID::UnitTestGame, "UnitTestGame", FI,
        REPORT_HOST_FOLDER, "first-language", "unit-test", FirstLanguageUpdates},
    {GameID::WendraGame_French, "WendraLearn-French", FR,
        "wl-french-game", "common", "french", CommonStorage | CommonFeedback},
    {GameID::WendraGame_French_2016, "WendraLearn-French", FR,
        "wl-french-game", "common", "french", CommonStorage | CommonFeedback},
    {GameID::WendraLearn_EN_US_Rime, "WendraLearn-US Rime", EN_US,
        GAME_HOST_FOLDER, "common", "us-research", CommonFeedback},
    {GameID::WendraGame_Brazil, "WendraLearn-Brazil", PT_BR,
        "WendraLearn-Brazil", "common", "us-research", CommonFeedback},
    {GameID::WendraGame_UK_Rime_Research, "WendraLearn-English-UK", EN,
        GAME_HOST_FOLDER, "uk-rime", "uk-rime", CommonFeedback | SlashedDates},
    {GameID::WendraLearn_EN_UK_Phoneme, "WendraLearn-UK-Phoneme", EN,
        GAME_HOST_FOLDER, "common", "uk-phoneme", CommonFeedback | SlashedDates},
    {GameID::WendraLearn_SwissGerman, "WendraLearn-SwissGerman", DE,
        "WendraLearn-SwissGerman", "common", "swiss-german", CommonFeedback},
    {GameID::WendraLearn_SwissGerman_Pretest, "WendraLearn-SwissGerman-Pretest", DE,
        "WendraLearn-SwissGerman-2019", "common", "swiss-german", CommonFeedback},
    {GameID::WendraLearn_SwissGerman_ALT, "WendraLearn-SwissGerman-ALT", DE,
        "WendraLearn-SwissGerman-2019", "common", "swiss-german", CommonFeedback},
    {GameID::WendraLearn_SwissGerman_Study, "WendraLearn-SwissGerman-Study", DE,
        "WendraLearn-SwissGerman-2019", "common", "swiss-german", CommonFeedback},
    {GameID::WendraLearn_SwissGerman_Vispera, "WendraLearn-SwissGerman-Vispera", DE,
        "WendraLearn-SwissGerman-2019", "common", "swiss-german", CommonFeedback},
    {GameID::WendraLearn_SwissGerman_TNorm, "WendraLearn-SwissGerman-T-Norm", DE,
        "WendraLearn-SwissGerman-2019", "common", "swiss-german", CommonFeedback},
    {GameID::Tolvani_englanti, "Tolvani englanti", FI,
        "wendralearn-common", "common", "common", CommonFeedback | DottedDates},
    {GameID::WendraLearn_englanti_foneemi, "WendraLearn englanti foneemi", FI,
        "wendralearn-common", "common", "common", CommonFeedback | DottedDates},
    {GameID::VisperaTest, "VisperaTest", FI,
        "wendralearn-common", "common", "common", CommonFeedback | DottedDates},
    {GameID::WendraLearn_Greenland, "WendraLearnGreenland", KL,
        "wendralearn-common", "common", "common", CommonFeedback},
    {GameID::WendraLearn_Cyprus, "WendraLearnCyprus", EL,
        "wendralearn-common", "", "", CommonFeedback},
    {GameID::WendraLearnFlemish, "WendraLearnFlemish", NL,
        "WendraLearnFlemish", "first-language", "flemish", 0},
    {GameID::WendraLearnEditable, "WendraLearnEditable", EN,
        "WendraLearnEditable", "", "", CommonFeedback},
    {GameID::ZuberoRecord, "Zubero", FI,
        "Zubero", "first-language", "zubero", 0},
    {GameID::Zubero, "Zubero", FI,
        "Zubero", "first-language", "zubero", 0},
    {GameID::Saravo, "Saravo", SV,
        GAME_HOST_FOLDER, "first-language", "saravo", CommonStorage},
    {GameID::WendraGame_Norwegian, "WendraGame-Norwegian", NO,
        "norwegian.wendragame.invalid", "", "", CommonStorage},
    {GameID::Vispera, "Vispera", FI,
        REPORT_HOST_FOLDER, "", "", CommonStorage},
    {GameID::Ilvento, "Ilvento", FI,
        REPORT_HOST_FOLDER, "", "", CommonStorage},
    {GameID::VisperaNewGame, "VisperaNewGame", FI,
        "VisperaData", "", "", CommonFeedback},
    {GameID::AnalysisTool, "AnalysisTool", EN,
        "localhost", "", "", 0},
    {GameID::AnalysisToolNew, "AnalysisTool", EN,
        "AnalysisTool", "", "", 0},
};
// clang-format on

const Edition& FindEdition(GameID gameID) {
    // The first match wins, so a second row for the same GameID would never be used. The result
    // refers to static data, not to a copy.
    const auto edition = std::ranges::find(EDITIONS, gameID, &Edition::gameID);
    return edition == std::end(EDITIONS) ? NO_EDITION : *edition;
}

// `path` comes without a leading slash, because ServerURL writes one between port and path.
ServerSettings Endpoint(std::string_view hostLabel, std::string path) {
    const Deployment::Host host = Deployment::GetHost(hostLabel);
    return {"https", host.name, host.port, std::move(path)};
}

// Dots win if a row has both date traits. A row with neither, such as WendraLearn_SwissGerman,
// follows the date setting of the platform.
std::string DatePattern(const Edition& edition) {
    if (edition.traits & DottedDates) return "dd.MM.yyyy";
    if (edition.traits & SlashedDates) return "dd/MM/yyyy";
    return Platform::Facts().shortDatePattern;
}

// WendraLearn_EN_US_Rime gets the name of the host "game.us-research", while
// WendraLearn_SwissGerman_Study keeps its literal "WendraLearn-SwissGerman-2019", a folder it
// shares with four other editions. Changing a literal or a host name therefore changes the folder
// name of each edition that uses it.
std::string DataFolder(const Edition& edition) {
    if (edition.dataFolder == REPORT_HOST_FOLDER) return Deployment::GetHost("report").name;
    if (edition.dataFolder == GAME_HOST_FOLDER)
        return Deployment::GetHost(fmt::format("game.{}", edition.gameHost)).name;
    return std::string(edition.dataFolder);
}

}

std::string ServerSettings::ServerURL() const {
    return fmt::format("{}://{}:{}/{}", ServerProtocol, ServerName, ServerPort, ServerPath);
}

// Keeps the ID it was given even when FindEdition falls back to NO_EDITION, so gameID alone does
// not show that a row was found.
LaunchConfig::LaunchConfig(GameID gameID) : gameID(gameID) {
    const Edition& edition = FindEdition(gameID);
    GameName = edition.gameName;
    Locale = edition.locale;
    ShortDatePattern = DatePattern(edition);
    DataFolderName = DataFolder(edition);
    UseCommonStorage = edition.traits & CommonStorage;

    // Only the host's name is kept here; its port is dropped, unlike in the endpoints below.
    UpdateServer =
        Deployment::GetHost(edition.traits & FirstLanguageUpdates ? "update.first-language" : "product-web").name;
    if (edition.traits & Notices) infoURL = Deployment::GetURL("report", "/tolvaninotices3.xml");

    // Errors and feedback share one host and differ only in the path.
    const std::string_view reportHost = edition.traits & CommonFeedback ? "common-feedback" : "report";
    ErrorServerSettings = Endpoint(reportHost, "error");
    FeedbackServerSettings = Endpoint(reportHost, "feedback");
    // Local editions end here with the three optional settings unset. Anything that they need too
    // must be set above this line.
    if (edition.authHost.empty()) return;
    AuthServerSettings = Endpoint(fmt::format("auth.{}", edition.authHost), "authclient");
    GameServerSettings = Endpoint(fmt::format("game.{}", edition.gameHost), "gameclient");
    // Editions with the same gameHost share game and log hosts: WendraGame_Brazil and
    // WendraLearn_EN_US_Rime both use "game.us-research" and "log.us-research".
    LogServerSettings = Endpoint(fmt::format("log.{}", edition.gameHost), "logclient");
}

LaunchConfig& LaunchConfig::Instance() {
    // Made on the first call, which already reads the deployment settings for GameID::None.
    // Settings must be loaded or overridden before that.
    static LaunchConfig instance(GameID::None);
    return instance;
}

void LaunchConfig::SetInstance(LaunchConfig config) {
    // Assigns into the existing object, so references from Instance() stay valid and show the new
    // values. The assignment takes no lock; call it before other threads read the configuration.
    Instance() = std::move(config);
}

}
