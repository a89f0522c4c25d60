/*
 * Gives each scene its looping music and fades between scenes. SceneChanged does the main work: it
 * has StopCurrentMusic retire the old source, puts a new source on the engine's own object and
 * hands it to the scene's set, which picks a clip and plays it. It runs on creation, on the game's
 * scene event and when music is turned on. The position of a clip passes from the old source to a
 * later one through a shared map.
 */
#include "core/sound/MusicEngine.h"

#include "core/files/LocalSettingsManager.h"
#include "core/run/Game.h"
#include "core/sound/BaseSoundEngine.h"
#include "engine/base/Random.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

constexpr float FADE_IN_SECONDS = 1;
constexpr float FADE_OUT_SECONDS = 0.5f;

std::map<std::string, int> musicProgress;

}

WENDRA_COMPONENT(MusicSet);
WENDRA_COMPONENT(MusicEngine);

void MusicSet::Describe(Description<MusicSet>& d) {
    d.Field("music", &MusicSet::music);
    d.Field("volume", &MusicSet::volume);
}

int MusicSet::GetMusicProgress(const std::string& clipid) {
    const auto known = musicProgress.find(clipid);
    return known == musicProgress.end() ? 0 : known->second;
}

void MusicSet::SetMusicProgress(const std::string& clipid, int position) {
    musicProgress[clipid] = position;
}

void MusicSet::StartPlaying() {
    if (music.empty()) return;
    channel->SetClip(Random::Pick(music));
    const int position = GetMusicProgress(channel->Clip()->name);
    channel->SetSamplePosition(position);
    // A clip without a saved position starts at the set's volume. A resumed one starts at 0, and
    // this must come before the fade, since FadeRoutine takes the volume it finds as its starting
    // point.
    channel->volume = position < 1 ? volume : 0;
    if (position >= 1) StartRoutine(MusicEngine::FadeRoutine(channel, FADE_IN_SECONDS, volume, false));
    channel->Play();
}

void MusicSet::StopPlaying() {
    if (channel) channel->Stop();
}

void MusicEngine::Describe(Description<MusicEngine>& d) {
    d.Field("audioMixer", &MusicEngine::audioMixer);
}

Ref<MusicEngine> MusicEngine::Instance() {
    CreateInstance();
    return instance;
}

void MusicEngine::CreateInstance() {
    if (instance || Game::Exited()) return;
    instance = Instantiate("music/MusicEngine", Game::PersistentObject())->GetComponent<MusicEngine>();
    instance->LoadMusicVolume();
    instance->SceneChanged();
}

Routine MusicEngine::FadeRoutine(Ref<AudioSource> channel, float time, float targetVolume, bool stopWhenComplete) {
    const float startVolume = channel->volume;
    const double startTime = Time::realTime;
    while (Time::realTime - startTime < time) {
        // A fade-in of 1 second from 0 to 0.8 stands at 0.2 after 0.25 seconds.
        channel->volume = Math::Lerp(startVolume, targetVolume, static_cast<float>(Time::realTime - startTime) / time);
        co_await NextFrame();
        if (!channel) co_return; // a fade-out overtook this fade-in
    }
    channel->volume = targetVolume;
    if (stopWhenComplete) Destroy(channel);
}

void MusicEngine::OnStart() {
    if (Game::Instance()) Game::Instance()->SceneStartedEvent.AddUnique(this, &MusicEngine::SceneChanged);
}

void MusicEngine::LoadMusicVolume() {
    audioMixer.mixer->SetFloat("musicGain",
                               BaseSoundEngine::VolumeToGain(LocalSettingsManager::Instance().MusicVolume()));
}

Ref<MusicSet> MusicEngine::FindMusic() {
    return FindComponent<MusicSet>();
}

void MusicEngine::SceneChanged() {
    const Ref<MusicSet> set = LocalSettingsManager::Instance().MusicEnabled() ? FindMusic() : nullptr;
    // A set that is already current plays on. Without a set the method must go on, because
    // MusicToggled clears currentMusic but leaves the stopped source in activeMusic, for
    // StopCurrentMusic to remove.
    if (set && set == currentMusic) return;
    StopCurrentMusic();
    if (!set) return;

    set->channel = activeMusic = sceneObject->AddComponent<AudioSource>();
    activeMusic->output = audioMixer;
    activeMusic->loop = true;
    activeMusic->volume = 0;
    set->StartPlaying();
    currentMusic = set;
}

void MusicEngine::StopCurrentMusic() {
    currentMusic = nullptr;
    // Emptying activeMusic here lets SceneChanged fill it with a new source while the old one
    // fades; the routine holds its own reference and destroys the old source at the end.
    const Ref<AudioSource> source = std::exchange(activeMusic, nullptr);
    if (!source) return;
    StartRoutine(FadeRoutine(source, FADE_OUT_SECONDS, 0, true));
    // Saved before SceneChanged starts the next set, so that a clip which both scenes share goes
    // on from here.
    if (source->Clip()) MusicSet::SetMusicProgress(source->Clip()->name, source->SamplePosition());
}

void MusicEngine::MusicToggled() {
    if (LocalSettingsManager::Instance().MusicEnabled()) {
        if (!currentMusic || !currentMusic->channel || !currentMusic->channel->IsPlaying()) SceneChanged();
        return;
    }
    for (const Ref<MusicSet>& set : FindComponents<MusicSet>())
        set->StopPlaying();
    // Otherwise SceneChanged would take the set for one that still plays and would not start it
    // again.
    currentMusic = nullptr;
}

void MusicEngine::PauseMusic(bool value) {
    SetEnabled(!value);
    for (const Ref<MusicSet>& set : FindComponents<MusicSet>()) {
        if (!set->channel) continue;
        if (value)
            set->channel->Pause();
        else
            set->channel->Resume();
    }
}

}
