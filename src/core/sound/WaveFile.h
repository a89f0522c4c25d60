#pragma once

#include "engine/base/Bytes.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace WendraGame {

class AudioClip;
struct TextAsset;

enum class WaveFileFormat {
    Unknown = 0,
    PCM = 1,
    ADPCM = 2,
    IEEEFloat = 3,
    MPEG = 5,
    ALaw = 6,
    MuLaw = 7,
    Extensible = 0xFFFE
};

/// A RIFF/WAVE file that is not one of the game's resources.
class WaveFile {
public:
    /// Throws FormatException for another kind of file and ArgumentException for one that is cut off.
    static WaveFile Load(const std::filesystem::path& file);
    /// Without `copyData`, the bytes must outlive the result.
    static WaveFile Load(ByteSpan bytes, bool copyData = true);

    /// Frames of each channel. Throws FormatException when the file did not give its format.
    int Samples() const;
    /// The samples from -1 to 1, channels interleaved. Throws NotSupportedException for a compressed format.
    std::vector<float> GetDataFloat() const;

    WaveFileFormat Format = WaveFileFormat::Unknown;
    WaveFileFormat SubFormat = WaveFileFormat::Unknown; ///< Of an Extensible file.
    int Channels = 0;
    int SampleRate = 0;
    int BitsPerSample = 0; ///< What a sample takes in the file, however many of the bits are valid.
    bool Signed = false;
    ByteSpan Data;

private:
    void ReadChunks(ByteSpan bytes, int64_t end);
    void ReadFormat(ByteReader chunk, uint32_t chunkSize);
    std::vector<float> GetDataFloatFromFloat() const;
    std::vector<float> GetDataFloatFromPCM() const;

    std::shared_ptr<const Bytes> ownData;
};

namespace WaveLoader {

std::shared_ptr<AudioClip> ToAudioClip(const WaveFile& waveFile, std::string name = "LoadedWave");
std::shared_ptr<AudioClip> LoadWaveToAudioClip(ByteSpan bytes, std::string name = "LoadedWave");
/// Unless given a name, the clip is named after the file or the asset.
std::shared_ptr<AudioClip> LoadWaveToAudioClip(const std::filesystem::path& file, std::optional<std::string> name = {});
std::shared_ptr<AudioClip> LoadWaveToAudioClip(const TextAsset& binaryAsset, std::optional<std::string> name = {});

}

}
