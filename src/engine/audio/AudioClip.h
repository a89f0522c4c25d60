#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

struct ResourceFile;

/// A recording: a WAV or Ogg file, or samples made at run time. A file's clip knows only its header; it is decoded
/// piece by piece while a device plays it, so loading one is cheap however long it is.
class AudioClip {
public:
    static constexpr std::string_view EXTENSIONS[] = {"wav", "ogg"};
    /// The clip is named after its file.
    static std::shared_ptr<AudioClip> LoadResource(const ResourceFile& file);

    /// Throws when the file is not a sound.
    AudioClip(std::string name, std::filesystem::path file);
    /// `samples` are interleaved, from -1 to 1. Throws unless the clip is mono or stereo with a frequency above 0.
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

    /// In seconds.
    float Length() const { return static_cast<float>(static_cast<double>(sampleCount) / frequency); }
    /// Of one channel.
    int SampleCount() const { return sampleCount; }
    int Channels() const { return channels; }
    int Frequency() const { return frequency; }

    /// The whole clip, interleaved. Throws when its file can no longer be read.
    std::vector<float> ReadSamples() const;

    std::string name;

private:
    friend class ClipReader;

    void CheckFormat() const;

    std::filesystem::path file;
    std::vector<float> samples;
    int sampleCount = 0;
    int channels = 1;
    int frequency = 1;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}
