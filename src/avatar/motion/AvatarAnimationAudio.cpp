/*
 * Plays a step sound when FootStepBegin is called, louder as the animator's "Speed" rises. On an
 * avatar, OnStart hands the settings to a new component on the model and destroys itself; the new
 * one then finds the animator in its own OnStart and does the playing. GiantMode is static, so it
 * switches all instances at once.
 */
#include "avatar/motion/AvatarAnimationAudio.h"

#include "avatar/BaseAvatar.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(AvatarAnimationAudio);

void AvatarAnimationAudio::Describe(Description<AvatarAnimationAudio>& d) {
    d.Field("footStepAudio", &AvatarAnimationAudio::footStepAudio);
    d.Field("giantStepAudio", &AvatarAnimationAudio::giantStepAudio);
    d.Field("playFootSteps", &AvatarAnimationAudio::playFootSteps);
    d.Field("footStepVolume", &AvatarAnimationAudio::footStepVolume);
    d.Field("giantFootStepVolume", &AvatarAnimationAudio::giantFootStepVolume);
    d.Field("pitchVariation", &AvatarAnimationAudio::pitchVariation);
    d.Operation("FootStep", &AvatarAnimationAudio::FootStep);
    d.Operation("FootStepEnd", &AvatarAnimationAudio::FootStepEnd);
    d.Operation("FootStepBegin", &AvatarAnimationAudio::FootStepBegin);
}

void AvatarAnimationAudio::OnStart() {
    const Ref<BaseAvatar> avatar = GetComponent<BaseAvatar>();
    if (!avatar) {
        avatarAnimator = GetComponentInChildren<Animator>();
        return;
    }
    // The settings are copied one by one: a field added to the class needs a line here, or the
    // model's component keeps its default.
    const auto onModel = avatar->ModelInstance()->AddComponent<AvatarAnimationAudio>();
    onModel->footStepAudio = footStepAudio;
    onModel->giantStepAudio = giantStepAudio;
    onModel->playFootSteps = playFootSteps;
    onModel->footStepVolume = footStepVolume;
    onModel->giantFootStepVolume = giantFootStepVolume;
    onModel->pitchVariation = pitchVariation;
    Destroy(this);
}

void AvatarAnimationAudio::FootStepBegin(int) {
    // An empty list silences giant steps too, and would make the remainder below divide by zero.
    if (!playFootSteps || footStepAudio.empty()) return;
    const float pitch = pitchVariation ? Random::Range(0.9f, 1.1f) : 1;
    // Giant steps may overlap; an ordinary step is dropped while the last sound still plays,
    // without using up its turn in the list.
    if (GiantMode) {
        const float volume = VolumeAtSpeed(giantFootStepVolume) * Random::Range(0.75f, 1.0f);
        lastPlayedSound = SoundEngine::Instance()->Play(giantStepAudio, volume, pitch);
    } else if (!lastPlayedSound.isPlaying()) {
        const AudioClipPtr& step = footStepAudio[footStepIndex++ % footStepAudio.size()];
        lastPlayedSound = SoundEngine::Instance()->Play(step, VolumeAtSpeed(footStepVolume), pitch);
    }
}

float AvatarAnimationAudio::VolumeAtSpeed(float fullVolume) const {
    // Speed 0.2 counts as 0.4 and speed 3 as 1, so a full volume of 0.5 gives 0.2 and 0.5.
    return avatarAnimator ? Math::Clamp(avatarAnimator->GetFloat("Speed"), 0.4f, 1) * fullVolume : footStepVolume;
}

}
