#pragma once

#include "economy/ScreenExits.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "levelselector/BaseLevelSelector.h"
#include "levelselector/map/MapScreenGrid.h"

namespace WendraGame {

class Camera;
class Card;
class CoinCounterNew;
class InventoryActivator;
class InventoryHandler;
class MapCard;
class MapLevelBatch;
class MapLevelCreator;
namespace levelselector {
class MapPath;
}
class MapPawn;
class ParticleSystem;
class Scroll;
class TreasureChest;
class ZoomFill;
struct MouseClickedEvent;

/// The map-screen selector: a paper map that unrolls batch by batch, with the child's avatar walking along drawn
/// paths to the level, shop, sticker-book and chest pawns that stand on its cells. Only the newest batch offers its
/// levels; finishing one of them makes the next visit lay out the next batch further right.
class MapScreen : public BaseLevelSelector, public IObserver {
public:
    static constexpr float DEFAULT_SAVE_LEVEL_DELAY = 3.0f;
    static constexpr int SCROLL_EXTRA_COLUMNS = 10;
    static constexpr float SCROLL_FADE_OUT_DISTANCE_FOR_PAWNS = 1.0f;
    static constexpr float MASS_LIMIT_OF_HEAVY_DECORATOR = 1.0f;
    static constexpr float WALKING_SPEED = 10;
    static constexpr float GIANT_WALKING_SPEED = 7.5f;
    static constexpr float IRIS_SECONDS = 0.75f;

    static void Describe(Description<MapScreen>& d);

    static Ref<MapScreen> Instance() { return instance; }
    /// A map card that another screen handed over, to be used when the map next starts.
    static inline Ref<Card>& UseCardQueue = ScreenExits::mapCardQueue;
    static inline int lastCoinCount = 0;
    /// The player-data code calls this when the current player leaves.
    static void PlayerChanged();
    static void IgnoreTerrainCollisions(bool ignore);

    bool EnableInputs() const { return enableInputs; }
    void SetEnableInputs(bool value);
    bool GiantMode() const { return giantMode; }
    void SetGiantMode(bool value);
    bool AnimatingCard = false;

    bool ExitModule() override;
    bool OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) override;
    void OnAvatarScaleFinished() override;
    void Notify(const Component& sender) override;
    void RecreateNextPlayLevels(bool forceRecreate) override;

    void OpenMenu();
    void MenusClosed(Ref<SceneObject> lastMenu);
    bool OnEscPressed();
    void UpdateDecoratorColliders();
    void UpdateGridCellSize();
    void UpdatePathFinder();
    Ref<SceneObject> FindButton(std::string_view name) const;

    // Start-up and batches.
    Routine InitializeGame();
    Ref<MapLevelBatch> CreateNextLevel();
    Routine ScrollTo(Ref<MapLevelBatch> level, bool animate);
    Routine ScrollTo(int column, bool animate);
    Routine PlayLevelCreation(Ref<MapLevelBatch> level, bool useAnimations);
    Routine PlayLevelAppearCinematics(Ref<MapLevelBatch> level);
    void CreateTreasureChest(const std::string& prefabName);
    void HandleNoMoreLevels();
    void PlayOnNewMapClicked();

    // The saved layout.
    void SaveLevels();
    void LoadLevels();
    void DelayedSaveLevels(float delay);
    void StopDelayedSaveLevels();

    // Taps, walks and choices.
    void HandleScrollClicked(const MouseClickedEvent& event);
    void HandlePawnSelected(Ref<MapPawn> pawn, Ref<MapLevelBatch> levelBatch);
    Ref<levelselector::MapPath> GetPathBetween(const MapScreenGrid::Coordinate& a, const MapScreenGrid::Coordinate& b,
                                               bool useStraightLine);
    Routine MovePlayerTo(MapScreenGrid::Coordinate targetCoordinate, bool useStraightLine);
    Routine MovePlayerAlong(Ref<levelselector::MapPath> path);
    Routine FadeOutNonFootstepPaths(Ref<MapLevelBatch> levelBatch, float duration, bool destroyAfter);
    static void SetLevelPawnsActive(MapLevelBatch& lastLevelBatch, bool active);
    Routine SelectLevelPawn(Ref<MapPawn> pawn, Ref<MapLevelBatch> levelBatch);
    Routine SelectPawn(Ref<MapPawn> pawn);
    Routine ZoomToTarget(Ref<MapPawn> targetPawn);
    void ActivateLevelPawn(Ref<MapPawn> selectedPawn);
    void ActivateTreasureChest(Ref<MapPawn> treasureChestPawn);
    void HandleTreasureChestClosing(Ref<TreasureChest> chest);
    Routine CreateLevelAfterTreasureChest(Ref<TreasureChest> chest);
    Routine PlaySmokeEffect(Ref<MapPawn> targetPawn);
    void InitializeFootstepEffects();
    bool AvatarIsMoving() const { return avatarIsMoving; }

    // Cards and coins.
    void HandleCardActivated(Ref<Card> card);
    void HandleCardChanged(Ref<Card> card);
    Routine UseCard(Ref<Card> card);
    void UpdateReceivedCoinCount(bool showCoinMarker);

    Ref<InventoryActivator> inventoryActivator;
    Ref<InventoryHandler> inventory;
    Ref<Transform> playerPawn;
    Ref<Camera> scrollCamera;
    Ref<ZoomFill> zoom;
    Ref<Scroll> scroll;
    Ref<MapScreenGrid> grid;
    AudioClipPtr levelShowAudioClip;
    Ref<MapCard> spinningMapCard;
    Ref<MapLevelCreator> levelCreator;
    Ref<CoinCounterNew> coinCounter;
    Ref<SceneObject> coinCountChangeIndicator;
    Ref<Transform> coinCounterPosition;
    AudioClipPtr cardUseAudio;
    Ref<SceneObject> footstepParticlePrefab;
    Ref<ParticleSystem> clickEffectEmitter;
    Ref<ParticleSystem> appearEffect;
    Color walkableEffectColor{0, 1, 0, 1};
    Color nonWalkableEffectColor{1, 0, 0, 1};
    Ref<SceneObject> revertAvatarScaleButton;
    std::string treasureChestName;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    /// What Escape does during a walk, and what a pawn that could not start its activity needs too.
    void CancelSelection(MapLevelBatch& levelBatch);
    void RecordChestOpened(Ref<TreasureChest> chest);

    static inline Ref<MapScreen> instance;

    bool enableInputs = true;
    Ref<SceneObject> menuButton;
    Ref<SceneObject> inventoryButton;
    Ref<SceneObject> avatarButton;
    RoutineHandle delayedSaveLevelRoutine;
    bool giantMode = false;
    Ref<Transform> leftFoot, rightFoot;
    Ref<SceneObject> leftFootParticles, rightFootParticles;
    bool avatarIsMoving = false;
    bool isEscapePressed = false;
};

}
