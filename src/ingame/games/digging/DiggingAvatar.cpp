/*
 * Drives the digging figure and its sounds in step with the digger. The step routines share one
 * shape: set up tool and particles, raise an animator flag, pick a direction, wait out the step,
 * then undo it and turn back to the camera. They only set the wanted facing and reset the glance
 * timer; `OnUpdate` does the turning and picks the glances frame by frame. The tools, hands and
 * particle values they use are found once in `OnStart`, and each is checked for null, so a figure
 * without a tool still goes through its steps.
 */
#include "ingame/games/digging/DiggingAvatar.h"

#include "avatar/PlayerAvatar.h"
#include "avatar/face/AvatarExpressions.h"
#include "avatar/face/EyeFollower.h"
#include "avatar/items/WearableItem.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"

namespace WendraGame::digging {
namespace {

constexpr float SMILE_SECONDS = 5;
constexpr float ROCK_HIT_SECONDS = 2;
constexpr float NO_ANSWERS_RETRY = 0.2f;
constexpr float WANDER_REACH = 5;

// Null is allowed, so the step routines can pass on whatever effect they have without checking it
// first.
void PlayParticles(const Ref<ParticleSystem>& particles, bool play) {
    if (!particles) return;
    if (play)
        particles->Play();
    else
        particles->Stop();
}

}

WENDRA_COMPONENT(DiggingGameAvatar);
WENDRA_COMPONENT(DiggingGameSounds);
WENDRA_COMPONENT(AvatarFootstepSounds);

void DiggingGameAvatar::Describe(Description<DiggingGameAvatar>& d) {
    d.Field("rockHitParticles", &DiggingGameAvatar::rockHitParticles);
    d.Field("rockDestroyParticles", &DiggingGameAvatar::rockDestroyParticles);
    d.Field("shovelItem", &DiggingGameAvatar::shovelItem);
    d.Field("pickItem", &DiggingGameAvatar::pickItem);
    d.Field("turnSpeed", &DiggingGameAvatar::turnSpeed);
    d.Operation("Smile", &DiggingGameAvatar::Smile);
    d.Operation("LookAt", &DiggingGameAvatar::LookAt);
}

void DiggingGameAvatar::OnCreate() {
    mainCam = Camera::Main();
}

// The items must be worn before the slots are asked for, as the transforms of both tools come from
// what sits in the hands. The right hand is only known through the pick's parent: without a pick
// `rightHand` stays null and the shovel is not aimed in `OnUpdate`.
void DiggingGameAvatar::OnStart() {
    const Ref<PlayerAvatar> avatar = GetComponent<PlayerAvatar>();
    if (avatar) {
        avatarAnimator = avatar->GetAnimator();
        if (shovelItem) avatar->WearItem(shovelItem, false, false);
        if (pickItem) avatar->WearItem(pickItem, false, false);
        if (const Ref<WearableItem> item = avatar->GetEquippedVisibleItem(AvatarSlot::rightHandItem)) {
            pick = item->transform;
            // Only one tool shows at a time. The shovel is left as it is here, and `ShowTool`
            // swaps the two from the first dig on.
            pick->sceneObject->SetActive(false);
            rightHand = pick->Parent();
        }
        if (const Ref<WearableItem> item = avatar->GetEquippedVisibleItem(AvatarSlot::leftHandItem))
            shovel = item->transform;
    }
    if (shovel) diggingParticles = shovel->GetComponentInChildren<ParticleSystem>(Inactive::Include);
    // The untouched values are kept because `DigDirt` overwrites those of the system on each step.
    // Scaling the current values instead would make the factors pile up from step to step.
    if (diggingParticles) {
        diggingParticleStartSize = diggingParticles->startSize.max;
        diggingParticleStartSpeed = diggingParticles->startSpeed.max;
        diggingParticleStartGravity = diggingParticles->gravity;
    }
    avatarEyes = GetComponentInChildren<EyeFollower>(Inactive::Include);
}

void DiggingGameAvatar::OnUpdate() {
    // The shovel hangs on the left hand but has to point at the right one, so it is aimed anew
    // each frame while the hands move.
    if (shovel && shovel->sceneObject->ActiveInHierarchy() && rightHand) shovel->LookAt(rightHand->Position());
    if (facing) {
        // The turn is capped per frame: at 540 degrees a second and a frame of 0.02 s it covers at
        // most 10.8 degrees, and a half turn takes a third of a second. `facing` is kept once
        // reached, so the figure holds that direction.
        const Quat now = Math::RotateTowards(transform->Rotation(), *facing, turnSpeed * Time::deltaTime);
        transform->SetRotation(now);
    }
    lookAtTime -= Time::deltaTime;
    if (lookAtTime < 0) ChooseGlance();
}

// Either looks at a random open answer or at a random point up to 5 units away in x and y. Both
// set a fixed point, taken now, so the eyes don't follow an answer that moves until the next
// glance. Each path must set `lookAtTime` again, or a new glance would be chosen every frame.
void DiggingGameAvatar::ChooseGlance() {
    if (Random::Range(0, 2) == 1) {
        const std::vector<Ref<BaseTrialObject>> answers =
            TrialItemFactory ? TrialItemFactory->activeTrialObjects : std::vector<Ref<BaseTrialObject>>();
        // With no answers out the eyes stay where they are and the choice is made again 0.2 s
        // later, which may then fall on a random point.
        if (answers.empty()) {
            lookAtTime = NO_ANSWERS_RETRY;
            return;
        }
        const Ref<BaseTrialObject> answer = answers[std::size_t(Random::Index(answers.size()))];
        if (avatarEyes && answer) avatarEyes->lookAtPosition = answer->transform->Position();
        lookAtTime = Random::Range(0.7f, 2.0f);
        return;
    }
    const Vec3 around{Random::Range(-WANDER_REACH, WANDER_REACH), Random::Range(-WANDER_REACH, WANDER_REACH), 0};
    if (avatarEyes) avatarEyes->lookAtPosition = transform->Position() + around;
    lookAtTime = static_cast<float>(Random::Range(2, 5));
}

void DiggingGameAvatar::Face(Vec3 point) {
    const Vec3 way = point - transform->Position();
    // Nearer than 0.0001 units there is no usable direction to build a rotation from, so the
    // former facing stays.
    if (Math::SqrMagnitude(way) < 1e-8f) return;
    facing = Math::LookRotation(way, Vec3(0, 1, 0));
}

void DiggingGameAvatar::FaceTheCamera() {
    if (mainCam) Face(mainCam->transform->Position());
}

void DiggingGameAvatar::ShowTool(bool shovelShown) {
    if (shovel) shovel->sceneObject->SetActive(shovelShown);
    if (pick) pick->sceneObject->SetActive(!shovelShown);
}

// The part that earth and rock share; the caller has already chosen the tool and placed or scaled
// the particles. The flag and the particles stay on for exactly the wait, so a routine that is cut
// off during it leaves both on.
Routine DiggingGameAvatar::Dig(AnimationId animationId, DigStep direction, float movementTime, float blockSize,
                               Ref<ParticleSystem> particles) {
    // Zero makes the next `OnUpdate` choose a new glance, here as the step begins and again below
    // as it ends.
    lookAtTime = 0;
    PlayParticles(particles, true);
    if (avatarAnimator) avatarAnimator->SetBool(animationId, true);
    // The number behind `direction` sets the side on the x axis. A value of 0 yields the figure's
    // own position, which `Face` ignores, so the figure then keeps its facing.
    Face(transform->Position() + Vec3(1, 0, 0) * float(int(direction)) * blockSize);
    co_await Seconds(movementTime);
    FaceTheCamera();
    PlayParticles(particles, false);
    if (avatarAnimator) avatarAnimator->SetBool(animationId, false);
    lookAtTime = 0;
}

Routine DiggingGameAvatar::DigDirt(DigStep direction, float movementTime, float blockSize) {
    // Fits the effect to the cell: a block twice as wide as `PARTICLE_CELL`, about 0.571, gives a
    // factor of 2 and doubles size, speed and gravity alike, so the spray keeps its shape.
    const float factor = blockSize / PARTICLE_CELL;
    if (diggingParticles) {
        diggingParticles->startSize = diggingParticleStartSize * factor;
        diggingParticles->startSpeed = diggingParticleStartSpeed * factor;
        diggingParticles->gravity = diggingParticleStartGravity * factor;
        diggingParticles->startColor = dirtColor;
    }
    ShowTool(true);
    co_await Dig(DIG, direction, movementTime, blockSize, diggingParticles);
}

Routine DiggingGameAvatar::DigRock(Ref<Transform> rock, DigStep direction, float movementTime, float blockSize) {
    if (rockDestroyParticles) {
        rockDestroyParticles->transform->SetLocalScale(Vec3(blockSize));
        // Without a rock the effect plays wherever it was last placed.
        if (rock) rockDestroyParticles->transform->SetPosition(rock->Position());
    }
    ShowTool(false);
    co_await Dig(ROCK, direction, movementTime, blockSize, rockDestroyParticles);
}

// A trigger starts the recoil, so unlike the flags of `Dig` and `Walk` nothing has to be cleared
// afterwards. The wait is a fixed 2 s, whatever a step lasts, and the figure doesn't turn.
Routine DiggingGameAvatar::HitObstacle(Ref<Transform> obstacle, float obstacleSize, Color obstacleColor) {
    if (avatarAnimator) avatarAnimator->SetTrigger(WRONG);
    if (rockHitParticles) {
        rockHitParticles->transform->SetLocalScale(Vec3(obstacleSize));
        if (obstacle) rockHitParticles->transform->SetPosition(obstacle->Position());
        rockHitParticles->startColor = obstacleColor;
        // The object may be inactive until the first hit, so it is switched on before playing.
        // Afterwards only the particles stop; the object stays active.
        rockHitParticles->sceneObject->SetActive(true);
        rockHitParticles->Play();
    }
    co_await Seconds(ROCK_HIT_SECONDS);
    PlayParticles(rockHitParticles, false);
}

Routine DiggingGameAvatar::Walk(DigStep direction, float movementTime) {
    if (avatarAnimator) avatarAnimator->SetBool(WALKING, true);
    // One unit to the side is enough, since only the direction of the point matters to `Face`.
    Face(transform->Position() + Vec3(1, 0, 0) * float(int(direction)));
    co_await Seconds(movementTime);
    FaceTheCamera();
    if (avatarAnimator) avatarAnimator->SetBool(WALKING, false);
}

void DiggingGameAvatar::Smile() {
    if (const Ref<BaseAvatarExpressions> face = GetComponentInChildren<BaseAvatarExpressions>(Inactive::Include))
        face->SetCurrentExpression(ExpressionName::Smile, SMILE_SECONDS);
}

// Sets a field of its own, so `ChooseGlance` goes on changing `lookAtPosition` while a target is
// set.
void DiggingGameAvatar::LookAt(Ref<Transform> lookTarget) {
    if (avatarEyes) avatarEyes->lookAt = lookTarget;
}

void DiggingGameSounds::Describe(Description<DiggingGameSounds>& d) {
    d.Field("shovelClong", &DiggingGameSounds::shovelClong);
    d.Field("diamondFound", &DiggingGameSounds::diamondFound);
    d.Field("digSounds", &DiggingGameSounds::digSounds);
    d.Field("digPitchMin", &DiggingGameSounds::digPitchMin);
    d.Field("digPitchMax", &DiggingGameSounds::digPitchMax);
    d.Field("digPitchChangeIntervalMin", &DiggingGameSounds::digPitchChangeIntervalMin);
    d.Field("digPitchChangeIntervalMax", &DiggingGameSounds::digPitchChangeIntervalMax);
    d.Field("footStepSounds", &DiggingGameSounds::footStepSounds);
}

void DiggingGameSounds::PlayClankSound() {
    lastPlayed = shovelClong;
    SoundEngine::Instance()->Play(shovelClong, 0.25f, 1.2f);
}

void DiggingGameSounds::PlayDiamondFoundMusic() {
    lastPlayed = diamondFound;
    SoundEngine::Instance()->Play(diamondFound, 0.75f, 1);
}

void DiggingGameSounds::PlayFootstepSound(int stepId) {
    if (footStepSounds.empty()) return;
    const int count = static_cast<int>(footStepSounds.size());
    // Wraps any step number into the list, negative ones too: with 4 clips, 5 gives 1, and -1
    // gives (-1 + 4) % 4 = 3.
    lastPlayed = footStepSounds[std::size_t((stepId % count + count) % count)];
    SoundEngine::Instance()->Play(lastPlayed, 0.5f, 1);
}

// Takes the next clip in turn on each call. Without clips it ends at once instead of after
// `soundDuration`, so a caller can't count on it to time a step.
Routine DiggingGameSounds::PlayDirtDiggingSound(float soundDuration) {
    if (digSounds.empty()) co_return;
    lastPlayed = digSounds[std::size_t(diggingSoundCounter++ % static_cast<int>(digSounds.size()))];
    const PlayingSound loop = SoundEngine::Instance()->PlayLoop(lastPlayed, 0.3f, 1);
    float timer = Random::Range(digPitchChangeIntervalMin, digPitchChangeIntervalMax);
    const double start = Time::time;
    // Waits for at least one frame, even with a duration of zero. The loop starts at pitch 1 and
    // keeps it until the first interval has run out.
    do {
        co_await NextFrame();
        timer -= Time::deltaTime;
        if (timer <= 0) {
            if (loop) loop.Source().pitch = Random::Range(digPitchMin, digPitchMax);
            timer = Random::Range(digPitchChangeIntervalMin, digPitchChangeIntervalMax);
        }
    } while (Time::time - start < soundDuration);
    loop.Stop();
}

Routine DiggingGameSounds::PlayRockDiggingSound(float soundDuration) {
    lastPlayed = shovelClong;
    const PlayingSound loop = SoundEngine::Instance()->PlayLoop(shovelClong, 0.25f, 1.2f);
    co_await Seconds(soundDuration);
    loop.Stop();
}

void AvatarFootstepSounds::Describe(Description<AvatarFootstepSounds>& d) {
    d.Field("sounds", &AvatarFootstepSounds::sounds);
    d.Operation("FootStepBegin", &AvatarFootstepSounds::FootStepBegin);
    d.Operation("FootStep", &AvatarFootstepSounds::FootStep);
    d.Operation("FootStepEnd", &AvatarFootstepSounds::FootStepEnd);
}

// The copy on the model runs this method too and stops at the check above the move, as it finds no
// avatar beside it or an animator on its own object. `sounds` has to be handed over, because the
// new component starts without it.
void AvatarFootstepSounds::OnStart() {
    const Ref<PlayerAvatar> avatar = GetComponent<PlayerAvatar>();
    const Ref<Animator> animator = avatar ? avatar->GetAnimator() : nullptr;
    if (!animator || animator->sceneObject == sceneObject) return;
    const Ref<AvatarFootstepSounds> moved = animator->sceneObject->AddComponent<AvatarFootstepSounds>();
    moved->sounds = sounds;
    Destroy(Ref<Object>(this));
}

void AvatarFootstepSounds::FootStepBegin(int stepId) {
    if (sounds) sounds->PlayFootstepSound(stepId);
}

}
