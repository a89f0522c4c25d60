#pragma once

#include "adventuremap/MapObjects.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Event.h"

#include <vector>

namespace WendraGame {

class Animator;
class FightAI;
class NavMeshAgent;

/// A creature of the map that sleeps until a quest wakes it, and then strolls about, or follows the figure or another
/// map object. Asleep it stands still as an obstacle.
class WalkAroundQuest : public SaveableScript {
public:
    static constexpr int SAVE_VERSION = 1;

    static void Describe(Description<WalkAroundQuest>& d);

    bool IsWake() const { return wake; }
    void WakeUp();
    /// With `update`, the animation and the agent follow at once.
    void Sleep(bool update);
    float StopDistance() const { return stopDistance; }
    void SetStopDistance(float distance);
    void StartFollowingNamed(const std::string& name);
    void StartFollowing(Ref<SceneObject> object);
    /// Applies the awake or sleeping state to the agent, obstacle and walkable disc.
    void UpdateAnim();

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    float WalkTime = 5;
    float WalkRange = 10;
    bool followTarget = false;
    Ref<IdentifiableMapObject> target;
    Ref<NavMeshAgent> agent;

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnConversationEnded();

    bool wake = false;
    float timer = 0;
    float stopDistance = -1;
    Ref<Animator> animController;
    bool hasParamSpeed = false;
    Vec3 destination{Math::INFINITE};
    bool waitingForConversation = false;
};

/// Chases its prey one after the other; a caught one is handed to `huntEvent`.
class HuntAI : public SaveableScript {
public:
    static void Describe(Description<HuntAI>& d);

    /// Called on the prey, with the hunter's name.
    void HuntThis(const std::string& hunterName);
    const std::vector<int32_t>& HuntObjects() const { return huntObjects; }

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    float huntDistance = 1;
    Event<Ref<IdentifiableMapObject>> huntEvent;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void StartHunting(HuntAI& prey);
    void RestoreState();

    Ref<WalkAroundQuest> walker;
    Ref<FightAI> fighter;
    std::vector<int32_t> huntObjects;
    Ref<IdentifiableMapObject> currentTarget;
    float stopDistanceWas = 0;
};

/// Six blows at an opponent, after which the opponent's quest steps on.
class FightAI : public SaveableScript {
public:
    static void Describe(Description<FightAI>& d);

    void Fight(Ref<IdentifiableMapObject> opponent);
    bool IsFighting() const { return fighting; }

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    Event<> fightComplete;

private:
    Routine FightSequence();

    bool fighting = false;
    Ref<IdentifiableMapObject> target;
};

/// A figure whose animation switches on for good once a quest wakes it.
class StartAnimQuest : public SaveableScript {
public:
    static void Describe(Description<StartAnimQuest>& d);

    void WakeUp();

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    std::string animName;

protected:
    void OnStart() override;

private:
    void Apply();

    bool wake = false;
};

/// A playful animal: it runs to the player, plays, idles and wanders off.
class AnimalAI : public Component {
public:
    WENDRA_NESTED_ENUM(MoveState, int32_t, Idle = 0, Action = 1, Moving = 2, PlayingWithPlayer = 3);

    static void Describe(Description<AnimalAI>& d);

    /// At the end of each play animation.
    void AnimationFinished();
    MoveState State() const { return moveState; }

    Ref<Transform> player;
    Ref<Animator> animator;
    Ref<NavMeshAgent> navMeshAgent;

protected:
    void OnUpdate() override;

private:
    void StartState(AnimationId state, const char* message);
    void UpdateMoveAnimation(float speed);
    void PickMoveTarget();
    bool Arrived() const;

    AnimationId currentState;
    MoveState moveState = MoveState::PlayingWithPlayer;
    float actionTimer = 0;
    // Its own stream: an animal draws on frames whose count depends on how long the ground takes to bake, and the
    // map's spawns and quests must draw the same whatever it does.
    RandomSource random;
};

}
