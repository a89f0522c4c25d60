#pragma once

#include "shell/settings/SettingsEnums.h"
#include "ui/menus/BaseMenu.h"

#include <functional>
#include <optional>

namespace WendraGame {

class Dropdown;
class Player;
class PlayerManager;
class Toggle;
struct ContentLanguageAsset;
struct LevelSetAsset;
struct Sprite;

WENDRA_ENUM(PlayerSettingsMenuMode, int32_t, NormalMenu, EmbeddedIntoScene);

/// Where an adult changes one player's own settings and pass code. Every choice is stored at once.
/// A screen embeds it with the template "GUI/PlayerSettings/Panel".
class PlayerSettingsMenu : public BaseMenu {
public:
    static void Describe(Description<PlayerSettingsMenu>& d);

    /// Whether the menu has anything to offer.
    static bool HaveSettingsForPlayer(const Player& player);
    static std::string GetTextForReadingLevel(ReadingLevelSetting level);
    std::shared_ptr<Sprite> GetSpriteForReadingLevel(ReadingLevelSetting level) const;

    /// Shows that player's settings, or for null those of the one who is playing.
    void Initialize(std::shared_ptr<Player> player);
    /// For a screen that embeds the menu: whether Escape went to closing a list.
    bool CheckESCPress() { return HandleESCPress(); }

    void OnShowMenu() override { Initialize(CurrentPlayer); }
    void OnHideMenu() override;
    bool HandleESCPress() override;
    void OnLeavingMenus() override;

    // For the controls.
    void SwitchLetterCase(int index);
    void SwitchReadingLevel(int index);
    void SwitchLevelSet(int index);
    void SwitchImmigrantContentLanguage(int index);
    void SyllableSettingToggled(bool on);
    void AdventureMapSettingToggled(bool on);
    void ShowGuideArrowsSettingToggled(bool on);
    /// Shows or hides the guide arrows of an open map; set by the map, which lies above these screens.
    static std::function<void(bool)>& GuideArrowsToggled() {
        static std::function<void(bool)> hook;
        return hook;
    }
    void SetPlayerPIN() { SetPassCode(PINType::Default); }
    void SetHousePassCode() { SetPassCode(PINType::HousePassCode); }

    std::shared_ptr<Player> CurrentPlayer;
    /// The player manager that opened the menu, if one did.
    Ref<PlayerManager> ManagerRef;

private:
    void FillOptions();
    void FillLevelSets();
    void FillContentLanguages();
    void ShowToggles();
    void ShowLetterCase();
    void ShowReadingLevel();
    void ShowLevelSet();
    void ShowContentLanguage();
    void ShowPassCodeButtons();

    bool IsEmbedded() const { return menuMode == PlayerSettingsMenuMode::EmbeddedIntoScene; }
    void SetPassCode(PINType type);
    void PerformSetPlayerPIN(std::shared_ptr<Player> player, PINType type);

    PlayerSettingsMenuMode menuMode = PlayerSettingsMenuMode::NormalMenu;
    Ref<SceneObject> pinButton;
    Ref<SceneObject> setHousePassCodeButton;
    Ref<SceneObject> exitButton;
    Ref<Toggle> SyllableSettingsToggle;
    Ref<Toggle> AdventureMapToggle;
    Ref<Toggle> showGuideArrowsToggle;
    Ref<SceneObject> lettercaseSettings;
    Ref<Dropdown> lettercaseDropdown;
    std::shared_ptr<Sprite> lowercaseSprite, uppercaseSprite, autocaseSprite;
    Ref<SceneObject> readingLevelSettings;
    Ref<Dropdown> readingLevelDropdown;
    /// In the order of ReadingLevelSetting.
    std::vector<std::shared_ptr<Sprite>> readingLevelSprites;
    Ref<SceneObject> levelSetSettings;
    Ref<Dropdown> levelSetDropdown;
    Ref<SceneObject> immigrantLangSettings;
    Ref<Dropdown> immigrantLangDropdown;

    std::shared_ptr<LevelSetAsset> levelSets;
    std::shared_ptr<ContentLanguageAsset> contentLanguages;
    bool adventureMapSettingWas = false;
};

}
