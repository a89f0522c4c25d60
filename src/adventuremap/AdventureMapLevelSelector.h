#pragma once

#include "adventuremap/MapScenes.h"
#include "core/sound/BaseSoundEngine.h"
#include "economy/AdventureMapCards.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/navigation/Navigation.h"
#include "levelselector/BaseLevelSelector.h"

#include <functional>
#include <set>

namespace WendraGame {

class AdventureMap;
class Camera;
class Card;
class CoinCounterNew;
class CollectibleRewards;
class InventoryActivator;
class InventoryHandler;
class MapCard;
class ColliderRaycaster;
class MapLevelNode;
class ParticleSystem;
class PointsCounter;
struct QuestAssets;
class RadialLevelMenu;
class Renderer;
class ShopInventory;
class ZoomFill;
enum class PauseCause : int32_t;

/// The level selector of the editions that play the adventure map. Its scene holds the user interface; the world
/// is a map scene loaded on top of it and replaced when the child travels. It saves the adventure and the map at
/// every change of scene, on pause and on exit.
class AdventureMapLevelSelector : public BaseLevelSelector {
public:
    static constexpr float ZOOM_OPEN = 6;
    static constexpr float ZOOM_SECONDS = 0.75f;

    static void Describe(Description<AdventureMapLevelSelector>& d);

    static AdventureMapLevelSelector* Instance() { return instance.Get(); }
    static bool HasInstance() { return instance.Get() != nullptr; }
    static bool IsPlayingAdventureMap() { return AdventureMapCards::IsPlayingAdventureMap(); }
    static bool IsCardBlacklisted(int32_t cardID) { return AdventureMapCards::IsCardBlacklisted(cardID); }
    static inline bool AvatarWarping = false;
    static inline bool MapSceneIsChanging = false;
    /// The map that a new adventure begins on instead of the first of the module's maps; a long robot run sets it.
    static inline std::string FirstMap;

    /// Never throws.
    void Save();
    void StartLevelNode(std::shared_ptr<GameLevel> level, MapLevelNode& levelNode);
    /// Opens a shop for the shop card: where a shopkeeper appears, its one shop by the figure; elsewhere the dialog
    /// that lets the child choose a shop.
    void UseShopCard(Card& shopCard);
    /// Saves and opens another screen, through the closing iris when `zoomTransition`.
    void SaveAndChangeScene(SceneName scene, bool allowCancel, bool zoomTransition, Vec3 zoomTarget);
    /// Whether the travelling shopkeeper comes after the level just passed.
    static bool ShopkeeperIsDue();
    /// After that many levels passed in all.
    static bool ShopkeeperIsDue(int passed);
    /// Places the marker to which the shopkeeper comes.
    void CallShopkeeper(Vec3 at);
    /// The child's current pet trots after the figure; a pet changed in the inventory is swapped.
    void HandlePlayerPet();
    void GotoNextMap(Vec3 zoomTarget, AudioClipPtr customSound);
    void GotoPreviousMap(Vec3 zoomTarget, AudioClipPtr customSound);
    void GotoMap(std::string mapName, Vec3 zoomTarget, AudioClipPtr customSound);
    void ZoomAndInvoke(Vec3 zoomTarget, std::function<void()> callback, bool allowCancel, float duration,
                       AudioClipPtr customSound);
    void ZoomOutFrom(Vec3 zoomTarget, float duration);
    bool IsZoomInProgress() const { return zoomTweenID != 0; }
    void CancelZoom();
    bool EnableInputs() const { return enableInputs; }
    void SetEnableInputs(bool enabled);
    void QueueExitAfterMapChange() { queuedAutoExit = true; }
    void VisualizeClick(Vec3 worldPos, NavPathStatus status);
    void SetAvatarWarping(bool enabled) { AvatarWarping = enabled; }
    std::string ChooseNextMap() const;
    /// Removes from the child's level queue the level that the next play levels took from it.
    void ConsumeLevelQueue();
    /// A developer's control: after a yes, the adventure starts again from its first map.
    void ResetMap();
    /// A developer's control: the frame-rate meter on or off.
    void ToggleFPS();
    /// The map rests under an open inventory: its camera, figure and renderers are switched off until it closes.
    void InventoryOpenedOrClosed(bool open);
    const std::string& CurrentSceneName() const { return currentSceneName; }

