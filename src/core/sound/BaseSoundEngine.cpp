/*
 * Plays clips on a growing pool of channels and runs a queue that sounds one entry at a time.
 * Direct calls end in Play, which takes a channel whose source has no clip; OnUpdate frees
 * channels by removing the clips of sources that have stopped. Queued clips wait in `queue` until
 * OnUpdate advances its head, which counts down, starts through the same Play, and leaves once its
 * sound has ended. The clip on a source therefore marks the channel as taken, and the channel's
 * `paused` flag keeps a held sound from being taken for an ended one.
 */
#include "core/sound/BaseSoundEngine.h"

#include "core/ResourceList.h"
#include "core/files/LocalSettingsManager.h"
#include "core/run/Game.h"
#include "core/sound/RandomSound.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

#include <algorithm>

namespace WendraGame {
namespace {

void WarnInDebugBuild(std::string_view message) {
    if (Game::IsDebugBuild) Log::Warning("{}", message);
}

// Calls the played listener at once with an entry that has no clip, so that a caller waiting for
// the sound can go on. The started listener is not called.
void ReportNothingToPlay(std::string_view warning, const QueueOptions& options) {
    WarnInDebugBuild(warning);
    if (options.playedListener) options.playedListener(QueuedSound{});
}

/// Clears the listener first, so that it is called once at most.
void Notify(SoundListener& listener, const QueuedSound& entry) {
    if (const SoundListener once = std::exchange(listener, {})) once(entry);
}

template <class Source, class Loader>
std::vector<AudioClipPtr> LoadEach(const std::vector<Source>& sources, std::string_view warningIfNone, Loader load) {
    if (sources.empty()) WarnInDebugBuild(warningIfNone);
    std::vector<AudioClipPtr> clips;
    // Clips that fail to load are left out, so the result can be shorter than the sources and its
    // indexes need not match theirs.
    for (const Source& source : sources)
        if (AudioClipPtr clip = load(source)) clips.push_back(std::move(clip));
    return clips;
}

}

void SoundSet::Describe(Description<SoundSet>& d) {
    d.Field("sounds", &SoundSet::sounds);
}

AudioClipPtr SoundSet::GetRandomClip() const {
    return sounds.empty() ? nullptr : Random::Pick(sounds);
}

void PlayingSound::Stop() const {
    if (!*this) return;
    channel->source->Stop();
    // Without this, OnUpdate would go on treating the stopped channel as held and not free it, and
    // the end of the pause would resume its source.
    channel->paused = false;
}

float PlayingSound::length() const {
    return *this && Source().Clip() ? Source().Clip()->Length() : 0;
}

std::string PlayingSound::sourceName() const {
    return *this && Source().Clip() ? Source().Clip()->name : "";
}

WENDRA_COMPONENT(BaseSoundEngine);

void BaseSoundEngine::Describe(Description<BaseSoundEngine>& d) {
    d.Field("defaultAudioMixerGroup", &BaseSoundEngine::defaultAudioMixerGroup);
}

float BaseSoundEngine::VolumeToGain(float value) {
    // Uses the natural logarithm: 0.5 gives about -6.9 and 0.1 about -23. Volumes of 0 and below
    // are cut off at -80, because the logarithm has no finite value there.
    return value <= 0 ? -80 : value >= 1 ? 0 : 10 * std::log(value);
}

AudioClipPtr BaseSoundEngine::LoadClip(std::string_view path) {
    if (path.empty()) {
        WarnInDebugBuild("No resource names");
        return nullptr;
    }
    AudioClipPtr clip = ResourceList::Instance().GetResource(path, true);
    if (clip)
        clip->name = path;
    else
        Log::Warning("Could not find sound {}", path);
    return clip;
}

AudioClipPtr BaseSoundEngine::LoadClip(const RandomSound& sound) {
    if (!sound.sounds.empty()) return LoadClip(sound.GetRandomSound());
    WarnInDebugBuild("No sounds");
    return nullptr;
}

std::vector<AudioClipPtr> BaseSoundEngine::LoadClips(const std::vector<std::string>& paths) {
    return LoadEach(paths, "No resource names", [](const std::string& path) { return LoadClip(path); });
}

std::vector<AudioClipPtr> BaseSoundEngine::LoadClips(const std::vector<RandomSound>& sounds) {
    return LoadEach(sounds, "No sounds", [](const RandomSound& sound) { return LoadClip(sound); });
}

AudioClipPtr BaseSoundEngine::LoadRandomClip(std::string_view path) {
    if (path.empty()) return LoadClip(path);
    const size_t separator = path.find_last_of("/\\");
    const std::string_view folder = separator == std::string_view::npos ? "" : path.substr(0, separator);
    // For "steps/wood" this looks up "wood" in "steps". Without a separator the folder is empty,
    // and `npos + 1` wraps round to 0, so the whole path is the name.
    const std::optional<RandomSound> variants =
        ResourceList::Instance().GetRandomSound(folder, path.substr(separator + 1));
    if (!variants) {
        Log::Warning("Could not find sound {}", path);
        return nullptr;
    }
    AudioClipPtr clip = LoadClip(*variants);
    // Replaces the variant's own path, so that QueueSound counts the variants of one path as the
    // same sound.
    if (clip) clip->name = path;
    return clip;
}

std::vector<AudioClipPtr> BaseSoundEngine::LoadRandomClips(const std::vector<std::string>& paths) {
    return LoadEach(paths, "No resource names", LoadRandomClip);
}

PlayingSound BaseSoundEngine::Play(AudioClipPtr clip, const AudioParameters& parameters) {
    if (!clip) {
        Log::Warning("SoundEngine tried to play an empty audio clip.");
        return {};
    }
    const PlayingSound sound{FindUsableChannel()};
    // A channel is reused with whatever its last sound left behind, so the parameters and the
    // source's settings are written anew before it plays.
    sound.channel->parameters = parameters;
    AudioSource& source = sound.Source();
    source.volume = parameters.volume;
    source.pitch = parameters.freqFactor;
    source.loop = parameters.looping;
    source.priority = parameters.priority;
    // From here on the channel counts as taken, until OnUpdate or StopAllSounds removes the clip.
    source.SetClip(std::move(clip));
    source.Play();
    OnPlayingStarted.Raise(sound);
    return sound;
}

PlayingSound BaseSoundEngine::Play(AudioClipPtr clip, float volume, float pitch) {
    return Play(std::move(clip), {.volume = volume, .freqFactor = pitch});
}

PlayingSound BaseSoundEngine::Play(const std::shared_ptr<SoundSet>& set, float volume, float pitch) {
    return set && !set->sounds.empty() ? Play(set->GetRandomClip(), volume, pitch) : PlayingSound{};
}

PlayingSound BaseSoundEngine::PlayLoop(AudioClipPtr clip, float volume, float pitch) {
    return Play(std::move(clip), {.volume = volume, .freqFactor = pitch, .looping = true});
}

PlayingSound BaseSoundEngine::PlayIndependent(AudioClipPtr clip, float volume, float pitch) {
    return Play(std::move(clip), {.volume = volume, .freqFactor = pitch, .independent = true});
}

PlayingSound BaseSoundEngine::LoadAndPlay(std::string_view path, const AudioParameters& parameters) {
    // A failure while loading or starting is logged and gives an empty handle, the same result as
    // a sound that was not found.
    try {
        return Play(LoadClip(path), parameters);
    } catch (const std::exception& exception) {
        Log::Exception(exception, fmt::format("playing {}", path));
        return {};
    }
}

PlayingSound BaseSoundEngine::LoadAndPlay(std::string_view path, float volume) {
    return LoadAndPlay(path, AudioParameters{.volume = volume});
}

PlayingSound BaseSoundEngine::LoadAndPlay(const RandomSound& sound, float volume) {
    return LoadAndPlay(sound.sounds.empty() ? "" : sound.GetRandomSound(), volume);
}

void BaseSoundEngine::QueueSound(AudioClipPtr clip, QueueOptions options) {
    if (!clip) return ReportNothingToPlay("No clip to queue", options);
    const auto namesakes = std::ranges::count(queue, clip->name, [](const auto& entry) { return entry->clip->name; });
    // With the default limit of 2, a third clip of the same name is dropped if it has no played
    // listener. The head counts too, even while it sounds. An entry with such a listener is queued
    // regardless, since someone waits for its call.
    if (!options.playedListener && namesakes >= options.allowToQueueUpToCount) return;
    queue.push_back(std::make_shared<QueuedSound>(std::move(clip), options.waitSecondsBeforePlaying,
                                                  std::move(options.startedListener), std::move(options.playedListener),
                                                  options.priority));
}

void BaseSoundEngine::QueueSounds(const std::vector<AudioClipPtr>& clips, QueueOptions options) {
    if (clips.empty()) return ReportNothingToPlay("No sound to queue", options);
    // Only the last clip keeps the played listener, so it tells that the list is through. For
    // three clips with a wait of 1 before and 0.5 between, the waits are 1, 0.5 and 0.5. The
    // earlier clips, having no played listener, fall under the limit on namesakes.
    for (size_t i = 0; i < clips.size(); ++i) {
        QueueOptions own = options;
        if (i > 0) own.waitSecondsBeforePlaying = options.waitBetweenSounds;
        if (i + 1 < clips.size()) own.playedListener = {};
        QueueSound(clips[i], std::move(own));
    }
}

void BaseSoundEngine::LoadAndQueueSound(const std::optional<RandomSound>& sound, QueueOptions options) {
    if (!sound) return ReportNothingToPlay("No sound to load and queue", options);
    // A clip that fails to load arrives as null, and QueueSound then calls the played listener.
    QueueSound(LoadClip(*sound), std::move(options));
}

void BaseSoundEngine::LoadAndQueueSounds(const std::vector<RandomSound>& sounds, QueueOptions options) {
    if (sounds.empty()) return ReportNothingToPlay("No sounds to load and queue", options);
    QueueSounds(LoadClips(sounds), std::move(options));
}

void BaseSoundEngine::ClearQueue(bool callEvents) {
    // A skip that was asked for but not yet carried out must not hit an entry queued later.
    skipCurrent = false;
    // The queue is emptied before the listeners run, so a listener may queue new sounds without
    // disturbing this loop, and they stay queued.
    for (const auto& entry : std::exchange(queue, {}))
        if (callEvents) Notify(entry->playedListener, *entry);
}

void BaseSoundEngine::StopAllSounds(bool callEvents) {
    // Comes before the channels are stopped, so a sound that a listener plays directly is stopped
    // as well, unless it is independent.
    ClearQueue(callEvents);
    for (const auto& channel : channels) {
        if (channel->parameters.independent) continue;
        PlayingSound{channel}.Stop();
        channel->source->SetClip(nullptr);
    }
}

void BaseSoundEngine::SetPaused(bool value) {
    if (std::exchange(paused, value) == value) return;
    for (const auto& channel : channels) {
        // Marks only sources that are playing now, so that the end of the pause resumes exactly
        // those and not a sound that had ended or was stopped meanwhile.
        if (value && channel->source->IsPlaying()) {
            channel->paused = true;
            channel->source->Pause();
        } else if (!value && std::exchange(channel->paused, false)) {
            channel->source->Resume();
        }
    }
}

bool BaseSoundEngine::IsPlaying() const {
    return !queue.empty() || std::ranges::any_of(channels, [](const auto& c) { return c->source->IsPlaying(); });
}

void BaseSoundEngine::LoadMasterVolume() {
    if (defaultAudioMixerGroup)
        defaultAudioMixerGroup.mixer->SetFloat("masterGain",
                                               VolumeToGain(LocalSettingsManager::Instance().MasterVolume()));
}

void BaseSoundEngine::SetEffectsVolume(float volume) {
    if (!snapShots.empty()) snapShots.front().mixer->SetFloat("effectsGain", VolumeToGain(volume));
}

void BaseSoundEngine::TransitionAudioMixerVolume(float value, float time) {
    // The weights follow the order in which OnCreate stores the snapshots: a value of 0.25 gives
    // "Default" 0.25 and "Silent" 0.75. With one of them absent, nothing happens.
    if (snapShots.size() == 2) snapShots.front().mixer->TransitionToSnapshots(snapShots, {value, 1 - value}, time);
}

void BaseSoundEngine::SetAudioMixerGroup(std::string_view mixerName, std::string_view groupName) {
    AudioMixer* mixer = AudioMixer::Load(mixerName);
    if (!mixer) throw ArgumentException(fmt::format("There is no mixer '{}'", mixerName));
    defaultAudioMixerGroup = mixer->FindGroup(groupName);
    // The new group may belong to another mixer, which needs the stored volume too. Channels made
    // later take the group in AddChannel.
    LoadMasterVolume();
    for (const auto& channel : channels)
        channel->source->output = defaultAudioMixerGroup;
}

void BaseSoundEngine::OnCreate() {
    if (!defaultAudioMixerGroup) return;
    // The order matters: TransitionAudioMixerVolume pairs its weights with the snapshots by
    // position.
    for (const std::string_view name : {"Default", "Silent"})
        if (const AudioMixerSnapshot snapshot = defaultAudioMixerGroup.mixer->FindSnapshot(name))
            snapShots.push_back(snapshot);
}

void BaseSoundEngine::OnEnable() {
    if (Game::Instance()) Game::Instance()->PauseEvent.AddUnique(this, &BaseSoundEngine::OnPause);
}

void BaseSoundEngine::OnDisable() {
    if (Game::Instance()) Game::Instance()->PauseEvent.Remove(this, &BaseSoundEngine::OnPause);
}

void BaseSoundEngine::OnStart() {
    LoadMasterVolume();
    AddChannel();
}

void BaseSoundEngine::OnUpdate() {
    // Runs before the channels are freed, so the end of the head's sound is noticed while its
    // channel still holds the clip, and the played listener can read the clip's length and name
    // through the handle.
    if (!paused && !queue.empty()) AdvanceQueue(Time::deltaTime);
    // While audio as a whole is paused, a silent source has not necessarily ended, so no clip is
    // removed.
    if (Audio::paused) return;
    for (const auto& channel : channels)
        if (!channel->paused && !channel->source->IsPlaying()) channel->source->SetClip(nullptr);
}

std::shared_ptr<AudioChannel> BaseSoundEngine::FindUsableChannel() {
    // Looks for a missing clip and not for silence, so the channel of a paused sound is not taken.
    // If none is free, the pool grows by one.
    const auto free = std::ranges::find_if(channels, [](const auto& channel) { return !channel->source->Clip(); });
    return free != channels.end() ? *free : AddChannel();
}

std::shared_ptr<AudioChannel> BaseSoundEngine::AddChannel() {
    const Ref<AudioSource> source = sceneObject->AddComponent<AudioSource>();
    source->output = defaultAudioMixerGroup;
    return channels.emplace_back(std::make_shared<AudioChannel>(source));
}

// Handles the head only, and at most one step a frame: count down, start, or remove. With a wait
// of 1 and frames of 0.4, the rest goes 0.6, 0.2, -0.2, and the sound starts in the third frame. A
// skip works in either state, as stopping the empty handle of an entry not yet started does
// nothing.
void BaseSoundEngine::AdvanceQueue(double time) {
    const std::shared_ptr<QueuedSound> head = queue.front();
    if (std::exchange(skipCurrent, false)) {
        head->playingSound.Stop();
    } else if (!head->started) {
        head->timeBeforePlay -= time;
        if (head->timeBeforePlay <= 0) StartHead();
        return;
    } else if (head->playingSound.isPlaying() || Audio::paused) {
        return;
    }
    // Removed before the listener is called: the listener may clear or refill the queue, and a
    // later removal would then hit a different entry or an empty queue. `head` keeps the entry
    // alive meanwhile.
    queue.pop_front();
    Notify(head->playedListener, *head);
}

void BaseSoundEngine::StartHead() {
    const std::shared_ptr<QueuedSound> head = queue.front(); // the listener may clear the queue
    head->started = true;
    // Called before Play, so the listener sees the entry with an empty handle. If it clears the
    // queue, the clip is played all the same.
    Notify(head->startedListener, *head);
    head->playingSound = Play(head->clip, {.priority = head->priority});
}

}
