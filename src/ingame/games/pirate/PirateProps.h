#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace WendraGame {
class Animator;
class BaseAvatar;
class ParticleSystem;
class SpriteRenderer;
struct Sprite;
}

namespace WendraGame::pirategame {

/// A powder barrel whose fuse burns in the losing ending. Its own animation is the burning.
class Barrel : public Component {
public:
    Ref<ParticleSystem> sparkEffect;

private:
    void OnCreate() override;
};

/// The captain's escape: he opens a parachute as his balloon bursts, and floats down out of the picture.
class Parachute : public Component {
public:
    static constexpr AnimationId AVATAR_PARACHUTE_TRIGGER_ID{"DeployParachute"};
    static constexpr float VERTICAL_DROP_SPEED = 4.0f;
    static constexpr float DROP_DISTANCE = 40.0f;
    static constexpr float FOLDED_SCALE = 0.01f;

    static void Describe(Description<Parachute>& d);

    void Deploy();

    Ref<BaseAvatar> avatar;
    /// A wearable item.
    Ref<SceneObject> parachuteItem;
    Vec3 droppingSpeed{0, -VERTICAL_DROP_SPEED, 0};
    Ref<Animator> animator;
    Ref<SceneObject> instantiatedParachuteObject;

private:
    void OnUpdate() override;
};

/// A sound when a collision begins.
class CollisionSound : public Component, public PhysicsListener {
public:
    static void Describe(Description<CollisionSound>& d);

    AudioClipPtr sound;

private:
    void OnCollisionEnter(const Collision& collision) override;
};

/// Gives a balloon's body one of its looks at random, so that the sky is not full of one balloon.
class BalloonLook : public Component {
public:
    static void Describe(Description<BalloonLook>& d);

    std::vector<std::shared_ptr<Sprite>> looks;

private:
    void OnCreate() override;
};

/// Draws a rope through the links of its chain, whatever the physics does with them.
class RopeLine : public Component {
public:
    static void Describe(Description<RopeLine>& d);

    /// From one end to the other.
    std::vector<Ref<Transform>> links;

private:
    void OnLateUpdate() override;
};

/// A flip-book figure: now and then it plays its pictures forwards and back, twice, and rests on the first one.
class Pirate : public Component {
public:
    static constexpr float FRAME_SECONDS = 0.15f, REST_LEAST = 5, REST_MOST = 10;

    static void Describe(Description<Pirate>& d);

    void SetTexture(const std::shared_ptr<Sprite>& texture);
    Routine Animate();
    /// The pictures one cycle shows, in order, the resting one last.
    std::vector<std::shared_ptr<Sprite>> Cycle() const;

    std::shared_ptr<Sprite> idleTexture;
    std::vector<std::shared_ptr<Sprite>> animationTextures;
    RoutineHandle animationRoutine;

private:
    void OnStart() override;
    void OnFixedUpdate() override;
};

}
