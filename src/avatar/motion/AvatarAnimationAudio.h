#pragma once

#include "core/sound/BaseSoundEngine.h"

namespace WendraGame {

class Animator;

/// Plays the footsteps that the walking clips ask for. On an avatar it moves itself to the model, where the clips'
/// events arrive.
class AvatarAnimationAudio : public Component {
public:
    static void Describe(Description<AvatarAnimationAudio>& d);

    /// Every avatar's steps are heavy ones.
    static inline bool GiantMode = false;

    virtual void FootStep(int stepId) {}
    virtual void FootStepEnd(int stepId) {}
    virtual void FootStepBegin(int stepId);

    /// Played in turn.
    std::vector<AudioClipPtr> footStepAudio;
    AudioClipPtr giantStepAudio;
    bool playFootSteps = true;
    float footStepVolume = 1;
    float giantFootStepVolume = 1;
    bool pitchVariation = false;

protected:
    void OnStart() override;

private:
    /// Slow steps are quiet ones.
    float VolumeAtSpeed(float fullVolume) const;

    Ref<Animator> avatarAnimator;
    size_t footStepIndex = 0;
    PlayingSound lastPlayedSound;
};

}
