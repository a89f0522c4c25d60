#pragma once

#include "engine/base/Curve.h"
#include "engine/tween/Tween.h"
#include "ingame/games/temple/TempleFloor.h"
#include "ingame/games/temple/TempleGameParams.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {
class AnimatorLookAtTarget;
class AvatarAnimationAdjuster;
class CanvasGroup;
class Label;
class Light;
struct SoundSet;
struct Sprite;
class TempleGameAdaptation;
struct BaseEvent;
}

namespace WendraGame::templegame {

class TempleGameLadder;
class TempleTrialObject;

WENDRA_ENUM(MapBorders, uint8_t, NONE = 0, UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8, ALL = 15);

/// The stone floor of a temple room. The avatar stands on one tile; each trial stands its answer symbols on tiles
/// around it and shows a hint sentence that names one of them. A right answer walks or jumps the avatar there and
/// the floor changes, tiles sinking away or rising again, more often the farther they are from the avatar; a wrong
/// tile sinks, and the avatar steps back. A hidden goal tile pulls the answers across the room. At the end a ladder
/// comes down, the avatar puts its torch down and is reeled up out of the room.
class TempleGame : public BaseTrialGame {
public:
    using ModuleParams = TempleGameParams;

    static constexpr int NEW_GOAL_BETWEEN_TRIALS_MIN = 2;
    static constexpr int NEW_GOAL_BETWEEN_TRIALS_MAX = 4;
    static constexpr int MIN_TILE_DISTANCE_FOR_JUMP = 2;
    static constexpr int SEARCH_RADIUS = 4;

    static void Describe(Description<TempleGame>& d);

    /// A reach that is not one of the eight neighbouring tiles.
    static bool IsJumpRequired(int playerX, int playerY, int targetX, int targetY);
    /// Whether `other` lies behind `from`, on the ground.
    static bool IsBehindTransform(const Transform& from, const Transform& other);

    std::optional<TrialItems> GenerateTrial() override;
    /// Picks the near or the far wording of the hint's first "(near/far)" group for the target's tile.
    void FormatHintText(int targetX, int targetY, std::string& hint) const;
    void SetBannerVisible(bool visible);
    /// From a tap on a symbol's medallion or word.
    void ItemClicked(const BaseEvent& e);
    Routine CorrectAnswerAnimRoutine(Ref<TempleTrialObject> symbol, Vec3 targetPos);
    Routine WrongAnswerAnimRoutine(Ref<TempleTrialObject> symbol, Vec3 targetPos, Ref<TempleTile> tile);
    void PlayCorrectAnswerAnim(Ref<TempleTrialObject> symbol, Vec3 targetPos);
    void PlayWrongAnswerAnim(Ref<TempleTrialObject> symbol, Vec3 targetPos, Ref<TempleTile> tile);
    void UpdateCamera(bool smoothly);
    /// Where the camera is heading: above the avatar, within the room's extents.
    Vec3 CameraGoal() const;
    void FacePlayer(Vec3 target);
    void FacePlayerAndFollow(Ref<Transform> target, bool eyesOnly);
    void ShowDynamicLightAt(Vec3 position, Color color, float fadeDuration, float fadeDelay);
    void HideDynamicLight();
    /// The scene binds this to the pause of the answers.
    void OnSetTrialItemsVisible(bool visible);
    const std::vector<Ref<TempleTrialObject>>& TrialSymbols() const { return trialSymbols; }
    std::optional<Rect> CharacterOnScreen() const override;

    // The floor (TempleFloor.cpp).
    void GenerateTileMap();
    Ref<SceneObject> GetTileTemplate() const;
    void ApplyTheme(const TempleGameTheme& theme);
    void RandomPlayerPosition();
    void RandomGoalPosition();
    Routine AnimateFloorTiles(float delay);
    void MakeSomeTilesUnusable(bool avoidNearPlayer, bool usableOnlyNearPlayer);
    void FindNearTiles(int x0, int y0, std::vector<Ref<TempleTile>>& found, int searchRadius, bool sortByDistance,
                       bool includeOnlyUsableTiles, bool preferHorizontalLayout) const;
    Ref<TempleTile> GetTile(int x, int y) const;
    Vec3 GetWorldPosForTile(int x, int y, float height) const;
    bool GetTileForWorldPos(Vec3 position, int& x, int& y) const;

