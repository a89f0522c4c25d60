#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Event.h"

#include <deque>
#include <optional>

namespace WendraGame {

enum class PauseCause : int32_t;
struct RandomSound;

/// Alternative clips of one sound. In a file: `{sounds: [paths]}`, or the path of such a data asset.
struct SoundSet {
    static void Describe(Description<SoundSet>& d);

    /// Null when the set is empty.
    AudioClipPtr GetRandomClip() const;

    std::vector<AudioClipPtr> sounds;
};

struct AudioParameters {
    static constexpr int DEFAULT_PRIORITY = 128;

    float volume = 1;
    /// The pitch.
    float freqFactor = 1;
    bool looping = false;
    /// Survives StopAllSounds.
    bool independent = false;
    int priority = DEFAULT_PRIORITY;
};

/// One voice of a sound engine. It is free while its source holds no clip.
struct AudioChannel {
    Ref<AudioSource> source;
    AudioParameters parameters;
    /// The engine is holding the source paused.
    bool paused = false;
};

/// A handle on a channel, empty when no sound was started. Once its sound has ended, it reaches whichever sound
/// takes the channel next.
struct PlayingSound {
    explicit operator bool() const { return channel && channel->source; }

    bool isPlaying() const { return *this && channel->source->IsPlaying(); }
    void Stop() const;
    /// For the volume, pitch, looping and position. Throws on an empty handle.
    AudioSource& Source() const { return *(channel ? channel->source : nullptr); }
    /// Of the clip; 0 and empty once the channel is free.
    float length() const;
    std::string sourceName() const;

    std::shared_ptr<AudioChannel> channel;
};

struct QueuedSound;

/// Gets the queue's entry, whose clip is null when there was nothing to play. May be a callback without arguments.
struct SoundListener : std::function<void(const QueuedSound&)> {
    using function::function;

    template <std::invocable Call>
        requires(!std::invocable<Call, const QueuedSound&>)
    SoundListener(Call call) {
        if constexpr (std::same_as<Call, DefaultDelegate>)
            if (!call) return;
        function::operator=([call](const QueuedSound&) mutable { call(); });
    }
};

struct QueuedSound {
    AudioClipPtr clip;
    double timeBeforePlay = 0;
    SoundListener startedListener;
    /// Called when the entry leaves the queue, played or not.
    SoundListener playedListener;
    int priority = AudioParameters::DEFAULT_PRIORITY;
    bool started = false;
    PlayingSound playingSound;
};

/// How something joins the speech queue.
struct QueueOptions {
    SoundListener playedListener;
    /// For a list, called for every clip.
    SoundListener startedListener;
    double waitSecondsBeforePlaying = 0;
    /// For a list: from the end of one clip to the start of the next.
    double waitBetweenSounds = 0;
    /// A clip with no played listener is dropped when the queue has this many of its name.
    int allowToQueueUpToCount = 2;
    int priority = AudioParameters::DEFAULT_PRIORITY;
};

/// Plays short sounds on a pool of channels, and speech through a queue, one clip after another. It pauses with the
/// game. A missing sound is never an error to the caller, and whoever waits for it is still called back.
class BaseSoundEngine : public Component {
public:
    static void Describe(Description<BaseSoundEngine>& d);

    /// From a volume of 0 to 1 to a mixer's decibels.
    static float VolumeToGain(float value);

    /// The clip is named after the path. These warn of what they cannot find, and leave it out.
    static AudioClipPtr LoadClip(std::string_view path);
    static AudioClipPtr LoadClip(const RandomSound& sound);
    static std::vector<AudioClipPtr> LoadClips(const std::vector<std::string>& paths);
    static std::vector<AudioClipPtr> LoadClips(const std::vector<RandomSound>& sounds);
    /// One of the path's variants, named after the path.
    static AudioClipPtr LoadRandomClip(std::string_view path);
    static std::vector<AudioClipPtr> LoadRandomClips(const std::vector<std::string>& paths);

    PlayingSound Play(AudioClipPtr clip, const AudioParameters& parameters);
    PlayingSound Play(AudioClipPtr clip, float volume = 1, float pitch = 1);
    PlayingSound Play(const std::shared_ptr<SoundSet>& set, float volume = 1, float pitch = 1);
    PlayingSound PlayLoop(AudioClipPtr clip, float volume = 1, float pitch = 1);
    PlayingSound PlayIndependent(AudioClipPtr clip, float volume = 1, float pitch = 1);
    PlayingSound LoadAndPlay(std::string_view path, const AudioParameters& parameters);
    PlayingSound LoadAndPlay(std::string_view path, float volume = 1);
    PlayingSound LoadAndPlay(const RandomSound& sound, float volume = 1);

    void QueueSound(AudioClipPtr clip, QueueOptions options = {});
    void QueueSounds(const std::vector<AudioClipPtr>& clips, QueueOptions options = {});
    void LoadAndQueueSound(const std::optional<RandomSound>& sound, QueueOptions options = {});
    void LoadAndQueueSounds(const std::vector<RandomSound>& sounds, QueueOptions options = {});
    /// Drops the head of the queue in the next frame.
    void SkipCurrent() { skipCurrent = !queue.empty(); }
    /// A clip that is already playing goes on.
    void ClearQueue(bool callEvents = true);
    bool IsQueueEmpty() const { return queue.empty(); }
    bool HasQueuedSounds() const { return !queue.empty(); }
    int GetQueueLength() const { return static_cast<int>(queue.size()); }

    void StopAllSounds(bool callEvents = true);
    void SetPaused(bool value);
    /// Whether anything is sounding or queued.
    bool IsPlaying() const;

    void LoadMasterVolume();
    void SetEffectsVolume(float volume);
    /// Blends from silence (0) to the usual levels (1), if the mixer has a snapshot for each.
    void TransitionAudioMixerVolume(float value, float time);
    void SetAudioMixerGroup(std::string_view mixerName, std::string_view groupName);

    Event<PlayingSound> OnPlayingStarted;
    AudioMixerGroup defaultAudioMixerGroup;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    std::shared_ptr<AudioChannel> FindUsableChannel();
    std::shared_ptr<AudioChannel> AddChannel();
    void AdvanceQueue(double time);
    void StartHead();
    void OnPause(bool value, PauseCause) { SetPaused(value); }

    std::deque<std::shared_ptr<QueuedSound>> queue;
    std::vector<std::shared_ptr<AudioChannel>> channels;
    std::vector<AudioMixerSnapshot> snapShots;
    bool paused = false;
    bool skipCurrent = false;
};

}
