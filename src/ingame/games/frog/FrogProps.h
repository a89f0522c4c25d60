#pragma once

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace WendraGame {

class Material;
class Renderer;
class SpriteRenderer;
struct Sprite;

namespace froggame {

/// One answer flower of the frog game: it glides where the game sends it, floats gently, and carries a bee that flits
/// around its middle, can be held by the frog's tongue, and can escape up and away.
class ScriptFlower : public Component {
public:
    static void Describe(Description<ScriptFlower>& d);

    void MoveFlower(float x, float y, float z, float duration);
    void StartBeeMovement();
    void StopBeeMovement();
    /// The bee leaves for good, up and to the right.
    void BeeEscape();

    std::vector<std::shared_ptr<Sprite>> beeAnimation;
    /// Seconds each bee frame shows.
    float beeAnimationSpeed = 1;
    float flowerMoveMul = 0.00003f;
    Ref<SceneObject> bee;

private:
    void OnCreate() override;
    void OnUpdate() override;
    Routine BeeMovement();

    Ref<SpriteRenderer> beeSpriteRenderer;
    Vec3 movingFrom{0};
    Vec3 movingTo{0};
    double movementStarted = 0;
    float movementDuration = 0;
    int animationIndex = 0;
    float timeSinceLastFrame = 0;
    Vec3 floatingOffset{0};
    float floatingIntervalX = 0;
    float floatingIntervalY = 0;
    bool beeMoving = false;
    Vec3 beeMovingFrom{0};
    Vec3 beeMovingTo{0};
    double beeMovementStarted = 0;
    float beeMovementDuration = 0;
    float flowerZ = 0;
    float beeZ = 0;
    RoutineHandle beeRoutine;
};

/// The grass behind the frog: a gapless row of equal tiles that scrolls left by shares of a tile and wraps after one.
class MovingBackgroundMesh : public Component {
public:
    static void Describe(Description<MovingBackgroundMesh>& d);

    /// By `x` tile widths.
    void MoveGround(float x, float duration);

    float width = 0;

private:
    void OnCreate() override;
    void OnUpdate() override;

    float origX = 0;
    float startX = 0;
    float targetX = 0;
    float movementDuration = 0;
    float timer = 0;
};

/// The ground in front, scrolled by its material's texture offset.
class GroundAnimScript : public Component {
public:
    static void Describe(Description<GroundAnimScript>& d);

    /// By `x` world units.
    void MoveGround(float x, float duration);

private:
    void OnCreate() override;
    void OnUpdate() override;

    std::shared_ptr<Material> material;
    float startX = 0;
    float targetX = 0;
    float movementDuration = 0;
    float timer = 0;
};

/// A piece of ground that glides where it is sent and wraps to the right once it is far enough left.
class ScriptGround : public Component {
public:
    static void Describe(Description<ScriptGround>& d);

    void MoveGround(float x, float y, float z, float duration);
    Vec3 GetPosition() const { return movingTo; }

    float resetTreshold = -3.5f;

private:
    void OnUpdate() override;

    Vec3 movingFrom{0};
    Vec3 movingTo{0};
    double movementStarted = 0;
    float movementDuration = 0;
};

}

}
