#pragma once

#include "adventuremap/MapObjects.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/visibility/SphereVisibility.h"

#include <memory>
#include <optional>

namespace WendraGame {

class Camera;
class CanvasLabel;
class Material;
class MeshRenderer;
class RectTransform;
class Renderer;
class SpriteRenderer;

/// Shows only the pieces of the ground that the map's camera can see; their colliders live apart, so the ground stays
/// solid for physics and navigation wherever it is not drawn. Without listed pieces it cuts its own object's mesh
/// into a grid of pieces when it is created.
class TerrainChunks : public Component {
public:
    static void Describe(Description<TerrainChunks>& d);

    /// Whether a box lies wholly outside a view: all its corners behind one plane, or all the view's corners
    /// beyond one of its faces.
    static bool IsOutside(const Bounds& box, const std::array<Vec4, 6>& planes, const std::array<Vec3, 8>& corners);

    /// Whether the ground covers every pixel of the map camera's view as things stand: the camera is above the
    /// ground's highest point, looking down; for some level, the rays through the corners of the view meet it within
    /// the ground's rectangle, before the far plane, where the ground is nowhere lower than that level; and each piece
    /// that reaches into the view is drawn, solid. Every ray of the view then goes from above the ground's one sheet
    /// to below it within its rectangle, so it crosses the sheet, and the first crossing faces the camera.
    bool CoversView() const;
    /// How many squares the ground's grid of lowest points has on a side.
    static constexpr int FLOOR_GRID = 32;

    std::vector<Ref<SceneObject>> terrainChunks;
    std::shared_ptr<Material> lowQualityTerrainMat;
    float chunkExtraHeight = 10;
    Ref<Camera> mapCamera;
    Ref<Transform> waterPlane;
    /// A solid floor laid over the ground, as in a room: the pieces that lie wholly under it, seen from above, are not
    /// drawn, and count as covering the view, since the floor does.
    Ref<MeshRenderer> coveredBy;
    /// How the object's own mesh is cut when no pieces are listed.
    int pieceColumns = 1;
    int pieceRows = 1;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void CutOwnMesh();
    void MeasurePieces();
    void MeasureSheet();
    void MeasureSheetAnew();
    /// The square of the grid of lowest points that holds a place in x and z, or the nearest one.
    glm::ivec2 SquareAt(Vec2 place) const;
    /// The part of `CoversView` that depends on the camera alone: the rays through the view reach the ground within
    /// its rectangle, from above it.
    bool GroundMeetsEveryRay(const Camera& camera) const;
    void KeepCollidersApart();
    /// Marks the pieces under `coveredBy`, once the pieces are measured.
    void MeasureCover();
    void Cull();
    /// Every piece is there while a bake gathers the walkable ground, so that where the figure can walk does not
    /// depend on where the camera looks.
    void ShowAllForBake(bool collecting);

    std::vector<Bounds> chunkBounds;
    /// The ground's rectangle in x and z, when its pieces make one sheet over it, as a height field does: every
    /// triangle turned the same way, so that none folds back over another, and together as large as the rectangle,
    /// so that there is no hole. With its lowest and highest points.
    std::optional<Rect> sheet;
    float lowest = 0;
    float highest = 0;
    /// The sheet's lowest point in each square of a grid over its rectangle, row by row along z.
    std::vector<float> floors;
    /// The drawing of each piece and its box, which stays where it was made, as the pieces' colliders do.
    struct Piece {
        Ref<MeshRenderer> renderer;
        Bounds bounds;
        bool covered = false;
    };
    std::vector<Piece> pieces;
    /// For each of `terrainChunks`, whether it lies under `coveredBy`.
    std::vector<bool> coveredChunks;
    /// Whether the rays through the view met the ground within its rectangle, for the camera's world-to-clip matrix
    /// that they were cast for: a camera at rest asks again every frame.
    mutable std::optional<std::pair<Mat4, bool>> groundMet;
    Vec3 lastCameraPos{-10000};
    Quat lastCameraRotation{};
};

/// Turns a flat picture to the camera and spins a decoration. With a manager in the scene, only while the picture
/// can be seen: out of view, the picture and its shadow are not drawn.
class MapBillboard : public Component {
public:
    static void Describe(Description<MapBillboard>& d);

    bool IsVisible() const { return _isVisible; }
    /// Shows or hides the turned part and the shadow.
    void IsVisible(bool visible);
    /// Turns `billboard` to look along the camera and spins `autoRotated` by that many seconds' worth.
    void Face(Vec3 cameraForward, float seconds);

    Ref<Transform> billboard;
    Ref<Transform> autoRotated;
    Vec3 autoRotationSpeed{0};
    float cullingRadius = 2.5f;
    Ref<SpriteRenderer> shadow;
    LayerMask terrainLayer{0};
    float shadowOffset = 0.1f;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void LayShadow();

    bool _isVisible = true;
    /// Those that it switched off when it was hidden, and only those, come back when it is shown.
    std::vector<Ref<Renderer>> hiddenRenderers;
};

/// The one in each map scene that turns its billboards and hides those out of the camera's view. The engine's
/// sphere visibility tells it which come into view and which leave it, so no billboard is tested on its own.
class MapBillboardManager : public Component {
public:
    static void Describe(Description<MapBillboardManager>& d);

    static MapBillboardManager* Instance() { return instance.Get(); }
    static bool HasInstance() { return static_cast<bool>(instance); }

