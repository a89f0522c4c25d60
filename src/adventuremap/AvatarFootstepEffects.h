#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class BaseAvatar;
class ParticleSystem;

/// Dust at the figure's feet while it walks as a giant. The two effects follow the foot bones, but are not their
/// children, so that the dust stays where it was kicked up.
class AvatarFootstepEffects : public Component {
public:
    static void Describe(Description<AvatarFootstepEffects>& d);

    /// Makes an effect for each foot bone of the figure's model; both start hidden and not emitting.
    void InitializeFootstepEffects(const BaseAvatar& avatar);
    void EnableEffect(bool on);
    /// Once a frame while a giant walks: emits, and brings each effect to its foot.
    void UpdateEffect();
    bool IsEmitting() const { return emitting; }

    Ref<SceneObject> footstepParticleTemplate;

protected:
    void OnDestroy() override;

private:
    /// An effect at the bone's place; none without a bone or a template.
    Ref<SceneObject> MakeEffect(const Ref<SceneObject>& bone, const char* name) const;

    Ref<Transform> leftFoot;
    Ref<Transform> rightFoot;
    Ref<SceneObject> leftFootEffect;
    Ref<SceneObject> rightFootEffect;
    Ref<ParticleSystem> leftFootParticles;
    Ref<ParticleSystem> rightFootParticles;
    Ref<SceneObject> footstepsParent;
    bool emitting = false;
};

}
