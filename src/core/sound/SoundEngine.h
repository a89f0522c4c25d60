#pragma once

#include "core/sound/BaseSoundEngine.h"

namespace WendraGame {

/// The run's one player of effects, and of speech outside trial games. It goes on across scene changes.
class SoundEngine final : public BaseSoundEngine {
public:
    /// Created on first use, unless the game has exited.
    static Ref<SoundEngine> Instance();
    static bool HasInstance();
    static void CreateInstance();

    /// Takes the effects volume from the settings file.
    void LoadEffectsVolume();
    /// The click of the user interface; sounds once a frame at most.
    void PlayClickEffect();
    /// Plays from the object's place, on a source that stays on the object.
    void Play3D(AudioClipPtr sound, Ref<SceneObject> object);

private:
    void OnCreate() override;
    void OnStart() override {}

    static inline Ref<SoundEngine> instance;

    Ref<AudioSource> persistentAudio;
    AudioClipPtr clickSound;
    int64_t clickSoundPlayedOnFrame = -1;
};

}
