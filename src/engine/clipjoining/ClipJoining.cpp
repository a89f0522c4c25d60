/*
 * Joins clips by copying their samples into one buffer that starts out silent. Join relies on
 * CheckParts to reject empty, missing or mismatched parts before it computes any length. Lengths
 * and offsets count single floats, that is, frames times channels.
 */
#include "engine/clipjoining/ClipJoining.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"

#include <algorithm>

namespace WendraGame::ClipJoining {

int CheckParts(std::span<const AudioClipPtr> parts) {
    if (parts.empty()) throw ArgumentException("No audio clips given!");
    // Must precede the comparisons below, which call through every pointer.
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

AudioClipPtr Join(std::span<const AudioClipPtr> parts, float silenceSeconds, std::string name) {
    const int channels = CheckParts(parts);
    const int frequency = parts.front()->Frequency();
    // Rounded before multiplying by the channels: half a second at 48000 Hz in stereo is 24000
    // frames, or 48000 floats. Negative silence counts as none.
    const size_t silence = size_t(std::max(0, Math::RoundToInt(frequency * silenceSeconds))) * size_t(channels);

    size_t total = silence * (parts.size() - 1);
    for (const AudioClipPtr& part : parts)
        total += size_t(part->SampleCount()) * size_t(channels);
    std::vector<float> joined(total);

    size_t start = 0;
    for (const AudioClipPtr& part : parts) {
        const size_t length = size_t(part->SampleCount()) * size_t(channels);
        try {
            const std::vector<float> samples = part->ReadSamples();
            // A part may yield fewer or more samples than its length; a shortage stays silent and
            // a surplus is dropped.
            std::copy_n(samples.begin(), std::min(length, samples.size()), joined.begin() + ptrdiff_t(start));
        } catch (const Exception&) {
            Log::Error("Unable to get samples from clip {}!", part->name);
        }
        // Advances after a failed read too, so later parts keep their times.
        start += length + silence;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(joined), channels, frequency);
}

}
