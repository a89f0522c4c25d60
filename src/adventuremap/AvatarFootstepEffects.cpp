/*
 * Keeps a particle effect for each foot and carries it along with that foot's bone.
 * InitializeFootstepEffects has to come first, as it finds the bones and makes the effects;
 * UpdateEffect then turns emission on by itself and places them, until EnableEffect(false) ends
 * it. Bones, effects and particle systems may be missing, so they are checked before use.
 */
#include "adventuremap/AvatarFootstepEffects.h"

#include "avatar/BaseAvatar.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

WENDRA_COMPONENT(AvatarFootstepEffects);

void AvatarFootstepEffects::Describe(Description<AvatarFootstepEffects>& d) {
    d.Field("footstepParticleTemplate", &AvatarFootstepEffects::footstepParticleTemplate);
}

Ref<SceneObject> AvatarFootstepEffects::MakeEffect(const Ref<SceneObject>& bone, const char* name) const {
    if (!bone || !footstepParticleTemplate) return {};
    const Ref<SceneObject> effect = Clone(footstepParticleTemplate, bone->transform->Position(), Math::NO_ROTATION);
    effect->name = name;
    return effect;
}

void AvatarFootstepEffects::InitializeFootstepEffects(const BaseAvatar& avatar) {
    const auto particlesOf = [](const Ref<SceneObject>& effect) {
        // Inactive children are searched too, so a particle system that is switched off in the
        // template is still found.
        return effect ? effect->GetComponentInChildren<ParticleSystem>(Inactive::Include) : Ref<ParticleSystem>();
    };
    if (const Ref<SceneObject> bone = avatar.GetLeftFootBone()) leftFoot = bone->transform;
    if (const Ref<SceneObject> bone = avatar.GetRightFootBone()) rightFoot = bone->transform;
    leftFootEffect = MakeEffect(avatar.GetLeftFootBone(), "Left Foot Particles");
    rightFootEffect = MakeEffect(avatar.GetRightFootBone(), "Right Foot Particles");
    leftFootParticles = particlesOf(leftFootEffect);
    rightFootParticles = particlesOf(rightFootEffect);
    // A lone effect gets no parent, so it is not hidden below and OnDestroy has to destroy it by
    // itself.
    if (leftFootEffect && rightFootEffect) {
        footstepsParent = SceneObject::Create("Footstep Particles");
        leftFootEffect->SetParent(footstepsParent);
        rightFootEffect->SetParent(footstepsParent);
    }
    EnableEffect(false);
    if (footstepsParent) footstepsParent->SetActive(false);
}

void AvatarFootstepEffects::EnableEffect(bool on) {
    // The parent is shown here but not hidden when `on` is false, since that would cut off
    // particles still in the air.
    if (on && footstepsParent && !footstepsParent->ActiveSelf()) footstepsParent->SetActive(true);
    for (const Ref<ParticleSystem>& particles : {leftFootParticles, rightFootParticles})
        if (particles) particles->emitting = on;
    emitting = on;
}

void AvatarFootstepEffects::UpdateEffect() {
    if (!emitting) EnableEffect(true);
    if (leftFoot && leftFootEffect) leftFootEffect->transform->SetPosition(leftFoot->Position());
    if (rightFoot && rightFootEffect) rightFootEffect->transform->SetPosition(rightFoot->Position());
}

void AvatarFootstepEffects::OnDestroy() {
    // The effects stand apart from the figure, so they would outlive it.
    if (footstepsParent) return Destroy(footstepsParent);
    for (const Ref<SceneObject>& effect : {leftFootEffect, rightFootEffect})
        if (effect) Destroy(effect);
}

}
