#pragma once

#include "adventuremap/MapObjects.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace WendraGame {

class Camera;
class CanvasLabel;
class Material;
class RectTransform;

/// Shows only the pieces of the ground that the map's camera can see; their colliders live apart, so the ground stays
/// solid for physics and navigation wherever it is not drawn. Without listed pieces it cuts its own object's mesh
/// into a grid of pieces when it is created.
class TerrainChunks : public Component {
public:
    static void Describe(Description<TerrainChunks>& d);

    /// Whether a box lies wholly outside a view: all its corners behind one plane, or all the view's corners
    /// beyond one of its faces.
    static bool IsOutside(const Bounds& box, const std::array<Vec4, 6>& planes, const std::array<Vec3, 8>& corners);

    std::vector<Ref<SceneObject>> terrainChunks;
    std::shared_ptr<Material> lowQualityTerrainMat;
    float chunkExtraHeight = 10;
    Ref<Camera> mapCamera;
    Ref<Transform> waterPlane;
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
    void KeepCollidersApart();
    void Cull();

    std::vector<Bounds> chunkBounds;
    Vec3 lastCameraPos{-10000};
    Quat lastCameraRotation{};
};

/// Turns a flat picture to the camera and spins a decoration.
class MapBillboard : public Component {
public:
    static void Describe(Description<MapBillboard>& d);

    Ref<Transform> billboard;
    Ref<Transform> autoRotated;
    Vec3 autoRotationSpeed{0};

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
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
