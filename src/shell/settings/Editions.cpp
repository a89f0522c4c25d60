/*
 * Configures the game for one edition by running a list of small steps that write to the shared
 * settings objects. ApplyEdition finds the edition's row, runs its steps from left to right and
 * then lets ApplyConsequences derive the values that depend on the outcome. A later step
 * overwrites an earlier one, so a family's common step comes first and the edition's deviations
 * follow. Nothing is reset in between: a setting that no step touches keeps the value it had
 * before.
 */
#include "shell/settings/Editions.h"

#include "core/Deployment.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "shell/settings/QuestChooser.h"

#include <algorithm>
#include <span>

namespace WendraGame::GameSettings {
namespace {

using enum GameID;
using ProgressType = ShopSettings::ProgressType;
using ShopSystemType = ShopSettings::ShopSystemType;

// Text::Units cuts these into letters, since Ä, Ö and Å take more than one byte each in UTF-8. The
// Swedish set has X and Å in addition to the Finnish one.
constexpr std::string_view FINNISH_LETTERS = "ABDEFGHIJKLMNOPRSTUVYÄÖ";
constexpr std::string_view SWEDISH_LETTERS = "ABDEFGHIJKLMNOPRSTUVXYÅÄÖ";
constexpr const char* LIGHT_BLUE_HIGHLIGHT = "<color=#5AD6FFFF>";

// Choices that several families make.

void LogsOn() {
    // Replaces the whole struct, so a flag that is not named here returns to its default. A step
    // that changes single log flags has to run after this one.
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
    // Clears just the named bits, so calls add up: Greenland takes MAP out after GreenlandOrCyprus
    // has taken INGAME out, and both stay out.
    cardSettings.availableCardCategories = cardSettings.availableCardCategories & ~categories;
}

void WithPets() {
    // The pet cards and the pets on the map are switched on together, so that neither appears
    // without the other.
    cardSettings.availableCardCategories = cardSettings.availableCardCategories | CardCategory::PETS;
    adventureMapSettings.allowedRandomSpawns.insert("pets");
}

void AdaptiveShops(float gemsMultiplier) {
    shopSettings.priceSystem = ShopSettings::ShopPriceType::Adaptive;
    shopSettings.progressType = ProgressType::RandomAndFull;
    adventureMapSettings.CollectibleGemsMultiplier = gemsMultiplier;
}

void UncheckedResearchCode() {
    // Asking for the code has a second effect: ApplyConsequences reads this flag when it decides
    // whether the level queue can be edited.
    playerCreation.askPlayerResearchCode = true;
    playerCreation.validatePlayerCode = false;
}

void ResearchCodeAndPin(PINType pin) {
    // Leaves validatePlayerCode as it is, unlike UncheckedResearchCode. An edition that needs both
    // a PIN type and an unchecked code runs both, as Saravo does through Desk and OnlineDesk.
    playerCreation.askPlayerResearchCode = true;
    playerCreation.PinSettingType = pin;
}

void MeterCountsEveryAnswer() {
    uiSettings.ScoreMeterProgressType = ScoreMeterProgressType::CORRECT_AND_INCORRECT;
}

void TenMinuteSessions() {
    // 600 seconds are the ten minutes of the name; the extra activities get 180 seconds, or three
    // minutes.
    generalSettings.SessionLevelTimeSeconds = 600;
    researchSettings.limitExtraActivitySeconds = 180;
}

void StrictExtrasAndNoQuests(float secondsPerLevel) {
    // The callers pass 120 seconds for play at home and in Greenland, and 60 for schools and the
    // Swiss German pretest.
    generalSettings.limitExtraActivitySecondsPerLevel = secondsPerLevel;
    generalSettings.strictLimitExtraActivities = true;
    adventureMapSettings.EnableQuests = false;
    adventureMapSettings.HyphenateConversationTexts = false;
}

void LocalModeOnDesktopOnly() {
    // Evaluated when the step runs: true on a desktop, false on a mobile device.
    onlineSettings.SetAllowLocalMode(!Platform::IsMobile());
}

void LearningStatistics(bool collectItemMistakes, bool includeAssessments) {
    // Replaces the whole struct and thereby clears alerts set earlier, so ThreeAlerts has to be
    // called after this, as StarsResearch, French and GeneralDimension do.
    generalSettings.statistics = {.provider = StatisticsChoice::Provider::Learning,
                                  .collectItemMistakes = collectItemMistakes,
                                  .includeAssessments = includeAssessments};
}

void ThreeAlerts() {
    generalSettings.statistics.threeAlerts = true;
}

// The families, and what their editions do differently.

void FirstLanguage() {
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

    // Sets the price system and the progress type but not the shop system, which the next line
    // chooses.
    AdaptiveShops(0.333f);
    shopSettings.shopSystem = ShopSystemType::AppearingShopkeeper;
    // Adds to the set instead of replacing it, so the spawns that other steps and
    // ApplyConsequences insert are kept.
    adventureMapSettings.allowedRandomSpawns.insert({"goldbonus", "hideandseek"});
    adventureMapSettings.QuestSpawnInterval = 1;
    adventureMapSettings.questChooser = QuestChooser::Make("tolvani");
    rewardSettings.defaultReward = RewardType::CollectCoins;
    rewardSettings.levelSummary = LevelSummaryType::CorrectAndWrong;
    rewardSettings.hideLevelSummaryDetails = true;
}

void PrivacyPolicy() {
    onlineSettings.PrivacyPolicyURL = Deployment::PrivacyPolicyURL();
}

void FinnishLetterSounds() {
    textSettings.letterCase = ItemCase::Automatic;
    // NoQuestsOrMapProgress switches this off again, so it has to stand behind this step in a row.
    // MorvelE leaves it out and keeps both quests and progress.
    adventureMapSettings.collectProgress = true;
    generalSettings.defaultSoundFolder = "sound/kirjainaanet";
    using enum ReadingLevelSetting;
    // These names come from the local using declaration: this Automatic is a reading level, not
    // the ItemCase::Automatic assigned above.
    generalSettings.ReadingLevelSettingsAvailable = {Automatic, Letters, Words, AuditoryDuration, Fluency};
}

/// The players walk the adventure map, which counts their levels in points.
void MapPoints() {
    adventureMapSettings.collectPoints = true;
}

void PlainSoundsWithoutQuests() {
    // Kelvast, Dravik and WendraLearnSwedish run this in place of FinnishLetterSounds, so they get
    // neither its sound folder nor its list of reading levels.
    generalSettings.defaultSoundFolder = "sound";
    adventureMapSettings.EnableQuests = false;
}

void SwedishLetters() {
    // Overwrites the Finnish letters and the syllable setting from FirstLanguage, so it has to run
    // after that step.
    generalSettings.letterScreenLetters = Text::Units(SWEDISH_LETTERS);
    textSettings.showSyllableSetting = false;
}

void NoQuestsOrMapProgress() {
    adventureMapSettings.EnableQuests = adventureMapSettings.collectProgress = false;
}

void SwedishSchools() {
    uiSettings.creditsButtonEnabled = false;
    rewardSettings.levelSummary = LevelSummaryType::None;
    onlineSettings.SetAllowLocalMode(false);
}

void AutomaticCaseAndStars() {
    textSettings.letterCase = ItemCase::Automatic;
    rewardSettings.levelSummary = LevelSummaryType::Stars;
}

void CapitalLetters() {
    textSettings.letterCase = ItemCase::UpperCase;
}

void FiveCoinsAShortSummary() {
    rewardSettings.defaultReward = RewardType::ConstantCoins;
    rewardSettings.constantCoinsRewardAmount = 5;
    rewardSettings.hideLevelSummaryPercent = true;
    // Replaces the CorrectAndWrong summary of FirstLanguage with stars. Percent and details are
    // both hidden then.
    ShortSummary();
}

/// The statistics of the letters the edition teaches.
void KnownLetters() {
    // Writes one field and leaves the rest of the statistics alone, so DoubleLetterAlert may run
    // before or after it.
    generalSettings.statistics.provider = StatisticsChoice::Provider::Letters;
}

void DoubleLetterAlert() {
    generalSettings.statistics.doubleLetterAlert = true;
}

// The base of the learning studies. Their rows complete it with StudyAtHome or StudyAtSchool,
// which set the time limit for extras and switch quests off.
void Study() {
    textSettings.letterCase = ItemCase::Automatic;
    uiSettings.instructorType = InstructorType::Starling;
    uiSettings.itemTextBraceReplacement1 = LIGHT_BLUE_HIGHLIGHT;
    generalSettings.defaultSoundFolder = "sound/kirjain-aanne";
    rewardSettings.defaultReward = RewardType::Coins;
    adventureMapSettings.RequireLevelsPlayedBeforeQuests = 5;
    adventureMapSettings.RestrictPlayerFreeRoaming = true;
    LogsOn();
    WithoutCards(CardCategory::INGAME);
    WithPets();
    ResearchCodeAndPin(PINType::HousePassCode);
    MeterCountsEveryAnswer();
    ShortSummary();
    DefaultVolumes(0.3f, 0.3f);
    LearningStatistics(true, false);
}

void FreeRoaming() {
    // Undoes the restriction that Study sets, so it has no effect in a row that places it before
    // Study.
    adventureMapSettings.RestrictPlayerFreeRoaming = false;
}

void StudyAtHome() {
    StrictExtrasAndNoQuests(120);
    rewardSettings.separatePassedAndFailedRewards = true;
    uiSettings.askForParentalGate = uiSettings.hidePlayerGroupDropdownInPlayerSelector = true;
}

void StudyAtSchool() {
    StrictExtrasAndNoQuests(60);
    shopSettings.shopPriceMultiplier = 2;
    onlineSettings.SetAllowLocalMode(false);
}

void NewAvatar() {
    playerCreation.avatarModel = AvatarModelType::NewAvatar;
    // Has to follow Study, whose ShortSummary would otherwise put plain stars back. The details
    // stay hidden, because that flag is not touched here.
    rewardSettings.levelSummary = LevelSummaryType::StarsWithAvatar;
}

void Jukebox() {
    adventureMapSettings.allowedRandomSpawns.insert("jukebox");
}

void SwissGermanPretest() {
    textSettings.letterCase = ItemCase::Automatic;
    uiSettings.ShowFeedbackScreen = false;
    uiSettings.instructorType = InstructorType::Starling;
    uiSettings.itemTextBraceReplacement1 = LIGHT_BLUE_HIGHLIGHT;
    generalSettings.defaultSoundFolder = "sound/SoundWL";
    // Without the sticker book, ApplyConsequences leaves "stickerbook" out of the map's spawns;
    // NoShops on the next line likewise keeps "multiple shops" out.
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
}

void OneStarALevel() {
    rewardSettings.maxStarsForLevel = 1;
}

void ShortSummaryAndCoins() {
    // SwissGermanPretest chooses neither a level summary nor a default reward, so this step
    // supplies both.
    ShortSummary();
    rewardSettings.defaultReward = RewardType::Coins;
}

void GreenlandOrCyprus() {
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
}

void Greenland() {
    // Greenland asks for the code with a PIN, whereas Cyprus uses UncheckedResearchCode. Its row
    // also fixes the level queue, so the code does not make the queue editable there.
    ResearchCodeAndPin(PINType::HousePassCode);
    WithoutCards(CardCategory::MAP);
    WithPets();
    StrictExtrasAndNoQuests(120);
}

void Starling() {
    // For families whose base picks no instructor or another one: in the Zubero row it replaces
    // the Pelican that Desk has set, and so must come after it.
    uiSettings.instructorType = InstructorType::Starling;
}

void StudyTest() {
    textSettings.letterCase = ItemCase::Automatic;
    uiSettings.ShowFeedbackScreen = uiSettings.showStickerBook = false;
    uiSettings.askForParentalGate = uiSettings.hidePlayerGroupDropdownInPlayerSelector = true;
    uiSettings.instructorType = InstructorType::Starling;
    // An empty value has no bit set, so this edition deals from no category and needs no call to
    // WithoutCards.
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
    // Sets no PIN type. StarsResearch chooses PINType::Default itself, while French keeps the
    // value that was there.
    playerCreation.askPlayerResearchCode = true;
    uiSettings.minButtonSizeCM = 0.9f;
    uiSettings.instructorType = InstructorType::Starling;
    LogsOn();
    WithoutCards(CardCategory::MAP | CardCategory::INGAME);
    MeterCountsEveryAnswer();
    TenMinuteSessions();
}

void StarsResearch() {
    StarsSelectorBase();
    textSettings.letterCase = ItemCase::Automatic;
    rewardSettings.rewardCoinMultiplier = 2;
    playerCreation.PinSettingType = PINType::Default;
    // RenamingAndPlainSounds reverses this and the sound folder below for one edition, and
    // therefore stands after this step in its row.
    playerCreation.allowRenamingPlayers = false;
    generalSettings.defaultSoundFolder = "sound/ItemSounds";
    LearningStatistics(true, false);
    // Comes after LearningStatistics, which would reset the alerts.
    ThreeAlerts();
}

void RenamingAndPlainSounds() {
    playerCreation.allowRenamingPlayers = true;
    generalSettings.defaultSoundFolder = "sound";
}

void NoLocalMode() {
    onlineSettings.SetAllowLocalMode(false);
}

void InfoMenuAndQuieterSound() {
    uiSettings.showPlayerInfoMenu = true;
    DefaultVolumes(0.3f, 0.3f);
}

void LocalOnlyWithoutFeedback() {
    uiSettings.ShowFeedbackScreen = false;
    // The opposite of NoLocalMode, so a row should hold one of the two at most.
    onlineSettings.forceLocalModeOnly = true;
}

void French() {
    StarsSelectorBase();
    uiSettings.ShowFeedbackScreen = uiSettings.allowCreditsWithoutPlayer = false;
    uiSettings.itemTextBraceReplacement1 = "<alpha=#88>";
    shopSettings.shopPriceMultiplier = 1.5f;
    DefaultVolumes(0.1f, 0.2f);
    // The one family that includes assessments in its statistics.
    LearningStatistics(true, true);
    ThreeAlerts();
}

void GeneralDimension() {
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
    // Unlike the other users of the learning statistics, this edition does not collect item
    // mistakes.
    LearningStatistics(false, false);
    ThreeAlerts();
    // The function may be empty, hence the test. It runs last, so what it changes takes precedence
    // over the choices above.
    if (adaptationSettings.applyGeneralDimensions) adaptationSettings.applyGeneralDimensions();
}

void Desk() {
    textSettings.letterCase = ItemCase::Automatic;
    uiSettings.instructorType = InstructorType::Pelican;
    generalSettings.defaultSoundFolder = "sound/kirjain-aanne";
    // Writes the full logs without sending them; OnlineDesk adds the sending for its editions.
    logging.fullLogs = true;
    ResearchCodeAndPin(PINType::Default);
    MeterCountsEveryAnswer();
}

void CoinsAtTheDesk() {
    rewardSettings.defaultReward = RewardType::Coins;
}

void OnlineDesk() {
    onlineSettings.SetAllowLocalMode(false);
    uiSettings.showStickerBook = false;
    uiSettings.showIdInPlayerSelectorIfSameNames = true;
    logging.sendLogs = true;
    // Keeps the PIN type from Desk and switches off the check of the code.
    UncheckedResearchCode();
}

void WithoutMapCards() {
    // A row holds functions without parameters, so a call with an argument needs a small step of
    // its own like this one.
    WithoutCards(CardCategory::MAP);
}

void TestPlayersWithoutAvatars() {
    uiSettings.showAvatarInPlayerSelector = false;
    playerCreation.allowTestPlayer = true;
}

void Tool() {
    generalSettings.isGame = false;
    uiSettings.ShowFeedbackScreen = false;
    logging.miniLogs = false;
    // The complement of the empty value sets all bits, so every category is available, including
    // those that a default may leave out.
    cardSettings.availableCardCategories = ~CardCategory{};
}

void NoScoreMeterAndCoins() {
    uiSettings.ScoreMeterType = ScoreMeterType::NONE;
    rewardSettings.defaultReward = RewardType::Coins;
}

void Recorder() {
    uiSettings.instructorType = InstructorType::Starling;
    uiSettings.showIdInPlayerSelectorIfSameNames = true;
    uiSettings.ScoreMeterType = ScoreMeterType::NONE;
    onlineSettings.SetAllowLocalMode(false);
    LogsOn();
    UncheckedResearchCode();
}

void Editable() {
    textSettings.letterCase = ItemCase::Automatic;
    uiSettings.ShowFeedbackScreen = false;
    uiSettings.askForParentalGate = true;
    rewardSettings.defaultReward = RewardType::CollectCoins;
    // Sets two flags and leaves miniLogs and sendLogsAfterEachLevel at their earlier values, which
    // LogsOn would not do.
    logging.fullLogs = logging.sendLogs = true;
    AdaptiveShops(1);
}

void FlemishSessions() {
    // 1200 seconds are 20 minutes, twice the 600 seconds of level time that TenMinuteSessions sets
    // below.
    generalSettings.maxSessionTime = 1200;
    UncheckedResearchCode();
    TenMinuteSessions();
    DefaultVolumes(0.5f, 0.5f);
    WithoutCards(CardCategory::MAP | CardCategory::INGAME);
}

// Card identifiers. A row that names no list of its own gets this one through the default in
// Edition.
constexpr int32_t USUAL_BLACKLIST[] = {-1402769698, 1148523824};
constexpr int32_t SWISS_GERMAN_BLACKLIST[] = {21630807, -975103854};

/// One edition: its family's steps and its own, in order, and what follows from them.
struct Edition {
    GameID id;
    // The list refers to an array that it does not own. In EDITIONS that array lives as long as
    // the table; an Edition stored elsewhere must not outlive the array behind its list.
    std::initializer_list<void (*)()> steps;
    /// The cards that it never deals.
    std::span<const int32_t> blacklistedCards = USUAL_BLACKLIST;
    /// A research code does not let the adult edit the level queue.
    bool fixedLevelQueue = false;
};

// clang-format off
const Edition EDITIONS[] = {
    {Pimora, {FirstLanguage, PrivacyPolicy, FinnishLetterSounds, MapPoints, KnownLetters, DoubleLetterAlert}},
    {Kelvast, {FirstLanguage, PrivacyPolicy, PlainSoundsWithoutQuests, CapitalLetters, KnownLetters,
                DoubleLetterAlert}},
    {Dravik, {FirstLanguage, PrivacyPolicy, PlainSoundsWithoutQuests, SwedishLetters, AutomaticCaseAndStars,
              KnownLetters}},
    {MorvelC, {FirstLanguage, FinnishLetterSounds, UncheckedResearchCode, NoQuestsOrMapProgress,
               FiveCoinsAShortSummary, KnownLetters}},
    {MorvelD, {FirstLanguage, FinnishLetterSounds, UncheckedResearchCode, NoQuestsOrMapProgress, KnownLetters}},
    {MorvelE, {FirstLanguage, FinnishLetterSounds, UncheckedResearchCode, KnownLetters}},
    {WendraLearnSwedish, {FirstLanguage, PlainSoundsWithoutQuests, SwedishLetters, UncheckedResearchCode,
                          SwedishSchools, KnownLetters}},

    {VisperaNewGame, {Study, FreeRoaming, StudyAtHome, NewAvatar}},
    {Tolvani_englanti, {Study, StudyAtHome, LocalModeOnDesktopOnly, Jukebox}},
    {WendraLearn_SwissGerman, {Study, StudyAtSchool}, SWISS_GERMAN_BLACKLIST},
    {WendraLearn_SwissGerman_Study, {Study, StudyAtSchool}, SWISS_GERMAN_BLACKLIST},
    {WendraLearn_SwissGerman_Vispera, {Study, StudyAtSchool}, SWISS_GERMAN_BLACKLIST},
    {WendraLearn_SwissGerman_TNorm, {Study, FreeRoaming, StudyAtSchool}},

    {WendraLearn_SwissGerman_Pretest, {SwissGermanPretest, OneStarALevel}},
    {WendraLearn_SwissGerman_ALT, {SwissGermanPretest, ShortSummaryAndCoins}},

    {WendraLearn_Greenland, {GreenlandOrCyprus, Greenland}, USUAL_BLACKLIST, true},
    {WendraLearn_Cyprus, {GreenlandOrCyprus, Starling, UncheckedResearchCode}},

    {VisperaTest, {StudyTest}},

    {WendraLearn_EN_US_Rime, {StarsResearch, RenamingAndPlainSounds, NoLocalMode, InfoMenuAndQuieterSound}},
    {WendraGame_UK_Rime_Research, {StarsResearch, NoLocalMode, InfoMenuAndQuieterSound}},
    {WendraLearn_EN_UK_Phoneme, {StarsResearch, NoLocalMode, InfoMenuAndQuieterSound}},
    {WendraLearn_englanti_foneemi, {StarsResearch, LocalModeOnDesktopOnly, InfoMenuAndQuieterSound}},
    {WendraGame_Brazil, {StarsResearch, LocalOnlyWithoutFeedback}},

    {WendraGame_French, {French}},
    {WendraGame_French_2016, {French}},

    {WendraGame_Norwegian, {GeneralDimension}},

    {Vispera, {Desk, CoinsAtTheDesk, WithoutMapCards}},
    {Ilvento, {Desk, CoinsAtTheDesk}},
    {Zubero, {Desk, Starling, OnlineDesk, TestPlayersWithoutAvatars}},
    {Saravo, {Desk, OnlineDesk}},

    {AnalysisTool, {Tool, NoScoreMeterAndCoins}},
    {AnalysisToolNew, {Tool}},
    {ZuberoRecord, {Recorder}},
    {WendraLearnEditable, {Editable}},
    {WendraLearnFlemish, {Editable, FlemishSessions}},
};
// clang-format on

/// What follows, for every edition, from the choices above.
void ApplyConsequences(const Edition& edition) {
    // The steps that set shopSystem choose other values, so this applies where none of them ran
    // and the setting already was MultipleShops.
    if (shopSettings.shopSystem == ShopSystemType::MultipleShops)
        adventureMapSettings.allowedRandomSpawns.insert("multiple shops");
    if (rewardSettings.useStickerBook) adventureMapSettings.allowedRandomSpawns.insert("stickerbook");

    // levelSelection must be set before ApplyEdition is called, because it is dereferenced here
    // without a test.
    const LevelSelectorType selector = levelSelection->levelSelector;
    // Overwrites any earlier value. Saravo asks for the code and does not fix its queue, so the
    // queue is editable unless the selector is LIST or STARS; for Greenland fixedLevelQueue makes
    // it false with any selector.
    uiSettings.userEditableLevelQueue = playerCreation.askPlayerResearchCode && !edition.fixedLevelQueue &&
                                        selector != LevelSelectorType::LIST && selector != LevelSelectorType::STARS;
    cardSettings.BlacklistCardIDs({edition.blacklistedCards.begin(), edition.blacklistedCards.end()});
}

}

void ApplyEdition(GameID gameID) {
    // The first row with the identifier wins, so an edition belongs in the table once.
    const auto edition = std::ranges::find(EDITIONS, gameID, &Edition::id);
    if (edition == std::end(EDITIONS)) {
        Log::Error("No settings for GameID {}", gameID);
        // An unknown edition keeps the settings as they are, but still gets the derived values and
        // the usual blacklist. It returns before the statistics are created.
        ApplyConsequences(Edition{gameID, {}});
        return;
    }
    // The order decides. For Dravik, FirstLanguage sets Finnish letters and the CorrectAndWrong
    // summary, SwedishLetters then replaces the letters, and AutomaticCaseAndStars replaces the
    // summary with stars.
    for (void (*step)() : edition->steps)
        step();
    ApplyConsequences(*edition);
    // Called at the end, when the choice of statistics is final. The function may be empty, and
    // then no statistics are created here.
    if (CreateEditionStatistics) CreateEditionStatistics();
}

}
