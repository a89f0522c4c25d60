#include "engine/audio/ClipReader.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Exceptions.h"

#include <mutex>
#include <unordered_map>

#include <sndfile.h>

namespace WendraGame {

namespace {

/// Opening a compressed clip sets up its whole decoder, and every scene loads its clips again: the headers are kept
/// while the file's size and time of change stay, a few bytes each.
class KnownHeaders {
public:
    static constexpr size_t MOST = 16384;

    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed;
        bool operator==(const Stamp&) const = default;
    };

    /// Empty when the file cannot be looked at.
    static std::optional<Stamp> StampOf(const std::filesystem::path& file) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error) return std::nullopt;
        const auto changed = std::filesystem::last_write_time(file, error);
        if (error) return std::nullopt;
        return Stamp{size, changed};
    }

    std::optional<ClipReader::Header> Find(const std::filesystem::path& file, const Stamp& stamp) {
        const std::scoped_lock lock(mutex);
        const auto found = headers.find(file.native());
        if (found == headers.end() || !(found->second.first == stamp)) return std::nullopt;
        return found->second.second;
    }

    void Keep(const std::filesystem::path& file, const Stamp& stamp, const ClipReader::Header& header) {
        const std::scoped_lock lock(mutex);
        if (headers.size() >= MOST) headers.clear();
        headers.insert_or_assign(file.native(), std::pair{stamp, header});
    }

private:
    std::mutex mutex;
    std::unordered_map<std::string, std::pair<Stamp, ClipReader::Header>> headers;
};

KnownHeaders knownHeaders;

}

ClipReader::File ClipReader::Open(const std::filesystem::path& path, Header& header) {
    SF_INFO info{};
    File opened(sf_open(path.c_str(), SFM_READ, &info), sf_close);
    if (!opened) throw IOException(fmt::format("Cannot read sound {}: {}", path.string(), sf_strerror(nullptr)));
    if (!std::in_range<int>(info.frames)) throw IOException(fmt::format("Sound {} is damaged", path.string()));
    header = {static_cast<int>(info.frames), info.channels, info.samplerate};
    return opened;
}

ClipReader::Header ClipReader::ReadHeader(const std::filesystem::path& file) {
    const std::optional<KnownHeaders::Stamp> stamp = KnownHeaders::StampOf(file);
    if (stamp) {
        if (const std::optional<Header> known = knownHeaders.Find(file, *stamp)) return *known;
    }
    Header header;
    Open(file, header);
    if (stamp) knownHeaders.Keep(file, *stamp, header);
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
