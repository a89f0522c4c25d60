/*
 * Parses RIFF/WAVE bytes into a format and a view of the raw samples, and turns these into floats
 * for an AudioClip. Load walks the chunks, ReadFormat fills in the layout, and GetDataFloat later
 * chooses the decoder by that layout. The view is valid only while its bytes live, so a WaveFile
 * either shares in owning them or borrows them from the caller.
 */
#include "core/sound/WaveFile.h"

#include "core/files/FileOperations.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

#include <fmt/format.h>

namespace WendraGame {

namespace {

constexpr int64_t FILE_HEADER_SIZE = 12;
constexpr int64_t CHUNK_HEADER_SIZE = 8;
constexpr uint32_t PLAIN_FORMAT_SIZE = 16;
constexpr size_t SUB_FORMAT_OFFSET = 24;

template <class ReadSample>
std::vector<float> Convert(ByteSpan data, size_t sampleSize, ReadSample readSample) {
    ByteReader reader(data);
    // Whole samples only: 7 bytes of 16-bit data give 3 samples, and the odd byte is left unread.
    std::vector<float> samples(data.size() / sampleSize);
    for (float& sample : samples)
        sample = readSample(reader);
    return samples;
}

// The high byte carries the sign: the bytes FF FF 7F give 127 * 65536 + 65535 = 8388607, which
// scales to 1. The two reads are separate statements because a single expression would not fix
// their order.
float ReadSample24(ByteReader& reader) {
    const int low = reader.ReadUInt16();
    const int high = static_cast<int8_t>(reader.ReadByte());
    return static_cast<float>(high * 0x10000 + low) / 8388607;
}

}

WaveFile WaveFile::Load(const std::filesystem::path& file) {
    const auto bytes = std::make_shared<const Bytes>(FileOperations::ReadBinaryFileRaw(file));
    WaveFile wave = Load(*bytes, false);
    // Data points into these bytes, so the result must share in owning them; copies of it then
    // stay valid too.
    wave.ownData = bytes;
    return wave;
}

WaveFile WaveFile::Load(ByteSpan bytes, bool copyData) {
    WaveFile wave;
    try {
        ByteReader header(bytes);
        const std::string_view container = AsText(header.ReadSpan(4));
        const int64_t riffSize = header.ReadInt32();
        if (AsText(header.ReadSpan(4)) != "WAVE" || container != "RIFF") throw FormatException("Not a WAVE file");
        // The size in the header leaves out the first 8 bytes: 36 means that the chunks end at
        // offset 44.
        wave.ReadChunks(bytes, riffSize + CHUNK_HEADER_SIZE);
    } catch (const EndOfStreamException&) {
        throw ArgumentException("The WAVE file is cut off");
    }
    wave.Signed = wave.BitsPerSample > 8;
    if (copyData) {
        wave.ownData = std::make_shared<const Bytes>(wave.Data.begin(), wave.Data.end());
        wave.Data = *wave.ownData;
    }
    return wave;
}

void WaveFile::ReadChunks(ByteSpan bytes, int64_t end) {
    for (int64_t offset = FILE_HEADER_SIZE; offset < end && offset + CHUNK_HEADER_SIZE <= std::ssize(bytes);) {
        ByteReader chunk(bytes.subspan(offset));
        const std::string_view identifier = AsText(chunk.ReadSpan(4));
        const uint32_t size = chunk.ReadUInt32();
        if (identifier == "fmt ") ReadFormat(ByteReader(chunk.ReadSpan(chunk.Remaining())), size);
        // A chunk that claims more bytes than are left counts as a file that is cut off. Chunks
        // with other identifiers are stepped over.
        if (identifier == "data") Data = chunk.ReadSpan(size);
        // Chunks are padded to an even length: one of 5 bytes moves the offset by 8 + 5 + 1 = 14.
        offset += CHUNK_HEADER_SIZE + size + size % 2;
    }
}

void WaveFile::ReadFormat(ByteReader chunk, uint32_t chunkSize) {
    Format = static_cast<WaveFileFormat>(chunk.ReadUInt16());
    Channels = chunk.ReadUInt16();
    SampleRate = chunk.ReadInt32();
    chunk.Skip(6); // bytes a second and bytes a frame, which follow from the rest
    BitsPerSample = chunk.ReadUInt16();
    if (Format == WaveFileFormat::Extensible && chunkSize > PLAIN_FORMAT_SIZE) {
        // 16 bytes have been read by now, so this skips 8 more to reach the sub-format.
        chunk.Skip(SUB_FORMAT_OFFSET - chunk.Position());
        SubFormat = static_cast<WaveFileFormat>(chunk.ReadUInt16());
    }
}

int WaveFile::Samples() const {
    const size_t frameSize = static_cast<size_t>(Channels) * (BitsPerSample / 8);
    if (frameSize == 0) throw FormatException("The WAVE file does not give its format");
    // A frame of 16-bit stereo takes 4 bytes, so 10 bytes give 2 frames.
    return static_cast<int>(Data.size() / frameSize);
}

std::vector<float> WaveFile::GetDataFloat() const {
    const WaveFileFormat encoding = Format == WaveFileFormat::Extensible ? SubFormat : Format;
    if (encoding == WaveFileFormat::PCM) return GetDataFloatFromPCM();
    if (encoding == WaveFileFormat::IEEEFloat) return GetDataFloatFromFloat();
    throw NotSupportedException(fmt::format("WAVE format {} is not supported", static_cast<int>(encoding)));
}

std::vector<float> WaveFile::GetDataFloatFromFloat() const {
    if (BitsPerSample != 32) throw NotSupportedException(fmt::format("{}-bit floats are not supported", BitsPerSample));
    return Convert(Data, 4, std::mem_fn(&ByteReader::ReadFloat));
}

std::vector<float> WaveFile::GetDataFloatFromPCM() const {
    // Signed is a public field, so it is checked against the width again; a mismatch ends in the
    // exception below. 8-bit samples are unsigned around 128: 128 gives 0 and 255 gives 127 / 127
    // = 1.
    if (Signed == (BitsPerSample > 8)) {
        switch (BitsPerSample) {
        case 8: return Convert(Data, 1, [](ByteReader& in) { return static_cast<float>(in.ReadByte() - 128) / 127; });
        case 16: return Convert(Data, 2, [](ByteReader& in) { return static_cast<float>(in.ReadInt16()) / 32767; });
        case 24: return Convert(Data, 3, ReadSample24);
        case 32: return Convert(Data, 4, [](ByteReader& in) { return static_cast<float>(in.ReadInt32()) * 0x1p-31f; });
        }
    }
    throw NotSupportedException(fmt::format("{}-bit samples of this kind are not supported", BitsPerSample));
}

namespace WaveLoader {

std::shared_ptr<AudioClip> ToAudioClip(const WaveFile& waveFile, std::string name) {
    const size_t wholeFrames = waveFile.Samples();
    std::vector<float> samples = waveFile.GetDataFloat();
    // Drops a last frame that is incomplete: 10 bytes of 16-bit stereo convert to 5 samples, of
    // which the 2 whole frames keep 4.
    samples.resize(wholeFrames * waveFile.Channels);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), waveFile.Channels, waveFile.SampleRate);
}

std::shared_ptr<AudioClip> LoadWaveToAudioClip(ByteSpan bytes, std::string name) {
    return ToAudioClip(WaveFile::Load(bytes, false), std::move(name));
}

std::shared_ptr<AudioClip> LoadWaveToAudioClip(const std::filesystem::path& file, std::optional<std::string> name) {
    return ToAudioClip(WaveFile::Load(file), name.value_or(fmt::format("LoadedWave ({})", file.filename().string())));
}

std::shared_ptr<AudioClip> LoadWaveToAudioClip(const TextAsset& binaryAsset, std::optional<std::string> name) {
    return LoadWaveToAudioClip(AsBytes(binaryAsset.text),
                               name.value_or(fmt::format("LoadedWave ({})", binaryAsset.name)));
}

}

}