    // Set in the scene.
    std::vector<TempleGameTheme> themes;
    Ref<Transform> playerWrapper;
    AnimationCurve unusableTilesSpread;
    Ref<SceneObject> banner;
    Ref<Label> bannerText;
    AnimationCurve adaptationDistractorCurve = AnimationCurve::Linear(0, 0, 1, 1);
    Ref<SceneObject> smokePuffTemplate;
    std::shared_ptr<Sprite> missingSymbolSprite;
    AnimationCurve playerJumpCurve;
    float jumpDuration = 1;
    float jumpHeight = 2;
    float idleRotationDelay = 1;
    Ref<TempleGameLadder> ladder;
    float avatarHeadTrackingSpeed = 1;
    Ref<Light> torchLight;
    Ref<Transform> avatarForwardPoint;
    /// Given to the avatar unless it carries something in its left hand already.
    Ref<SceneObject> torchTemplate;
    Ref<Transform> torchIKTarget;
    Ref<Transform> torchIKTargetNewAvatar;
    std::shared_ptr<SoundSet> jumpSound, landingSound, footstepSounds, tileFallSound;
    AudioClipPtr smokePuffSound;
    Ref<Light> dynamicLight;
    Color lightColorCorrect{0, 1, 0, 1};
    Color lightColorWrong{1, 0, 0, 1};
    float lightFadeDuration = 1;
    float lightFadeDelay = 0;
    Ref<Camera> movingCamera;
    Vec2 cameraExtentsMin{0};
    Vec2 cameraExtentsMax{0};
    Vec3 cameraOffsetFromPlayer{0};
    float cameraTrackingSmooth = 0.3f;
    std::vector<Ref<SceneObject>> tileTemplates;
    Ref<Transform> tileHolder;
    float heightVariation = 0;
    std::vector<Ref<MeshRenderer>> wallRenderers;
    int mapSizeInTiles = 16;
    float heightNoiseScale = 1;
    float rotationVariation = 5;
    float floorTileAnimDuration = 1;

    // The state of the room.
    std::optional<TempleGameTheme> theme;
    std::vector<Ref<TempleTile>> tiles;
    std::vector<Ref<TempleTile>> nearTiles;
    int currentPlayerX = 0, currentPlayerY = 0;
    int lastPlayerX = 0, lastPlayerY = 0;
    int goalTileX = 0, goalTileY = 0;
    int newGoalTimer = 0;
    float idleRotationTimer = 0;
    bool abortEndAnimation = false;
    bool useTextItems = false;
    Vec3 cameraVelocity{0};
    Vec3 cameraTargetPos{0};
    /// Where the camera's smoothing has brought it, and where it is shown: while it creeps, in calm steps.
    Vec3 cameraSmoothed{0};
    Vec3 cameraShown{0};
    Ref<AnimatorLookAtTarget> avatarIKTarget;
    Ref<Animator> avatarAnimator;
    Ref<AvatarAnimationAdjuster> avatarAdjuster;
    Ref<Transform> torch;
    TempleGameAdaptation* templeAdaptation = nullptr;

private:
    void SetUpGame() override;
    void StartGame() override;
    void UpdateGame() override;
    void TearDownGame() override { HideDynamicLight(); }
    void OnLateUpdate() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    Routine PlayEndingAnimationRoutine() override;

    void SetUpAvatar();
    /// Near tiles for the symbols; with none, the ring around the avatar is raised.
    void SearchTilesForTrial(size_t itemCount);
    void SteerTargetToGoal(TrialItems& items, size_t placed) const;
    /// In levels of words, puts first the tiles whose words' plates lie in view, clear of each other and of the
    /// avatar, as the camera will see them once it has come to rest; with too few of them, the nearest of the rest
    /// follow, so that every item still gets a tile.
    void KeepWordsApart(const TrialItems& items);
    std::string WordOf(const TrialItem& item) const;
    /// The font size, in world units, at which a word at that place shows its capitals at the readable share of the
    /// screen's height. The camera must stand at its goal.
    float ReadableWordSize(Vec3 at) const;
    Ref<TempleTrialObject> PlaceSymbol(const TrialItemPtr& item, const Ref<TempleTile>& tile,
                                       std::vector<Ref<Label>>& texts);
    Routine ActivateBannerRoutine();
    Routine JumpRoutine(Vec3 target);
    void PlaySound(const std::shared_ptr<SoundSet>& sound, float volume, float minPitch, float maxPitch) const;

    // TempleEnding.cpp
    void DropTorch(int ladderX);
    void PutOutTorch();
    void PlayTempleVictory();

    Ref<CanvasGroup> bannerGroup;
    float dynamicLightIntensity = 1;
    Tween lightTween;
    std::vector<Ref<TempleTrialObject>> trialSymbols;
    std::optional<Vec3> jumpFrom;
};

}
