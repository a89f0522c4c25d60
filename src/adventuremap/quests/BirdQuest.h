#pragma once

#include "adventuremap/MapObjects.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Layers.h"

#include <vector>

namespace WendraGame {

class Animator;

/// A bird the child has helped: it flies or hops away and is gone for good.
class BirdFlyAway : public SaveableScript {
public:
    static constexpr float FLIGHT_SECONDS = 6;

    static void Describe(Description<BirdFlyAway>& d);

    void Fly();
    void Walk();
    bool Flown() const { return flown; }

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

private:
    void TakeOffTheMap();
    Routine Flight();
    Routine WalkAway();

    bool flown = false;
};

/// The avatar's dance to a tune when the bird's quest is won, round after round until the tune ends; the map's
/// buttons are off while it plays.
class BirdQuestWinningEffects : public Component {
public:
    static void Describe(Description<BirdQuestWinningEffects>& d);

    void WinningDance();

    bool turnToCamera = false;

private:
    Routine SwitchInputsOffNextFrame();
    Routine TurnRound(float seconds);
    Routine EndWithTheTune();
    void KeepDancing();

    Ref<Animator> anim;
};

/// One feather of the bird, grown for good once its progress counter is full.
class BirdFeatherProgress : public Component {
public:
    static void Describe(Description<BirdFeatherProgress>& d);

    void GrowFeather();
    bool FeatherGrown() const { return featherGrown; }

    int32_t type = 0;
    Ref<SceneObject> particleSystem;

protected:
    void OnStart() override;

private:
    bool featherGrown = false;
    Vec3 grownScale{1};
};

/// Keeps a flat mesh lying on the uneven ground below it whenever its object moves.
class LayMeshOnTerrain : public Component {
public:
    static void Describe(Description<LayMeshOnTerrain>& d);

    void Lay();

    LayerMask terrainLayer{0};
    float offset = 0;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    /// How far its object may move before the mesh is laid on the ground again.
    static constexpr float RELAY_DISTANCE = 0.04f;

    std::vector<Vec3> originalVertices;
    Mat4 laidAtMatrix{1};
    uint32_t laidAtVersion = 0;
    bool laidOnce = false;
};

}