    bool ExitModule() override;
    /// While the map changes, the exit waits until the new map has loaded.
    bool PostponePlayerExit() override;
    void RecreateNextPlayLevels(bool forceRecreate) override;
    void ProcessLevelCheat() override;
    bool AllowLevelsCheat() const override { return true; }
    /// A card that makes the whole figure bigger makes it a giant, whose steps shake the map.
    bool OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) override;
    void OnAvatarScaleFinished() override;

    std::shared_ptr<MapScenes> mapScenes;
    /// The quests that this module's maps offer.
    std::shared_ptr<QuestAssets> questAssets;
    Ref<CollectibleRewards> collectibleRewards;
    Ref<InventoryHandler> inventory;
    Ref<InventoryActivator> inventoryActivator;
    Ref<MapCard> spinningMapCard;
    /// Shown while a card has made the figure bigger or smaller.
    Ref<SceneObject> revertAvatarScaleButton;
    AudioClipPtr cardUseAudio;
    Ref<SceneObject> shopkeeperCallerTemplate;
    Ref<SceneObject> chooseShopDialog;
    Ref<ShopInventory> singleShopInventory;
    bool zoomCameraDistance = false;
    Ref<RadialLevelMenu> radialLevelMenu;
    Ref<ZoomFill> zoomFill;
    Ref<Camera> guiCamera;
    AudioClipPtr zoomSound;
    Ref<SceneObject> loadingCamera;
    Ref<SceneObject> loadingIcon;
    /// Heard by while a map scene loads, which brings its own listener with its camera.
    Ref<SceneObject> audioListener;
    /// Its counting is off here: the gems that fly to the figure count it on one by one.
    Ref<CoinCounterNew> coinCounter;
    Ref<SceneObject> buttonsHolder;
    /// Its menu opening and its Escape follow the inputs.
    Ref<SceneObject> menuButton;
    /// Shown only while cheats are on.
    Ref<SceneObject> debugButtons;
    Ref<ParticleSystem> clickEffectEmitter;
    Ref<ParticleSystem> unpassableClickEffectEmitter;
    Color walkableEffectColor{0, 1, 0, 1};
    Color partiallyWalkableEffectColor{1, 0.92156863f, 0.015686275f, 1};
    Color nonWalkableEffectColor{1, 0, 0, 1};

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

private:
    void Load();
    Routine LoadMapScene(std::string mapSceneName);
    Routine MapSceneChangeRoutine(std::string mapName);
    void Arrive();
    /// The coins won since the level began fly out of the node as gems.
    void UpdateCoinCounter(const Ref<Transform>& levelTransform);
    void ChangeMapScene(const std::string& sceneName);
    /// Another scene of the edition, at random: neither the current one nor one that failed to load.
    std::optional<std::string> GetRandomMapName() const;
    void PlaceIris(Vec3 zoomTarget);
    void OnPause(bool pauseValue, PauseCause cause);
    bool OnEscapePressed();
    void ShowMapCamera(bool shown);
    void ShowDebugButtons(bool cheatsOn);
    /// Only a card that can be used here may be chosen in the inventory.
    void HandleCardChanged(Ref<Card> card);
    void HandleCardActivated(Ref<Card> card);
    /// Plays the card on the spinning display, after `delay` seconds.
    Routine UseCard(Ref<Card> card, float delay);

    static inline Ref<AdventureMapLevelSelector> instance;

    std::string currentSceneName;
    Ref<AdventureMap> currentMap;
    int zoomTweenID = 0;
    PlayingSound zoomPlayingSound;
    std::function<void()> zoomCallback;
    bool allowZoomCancel = false;
    float gameTimeSinceLastSave = 0;
    bool queuedAutoExit = false;
    bool enableInputs = true;
    /// The scenes that failed to load during this opening; each is tried once.
    std::set<std::string> failedScenes;
    std::vector<Ref<Renderer>> mapRendererList;
    Ref<SceneObject> restingMapCamera;
};

}
