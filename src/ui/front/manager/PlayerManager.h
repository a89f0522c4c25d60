#pragma once

#include "engine/base/Enum.h"
#include "shell/GameModule.h"
#include "ui/front/manager/PlayerManagerElement.h"

#include <unordered_map>

namespace WendraGame {

class Button;
class CanvasGroup;
class Camera;
class Label;
class Player;
class PlayerGroupList;
class PlayerManagerExpandedElement;
class ScrollView;
class Selectable;
class Texture;

WENDRA_ENUM(PlayerManagerTab, int32_t, PlayersTab, GroupsTab, ArchiveTab);
WENDRA_ENUM(PlayerManagerMode, int32_t, Normal, Selection);
/// Which players a listing shows.
WENDRA_ENUM(PlayerType, int32_t, ALL, ACTIVE, ARCHIVED);

/// One sort button of the manager's sorting panel. A first click sorts in its default direction, each further
/// click reverses it.
class PlayerManagerSort : public Component {
public:
    static void Describe(Description<PlayerManagerSort>& d);

    void Clicked();
    /// 1 ascending, -1 descending, 0 not the active sort.
    void SetSortValue(int value);
    std::string Caption() const;

    SortField sortField = SortField::None;
    Ref<PlayerManager> manager;
    Ref<SceneObject> up;
    Ref<SceneObject> down;
    int sortValue = 0;
    int defaultSortDirection = 1;
    Ref<Label> buttonText;
};

/// The order of two cards for one field and direction.
struct PlayerManagerComparison {
    SortField field = SortField::None;
    int direction = 1;

    int Compare(const PlayerManagerElement& a, const PlayerManagerElement& b) const;
};

/// The adults' screen for the children of the signed-in user: the current group's players as cards, the user's
/// groups, and the archived players. Cards are sorted by a field remembered per user, selected, archived and
/// restored, and a click opens the expanded card with the child's statistics, which lives in a scene of its own.
class PlayerManager : public GameModule {
public:
    static constexpr const char* EXPANDED_CARD_SCENE = "PlayerManagerExpandedCard";
    static constexpr const char* SETTING_KEY_SORTING_ORDER = "playerManagerSorting";
    static constexpr const char* SETTING_KEY_SORTING_DIR = "playerManagerSortingDir";

    static void Describe(Description<PlayerManager>& d);

    void SwitchToPlayersTab(bool userInitiated);
    void SwitchToGroupsTab();
    void SwitchToArchiveTab();
    void ToggleSortingPanel();
    void SelectAllPlayers();
    void ExitSelectionMode();

    void ArchiveSelectedPlayers();
    void RenamePlayer();
    void ConfirmDeleteGroups();
    void OpenPlayerGroupAssignmentDialog();
    void OpenPlayerSharingDialog();
    void EditPlayerLevelQueue();
    void CreateNewPlayerGroup();
    void RenamePlayerGroup();
    void OpenGroupSharingDialog();
    void OpenForceSync();

    /// Null closes the expanded card.
    void ExpandCard(Ref<PlayerManagerElement> card);
    /// The current group has changed: lists the tab again.
    void OnPlayerGroupChanged(int64_t groupID);
    void ImmigrantLanguageChanged(const std::shared_ptr<Player>& player);
    std::shared_ptr<Texture> GetCachedThumbnail(Player& player);
    int CountSelectedPlayers() const;
    void GetSelectedElements(std::vector<Ref<PlayerManagerElement>>& selected) const;

    void Sort(Ref<PlayerManagerSort> button, int direction, const std::string& caption);
    void ChooseSortingField();
    void SaveSortingOrder();
    static std::string GetUserSettingsKey(const std::string& constant);
    /// The language whose dictionary order names are sorted in.
    static std::string SortLanguage();

    void DimBackground();
    void RestoreBackground();
    bool ExitModule() override { return true; }

    PlayerManagerTab CurrentTab() const { return currentTab; }
    void SetCurrentTab(PlayerManagerTab tab);
    PlayerManagerMode CurrentMode() const { return currentMode; }
    void SetCurrentMode(PlayerManagerMode mode);
    /// Renaming works on exactly one card.
    void UpdateRenameButtons();

