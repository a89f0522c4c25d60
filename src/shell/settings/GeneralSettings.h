// The settings records about the game as a whole, players, servers, logs, sound and text.
#pragma once

#include "core/ItemCase.h"
#include "core/run/SceneName.h"
#include "shell/settings/SettingsEnums.h"

#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

class IPlayerStatsProvider;
class PlayerDataProcessor;

/// Which statistics, alert rules and graphs an edition computes from its players' logs. The layers that hold them
/// make them from this once the edition is applied.
struct StatisticsChoice {
    enum class Provider { None, Letters, Learning };

    Provider provider = Provider::None;
    bool collectItemMistakes = false; ///< Learning: the items most often answered wrong.
    bool includeAssessments = false;  ///< Learning: assessment levels count among those mistakes.
    bool threeAlerts = false;         ///< Learning: the overall-share, last-played and level-time alerts.
    bool doubleLetterAlert = false;   ///< Letters: the alert on doubled letters.
};

struct GeneralSettings {
    GeneralSettings();

    int64_t SessionLevelTimeSeconds = -1;         ///< One unit of session play time; 0 or less hides the session clock.
    float maxSessionTime = 0;                     ///< Seconds of play in one session; 0 for no limit.
    std::string defaultSoundFolder;               ///< Where the letter and item sounds lie.
    std::vector<std::string> letterScreenLetters; ///< The alphabet, in order; empty hides the known-letters view.
    std::vector<ReadingLevelSetting> ReadingLevelSettingsAvailable;
    float defaultWaitAfterWrong = 1;             ///< Seconds before the items answer again.
    bool isGame = true;                          ///< False for the analysis tools, which open no connections.
    bool isTolvani = false;                      ///< The edition is of the first-language family.
    float gamePauseTimeoutMins = 30;             ///< A longer pause leaves the player's screen; 0 or less never.
    float autoPauseSeconds = 60;                 ///< Idle time after which the game pauses itself.
    float limitExtraActivitySecondsPerLevel = 0; ///< Extra-activity time that a level earns; 0 for no ration.
    bool strictLimitExtraActivities = false;     ///< The ration applies from the start, not only after long play.
    StatisticsChoice statistics;
    std::shared_ptr<IPlayerStatsProvider> PlayerStatsProvider;
    std::shared_ptr<WendraGame::PlayerDataProcessor> PlayerDataProcessor;
};

/// Set by the layer that makes the statistics; run at the end of every edition's settings.
inline void (*CreateEditionStatistics)() = nullptr;

struct ResearchSettings {
    float limitExtraActivitySeconds = 0; ///< A session's budget for restricted modules; 0 or less for no limit.
    bool hideItemDescription = false;
    bool automaticProfileExport = false;
};

/// What a newly created player receives.
struct NewPlayerReward {
    int initialCoins = 0;
    std::string initialTreasureChestPrefab; ///< Empty for no chest.
};

struct PlayerCreationSettings {
    SceneName playerCreationScene = SceneName::NewPlayerForm;
    bool askPlayerResearchCode = false;
    PINType PinSettingType = PINType::None;
    bool validatePlayerCode = true; ///< The server checks a research code before the player is created.
    bool allowTestPlayer = false;
    AvatarModelType avatarModel = AvatarModelType::LegacyAvatar;
    bool allowRenamingPlayers = false;
};

class OnlineSettings {
public:
    /// Whether use without signing in is offered; always so in an edition that is forced to be local.
    bool AllowLocalMode() const { return allowLocalMode || forceLocalModeOnly; }
    void SetAllowLocalMode(bool allow) { allowLocalMode = allow; }

    /// Whether the edition has an authentication server and may use it.
    bool useServers() const;

    bool forceLocalModeOnly = false;
    std::string updateInfoURL;
    std::string PrivacyPolicyURL; ///< Empty hides the link.

private:
    bool allowLocalMode = true;
};

struct LoggingSettings {
    bool miniLogs = true;  ///< A mini-log is written for every level.
    bool fullLogs = false; ///< Session and level logs are kept.
    bool sendLogs = false;
    bool sendLogsAfterEachLevel = false;
};

/// The volumes that a new settings file starts with. LocalSettingsManager keeps them, clamped to 0..1.
struct SoundSettings {
    float DefaultMasterVolume() const;
    float DefaultEffectsVolume() const;
    float DefaultMusicVolume() const;
    void SetDefaultMasterVolume(float volume);
    void SetDefaultEffectsVolume(float volume);
    void SetDefaultMusicVolume(float volume);
};

struct TextSettings {
    ItemCase letterCase = ItemCase::CaseSensitive;
    bool showPlayerLetterCaseSetting = false; ///< Has no effect while letterCase is CaseSensitive.
    bool showSyllableSetting = false;
    bool allowTextSprites = false; ///< An item's rich text may name an inline picture.
};

}
