#include "core/sound/SoundHelpers.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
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
    if (current != Amplitude) AmplitudeChangedListener.Raise(std::exchange(Amplitude, current), current);
}

int AssembleAudioClip::CheckClipProperties(const std::vector<AudioClipPtr>& parts) {
    if (parts.empty()) throw ArgumentException("No audio clips given!");
    if (std::ranges::count(parts, nullptr) > 0) throw NullReferenceException("Null audio clip given!");
    const auto agreeIn = [&](int (AudioClip::*property)() const) {
        return std::ranges::adjacent_find(parts, std::not_equal_to(), property) == parts.end();
    };
    if (!agreeIn(&AudioClip::Channels))
        throw ArgumentException("All audio clip parts need to have the same number of channels (mono or stereo)!");
    if (!agreeIn(&AudioClip::Frequency))
        throw ArgumentException("All audio clip parts need to have the same sample rate!");
    return parts.front()->Channels();
}

AudioClipPtr AssembleAudioClip::AssembleAudioClipFromParts(const std::vector<AudioClipPtr>& parts,
                                                           float delayInSeconds) {
    const int channels = CheckClipProperties(parts);
    const int frequency = parts.front()->Frequency();
    // Whole frames, or the left and right channels would change places after the gap.
    const size_t silence = std::max(0, Math::RoundToInt(frequency * delayInSeconds)) * size_t(channels);

    std::vector<float> joined;
    std::string name;
    for (const AudioClipPtr& part : parts) {
        const bool first = &part == &parts.front();
        name += (first ? "" : "-") + part->name;
        const size_t start = joined.size() + (first ? 0 : silence);
        const size_t length = size_t(part->SampleCount()) * channels;
        joined.resize(start + length);
        try {
            const std::vector<float> samples = part->ReadSamples();
            std::copy_n(samples.begin(), std::min(length, samples.size()), joined.begin() + start);
        } catch (const Exception&) {
            Log::Error("Unable to get samples from clip {}!", part->name);
        }
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(joined), channels, frequency);
}

}
