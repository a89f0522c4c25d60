/*
 * Shows one player's settings and writes each change into that player's progress as soon as it is
 * made. Initialize picks the player, fills the dropdowns the first time and then sets each control
 * without notifying, so that showing a value does not count as changing it. The Switch and Toggled
 * handlers go the other way, turning a list position or a toggle into a stored setting. Pass codes
 * take a longer path: perhaps a password check, then the PIN dialog, then the device, the disk and
 * the server. The menu works on CurrentPlayer from Initialize until OnLeavingMenus.
 */
#include "ui/front/settings/PlayerSettingsMenu.h"

#include "accounts/PasswordChecks.h"
#include "accounts/UserHandler.h"
#include "content/LevelSetAsset.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/Dropdown.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "net/GameServer.h"
#include "player/PassCodeRecord.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "player/records/ProgressOverview.h"
#include "shell/GameConstants.h"
#include "shell/Tolvani.h"
#include "shell/WhereNext.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/front/manager/PlayerManager.h"
#include "ui/front/passcode/PINBaseMenu.h"
#include "ui/front/settings/ContentLanguage.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ProgressDialogUI.h"

namespace WendraGame {
namespace {

/// In the order of the list.
constexpr ItemCase LETTER_CASES[] = {ItemCase::Automatic, ItemCase::LowerCase, ItemCase::UpperCase};

// Indexed by the numeric value of ReadingLevelSetting, so the order must follow that enum.
// readingLevelSprites is indexed the same way.
constexpr const char* READING_LEVEL_TEXTS[] = {"settings_ReadingLevelAutomatic", "settings_ReadingLevelLetters",
                                               "settings_ReadingLevelWords", "settings_ReadingLevelFluency",
                                               "settings_ReadingLevelAuditoryDuration"};

const std::vector<ReadingLevelSetting>& ReadingLevels() {
    return GameSettings::generalSettings.ReadingLevelSettingsAvailable;
}

// In these editions a player may switch between the adventure map and the older one.
bool EditionHasBothMaps() {
    return GameConstants::GAME_ID == GameID::Pimora || GameConstants::GAME_ID == GameID::Kelvast;
}

// The editions with both maps count whatever their levelSelector says.
bool UsesAdventureMap() {
    return EditionHasBothMaps() || GameSettings::levelSelection->levelSelector == LevelSelectorType::ADVENTURE_MAP;
}

// With case-sensitive text the choice is withheld even if the edition asks for it.
bool OffersLetterCase() {
    const TextSettings& text = GameSettings::textSettings;
    return text.showPlayerLetterCaseSetting && text.letterCase != ItemCase::CaseSensitive;
}

bool RunningLevelSelector() {
    return WhereNext::AtLevelSelector();
}

// A missing code and an empty one both count as having none.
bool HasPassCode(const Player& player) {
    return !player.passCode().value_or("").empty();
}

/// The index of the last item that matches, or -1.
int LastIndex(const auto& items, const auto& matches) {
    // The signed size lets an empty list start at -1, which skips the loop and is returned as "not
    // found". Callers turn -1 into a list position: most clamp it to 0, the content language list
    // adds 1.
    int index = static_cast<int>(std::ssize(items)) - 1;
    while (index >= 0 && !matches(items[index]))
        --index;
    return index;
}

/// The file holds the new code while the server is asked, and the previous one again if the server refuses.
void SendPassCode(std::shared_ptr<Player> player, std::optional<std::string> previousCode) {
    // Holds its own copies of the player and the previous code, because the answer may come after
    // the menu has let go of its player. Any status but OK puts the previous code back in memory
    // and on disk, so that the device and the server agree again.
    const auto answered = [player, previousCode](WendraStatusCode result) {
        ProgressDialogUI::CloseProgressDialog();
        if (result == WendraStatusCode::OK) return Log::Info("Player pin changed on the server!");
        player->SetPassCode(previousCode);
        PlayerHandler::SavePlayerToDisk(*player);
        MenuManager::Instance()->ShowErrorDialog(Language::Get("setPINErrorTitle"), Language::Get("setPINError"));
    };
    ProgressDialogUI::ShowProgressDialog(Language::Get("contactingServer", "Servers"));
    // The user is captured when the call is queued, but the code is read from the player when the
    // call runs. A removed code is sent as an empty string.
    GameServer::Instance().QueueNetworkCall([player, answered, user = UserHandler::Instance().CurrentUser()] {
        GameServer::Instance().SetPlayerPIN(user, player->playerID(), player->passCode().value_or(""), answered);
    });
}

}

WENDRA_COMPONENT(PlayerSettingsMenu);

void PlayerSettingsMenu::Describe(Description<PlayerSettingsMenu>& d) {
    d.Base<BaseMenu>();
    d.Field("menuMode", &PlayerSettingsMenu::menuMode);
    d.Field("pinButton", &PlayerSettingsMenu::pinButton);
    d.Field("setHousePassCodeButton", &PlayerSettingsMenu::setHousePassCodeButton);
    d.Field("exitButton", &PlayerSettingsMenu::exitButton);
    d.Field("SyllableSettingsToggle", &PlayerSettingsMenu::SyllableSettingsToggle);
    d.Field("AdventureMapToggle", &PlayerSettingsMenu::AdventureMapToggle);
    d.Field("showGuideArrowsToggle", &PlayerSettingsMenu::showGuideArrowsToggle);
    d.Field("lettercaseSettings", &PlayerSettingsMenu::lettercaseSettings);
    d.Field("lettercaseDropdown", &PlayerSettingsMenu::lettercaseDropdown);
    d.Field("lowercaseSprite", &PlayerSettingsMenu::lowercaseSprite);
    d.Field("uppercaseSprite", &PlayerSettingsMenu::uppercaseSprite);
    d.Field("autocaseSprite", &PlayerSettingsMenu::autocaseSprite);
    d.Field("readingLevelSettings", &PlayerSettingsMenu::readingLevelSettings);
    d.Field("readingLevelDropdown", &PlayerSettingsMenu::readingLevelDropdown);
    d.Field("readingLevelSprites", &PlayerSettingsMenu::readingLevelSprites);
    d.Field("levelSetSettings", &PlayerSettingsMenu::levelSetSettings);
    d.Field("levelSetDropdown", &PlayerSettingsMenu::levelSetDropdown);
    d.Field("immigrantLangSettings", &PlayerSettingsMenu::immigrantLangSettings);
    d.Field("immigrantLangDropdown", &PlayerSettingsMenu::immigrantLangDropdown);
    d.Operation("SwitchLetterCase", &PlayerSettingsMenu::SwitchLetterCase);
    d.Operation("SwitchReadingLevel", &PlayerSettingsMenu::SwitchReadingLevel);
    d.Operation("SwitchLevelSet", &PlayerSettingsMenu::SwitchLevelSet);
    d.Operation("SwitchImmigrantContentLanguage", &PlayerSettingsMenu::SwitchImmigrantContentLanguage);
    d.Operation("SyllableSettingToggled", &PlayerSettingsMenu::SyllableSettingToggled);
    d.Operation("AdventureMapSettingToggled", &PlayerSettingsMenu::AdventureMapSettingToggled);
    d.Operation("ShowGuideArrowsSettingToggled", &PlayerSettingsMenu::ShowGuideArrowsSettingToggled);
    d.Operation("SetPlayerPIN", &PlayerSettingsMenu::SetPlayerPIN);
    d.Operation("SetHousePassCode", &PlayerSettingsMenu::SetHousePassCode);
}

// One reason is enough. The player matters only through their pass code: someone who already has
// one gets the settings even in an edition that offers nothing else, and can so change or remove
// it.
bool PlayerSettingsMenu::HaveSettingsForPlayer(const Player& player) {
    return GameSettings::playerCreation.PinSettingType != PINType::None || UsesAdventureMap() || OffersLetterCase() ||
           !ReadingLevels().empty() || HasPassCode(player) || GameSettings::levelSelection->UseLevelSets;
}

// A value beyond the table gives a visible red placeholder and a log entry. The cast to an
// unsigned type makes a negative value huge, so the one comparison covers both ends.
std::string PlayerSettingsMenu::GetTextForReadingLevel(ReadingLevelSetting level) {
    const auto index = static_cast<size_t>(level);
    if (index < std::size(READING_LEVEL_TEXTS)) return Language::Get(READING_LEVEL_TEXTS[index]);
    Log::Error("Unknown reading level setting: {}", static_cast<int>(level));
    return "<color=red>UNKNOWN</color>";
}

std::shared_ptr<Sprite> PlayerSettingsMenu::GetSpriteForReadingLevel(ReadingLevelSetting level) const {
    const auto index = static_cast<size_t>(level);
    // Null when there are fewer sprites than levels; the option is then listed without a picture.
    return index < readingLevelSprites.size() ? readingLevelSprites[index] : nullptr;
}

// A null player means the one who is playing. The progress must be loaded before the Show methods,
// which read it unchecked, and the options must be filled before them too, since they select
// positions in the lists and look at levelSets and contentLanguages to decide what is visible.
void PlayerSettingsMenu::Initialize(std::shared_ptr<Player> player) {
    if (!player) player = PlayerHandler::CurrentPlayer();
    CurrentPlayer = std::move(player);
    if (!CurrentPlayer->progress()) CurrentPlayer->LoadLocalPlayerProgress();
    // Not in OnCreate: a form may initialise the menu while its page is still hidden.
    if (lettercaseDropdown->options.empty()) FillOptions();
    exitButton->SetActive(!IsEmbedded());
    ShowToggles();
    ShowLetterCase();
    ShowReadingLevel();
    ShowLevelSet();
    ShowContentLanguage();
    ShowPassCodeButtons();
}

// Runs once per menu: the letter case list gets its three entries in each edition, so Initialize
// can take it as the mark that all lists are filled. A second run would append the reading levels
// and level sets again.
void PlayerSettingsMenu::FillOptions() {
    lettercaseDropdown->options = {{Language::Get("settings_LetterCaseAutomatic"), autocaseSprite},
                                   {Language::Get("settings_LetterCaseLowercase"), lowercaseSprite},
                                   {Language::Get("settings_LetterCaseUppercase"), uppercaseSprite}};
    for (const ReadingLevelSetting level : ReadingLevels())
        readingLevelDropdown->options.push_back({GetTextForReadingLevel(level), GetSpriteForReadingLevel(level)});
    if (GameSettings::levelSelection->UseLevelSets) FillLevelSets();
    // An embedded menu leaves contentLanguages null, which makes ShowContentLanguage hide the
    // list.
    if (GameConstants::GAME_ID == GameID::Kelvast && !IsEmbedded()) FillContentLanguages();
}

// Options are added in the order of the asset, so a position in the dropdown is also a position in
// levelSets. SwitchLevelSet relies on that.
void PlayerSettingsMenu::FillLevelSets() {
    levelSets = Resources::Load<LevelSetAsset>(LevelSetAsset::LEVEL_SETS_RESOURCE);
    if (!levelSets) return;
    for (const LevelSetAsset::LevelSet& set : levelSets->levelSets)
        levelSetDropdown->options.push_back({set.levelsName, Resources::Load<Sprite>(set.setIcon)});
}

void PlayerSettingsMenu::FillContentLanguages() {
    contentLanguages = ContentLanguageAsset::Load();
    if (!contentLanguages) return;
    // The extra first entry stands for no language and moves the others down by one: languages[0]
    // is option 1.
    immigrantLangDropdown->options = {{Language::Get("settings_NoImmigrantContentLangSet"), nullptr}};
    for (const ContentLanguage& language : contentLanguages->languages) {
        // The tiny line height puts the code on the same row as the name, smaller, fainter and to
        // the right. A language with the code "xy" gets "(XY)" there.
        const std::string text =
            fmt::format("<line-height=0.001>{}\n<size=70%><align=right><alpha=#AA>({})</align></size></line-height>",
                        language.languageName, Text::ToUpper(language.languageCode));
        immigrantLangDropdown->options.push_back({text, language.languageIcon});
    }
}

void PlayerSettingsMenu::ShowToggles() {
    PlayerProgress& progress = *CurrentPlayer->progress();
    SyllableSettingsToggle->sceneObject->SetActive(GameSettings::textSettings.showSyllableSetting);
    SyllableSettingsToggle->SetIsOnWithoutNotify(progress.GetSetting(ProgressID::syllablesEnabledSetting, true));

    // The map choice is shown only to players who have progress stored for mapScreenProgress;
    // others in the same edition do not see the toggle.
    const bool hasOlderMap = EditionHasBothMaps() && progress.Contains(ProgressID::mapScreenProgress);
    AdventureMapToggle->sceneObject->SetActive(hasOlderMap);
    if (hasOlderMap) {
        // Remembered so that OnHideMenu can tell whether the map was really changed, and not
        // merely toggled there and back.
        adventureMapSettingWas = progress.GetSetting(ProgressID::adventureMapEnabledSetting, false);
        AdventureMapToggle->SetIsOnWithoutNotify(adventureMapSettingWas);
        // Called by hand because SetIsOnWithoutNotify does not do it. A player without a stored
        // choice thereby gets an explicit false.
        AdventureMapSettingToggled(adventureMapSettingWas);
    }

    if (UsesAdventureMap())
        showGuideArrowsToggle->SetIsOnWithoutNotify(
            progress.GetSetting(ProgressID::showAdventureMapGuideArrowsSetting, true));
    showGuideArrowsToggle->sceneObject->SetActive(false);
}

void PlayerSettingsMenu::ShowLetterCase() {
    lettercaseSettings->SetActive(OffersLetterCase());
    if (!OffersLetterCase()) return;
    const ItemCase chosen = CurrentPlayer->progress()->GetLetterCase();
    const int index = LastIndex(LETTER_CASES, [&](ItemCase option) { return option == chosen; });
    // A stored case that is not in the list shows as the first entry, Automatic.
    lettercaseDropdown->SetValueWithoutNotify(std::max(index, 0));
}

void PlayerSettingsMenu::ShowReadingLevel() {
    readingLevelSettings->SetActive(!ReadingLevels().empty());
    if (ReadingLevels().empty()) return;
    const ReadingLevelSetting chosen = CurrentPlayer->progress()->GetReadingLevelSetting();
    // The dropdown position is the place in the edition's list, not the enum's value. If the list
    // holds the levels with values 0 and 2, a player on 2 gets position 1.
    const int index = LastIndex(ReadingLevels(), [&](ReadingLevelSetting option) { return option == chosen; });
    readingLevelDropdown->SetValueWithoutNotify(std::max(index, 0));
}

void PlayerSettingsMenu::ShowLevelSet() {
    levelSetSettings->SetActive(levelSets != nullptr);
    if (!levelSets) return;
    const std::string chosen = CurrentPlayer->progress()->GetSetting(ProgressID::LevelSetName, "");
    // Matched by file, not by the displayed name, and without regard to case. No match shows the
    // first set but stores nothing.
    const int index = LastIndex(levelSets->levelSets,
                                [&](const auto& set) { return Text::EqualsIgnoreCase(set.levelsFile, chosen); });
    levelSetDropdown->SetValueWithoutNotify(std::max(index, 0));
    // The set can be chosen while a player is being created, or later with cheats on, but in
    // neither case while the level selector is running. Otherwise the list only shows the current
    // set.
    levelSetDropdown->interactable = (IsEmbedded() || Tolvani::CheatsEnabled()) && !RunningLevelSelector();
}

void PlayerSettingsMenu::ShowContentLanguage() {
    immigrantLangSettings->SetActive(contentLanguages != nullptr);
    if (!contentLanguages) return;
    const std::string chosen = CurrentPlayer->ImmigrantContentLanguage();
    const int index = LastIndex(contentLanguages->languages, [&](const ContentLanguage& language) {
        return Text::EqualsIgnoreCase(language.languageCode, chosen);
    });
    // A language that is not found gives -1 and so position 0, the entry for none; languages[2] is
    // shown at position 3.
    immigrantLangDropdown->SetValueWithoutNotify(index + 1);
    immigrantLangDropdown->interactable = !RunningLevelSelector();
}

// Both buttons can be visible at once: one for the kind that the edition offers, the other for an
// existing code of the other kind. HasPassCode is tested first, so that the optional is read only
// when it holds a code.
void PlayerSettingsMenu::ShowPassCodeButtons() {
    // A code of the kind that the edition does not offer can still be changed or removed.
    const auto isOffered = [&](PINType type) {
        return GameSettings::playerCreation.PinSettingType == type ||
               (HasPassCode(*CurrentPlayer) && PINBaseMenu::GetPINTypeForPassCode(*CurrentPlayer->passCode()) == type);
    };
    pinButton->SetActive(isOffered(PINType::Default));
    setHousePassCodeButton->SetActive(isOffered(PINType::HousePassCode));
}

void PlayerSettingsMenu::SwitchLetterCase(int index) {
    if (!CurrentPlayer) return;
    // Positions follow LETTER_CASES, which must therefore match the order in FillOptions. A
    // position outside it stores Automatic.
    const bool isListed = index >= 0 && index < std::ssize(LETTER_CASES);
    CurrentPlayer->progress()->SetSetting(ProgressID::letterCase, LETTER_CASES[isListed ? index : 0]);
}

// Looks the position up in the same list that filled the dropdown. One that does not fit is logged
// and stores Automatic, so the setting is written in either case.
void PlayerSettingsMenu::SwitchReadingLevel(int index) {
    if (!CurrentPlayer) return;
    ReadingLevelSetting level = ReadingLevelSetting::Automatic;
    if (index >= 0 && index < std::ssize(ReadingLevels()))
        level = ReadingLevels()[index];
    else
        Log::Error("Something wrong with reading level; game settings and dropdown list not in sync? No option {}",
                   index);
    CurrentPlayer->progress()->SetSetting(ProgressID::readingLevelSetting, level);
    // Told after the setting is stored, so the module can read the new level at once. Modules that
    // do not choose levels are left alone.
    if (const Ref<GameModule> module = GameModule::FindModule(); module && module->ChoosesLevels())
        module->PlayerSettingsChanged();
}

// A negative position is ignored and keeps the stored set, while one past the end removes the
// setting, after which the menu shows the first set.
void PlayerSettingsMenu::SwitchLevelSet(int index) {
    if (!CurrentPlayer || index < 0) return;
    if (levelSets && index < std::ssize(levelSets->levelSets)) {
        CurrentPlayer->progress()->SetSetting(ProgressID::LevelSetName, levelSets->levelSets[index].levelsFile);
    } else {
        Log::Error("Could not set level set: no option {}", index);
        CurrentPlayer->progress()->RemoveSetting(ProgressID::LevelSetName);
    }
}

// Undoes the shift by one: position 0 stores an empty language, position 3 stores the code of
// languages[2]. The language goes both to the player and to the progress overview, and unlike the
// other handlers this one saves at once, before the manager is told.
void PlayerSettingsMenu::SwitchImmigrantContentLanguage(int index) {
    if (!CurrentPlayer || !contentLanguages) return;
    const std::string language = index == 0 ? "" : contentLanguages->languages.at(index - 1).languageCode;
    CurrentPlayer->progress()->SetSetting(ProgressID::LevelSelectorShouldResetLevels, true);
    CurrentPlayer->SetImmigrantContentLanguage(language);
    CurrentPlayer->progressOverview()->SetString("immigrantContentLang", language);
    CurrentPlayer->SaveLocalData();
    if (ManagerRef) ManagerRef->ImmigrantLanguageChanged(CurrentPlayer);
}

void PlayerSettingsMenu::SyllableSettingToggled(bool on) {
    if (CurrentPlayer) CurrentPlayer->progress()->SetSetting(ProgressID::syllablesEnabledSetting, on);
}

void PlayerSettingsMenu::AdventureMapSettingToggled(bool on) {
    if (CurrentPlayer) CurrentPlayer->progress()->SetSetting(ProgressID::adventureMapEnabledSetting, on);
}

// The setting is stored before the listener is called, and having no listener is fine.
void PlayerSettingsMenu::ShowGuideArrowsSettingToggled(bool on) {
    if (CurrentPlayer) CurrentPlayer->progress()->SetSetting(ProgressID::showAdventureMapGuideArrowsSetting, on);
    if (GuideArrowsToggled()) GuideArrowsToggled()(on);
}

// Asks for the adult's password only if a real account is signed in, the menu is not part of a
// form, and the player is not the one now playing under their own code. If child A plays with a
// code, A's own code can be changed directly, but B's needs the password.
void PlayerSettingsMenu::SetPassCode(PINType type) {
    if (!CurrentPlayer) return;
    // A child who plays has given their own code, which then stands in for the adult's password; it guards no other
    // child.
    const auto& playing = PlayerHandler::CurrentPlayer();
    const bool guardedByOwnCode =
        playing && playing->playerID() == CurrentPlayer->playerID() && HasPassCode(*CurrentPlayer);
    if (UserHandler::Instance().CurrentUser()->isLocal() || IsEmbedded() || guardedByOwnCode)
        return PerformSetPlayerPIN(CurrentPlayer, type);
    PasswordChecker::PasswordCheck(
        [self = GetComponent<PlayerSettingsMenu>(), player = CurrentPlayer, type](auto result) {
            if (result == PasswordChecker::PasswordResult::OK && self) self->PerformSetPlayerPIN(player, type);
        });
}

// The dialog hands its result to store: no value leaves everything as it was, an empty string
// removes the code, and other text sets it. Whether the menu is embedded is noted when the dialog
// opens.
void PlayerSettingsMenu::PerformSetPlayerPIN(std::shared_ptr<Player> player, PINType type) {
    const auto store = [player, isUnsaved = IsEmbedded()](std::optional<std::string> code) {
        // Copied before SetOnDevice replaces it, because SendPassCode needs it if the server
        // refuses.
        const std::optional<std::string> previousCode = player->passCode();
        if (!code) return;
        // No code and an empty one compare equal, so confirming an empty entry for a player
        // without a code saves and sends nothing.
        if (*code == previousCode.value_or("")) {
            if (Game::IsDebugBuild) Log::Info("Pass code was the same, skipping update..");
            return;
        }
        PassCodeRecord::SetOnDevice(*player, code->empty() ? std::nullopt : code);
        // For a player still being created in a form the code stays in memory; writing to disk and
        // to the server is left out here.
        if (isUnsaved) return;
        PlayerHandler::SavePlayerToDisk(*player);
        // The disk is written first, and the server is asked only for a user who is not local.
        if (!UserHandler::Instance().CurrentUser()->isLocal()) SendPassCode(player, previousCode);
    };
    PINBaseMenu::Open(type, PINBaseMenu::DialogPurpose::SetPassCode, *player, store);
}

// Closes one open list per press and reports the press as used. With no list open it returns
// false, leaving the press to the caller.
bool PlayerSettingsMenu::HandleESCPress() {
    for (const auto& list : {lettercaseDropdown, readingLevelDropdown, immigrantLangDropdown, levelSetDropdown}) {
        if (!list->IsOpen()) continue;
        list->Hide();
        return true;
    }
    return false;
}

// Opens the level selector again if it is running and the map choice differs from the one on
// entry. The toggle's visibility is checked first, since adventureMapSettingWas is set only when
// the toggle is shown.
void PlayerSettingsMenu::OnHideMenu() {
    const bool mapChanged =
        AdventureMapToggle->sceneObject->ActiveSelf() && AdventureMapToggle->IsOn() != adventureMapSettingWas;
    if (mapChanged && RunningLevelSelector()) WhereNext::Go(WhereNext::Place::levelSelector);
}

// With CurrentPlayer null, the Switch and Toggled handlers and SetPassCode no longer write to the
// player, so the next use must begin with Initialize. A pass code dialog still open keeps its own
// hold on the player.
void PlayerSettingsMenu::OnLeavingMenus() {
    BaseMenu::OnLeavingMenus();
    CurrentPlayer = nullptr;
    ManagerRef = nullptr;
}

}
