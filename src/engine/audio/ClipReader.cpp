#include "engine/audio/ClipReader.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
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

/// The checksum of an Ogg page: CRC-32 with the polynomial 0x04C11DB7, most significant bit first, starting at 0.
std::uint32_t PageChecksum(std::span<const unsigned char> page) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t byte = 0; byte < 256; ++byte) {
            std::uint32_t value = byte << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = value & 0x80000000u ? (value << 1) ^ 0x04C11DB7u : value << 1;
            entries[byte] = value;
        }
        return entries;
    }();
    std::uint32_t crc = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        // The page's own checksum, at bytes 22 to 25, counts as zeros.
        const unsigned char byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

template <class T>
T LittleEndian(std::span<const unsigned char> bytes, size_t at) {
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(bytes[at + i]) << (8 * i);
    return value;
}

struct Page {
    std::span<const unsigned char> bytes;
    std::span<const unsigned char> body;
    std::int64_t granule = 0;
    std::uint32_t stream = 0;
    bool opensStream = false;
};

/// The whole, intact page that starts at `at`, if one does.
std::optional<Page> PageAt(std::span<const unsigned char> bytes, size_t at) {
    constexpr size_t FIXED = 27;
    if (at + FIXED > bytes.size() || !std::ranges::equal(bytes.subspan(at, 4), std::string_view("OggS")) ||
        bytes[at + 4] != 0)
        return std::nullopt;
    const size_t segments = bytes[at + 26];
    if (at + FIXED + segments > bytes.size()) return std::nullopt;
    size_t bodySize = 0;
    for (size_t i = 0; i < segments; ++i)
        bodySize += bytes[at + FIXED + i];
    const size_t size = FIXED + segments + bodySize;
    if (at + size > bytes.size()) return std::nullopt;
    const std::span<const unsigned char> page = bytes.subspan(at, size);
    if (PageChecksum(page) != LittleEndian<std::uint32_t>(page, 22)) return std::nullopt;
    return Page{page, page.subspan(FIXED + segments), LittleEndian<std::int64_t>(page, 6),
                LittleEndian<std::uint32_t>(page, 14), (page[5] & 0x02) != 0};
}

std::vector<unsigned char> ReadBytes(std::ifstream& in, std::streamoff from, size_t count) {
    std::vector<unsigned char> bytes(count);
    in.clear();
    in.seekg(from);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

/// An Ogg Vorbis stream's format from its identification header, and its length from the granule position of its
/// last page, which counts the samples from the stream's start. Setting up the decoder to learn the same costs far
/// more, since it builds every code book. Empty for anything else, or anything unexpected: the decoder then decides.
std::optional<ClipReader::Header> ReadVorbisHeader(const std::filesystem::path& path) {
    // A page holds at most 255 segments of 255 bytes.
    constexpr size_t LARGEST_PAGE = 27 + 255 + 255 * 255;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0) return std::nullopt;

    const std::vector<unsigned char> head = ReadBytes(in, 0, std::min<size_t>(size, LARGEST_PAGE));
    const std::optional<Page> first = PageAt(head, 0);
    // The identification header: packet type 1, "vorbis", version 0, channels, rate, three bit rates, the two block
    // sizes as powers of two (64 to 8192, the short one first) and the framing bit.
    if (!first || !first->opensStream || first->body.size() < 30 || first->body[0] != 1 ||
        !std::ranges::equal(first->body.subspan(1, 6), std::string_view("vorbis")) ||
        LittleEndian<std::uint32_t>(first->body, 7) != 0 || (first->body[29] & 1) == 0)
        return std::nullopt;
    const int channels = first->body[11];
    const std::uint32_t rate = LittleEndian<std::uint32_t>(first->body, 12);
    const int shortBlock = first->body[28] & 0x0F;
    const int longBlock = first->body[28] >> 4;
    if (channels == 0 || rate == 0 || !std::in_range<int>(rate) || shortBlock < 6 || longBlock > 13 ||
        shortBlock > longBlock)
        return std::nullopt;

    const size_t tailSize = std::min<size_t>(size, LARGEST_PAGE);
    const std::vector<unsigned char> tail = ReadBytes(in, size - static_cast<std::streamoff>(tailSize), tailSize);
    for (size_t at = tail.size(); at-- > 0;) {
        const std::optional<Page> page = tail[at] == 'O' ? PageAt(tail, at) : std::nullopt;
        if (!page || page->stream != first->stream || page->granule == -1) continue;
        if (page->granule < 0 || !std::in_range<int>(page->granule)) return std::nullopt;
        return ClipReader::Header{static_cast<int>(page->granule), channels, static_cast<int>(rate)};
    }
    return std::nullopt;
}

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
    if (const std::optional<Header> vorbis =
            Text::EqualsIgnoreCase(file.extension().string(), ".ogg") ? ReadVorbisHeader(file) : std::nullopt)
        header = *vorbis;
    else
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
