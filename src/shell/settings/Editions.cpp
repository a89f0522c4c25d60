#include "shell/settings/Editions.h"

#include "content/choosers/LevelSelectionSettings.h"
#include "core/Deployment.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"
#include "player/stats/CurrentPlayerKnowledge.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>

namespace WendraGame::GameSettings {
namespace {

using enum GameID;
using ProgressType = ShopSettings::ProgressType;
using ShopSystemType = ShopSettings::ShopSystemType;

constexpr std::string_view FINNISH_LETTERS = "ABDEFGHIJKLMNOPRSTUVYÄÖ";
constexpr std::string_view SWEDISH_LETTERS = "ABDEFGHIJKLMNOPRSTUVXYÅÄÖ";
constexpr const char* LIGHT_BLUE_HIGHLIGHT = "<color=#5AD6FFFF>";

bool IsOneOf(GameID id, std::initializer_list<GameID> editions) {
    return std::ranges::count(editions, id) > 0;
}

// Choices that several families make.

void LogsOn() {
    logging = {.miniLogs = true, .fullLogs = true, .sendLogs = true, .sendLogsAfterEachLevel = true};
}

void ShortSummary() {
    rewardSettings.levelSummary = LevelSummaryType::Stars;
    rewardSettings.hideLevelSummaryDetails = true;
}

void DefaultVolumes(float music, float effects) {
    soundSettings.SetDefaultMusicVolume(music);
    soundSettings.SetDefaultEffectsVolume(effects);
}

void WithoutCards(CardCategory categories) {
    cardSettings.availableCardCategories = cardSettings.availableCardCategories & ~categories;
}

void WithPets() {
    cardSettings.availableCardCategories = cardSettings.availableCardCategories | CardCategory::PETS;
    adventureMapSettings.allowedRandomSpawns.insert("pets");
}

void AdaptiveShops(float gemsMultiplier) {
    shopSettings.priceSystem = ShopSettings::ShopPriceType::Adaptive;
    shopSettings.progressType = ProgressType::RandomAndFull;
    adventureMapSettings.CollectibleGemsMultiplier = gemsMultiplier;
}

void UncheckedResearchCode() {
    playerCreation.askPlayerResearchCode = true;
    playerCreation.validatePlayerCode = false;
}

void ResearchCodeAndPin(PINType pin) {
    playerCreation.askPlayerResearchCode = true;
    playerCreation.PinSettingType = pin;
}

void MeterCountsEveryAnswer() {
    uiSettings.ScoreMeterProgressType = ScoreMeterProgressType::CORRECT_AND_INCORRECT;
}

void TenMinuteSessions() {
    generalSettings.SessionLevelTimeSeconds = 600;
    researchSettings.limitExtraActivitySeconds = 180;
}

void StrictExtrasAndNoQuests(float secondsPerLevel) {
    generalSettings.limitExtraActivitySecondsPerLevel = secondsPerLevel;
    generalSettings.strictLimitExtraActivities = true;
    adventureMapSettings.EnableQuests = false;
    adventureMapSettings.HyphenateConversationTexts = false;
}

void LocalModeOnDesktopOnly() {
    onlineSettings.SetAllowLocalMode(!Platform::IsMobile());
}

void LearningStatistics(bool collectItemMistakes, bool includeAssessments) {
    // PENDING(player/stats): a WendraLearnPlayerStatsProvider with these two flags and showCorrectPercentageSorting,
    // also on the backward pass
}

void ThreeAlerts() {
    // PENDING(player/alerts): OverallPercentageAlertProcessor, LastPlayedAlertProcessor and LevelTimeAlertProcessor on
    // the backward pass
}

// The families.

void FirstLanguageVariant(GameID id) {
    if (IsOneOf(id, {Pimora, MorvelC, MorvelD, MorvelE})) {
        textSettings.letterCase = ItemCase::Automatic;
        adventureMapSettings.collectProgress = true;
        generalSettings.defaultSoundFolder = "sound/kirjainaanet";
        using enum ReadingLevelSetting;
        generalSettings.ReadingLevelSettingsAvailable = {Automatic, Letters, Words, AuditoryDuration, Fluency};
    } else {
        generalSettings.defaultSoundFolder = "sound";
        adventureMapSettings.EnableQuests = false;
    }
    if (IsOneOf(id, {WendraLearnSwedish, Dravik})) {
        generalSettings.letterScreenLetters = Text::Units(SWEDISH_LETTERS);
        textSettings.showSyllableSetting = false;
    }
    if (IsOneOf(id, {MorvelC, MorvelD, MorvelE, WendraLearnSwedish})) UncheckedResearchCode();
    if (IsOneOf(id, {MorvelC, MorvelD}))
        adventureMapSettings.EnableQuests = adventureMapSettings.collectProgress = false;

    if (id == WendraLearnSwedish) {
        uiSettings.creditsButtonEnabled = false;
        rewardSettings.levelSummary = LevelSummaryType::None;
        onlineSettings.SetAllowLocalMode(false);
    } else if (id == Dravik) {
        textSettings.letterCase = ItemCase::Automatic;
        rewardSettings.levelSummary = LevelSummaryType::Stars;
    } else if (id == Kelvast) {
        textSettings.letterCase = ItemCase::UpperCase;
    } else if (id == MorvelC) {
        rewardSettings.defaultReward = RewardType::ConstantCoins;
        rewardSettings.constantCoinsRewardAmount = 5;
        rewardSettings.hideLevelSummaryPercent = true;
        ShortSummary();
    }
}

void FirstLanguage(GameID id) {
    generalSettings.isTolvani = true;
    generalSettings.letterScreenLetters = Text::Units(FINNISH_LETTERS);
    generalSettings.defaultWaitAfterWrong = 2;
    generalSettings.limitExtraActivitySecondsPerLevel = 120;
    uiSettings.askForParentalGate = uiSettings.showHeadPhoneReminder = uiSettings.showPlayerInfoMenu = true;
    textSettings.showPlayerLetterCaseSetting = textSettings.showSyllableSetting = true;
    playerCreation.allowRenamingPlayers = true;
    playerCreation.PinSettingType = PINType::HousePassCode;
    logging.sendLogs = logging.fullLogs = true;
    onlineSettings.updateInfoURL = Deployment::GetURL("report", "/updateInfoTolvani.xml");
    if (IsOneOf(id, {Pimora, Kelvast, Dravik})) onlineSettings.PrivacyPolicyURL = Deployment::PrivacyPolicyURL();

    AdaptiveShops(0.333f);
    shopSettings.shopSystem = ShopSystemType::AppearingShopkeeper;
    adventureMapSettings.allowedRandomSpawns.insert({"goldbonus", "hideandseek"});
    adventureMapSettings.QuestSpawnInterval = 1;
    // PENDING(adventuremap/quests): questChooser is a TolvaniQuestChooser
    rewardSettings.defaultReward = RewardType::CollectCoins;
    rewardSettings.levelSummary = LevelSummaryType::CorrectAndWrong;
    rewardSettings.hideLevelSummaryDetails = true;

    FirstLanguageVariant(id);
    // PENDING(player/stats): PimoraPlayerStatsProvider, first on the backward pass
    generalSettings.PlayerDataProcessor->AddListener(
        std::make_shared<CurrentPlayerKnowledge>(generalSettings.letterScreenLetters), true);
    // PENDING(player/alerts): the letter-mistake, reverse-reading and (Kelvast, Pimora) auditory-duration rules
    // PENDING(player/stats): LetterLearnedGraph and ReadingLevelGraph, on the forward pass
}

void Study(GameID id) {
    textSettings.letterCase = ItemCase::Automatic;
    uiSettings.instructorType = InstructorType::Starling;
    uiSettings.itemTextBraceReplacement1 = LIGHT_BLUE_HIGHLIGHT;
    generalSettings.defaultSoundFolder = "sound/kirjain-aanne";
    rewardSettings.defaultReward = RewardType::Coins;
    adventureMapSettings.RequireLevelsPlayedBeforeQuests = 5;
    adventureMapSettings.RestrictPlayerFreeRoaming = !IsOneOf(id, {WendraLearn_SwissGerman_TNorm, VisperaNewGame});
    LogsOn();
    WithoutCards(CardCategory::INGAME);
    WithPets();
    ResearchCodeAndPin(PINType::HousePassCode);
    MeterCountsEveryAnswer();
    ShortSummary();
    DefaultVolumes(0.3f, 0.3f);
    LearningStatistics(true, false);

    if (IsOneOf(id, {VisperaNewGame, Tolvani_englanti})) {
        StrictExtrasAndNoQuests(120);
        rewardSettings.separatePassedAndFailedRewards = true;
        uiSettings.askForParentalGate = uiSettings.hidePlayerGroupDropdownInPlayerSelector = true;
    } else {
        StrictExtrasAndNoQuests(60);
        shopSettings.shopPriceMultiplier = 2;
        onlineSettings.SetAllowLocalMode(false);
    }
    if (id == VisperaNewGame) {
        playerCreation.avatarModel = AvatarModelType::NewAvatar;
        rewardSettings.levelSummary = LevelSummaryType::StarsWithAvatar;
    } else if (id == Tolvani_englanti) {
        LocalModeOnDesktopOnly();
        adventureMapSettings.allowedRandomSpawns.insert("jukebox");
    }
}

void SwissGermanPretest(GameID id) {
    textSettings.letterCase = ItemCase::Automatic;
    uiSettings.ShowFeedbackScreen = false;
    uiSettings.instructorType = InstructorType::Starling;
    uiSettings.itemTextBraceReplacement1 = LIGHT_BLUE_HIGHLIGHT;
    generalSettings.defaultSoundFolder = "sound/SoundWL";
    rewardSettings.useStickerBook = false;
    shopSettings.shopSystem = ShopSystemType::NoShops;
    adventureMapSettings.RestrictPlayerFreeRoaming = true;
    LogsOn();
    LocalModeOnDesktopOnly();
    WithoutCards(CardCategory::INGAME);
    ResearchCodeAndPin(PINType::HousePassCode);
    MeterCountsEveryAnswer();
    DefaultVolumes(0.3f, 0.3f);
    StrictExtrasAndNoQuests(60);
    LearningStatistics(true, false);

    if (id == WendraLearn_SwissGerman_Pretest) {
        rewardSettings.maxStarsForLevel = 1;
    } else {
        ShortSummary();
        rewardSettings.defaultReward = RewardType::Coins;
    }
}

void GreenlandOrCyprus(GameID id) {
    textSettings.letterCase = ItemCase::Automatic;
    uiSettings.ShowFeedbackScreen = false;
    uiSettings.askForParentalGate = true;
    rewardSettings.defaultReward = RewardType::CollectCoins;
    rewardSettings.separatePassedAndFailedRewards = true;
    LogsOn();
    ShortSummary();
    AdaptiveShops(1);
    DefaultVolumes(0.5f, 0.5f);
    WithoutCards(CardCategory::INGAME);
    LearningStatistics(true, false);

    if (id == WendraLearn_Greenland) {
        ResearchCodeAndPin(PINType::HousePassCode);
        WithoutCards(CardCategory::MAP);
        WithPets();
        StrictExtrasAndNoQuests(120);
    } else {
        uiSettings.instructorType = InstructorType::Starling;
        UncheckedResearchCode();
    }
}

void StudyTest(GameID) {
    textSettings.letterCase = ItemCase::Automatic;
    uiSettings.ShowFeedbackScreen = uiSettings.showStickerBook = false;
    uiSettings.askForParentalGate = uiSettings.hidePlayerGroupDropdownInPlayerSelector = true;
    uiSettings.instructorType = InstructorType::Starling;
    cardSettings.availableCardCategories = {};
    rewardSettings.defaultReward = RewardType::Coins;
    generalSettings.defaultSoundFolder = "sound/kirjain-aanne";
    LocalModeOnDesktopOnly();
    LogsOn();
    ResearchCodeAndPin(PINType::HousePassCode);
    MeterCountsEveryAnswer();
    ShortSummary();
    DefaultVolumes(0.3f, 0.3f);
    LearningStatistics(true, false);
}

/// What the research editions with the stars selector share with the French ones.
void StarsSelectorBase() {
    shopSettings.progressType = ProgressType::PassedLevelsPercentage;
    shopSettings.showLockedItems = true;
    rewardSettings.defaultReward = RewardType::Coins;
    rewardSettings.showFireworksReward = true;
    rewardSettings.levelSummary = LevelSummaryType::Stars;
    playerCreation.askPlayerResearchCode = true;
    uiSettings.minButtonSizeCM = 0.9f;
    uiSettings.instructorType = InstructorType::Starling;
    LogsOn();
    WithoutCards(CardCategory::MAP | CardCategory::INGAME);
    MeterCountsEveryAnswer();
    TenMinuteSessions();
}

void StarsResearch(GameID id) {
    StarsSelectorBase();
    textSettings.letterCase = ItemCase::Automatic;
    rewardSettings.rewardCoinMultiplier = 2;
    playerCreation.PinSettingType = PINType::Default;
    playerCreation.allowRenamingPlayers = id == WendraLearn_EN_US_Rime;
    generalSettings.defaultSoundFolder = id == WendraLearn_EN_US_Rime ? "sound" : "sound/ItemSounds";
    LearningStatistics(true, false);
    ThreeAlerts();

    if (id == WendraGame_Brazil) {
        uiSettings.ShowFeedbackScreen = false;
        onlineSettings.forceLocalModeOnly = true;
    } else {
        onlineSettings.SetAllowLocalMode(id == WendraLearn_englanti_foneemi && !Platform::IsMobile());
        uiSettings.showPlayerInfoMenu = true;
        DefaultVolumes(0.3f, 0.3f);
    }
}

void French(GameID) {
    StarsSelectorBase();
    uiSettings.ShowFeedbackScreen = uiSettings.allowCreditsWithoutPlayer = false;
    uiSettings.itemTextBraceReplacement1 = "<alpha=#88>";
    shopSettings.shopPriceMultiplier = 1.5f;
    DefaultVolumes(0.1f, 0.2f);
    LearningStatistics(true, true);
    ThreeAlerts();
}

void GeneralDimension(GameID) {
    textSettings.letterCase = ItemCase::Automatic;
    cardSettings.BlacklistCardIDs({371354957});
    shopSettings.progressType = ProgressType::PassedLevelCountPercentage;
    shopSettings.dynamicLimit = 1;
    shopSettings.passedLevelsTarget = 100;
    onlineSettings.forceLocalModeOnly = true;
    newPlayerReward = {50, "GoldTreasurePrefab"};
    uiSettings.showPlayerInfoMenu = true;
    uiSettings.instructorType = InstructorType::Starling;
    uiSettings.minButtonSizeCM = 0.9f;
    generalSettings.defaultSoundFolder = "sound";
    generalSettings.defaultWaitAfterWrong = 2;
    rewardSettings.defaultReward = RewardType::Coins;
    rewardSettings.rewardCoinMultiplier = 2;
    playerCreation.PinSettingType = PINType::Default;
    WithoutCards(CardCategory::INGAME);
    MeterCountsEveryAnswer();
    LogsOn();
    TenMinuteSessions();
    ShortSummary();
    LearningStatistics(false, false);
    ThreeAlerts();
    ApplyGeneralDimensions();
}

void Desk(GameID id) {
    textSettings.letterCase = ItemCase::Automatic;
    uiSettings.instructorType = id == Zubero ? InstructorType::Starling : InstructorType::Pelican;
    generalSettings.defaultSoundFolder = "sound/kirjain-aanne";
    logging.fullLogs = true;
    ResearchCodeAndPin(PINType::Default);
    MeterCountsEveryAnswer();

    if (IsOneOf(id, {Vispera, Ilvento})) {
        rewardSettings.defaultReward = RewardType::Coins;
    } else {
        onlineSettings.SetAllowLocalMode(false);
        uiSettings.showStickerBook = false;
        uiSettings.showIdInPlayerSelectorIfSameNames = true;
        logging.sendLogs = true;
        UncheckedResearchCode();
    }
    if (id == Vispera) WithoutCards(CardCategory::MAP);
    if (id == Zubero) {
        uiSettings.showAvatarInPlayerSelector = false;
        playerCreation.allowTestPlayer = true;
    }
}

void Tool(GameID id) {
    generalSettings.isGame = false;
    uiSettings.ShowFeedbackScreen = false;
    logging.miniLogs = false;
    cardSettings.availableCardCategories = ~CardCategory{};
    if (id == AnalysisTool) {
        uiSettings.ScoreMeterType = ScoreMeterType::NONE;
        rewardSettings.defaultReward = RewardType::Coins;
    }
}

void Recorder(GameID) {
    uiSettings.instructorType = InstructorType::Starling;
    uiSettings.showIdInPlayerSelectorIfSameNames = true;
    uiSettings.ScoreMeterType = ScoreMeterType::NONE;
    onlineSettings.SetAllowLocalMode(false);
    LogsOn();
    UncheckedResearchCode();
}

void Editable(GameID id) {
    textSettings.letterCase = ItemCase::Automatic;
    uiSettings.ShowFeedbackScreen = false;
    uiSettings.askForParentalGate = true;
    rewardSettings.defaultReward = RewardType::CollectCoins;
    logging.fullLogs = logging.sendLogs = true;
    AdaptiveShops(1);
    if (id != WendraLearnFlemish) return;

    generalSettings.maxSessionTime = 1200;
    UncheckedResearchCode();
    TenMinuteSessions();
    DefaultVolumes(0.5f, 0.5f);
    WithoutCards(CardCategory::MAP | CardCategory::INGAME);
}

struct Family {
    void (*apply)(GameID);
    std::initializer_list<GameID> editions;
};

const Family FAMILIES[] = {
    {FirstLanguage, {Pimora, Kelvast, Dravik, MorvelC, MorvelD, MorvelE, WendraLearnSwedish}},
    {Study,
     {VisperaNewGame, WendraLearn_SwissGerman, Tolvani_englanti, WendraLearn_SwissGerman_Study,
      WendraLearn_SwissGerman_Vispera, WendraLearn_SwissGerman_TNorm}},
    {SwissGermanPretest, {WendraLearn_SwissGerman_Pretest, WendraLearn_SwissGerman_ALT}},
    {GreenlandOrCyprus, {WendraLearn_Greenland, WendraLearn_Cyprus}},
    {StudyTest, {VisperaTest}},
    {StarsResearch,
     {WendraLearn_EN_US_Rime, WendraGame_UK_Rime_Research, WendraLearn_EN_UK_Phoneme, WendraLearn_englanti_foneemi,
      WendraGame_Brazil}},
    {French, {WendraGame_French, WendraGame_French_2016}},
    {GeneralDimension, {WendraGame_Norwegian}},
    {Desk, {Vispera, Ilvento, Zubero, Saravo}},
    {Tool, {AnalysisTool, AnalysisToolNew}},
    {Recorder, {ZuberoRecord}},
    {Editable, {WendraLearnEditable, WendraLearnFlemish}},
};

/// What follows, for every edition, from the choices above.
void ApplyConsequences(GameID id) {
    if (shopSettings.shopSystem == ShopSystemType::MultipleShops)
        adventureMapSettings.allowedRandomSpawns.insert("multiple shops");
    if (rewardSettings.useStickerBook) adventureMapSettings.allowedRandomSpawns.insert("stickerbook");

    const LevelSelectorType selector = levelSelection->levelSelector;
    uiSettings.userEditableLevelQueue = playerCreation.askPlayerResearchCode && id != WendraLearn_Greenland &&
                                        selector != LevelSelectorType::LIST && selector != LevelSelectorType::STARS;

    if (IsOneOf(id, {WendraLearn_SwissGerman, WendraLearn_SwissGerman_Study, WendraLearn_SwissGerman_Vispera}))
        cardSettings.BlacklistCardIDs({21630807, -975103854});
    else
        cardSettings.BlacklistCardIDs({-1402769698, 1148523824});
}

}

void ApplyEdition(GameID gameID) {
    const auto family = std::ranges::find_if(FAMILIES, [&](const Family& f) { return IsOneOf(gameID, f.editions); });
    if (family != std::end(FAMILIES))
        family->apply(gameID);
    else
        Log::Error("No settings for GameID {}", gameID);
    ApplyConsequences(gameID);
}

}
