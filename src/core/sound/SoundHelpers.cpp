/*
 * Small sound aids: a visibility test before playing, a loudness meter that runs each frame and
 * raises an event on a change, and a joiner that checks clips before it passes them to
 * ClipJoining.
 */
#include "core/sound/SoundHelpers.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/clipjoining/ClipJoining.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Description.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(PlaySoundIfVisible);
WENDRA_COMPONENT(AmplitudeMonitor);

void PlaySoundIfVisible::Describe(Description<PlaySoundIfVisible>& d) {
    d.Field("audioSrc", &PlaySoundIfVisible::audioSrc);
    d.Field("visibleRenderer", &PlaySoundIfVisible::visibleRenderer);
    d.Operation("PlayIfVisible", &PlaySoundIfVisible::PlayIfVisible);
}

void PlaySoundIfVisible::PlayIfVisible() {
    if (audioSrc && visibleRenderer->IsVisible()) audioSrc->Play();
}

void AmplitudeMonitor::OnUpdate() {
    std::array<float, 500> samples{};
    Audio::GetOutputData(samples);
    float current = 0;
    for (const float sample : samples)
        current += std::abs(sample);
    // The exchange stores the new value before the event goes out, so a listener that reads
    // Amplitude sees the present one. 500 samples of 0.1 give about 50; continued silence stays at
    // 0 and raises nothing.
    if (current != Amplitude) AmplitudeChangedListener.Raise(std::exchange(Amplitude, current), current);
}

int AssembleAudioClip::CheckClipProperties(const std::vector<AudioClipPtr>& parts) {
    return ClipJoining::CheckParts(parts);
}

AudioClipPtr AssembleAudioClip::AssembleAudioClipFromParts(const std::vector<AudioClipPtr>& parts,
                                                           float delayInSeconds) {
    // Stands outside the try block, so its exceptions reach the caller unchanged, while an
    // ArgumentException from Join becomes an InvalidOperationException.
    CheckClipProperties(parts);
    std::string name;
    // The first part is told by its address, not its name, so the same clip twice gives "a-a".
    for (const AudioClipPtr& part : parts)
        name += (&part == &parts.front() ? "" : "-") + part->name;
    try {
        return ClipJoining::Join(parts, delayInSeconds, std::move(name));
    } catch (const ArgumentException& error) {
        throw InvalidOperationException(fmt::format("Unable to create AudioClip from joined parts! {}", error.what()));
    }
}

}
