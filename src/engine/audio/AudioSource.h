#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Enum.h"
#include "engine/scene/Component.h"

namespace WendraGame {

struct Playback;
struct VoiceSettings;

WENDRA_ENUM(AudioRolloff, int, Logarithmic, Linear);

/// Plays one clip, and any number of one-shots over it. Playback follows real time, whatever the time scale, and
/// changes only between frames. Disabling the source stops it.
class AudioSource : public Component {
public:
    static void Describe(Description<AudioSource>& d);

    const AudioClipPtr& Clip() const { return clip; }
    /// Another clip stops the present one.
    void SetClip(AudioClipPtr value);

    /// Starts the clip from its beginning, or from the position set since it last stopped.
    void Play() { PlayDelayed(0); }
    /// The source counts as playing during the delay.
    void PlayDelayed(float seconds);
    void PlayOneShot(AudioClipPtr shot, float volumeScale = 1);
    /// Stops the one-shots too.
    void Stop();
    void Pause();
    void Resume();
    /// True from the moment it is started until the clip and the one-shots have ended; false while paused.
    bool IsPlaying() const;

    /// The position in the clip, in seconds; 0 once it has ended.
    float PlaybackTime() const;
    void SetPlaybackTime(float seconds) { Seek(seconds); }
    int SamplePosition() const;
    void SetSamplePosition(int sample);

    /// From 0 to 1.
    float volume = 1;
    /// A factor on both pitch and speed.
    float pitch = 1;
    bool loop = false;
    bool playOnEnable = false;
    /// When more sounds play than the device has voices, those of the lowest numbers are heard.
    int priority = 128;
    AudioMixerGroup output;

    /// 0 is heard alike everywhere; 1 fades with distance and comes from its side of the listener.
    float spatialBlend = 0;
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    /// In degrees: 0 is a point, 180 fills both speakers.
    float spread = 0;

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    friend struct Playback;

    std::shared_ptr<Playback> Start(AudioClipPtr sound);
    bool IsClipRunning() const;
    double Position() const;
    void Seek(double seconds);
    VoiceSettings Settings() const;
    float FallOff(float distance) const;

    AudioClipPtr clip;
    std::shared_ptr<Playback> playback;
    std::vector<std::shared_ptr<Playback>> oneShots;
    double startPosition = 0;
    bool paused = false;
};

}
