#include "engine/audio/ClipReader.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Exceptions.h"

#include <sndfile.h>

namespace WendraGame {

ClipReader::File ClipReader::Open(const std::filesystem::path& path, Header& header) {
    SF_INFO info{};
    File opened(sf_open(path.c_str(), SFM_READ, &info), sf_close);
    if (!opened) throw IOException(fmt::format("Cannot read sound {}: {}", path.string(), sf_strerror(nullptr)));
    if (!std::in_range<int>(info.frames)) throw IOException(fmt::format("Sound {} is damaged", path.string()));
    header = {static_cast<int>(info.frames), info.channels, info.samplerate};
    return opened;
}

ClipReader::Header ClipReader::ReadHeader(const std::filesystem::path& file) {
    Header header;
    Open(file, header);
    return header;
}

ClipReader::ClipReader(const AudioClip& clip) : clip(clip), file(nullptr, sf_close) {
    Header header;
    if (!clip.file.empty()) file = Open(clip.file, header);
}

void ClipReader::Seek(int sample) {
    sample = std::clamp(sample, 0, clip.sampleCount);
    offset = static_cast<size_t>(sample) * clip.channels;
    if (file) sf_seek(file.get(), sample, SEEK_SET);
}

size_t ClipReader::Read(std::span<float> out) {
    if (file) return sf_read_float(file.get(), out.data(), std::ssize(out));

    const size_t count = std::min(out.size(), clip.samples.size() - offset);
    std::copy_n(clip.samples.data() + offset, count, out.begin());
    offset += count;
    return count;
}

}
