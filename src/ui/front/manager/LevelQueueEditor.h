#pragma once

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "net/protocol/WendraStatusCode.h"
#include "ui/menus/BaseMenu.h"

#include <optional>

namespace WendraGame {

class Button;
struct DateTime;
class Dropdown;
class GameLevel;
class GameLevelStream;
class Image;
class Label;
class LevelIconCollection;
class Player;
class ToggleGroup;
struct Sprite;

/// One queued level: its place, stream and name, its picture, and the buttons that move or remove it.
class LevelQueueUIEntry : public Component {
public:
    static void Describe(Description<LevelQueueUIEntry>& d);

    Ref<Label> levelName;
    Ref<Image> levelIcon;
    Ref<Button> upButton;
    Ref<Button> downButton;
    Ref<Button> removeButton;
    std::shared_ptr<GameLevel> level;
};

/// An adult lines up levels that the chosen players play next, before anything the level chooser would pick.
/// Nothing reaches the players until the changes are applied; the back button throws them away.
class EditLevelQueueMenu : public BaseMenu {
public:
    static void Describe(Description<EditLevelQueueMenu>& d);

    /// Loads each player's game state from the server; the callback hears whether every load succeeded.
    static void EnsurePlayerDataIsLoaded(std::vector<std::shared_ptr<Player>> players, BoolDelegate finished);

    void OnShowMenu() override { PopulateList(true); }
    void PopulateList(bool scrollToBottom);
    void AddLevelToQueue();
    void OnLevelSelected(std::shared_ptr<GameLevel> level);
    void RemoveLevel(int index);
    void ReorderLevel(int index, int offset);
    void ApplyChanges();
    void OnLeavingMenus() override;

    const std::vector<Ref<LevelQueueUIEntry>>& Entries() const { return entries; }

    std::vector<std::shared_ptr<Player>> SelectedPlayers;
    /// None when the players have no queue.
    std::optional<std::vector<std::string>> LevelQueue;
    bool IsDirty = false;

    Ref<SceneObject> queueItemModel;
    Ref<SceneObject> queueContents;
    Ref<SceneObject> addLevelButton;
    std::shared_ptr<LevelIconCollection> levelIcons;
    std::shared_ptr<Sprite> missingLevelIconSprite;
    std::shared_ptr<Sprite> demoLevelIconSprite;

    static inline int playersLoaded = 0;
    static inline int playersWithErrors = 0;

private:
    static void PlayerDataSent(WendraStatusCode result, const std::shared_ptr<Player>& player, int localVersion,
                               const DateTime& localTimeStamp, int64_t localPoints, int serverVersion,
                               const DateTime& serverTimeStamp, int64_t serverPoints);

    std::vector<Ref<LevelQueueUIEntry>> entries;
};

WENDRA_ENUM(LevelFilter, int32_t, AllLevels, AssessmentsOnly);

/// The levels of each stream of the levels file, optionally only the assessments; hands back the one chosen.
class LevelPickerMenu : public BaseMenu {
public:
    using LevelDelegate = std::function<void(std::shared_ptr<GameLevel>)>;

    static void Describe(Description<LevelPickerMenu>& d);

    void OnShowMenu() override;
    void LevelSelectionConfirmed();
    void ShowStreamLevels(int streamIndex, bool forceRefresh);
    void LevelFilterChanged(int filter);
    void LevelSelected(bool on, std::shared_ptr<GameLevel> level);

    /// The shown level buttons, in the stream's order.
    std::vector<Ref<SceneObject>> LevelButtons() const;
    std::vector<Ref<SceneObject>> StreamButtons() const;
    int SelectedStreamIndex() const { return selectedStreamIndex; }

    Ref<SceneObject> streamButtonModel;
    Ref<SceneObject> streamButtonsHolder;
    Ref<SceneObject> levelButtonModel;
    Ref<SceneObject> levelButtonsHolder;
    Ref<ToggleGroup> levelSelectionGroup;
    Ref<Button> applyButton;
    Ref<Dropdown> levelFilterDropdown;
    std::shared_ptr<LevelIconCollection> levelIcons;
    std::shared_ptr<Sprite> missingLevelIconSprite;
    std::shared_ptr<Sprite> demoLevelIconSprite;
    Color assessmentColor = Color::WHITE;
    LevelDelegate OnLevelSelected;

private:
    void OnStart() override;
    void CreateStreamButton(int index, const GameLevelStream& stream);
    void ApplyLevelFilter(GameLevelStream& stream) const;
    void AllTogglesOff();

    std::shared_ptr<GameLevel> selectedLevel;
    int selectedStreamIndex = -1;
    Ref<Button> selectedStreamButton;
    Color defaultStreamButtonColor = Color::WHITE;
    Color defaultLevelButtonColor = Color::WHITE;
    std::vector<std::shared_ptr<GameLevelStream>> streams;
    LevelFilter levelFilter = LevelFilter::AllLevels;
};

}
