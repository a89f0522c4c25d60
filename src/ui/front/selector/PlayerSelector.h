#pragma once

#include "shell/GameModule.h"
#include "ui/front/selector/SelectorSync.h"

namespace WendraGame {

class AudioClip;
class Camera;
class PlayerStrip;
class RectTransform;
class SelectablePlayer;
class ServerAnimation;
class SpriteRenderer;

/// The screen on which a child finds their own figure and starts to play. It asks for the pass code, loads the chosen
/// player behind a short celebration, and hands over to the level selector. PlayerStrip shows the players, and
/// SelectorSync keeps them in step with the servers.
class PlayerSelector : public GameModule {
public:
    enum class PlayerDataLoadedState { unknown, loading, loaded, failed, canceled };

    /// Set by player creation, so that the next strip greets the newest player.
    static inline bool highlightNewPlayer = false;

    static void Describe(Description<PlayerSelector>& d);

    /// How every other screen returns here; also reloads a selector that is running.
    static void StartPlayerSelector();
    /// Makes the next selector refresh from the server, however recently one has.
    static void ForcePlayersReload() { SelectorSync::lastServerLoad = DateTime::MIN; }
    static LoadingStatus loadingStatus() { return SelectorSync::loadingStatus; }

    PlayerSelector() { mustHaveCurrentPlayer = false; }

    /// Centres the entry or, when it is in the centre already, selects it.
    void PlayerClicked(Ref<SelectablePlayer> entry);
    void PlayerSelected(Ref<SelectablePlayer> entry, bool codeOK);
    bool PlayerAlreadySelected() const;
    void CancelPlayerSelection();
    /// The strip takes a player a frame, so a long list is still arriving for a while after the selector opens.
    bool IsListingPlayers() const { return listRoutine.IsRunning(); }

    /// Returns the number of entries left on show.
    int UpdateSearchTerm(const std::string& term, bool resetView);
    void PlayerGroupChanged(int64_t groupID);
    /// For the current user when none is given.
    void StartUpdatePlayerGroupsFromServer(std::shared_ptr<User> user, int tryCount);
    bool MustWaitForPlayerLoad() const { return sync->MustWaitForPlayerLoad(); }

    void OpenMenu();
    /// Quits, once the servers have what they can be given.
    bool ExitModule() override;
    /// Waits for the uploads, and the export where the edition asks for one, before the game closes.
    void QuitApplication() override { ExitModule(); }
    void ProcessModuleCheat() override { StartTestPlayer(); }
    void StartTestPlayer();
    void CreateCheatPlayer();
    /// For the agreement form, once it has been accepted.
    void CloseAgreement();
    void DeclineAgreement();

    Ref<PlayerStrip> strip;
    Ref<SelectorSync> sync;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // The screen.
    void OfferAgreement();
    void ShowTestPlayerButton();
    void ShowCanvases(bool shown);
    void OnEnterOrLeaveMenus();
    void OnTakeFeedbackScreenshot(bool takingShot);
    void OnPaused(bool paused, PauseCause cause);
    Routine DelayedExit();

    // The list of players.
    void LoadPlayers();
    void ShowCurrentPlayerGroupPlayers(bool forcePlayerPositionInList);
    Routine CreatePlayers(bool forcePlayerPositionInList);
    void PlayersAdded();
    void GreetNewPlayer(Ref<SelectablePlayer> entry);
    void OnProfilesLoaded();
    bool ShouldSearchFieldBeActive() const;
    void EnablePlayerGroupSelector();
    void ShowPlayerManagerButton();
    void ShowNewPlayerHint();
    Ref<SceneObject> AddHint(Ref<SceneObject> target);

    // The chosen player.
    void AskPassCode(Ref<SelectablePlayer> entry);
    void BeginSelection(Ref<SelectablePlayer> entry);
    void Celebrate(Ref<SelectablePlayer> entry);
    Routine LoadSelectedPlayer(std::shared_ptr<Player> player);
    /// On a worker. An exception fails the load.
    void RunLoadStep(std::function<void()> step);
    void GameStateLoaded(bool succeeded);
    void PlayerLoadFailed();
    void RefuseLoad(std::string message);
    Routine ModuleEndRoutine();

    Ref<SceneObject> playersCanvas, buttonsCanvas, searchFieldCanvas;
    Ref<SceneObject> buttonsPanel;
    Ref<SceneObject> playerGroupPanel;
    Ref<SceneObject> newPlayerButton, playerManagerButton, cancelPlayerSelectionButton, testPlayerButton;
    Ref<SceneObject> searchField;
    Ref<SceneObject> loggedUserPanel;
    Ref<SceneObject> exitInfoText;
    Ref<SceneObject> loadingIcon;
    Ref<SceneObject> eulaScreen;
    Ref<SceneObject> newPlayerParticles, playerSelectedParticles;
    Ref<SceneObject> tutorialHintPrefab;
    Ref<SpriteRenderer> background;
    Ref<ServerAnimation> serverAnimation;
    std::shared_ptr<AudioClip> chosenSound;

    /// Workers write it too, under the game lock.
    PlayerDataLoadedState selectedPlayerDataLoaded = PlayerDataLoadedState::unknown;
    /// Runs while the strip is being filled.
    RoutineHandle listRoutine;
    std::vector<int64_t> storedLatestPlayers;
    Ref<SceneObject> firstPlayerHint, newPlayerHint;
    std::optional<float> physicsDeltaTimeWas;
    DateTime pausedTimestamp = DateTime::UtcNow();
};

}
