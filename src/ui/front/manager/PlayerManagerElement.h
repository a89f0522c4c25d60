#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Enum.h"
#include "engine/scene/Component.h"
#include "player/alerts/Alert.h"
#include "ui/playerviews/AlertViews.h"

namespace WendraGame {

class Button;
class Image;
class Label;
class Player;
class PlayerGroup;
class PlayerManager;
class Slider;
class Toggle;

WENDRA_ENUM(SortField, int32_t, None = -1, PlayerName, PlayTime, CreationDate, LastPlayedDate, TotalCorrectPercentage,
            AlertLevel);

/// The compact card of one player or one group in the player manager. A player card shows what an adult checks at
/// a glance: time in levels, the last day played, progress and whether the child needs help. Init may run again on
/// the same card, and then replaces its handlers rather than adding to them.
class PlayerManagerElement : public Component {
public:
    enum class ElementType { PlayerCard, GroupCard };

    static void Describe(Description<PlayerManagerElement>& d);

    /// Without a screen the card is shown elsewhere: no handlers, and the picture comes straight from the player.
    void Init(std::shared_ptr<Player> player, Ref<PlayerManager> screen);
    void Init(std::shared_ptr<PlayerGroup> group, Ref<PlayerManager> screen,
              const std::shared_ptr<PlayerGroup>& archiveGroup);
    void SetID(int64_t number);
    /// The extra field that follows the sort, under the sort button's caption.
    void UpdateDynamicField(SortField field, const std::string& caption);

    /// A player card opens the expanded card when forced or while nothing is selected; otherwise a click selects.
    virtual void CardClicked(bool forceExpand);
    void SelectionToggled(bool selected);
    void OpenPlayerSettingsMenu();

    bool IsSelected() const;
    /// Flips the toggle, with its notification.
    void SetSelected(bool selected);

    PlayerAlertLevel AlertLevel() const { return alertLevel; }
    void SetAlertLevel(PlayerAlertLevel level);
    std::string PlayerName() const { return playerName; }
    void SetPlayerName(std::string name);
    bool IsShared() const { return isShared; }
    void SetShared(bool shared);
    float ProgressValue() const;
    void SetProgressValue(float value);
    bool ProgressBarVisible() const;
    void SetProgressBarVisible(bool visible);

    int64_t playerID = 0;
    std::shared_ptr<Player> playerRef;
    std::shared_ptr<PlayerGroup> groupRef;
    int64_t playTimeValue = 0;
    int64_t levelTimeValue = 0;
    DateTime lastPlayedTimeValue;
    DateTime createdTimeValue;
    std::string createdTimeStr;
    std::string lastPlayedTimeStr;
    /// From 0 to 1.
    float totalCorrectPercentage = 0;
    std::optional<std::string> progressTextStr;
    ElementType elementType = ElementType::PlayerCard;
    int alertLevelDetailed = 0;
    int AlertCount = 0;
    Ref<PlayerManager> manager;

    // The parts of the template; those a template may lack are skipped.
    Ref<Image> icon;
    Ref<SceneObject> sharedIcon;
    Ref<Label> nameText;
    Ref<Label> idText;
    Ref<Label> levelPlayTime;
    Ref<Label> lastPlayedTime;
    Ref<Label> contentLanguageText;
    Ref<Label> progressText;
    Ref<Toggle> selectionToggle;
    Ref<Slider> progressBar;
    Ref<Button> statsButton;
    Ref<SceneObject> playerSettingsButton;
    Ref<SceneObject> dynamicFieldArea;
    Ref<Label> dynamicFieldName;
    Ref<Label> dynamicFieldValue;
    Color normalBGColor = Color::BLACK;
    Color mediumAlertBGColor = Color::BLACK;
    Color highAlertBGColor = Color::BLACK;
    Ref<Image> alertIcon;
    AlertIconsCollection alertIcons;
    Ref<Image> background;

protected:
    void OnCreate() override;
    void ReplaceClickHandlers(bool withStatsButton);

private:
    void ShowPicture(const std::shared_ptr<Player>& player, Ref<PlayerManager> screen);
    void ShowContentLanguage(Player& player);

    std::string playerName;
    bool isShared = false;
    PlayerAlertLevel alertLevel = PlayerAlertLevel::NoAlert;
};

/// A label that shows the name of the player who is playing.
class PlayerName : public Component {
public:
    static void Describe(Description<PlayerName>& d);

    void SetName(const std::string& text);

private:
    void OnStart() override;

    Ref<Label> textComponent;
};

}
