#pragma once

#include "ingame/games/flow/FlowScenery.h"
#include "ingame/games/flow/Worm.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

#include <deque>

namespace WendraGame {

class Animator;
class AudioSource;
class Material;
class Renderer;
class StillBackdrop;

namespace flowgame {

/// Under the sea, the child in a submarine and a glowing worm that follows the pointer. The answers float in a ring
/// around the middle; the child taps one, and the worm rushes to it and eats it: a right one bursts into bubbles, a
/// wrong one into a murky cloud. Every right answer counts towards the worm's growth over many levels. The seabed
/// flows slowly past and the camera drifts after the worm. At the end the child dances, the submarine's engine starts
/// and it rises away, and the worm swims off the top.
class FlowGame : public BaseTrialGame {
public:
    /// One item waiting to be eaten.
    struct EatableTarget {
        Ref<BaseTrialObject> target;
        bool isCorrect = false;
        int wormProgressIncrement = 0;

        bool operator==(const EatableTarget&) const = default;
    };

    static inline float DEFAULT_CAMERA_SPEED = 0.175f;

    static void Describe(Description<FlowGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    bool OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) override;

    /// Queues the item for the worm; an equal entry already queued is refused.
    void Eat(Ref<BaseTrialObject> trialObject, bool isCorrect, int wormProgressIncrement);
    void PlayAvatarReaction(bool answerCorrect);
    /// What happens to an item that leaves the trial: the one being tapped goes to the worm, any other fades.
    void FadeOrEat(Ref<SceneObject> item, float fadeTime, float delay);
    const std::deque<EatableTarget>& EatingQueue() const { return eatingQueue; }
    bool Eating() const { return eatingRoutine.IsRunning(); }

    Ref<SceneObject> submarine;
    Ref<Worm> worm;
    std::shared_ptr<AudioClip> subEngineSound;
    std::shared_ptr<AudioClip> subEngineStartSound;
    Ref<SceneObject> engineBubbles;
    int levelProgress = 0;
    Ref<Renderer> terrainRenderer;
    float terrainScrollSpeed = 1;
    Vec2 scrollingTerrainOffset{0};
    float cameraSpeed = DEFAULT_CAMERA_SPEED;
    Ref<Camera> mainCamera;
    Ref<Camera> backgroundCamera;
    /// The still picture of the background camera's view, which shows what the after-frame step moved.
    Ref<StillBackdrop> stillSeabed;
    Ref<Animator> avatarAnimator;
    std::vector<std::string> correctAnimationTriggers{"Correct1", "Correct2", "Correct3"};
    std::vector<std::string> wrongAnimationTriggers{"Wrong1", "Wrong2", "Wrong3"};

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void SetUpGame() override;
    void StartGame() override;
    void TearDownGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    Routine PlayEndingAnimationRoutine() override;

    void GenerateBackgroundDecors();
    void ShowDrift(float dt);
    void FollowWithStillSeabed();
    Routine EatRoutine();
    Routine SubMove();
    Routine FadeSound(Ref<AudioSource> sound, float targetVolume, float duration, bool stopWhenDone);

    std::deque<EatableTarget> eatingQueue;
    RoutineHandle eatingRoutine;
    std::shared_ptr<Material> terrainMatInstance;
    /// Where the camera's follow has brought the main camera, in logical units; the cameras show it, and the seabed
    /// the flowing offset, in steps (ShowDrift).
    std::optional<Vec2> cameraPlace;
    CalmSteps driftSteps;
    /// Whether the still picture takes its late update after the module's.
    bool stillSeabedFollows = false;
};

/// Bursts what the worm has reached, and lets it go once it is digested.
class FlowTrialBehaviour : public BaseTrialBehaviour {
public:
    static void Describe(Description<FlowTrialBehaviour>& d);

    void HandleWormMovementFinishing(Ref<Worm> eater, Worm::WormState stateFrom, Worm::WormState stateTo);

    Ref<SceneObject> murkyCloudBurstPrefab;
    Ref<SceneObject> bubbleBurstPrefab;
    Ref<Worm> worm;
    bool wasCorrect = false;

protected:
    void OnCreate() override;

private:
    Ref<FlowGame> flowGameModule;
};

/// Knows which item is being tapped, so that the game gives that one to the worm instead of fading it.
class FlowItemBehaviour : public BaseItemBehaviour {
public:
    void ItemClicked(const BaseEvent& e) override;
    void MarkSelectedItem(Ref<BaseTrialObject> trialObject) override;
    void DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime = ITEM_FADE_TIME, float delay = 0) override;

    Ref<BaseTrialObject> CurrentlyClickedObject;

protected:
    void OnCreate() override;

private:
    Ref<FlowGame> flowGameModule;
};

}

}
