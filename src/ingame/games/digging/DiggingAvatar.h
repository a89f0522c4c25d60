#pragma once

#include "core/sound/BaseSoundEngine.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Color.h"
#include "engine/routine/Routine.h"
#include "ingame/games/digging/BlockGrid.h"

namespace WendraGame {
class Animator;
class BaseItemFactory;
class Camera;
class EyeFollower;
class ParticleSystem;
}

namespace WendraGame::digging {

/// The child's figure as it digs: a shovel in the left hand for earth, a pick in the right one for rock, a walk through
/// dug tunnels and a recoil from a rock. Between steps its eyes wander over the answers and around.
class DiggingGameAvatar : public Component {
public:
    static constexpr AnimationId DIG{"Dig"}, ROCK{"Rock"}, WALKING{"Walking"}, WRONG{"Wrong"};
    /// The cell width that the particles' own values suit.
    static constexpr float PARTICLE_CELL = 0.2857143f;

    static void Describe(Description<DiggingGameAvatar>& d);

    // Each is started by the digger and waited for; a step lasts `movementTime`.
    Routine DigDirt(DigStep direction, float movementTime, float blockSize);
    Routine DigRock(Ref<Transform> rock, DigStep direction, float movementTime, float blockSize);
    Routine HitObstacle(Ref<Transform> obstacle, float obstacleSize, Color obstacleColor);
    Routine Walk(DigStep direction, float movementTime);
    Routine Dig(AnimationId animationId, DigStep direction, float movementTime, float blockSize,
                Ref<ParticleSystem> particles);

    void SetDirtColor(Color color) { dirtColor = color; }
    /// Held for 5 s.
    void Smile();
    /// For scene events: the eyes follow the target instead of wandering.
    void LookAt(Ref<Transform> lookTarget);

    Ref<BaseItemFactory> TrialItemFactory;
    Ref<Animator> avatarAnimator;
    Ref<EyeFollower> avatarEyes;
    Ref<Transform> shovel;
    Ref<Transform> pick;
    Ref<Transform> rightHand;
    Ref<ParticleSystem> diggingParticles;
    float diggingParticleStartSize = 0;
    float diggingParticleStartSpeed = 0;
    float diggingParticleStartGravity = 0;
    Ref<ParticleSystem> rockHitParticles;
    Ref<ParticleSystem> rockDestroyParticles;
    /// The tools that the figure is handed as the game starts.
    Ref<SceneObject> shovelItem;
    Ref<SceneObject> pickItem;
    /// Degrees a second at which the figure turns to where it faces next.
    float turnSpeed = 540;
    float lookAtTime = 0;
    Color dirtColor = Color::WHITE;
    Ref<Camera> mainCam;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    void ChooseGlance();
    void Face(Vec3 point);
    void FaceTheCamera();
    void ShowTool(bool shovelShown);

    /// The way the figure turns to; none while it faces where it is.
    std::optional<Quat> facing;
};

/// The digging game's clips and how they are played: the clank on rock, the diamond's tune, the steps, and a digging
/// loop whose pitch wanders while a step lasts.
class DiggingGameSounds : public Component {
public:
    static void Describe(Description<DiggingGameSounds>& d);

    void PlayClankSound();
    void PlayDiamondFoundMusic();
    void PlayFootstepSound(int stepId);
    Routine PlayDirtDiggingSound(float soundDuration);
    Routine PlayRockDiggingSound(float soundDuration);

    AudioClipPtr shovelClong;
    AudioClipPtr diamondFound;
    std::vector<AudioClipPtr> digSounds;
    float digPitchMin = 0.5f;
    float digPitchMax = 1.2f;
    float digPitchChangeIntervalMin = 0.1f;
    float digPitchChangeIntervalMax = 0.3f;
    int diggingSoundCounter = 0;
    std::vector<AudioClipPtr> footStepSounds;
    /// The clip asked for last.
    AudioClipPtr lastPlayed;
};

/// Turns the figure's step events into footstep sounds. On the figure's object it moves itself onto the model, whose
/// animations send the events.
class AvatarFootstepSounds : public Component {
public:
    static void Describe(Description<AvatarFootstepSounds>& d);

    virtual void FootStepBegin(int stepId);
    virtual void FootStep(int stepId) {}
    virtual void FootStepEnd(int stepId) {}

    Ref<DiggingGameSounds> sounds;

private:
    void OnStart() override;
};

}