    /// One already in the list is left as it is.
    void RegisterBillboard(MapBillboard* billboard);
    void UnregisterBillboard(MapBillboard* billboard);
    int BillboardCount() const { return billboardCount; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    void Rebuild();
    /// A billboard that walks about keeps its sphere with it.
    void FollowMovedBillboards();
    Routine ShowAfterTwoFrames();
    void OnStateChanged(const SphereVisibilityChange& change);

    static inline Ref<MapBillboardManager> instance;

    std::vector<Ref<MapBillboard>> billboards;
    Ref<Camera> mainCam;
    std::unique_ptr<SphereVisibility> cullingGroup;
    std::vector<BoundingSphere> cullingSpheres;
    bool rebuildCulling = false;
    int billboardCount = 0;
};

/// Puts its object on the ground, a little above it, and can tilt it to the ground's slope. With `runtime` it
/// follows the ground whenever something moves it; otherwise it settles once.
class PlaceOnTerrain : public Component {
public:
    struct Placement {
        Vec3 point{0};
        Vec3 normal{0, 1, 0};
        int layer = 0;
        bool found = false;
    };

    static void Describe(Description<PlaceOnTerrain>& d);

    /// Nine rays straight down in a grid `spacing` apart. The point and layer are those under the middle ray; the
    /// normal is the mean of all nine, or straight up, and the placement not found, when any ray misses.
    static Placement GetTerrainPlacement(Vec3 start, LayerMask mask, float spacing);
    /// Where a copy of `original` made at `position` stands: on the terrain straight below (or above, within 5),
    /// lifted by the template's own offset when it carries this component. Unchanged off the terrain.
    static Vec3 SpawnPoint(Vec3 position, const SceneObject& original);

    Vec3 offset{0, 0.1f, 0};
    LayerMask terrainLayer{0};
    bool runtime = false;
    bool Align = false;
    float normalSampleArea = 0.5f;
    /// From 0, the ground's slope, to 1, upright.
    float forceUpright = 0;
    Vec3 rayStart{0, 30, 0};
    bool aligned = false;

protected:
    void OnUpdate() override;

private:
    void Place();

    /// The transform's version after the last placement, so that only a move by something else places it again.
    std::optional<uint32_t> placedVersion;
};

/// Marks where scenery was scattered when a map was made; it does nothing while the game runs.
class PropGenerator : public Component {
public:
    static void Describe(Description<PropGenerator>&) {}
};

/// Marks one piece of scattered scenery; it does nothing while the game runs.
class PropPlacement : public Component {
public:
    static void Describe(Description<PropPlacement>&) {}
};

/// Keeps a flat shadow on the ground under a moving object, tilted to the slope. It probes the ground again only
/// once the object has moved a little or turned.
class AlignedBlobShadow : public Component {
public:
    static void Describe(Description<AlignedBlobShadow>& d);

    Ref<Transform> target;
    LayerMask terrainLayer{0};
    float terrainOffset = 0.1f;
    float normalSampleArea = 0.5f;
    float updateThreshold = 0.1f;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    float HeadingOf(const Transform& followed) const;
    void Orient(Vec3 at, float heading);

    Vec3 lastOrientPos{0};
    float lastOrientAngle = 0;
    float lastHeightDiff = 0;
};

/// Gives its object a random heading once; the map's saved content remembers that it did, so a visit that is
/// loaded again keeps the heading it was left with.
class RandomAngle : public SaveableScript {
public:
    static void Describe(Description<RandomAngle>& d);

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    bool rotated = false;

protected:
    void OnEnable() override;
};

/// Particles, sounds and a growing scale when its object first shows up, once; the map's saved content remembers
/// that it played. Particles show within 30 units of the figure and sounds within 20.
class AppearEffect : public SaveableScript {
public:
    static void Describe(Description<AppearEffect>& d);

    /// Backwards, the object shrinks away instead. Nothing once it has played.
    void PlayEffect(bool reverse);
    void ResetAppear() { appearAnimPlayed = false; }

    std::optional<Bytes> SerializeBytes() override { return Bytes{static_cast<uint8_t>(appearAnimPlayed ? 1 : 0)}; }
    void DeserializeBytes(ByteSpan bytes) override { appearAnimPlayed = !bytes.empty() && bytes[0] == 1; }

    Ref<SceneObject> appearParticlesTemplate;
    AudioClipPtr appearSound;
    std::vector<AudioClipPtr> additionalSounds;
    bool appearAnimPlayed = false;
    bool playOnStart = true;
    float destroyAfterSeconds = 2;
    Vec3 effectOffset{0};
    Ref<Transform> scaleTweenTransform;
    float scaleTweenDuration = 1;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Play(bool reverse);

    int scaleTweenID = 0;
};

/// The map's score: it slides into view when points are added, counts up with a tick, and slides away again. The
/// score is kept in the player's progress.
class PointsCounter : public Component {
public:
    static void Describe(Description<PointsCounter>& d);

    /// Only where the edition collects points.
    static void Increase(int points);
    void IncreaseA(int points);
    static int StoredScore();

    AudioClipPtr sound;
    Ref<CanvasLabel> text;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    static inline Ref<PointsCounter> counter;

    float visibleValue = 0;
    int visibleValueTarget = 0;
    int visibleValueLastInt = 0;
    int valueBeforeLastIncrease = 0;
    float numberVelocity = 0;
    float visibleTimer = 0;
    float yValueWhenVisible = 0;
    Vec2 textVelocity{0};
};

}
