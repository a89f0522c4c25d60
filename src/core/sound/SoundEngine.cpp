/*
 * Plays sound effects through one mixer group. The engine creates itself under the game's
 * persistent object, and OnCreate must find the mixer group before it loads the volume and
 * connects the click source. Clicks share that one source, whereas Play3D adds a new source with
 * each call.
 */
#include "core/sound/SoundEngine.h"

#include "core/files/LocalSettingsManager.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

Ref<SoundEngine> SoundEngine::Instance() {
    CreateInstance();
    return instance;
}

bool SoundEngine::HasInstance() {
    return instance && !Game::Exited();
}

void SoundEngine::CreateInstance() {
    if (!instance && !Game::Exited())
        instance = SceneObject::Create("SoundEngine", Game::PersistentObject())->AddComponent<SoundEngine>();
}

// Not left until OnStart: the first scene may play a sound while it is being created.
void SoundEngine::OnCreate() {
    defaultAudioMixerGroup = AudioMixer::Load("DefaultAudioMixer")->FindGroup("Effects");
    LoadEffectsVolume();
    clickSound = Resources::Load<AudioClip>("sound/effects/naks");
    persistentAudio = SceneObject::Create("PersistentEffects", sceneObject)->AddComponent<AudioSource>();
    persistentAudio->output = defaultAudioMixerGroup;
}

void SoundEngine::LoadEffectsVolume() {
    defaultAudioMixerGroup.mixer->SetFloat("effectsGain",
                                           VolumeToGain(LocalSettingsManager::Instance().EffectsVolume()));
}

void SoundEngine::PlayClickEffect() {
    // When several clicks are asked for in one frame, the first plays and the rest return here.
    // The frame is recorded only after playing, so a click sound that did not load warns on every
    // call.
    if (clickSoundPlayedOnFrame == Time::frameCount) return;
    if (!persistentAudio || !clickSound) {
        Log::Warning("Click sound not loaded!");
        return;
    }
    persistentAudio->PlayOneShot(clickSound, 0.8f);
    clickSoundPlayedOnFrame = Time::frameCount;
}

void SoundEngine::Play3D(AudioClipPtr sound, Ref<SceneObject> object) {
    AudioSource& source = *object->AddComponent<AudioSource>();
    source.output = defaultAudioMixerGroup;
    source.spatialBlend = 1;
    // Linear from 0 to 30, so a listener at distance 15 is halfway along the falloff.
    source.rolloff = AudioRolloff::Linear;
    source.minDistance = 0;
    source.maxDistance = 30;
    source.spread = 160;
    source.SetClip(std::move(sound));
    source.Play();
}

}
