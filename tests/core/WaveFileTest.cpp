/*
 * Checks the wave loader against files assembled byte by byte and one made by sox. Wave builds a
 * small file from a format, a bit depth and samples in hex; the tests load it and look at the
 * scaled samples, the clip's properties or the error. Its header fields are partly useless on
 * purpose, so loading works only if the chunks themselves are walked.
 */
#include "core/sound/WaveFile.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Exceptions.h"
#include "support/Files.h"

namespace WendraGame {
namespace {

using testing::ElementsAre;

/// A mono file with a chunk of odd size before its samples.
Bytes Wave(WaveFileFormat format, uint16_t bits, std::string_view samplesInHex) {
    const Bytes samples = FromHex(samplesInHex);
    ByteWriter file;
    file.WriteBytes(AsBytes("RIFF"));
    // This size is far beyond the real end, so it can't be used to find where the file stops.
    file.WriteInt32(INT32_MAX);
    file.WriteBytes(AsBytes("WAVEfmt "));
    file.WriteInt32(16);
    file.WriteUInt16(static_cast<uint16_t>(format));
    file.WriteUInt16(1);
    file.WriteInt32(8000);
    // Byte rate and block size are left at zero; the loader has to do without them.
    file.WriteBytes(Bytes(6));
    file.WriteUInt16(bits);
    file.WriteBytes(AsBytes("LIST"));
    file.WriteInt32(1);
    // The one byte of the LIST chunk is "x". The blank pads it to an even length, and without
    // skipping it the "data" chunk would be missed.
    file.WriteBytes(AsBytes("x data"));
    file.WriteInt32(static_cast<int32_t>(samples.size()));
    file.WriteBytes(samples);
    return file.bytes;
}

TEST(WaveFile, EverySampleSizeIsScaledToFullRange) {
    using enum WaveFileFormat;
    const auto samplesOf = [](const Bytes& file) { return WaveFile::Load(file).GetDataFloat(); };
    // 8-bit samples are unsigned around 128: ff gives 127 / 127 = 1. Dividing by the largest
    // positive value puts the lowest sample slightly below -1.
    EXPECT_THAT(samplesOf(Wave(PCM, 8, "ff00")), ElementsAre(1, -128.0f / 127));
    EXPECT_THAT(samplesOf(Wave(PCM, 16, "ff7f0080")), ElementsAre(1, -32768.0f / 32767));
    EXPECT_THAT(samplesOf(Wave(PCM, 24, "ffff7f000080")), ElementsAre(1, -8388608.0f / 8388607));
    EXPECT_THAT(samplesOf(Wave(PCM, 32, "00000080")), ElementsAre(-1));
    EXPECT_THAT(samplesOf(Wave(IEEEFloat, 32, "0000003f")), ElementsAre(0.5f));
    // The last file claims the extensible format, but its 16-byte format chunk has no room for the
    // real one.
    for (const Bytes& file :
         {Wave(PCM, 4, "00"), Wave(IEEEFloat, 64, ""), Wave(MuLaw, 8, ""), Wave(Extensible, 16, "")})
        EXPECT_THROW(samplesOf(file), NotSupportedException);
}

TEST(WaveFile, AnExtensibleFileFromAnotherProgramBecomesAClip) {
    OutputOf("sox -n -r 8000 -c 2 -b 24 tone.wav synth 0.5 sine 440");
    const auto clip = WaveLoader::LoadWaveToAudioClip(TemporaryHome::Path() / "tone.wav");
    EXPECT_EQ(clip->name, "LoadedWave (tone.wav)");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Length(), 0.5f);
}

TEST(WaveFile, EveryTruncationIsAnErrorOrSilence) {
    const Bytes whole = Wave(WaveFileFormat::PCM, 16, "ff7f0080");
    // Cuts within the samples count too: one sample of two must not pass as a shorter clip.
    for (size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + length);
        try {
            EXPECT_EQ(WaveLoader::LoadWaveToAudioClip(cut)->SampleCount(), 0);
        } catch (const Exception&) {
            SUCCEED();
        }
    }
}

}
}