    const std::vector<Ref<PlayerManagerElement>>& PlayerElements() const { return playerElements; }
    Ref<PlayerManagerExpandedElement> ExpandedCard() const { return expandedCard; }
    bool showingArchivedPlayers = false;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    Routine LoadExpandedCard();
    Routine UpdateStatsAndShow(Ref<PlayerManagerElement> card);
    void ShowExpandedCard(Ref<PlayerManagerElement> card);
    bool OnEscPressed();
    void OnPlayerDeleted(std::shared_ptr<Player> player);

    void ShowTabContents(PlayerManagerTab tab);
    void SetGroupButtonsVisibility(bool visible);
    void ClearList();
    void ListPlayers(PlayerType type);
    void ListGroups();
    void UpdateArchivedPlayersInfoCard();
    void UpdateEmptyListNote();
    void ShowButton(Ref<Selectable> button, bool shown);
    void SetButtonInteractable(Ref<Selectable> button, bool interactable);

    void ArchivePlayers();
    void UnArchivePlayers();
    Routine ArchiveAnimationRoutine(bool refreshInfoCard);
    void PerformDeleteGroups();
    void RemoveGroupsCallback(int status, std::shared_ptr<PlayerGroup> group);
    void RefreshGroups();
    /// A SharePlayersDialog::ShareDialogType.
    void OpenShareDialog(int purpose);

    PlayerManagerTab currentTab = PlayerManagerTab::PlayersTab;
    PlayerManagerMode currentMode = PlayerManagerMode::Selection;
    std::vector<Ref<PlayerManagerElement>> playerElements;
    Ref<SceneObject> infoCard;
    std::vector<Ref<PlayerManagerSort>> sortFields;
    Ref<PlayerManagerSort> firstSort;
    bool currentlyArchiving = false;
    std::vector<Ref<PlayerManagerElement>> elementsBeingProcessed;
    int elementsProcessed = 0;
    int elementsProcessedWithErrors = 0;
    int backgroundDimTweenID = 0;
    std::unordered_map<int64_t, std::shared_ptr<Texture>> thumbnailCache;
    Ref<SceneObject> expandedCardScreen;
    Ref<PlayerManagerExpandedElement> expandedCard;
    float mainCanvasFade = 0.7f;

    Ref<SceneObject> playerCardTemplate;
    Ref<SceneObject> groupCardTemplate;
    Ref<SceneObject> infoCardTemplate;
    Ref<SceneObject> PlayersList;
    Ref<ScrollView> scrollRect;
    Ref<PlayerGroupList> playerGroupList;
    std::vector<Ref<SceneObject>> playersTabObjects;
    Ref<SceneObject> playersTabHighlight;
    std::vector<Ref<SceneObject>> groupsTabObjects;
    Ref<SceneObject> groupsTabHighlight;
    std::vector<Ref<SceneObject>> archiveTabObjects;
    Ref<SceneObject> archiveTabHighlight;
    Ref<SceneObject> sortingPanel;
    Ref<SceneObject> actionPanel;
    Ref<SceneObject> archiveViewActionPanel;
    Ref<SceneObject> archiveViewActionButtons;
    Ref<SceneObject> groupActionPanel;
    Ref<Button> sortingButton;
    Ref<Button> selectAllButton;
    Ref<Button> archiveButton;
    Ref<Button> unarchiveButton;
    /// The group chooser.
    Ref<Selectable> groupSelectorButton;
    Ref<Button> sharePlayersButton;
    Ref<Button> renamePlayerButton;
    Ref<Button> levelQueueButton;
    Ref<Button> newPlayerGroupButton;
    Ref<Button> renameGroupButton;
    Ref<Button> removePlayerGroupButton;
    Ref<Button> sharePlayerGroupButton;
    Ref<Button> correctPercentageSortButton;
    Ref<Button> alertLevelSortButton;
    Ref<Camera> mainCamera;
    Color playersBackColor;
    Color archivedPlayersBackColor;
    Color groupsBackColor;
    Ref<CanvasGroup> mainCanvasGroup;
    Ref<SceneObject> progressIndicator;
    /// Shown while a listing has no cards.
    Ref<SceneObject> emptyListNote;
};

}
