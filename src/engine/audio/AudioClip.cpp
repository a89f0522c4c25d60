/*
 * Builds a clip from a file's header or from samples in memory, checks the format either way, and
 * decodes the whole clip on request.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/ClipReader.h"
#include "engine/base/Exceptions.h"
#include "engine/resources/Resources.h"

namespace WendraGame {

AudioClipPtr AudioClip::LoadResource(const ResourceFile& file) {
    return std::make_shared<AudioClip>(file.Name(), file.location);
}

AudioClip::AudioClip(std::string name, std::filesystem::path file) : name(std::move(name)), file(std::move(file)) {
    // The parameter `file` has been moved from by now, hence the member.
    const ClipReader::Header header = ClipReader::ReadHeader(this->file);
    sampleCount = header.sampleCount;
    channels = header.channels;
    frequency = header.frequency;
    CheckFormat();
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name(std::move(name)), samples(std::move(samples)), channels(channels), frequency(frequency) {
    // Must come before the division below, which needs at least one channel.
    CheckFormat();
    sampleCount = static_cast<int>(this->samples.size() / channels);
    // Cuts off an incomplete last frame: 5 stereo samples give a count of 2, and 4 of them are
    // kept.
    this->samples.resize(static_cast<size_t>(sampleCount) * channels);
}

void AudioClip::CheckFormat() const {
    if (channels < 1 || channels > 2 || frequency <= 0)
        throw ArgumentException(fmt::format("Sound {} has {} channels at {} Hz", name, channels, frequency));
}

std::vector<float> AudioClip::ReadSamples() const {
    std::vector<float> all(static_cast<size_t>(sampleCount) * channels);
    ClipReader(*this).Read(all);
    return all;
}

}
