#pragma once

#include "adventuremap/MapObjects.h"
#include "engine/base/Enum.h"
#include "engine/base/Math.h"

namespace WendraGame {

class WalkAroundQuest;

/// How the child's pet gets about on the map. A pet's template carries one kind; the pet only says when to follow.
/// The behaviours keep nothing of their own in the map's content.
class BasePetBehaviour : public SaveableScript {
public:
    static void Describe(Description<BasePetBehaviour>& d);

    bool NeedsToSave() const override { return false; }
    std::optional<Bytes> SerializeBytes() override { return std::nullopt; }
    void DeserializeBytes(ByteSpan) override {}

    /// Sets off after the figure that walks the map.
    virtual void FollowAvatar() = 0;
};

/// A pet that flies after what it follows, circling a point above it and never sinking below half that height.
class FlyingPetBehaviour : public BasePetBehaviour {
public:
    WENDRA_NESTED_ENUM(FlyingMode, int, Simple, Natural);

    static void Describe(Description<FlyingPetBehaviour>& d);

    /// Follows the map's figure; the behaviour runs exactly while it has something to follow.
    void FollowAvatar() override;
    Vec3 FlightPoint() const;

    float flySpeed = 1;
    float maxMoveDistance = 1;
    /// Degrees a second.
    float turningSpeed = 360;
    Vec3 targetOffset{0, 3, 0};
    Ref<Transform> target;
    FlyingMode flyingMode = FlyingMode::Natural;
    float orbitRadius = 1;

protected:
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;

private:
    Vec3 prevPosition{};
    Vec3 currentSpeed{};
    float orbitCounterX = 0;
    float orbitCounterY = 0;
};

/// A pet that walks the ground after the figure, as the map's creatures walk it.
class NavMeshPetBehaviour : public BasePetBehaviour {
public:
    static void Describe(Description<NavMeshPetBehaviour>& d);

    void FollowAvatar() override;

    Ref<WalkAroundQuest> walker;
};

}
