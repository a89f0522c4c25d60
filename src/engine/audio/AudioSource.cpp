/*
 * Starts, steers and stops the sounds of one scene object. Start makes a Playback and hands it to
 * Audio's list, while the source keeps a shared pointer to it: one for the clip, and a list for
 * the one-shots. From then on the source acts by changing that Playback's state, position or
 * voice, and Audio carries the changes to the device. Settings computes gain, pitch and pan from
 * the present fields on each call, so changed fields need no restart.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/Playback.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(AudioSource);

void AudioSource::Describe(Description<AudioSource>& d) {
    d.Base<Component>();
    d.Field("clip", &AudioSource::clip);
    d.Field("volume", &AudioSource::volume);
    d.Field("pitch", &AudioSource::pitch);
    d.Field("loop", &AudioSource::loop);
    d.Field("playOnEnable", &AudioSource::playOnEnable);
    d.Field("priority", &AudioSource::priority);
    d.Field("output", &AudioSource::output);
    d.Field("spatialBlend", &AudioSource::spatialBlend);
    d.Field("rolloff", &AudioSource::rolloff);
    d.Field("minDistance", &AudioSource::minDistance);
    d.Field("maxDistance", &AudioSource::maxDistance);
    d.Field("spread", &AudioSource::spread);
    d.Operation("Play", &AudioSource::Play);
    d.Operation("PlayDelayed", &AudioSource::PlayDelayed);
    d.Operation("Stop", &AudioSource::Stop);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::SetClip(AudioClipPtr value) {
    // Setting the same clip again neither interrupts it nor loses its position.
    if (value == clip) return;
    if (IsClipRunning()) playback->state = Playback::State::Stopped;
    playback.reset();
    startPosition = 0;
    clip = std::move(value);
}

void AudioSource::PlayDelayed(float seconds) {
    if (IsClipRunning()) playback->state = Playback::State::Stopped;
    playback = Start(clip);
    // Without a clip, or on a source that is switched off, the position set earlier is kept for
    // the next attempt.
    if (!playback) return;
    playback->delay = std::max(seconds, 0.0f);
    // The position is used up here, so the next start is from the beginning unless it is set
    // again.
    playback->position = std::exchange(startPosition, 0);
}

void AudioSource::PlayOneShot(AudioClipPtr shot, float volumeScale) {
    // Ended one-shots are cleared out here, so the list does not grow with each shot.
    std::erase_if(oneShots, std::not_fn(&Playback::IsRunning));
    if (const auto started = Start(std::move(shot))) {
        started->isOneShot = true;
        started->volumeScale = volumeScale;
        oneShots.push_back(started);
    }
}

std::shared_ptr<Playback> AudioSource::Start(AudioClipPtr sound) {
    if (!sound) return nullptr;
    if (!IsActiveAndEnabled()) {
        Log::Warning("The audio source of {} is switched off and cannot play {}", sceneObject->Path(), sound->name);
        return nullptr;
    }
    // Pausing applies to the whole source, so starting a one-shot also resumes a paused clip.
    paused = false;
    const auto started = std::make_shared<Playback>();
    started->source = this;
    started->clip = std::move(sound);
    Audio::Add(started);
    return started;
}

void AudioSource::Stop() {
    // The clip joins the one-shots so that one loop stops them all; the move leaves `playback`
    // empty.
    if (playback) oneShots.push_back(std::move(playback));
    for (const auto& sound : oneShots) {
        if (sound->IsRunning()) sound->state = Playback::State::Stopped;
    }
    oneShots.clear();
    startPosition = 0;
    paused = false;
}

void AudioSource::Pause() {
    paused = true;
}

void AudioSource::Resume() {
    paused = false;
}

bool AudioSource::IsClipRunning() const {
    return playback && playback->IsRunning();
}

bool AudioSource::IsPlaying() const {
    if (paused || Audio::paused) return false;
    return IsClipRunning() || std::ranges::any_of(oneShots, &Playback::IsRunning);
}

double AudioSource::Position() const {
    // When the clip is not running, this is where the next Play will begin.
    return IsClipRunning() ? playback->position : startPosition;
}

float AudioSource::PlaybackTime() const {
    return static_cast<float>(Position());
}

int AudioSource::SamplePosition() const {
    // Counted per channel: 0.5 s at 44,100 Hz is sample 22,050, in stereo too.
    return clip ? static_cast<int>(std::lround(Position() * clip->Frequency())) : 0;
}

void AudioSource::SetSamplePosition(int sample) {
    if (clip) Seek(static_cast<double>(sample) / clip->Frequency());
}

void AudioSource::Seek(double seconds) {
    // Without a clip the range is empty and the position becomes 0.
    seconds = Math::Clamp(seconds, 0.0, clip ? clip->Length() : 0.0);
    if (IsClipRunning()) {
        playback->position = seconds;
        // The voice would go on from the old place; without it, the sound has to take one up again
        // at the new position.
        playback->voice.reset();
    } else {
        startPosition = seconds;
    }
}

VoiceSettings AudioSource::Settings() const {
    // Only the volume is clamped; the group's gain may raise the result above 1.
    VoiceSettings settings{.gain = Math::Clamp01(volume) * output.Gain(),
                           .pitch = std::max(pitch * output.Pitch(), 0.0f),
                           .loop = loop,
                           .paused = paused || Audio::paused};
    if (spatialBlend > 0) {
        const Vec3 place = AudioListener::Locate(transform->Position());
        // The blend mixes full gain with the faded one: a fall-off of 0.2 at a blend of 0.5 gives
        // 0.6.
        settings.gain *= Math::Lerp(1, FallOff(glm::length(place)), spatialBlend);
        // x of the unit direction is 1 for a sound straight to the right and 0 for one ahead. At
        // full blend, a spread of 90 halves it, and 180 removes the pan.
        settings.pan = Math::Normalized(place).x * Math::Clamp01(spatialBlend) * Math::Clamp01(1 - spread / 180);
    }
    return settings;
}

float AudioSource::FallOff(float distance) const {
    if (distance <= minDistance) return 1;
    // With distances 1 and 5, a sound 3 away is halfway and gets 0.5.
    if (rolloff == AudioRolloff::Linear) return 1 - Math::InverseLerp(minDistance, maxDistance, distance);
    // With distances 1 and 500, a sound 4 away gets 0.25. Beyond maxDistance the gain stays at 1 /
    // 500 and does not reach 0.
    return minDistance / std::min(distance, maxDistance);
}

}
