#pragma once

#include <filesystem>
#include <memory>
#include <span>

struct sf_private_tag;

namespace WendraGame {

class AudioClip;

/// Decodes a clip from a position onwards. The clip must outlive the reader.
class ClipReader {
public:
    struct Header {
        int sampleCount = 0;
        int channels = 0;
        int frequency = 0;
    };

    static Header ReadHeader(const std::filesystem::path& file);

    explicit ClipReader(const AudioClip& clip);

    void Seek(int sample);
    /// Fills `out` with interleaved samples and returns how many values it wrote: 0 at the end of the clip.
    size_t Read(std::span<float> out);

private:
    using File = std::unique_ptr<sf_private_tag, int (*)(sf_private_tag*)>;

    static File Open(const std::filesystem::path& path, Header& header);

    const AudioClip& clip;
    File file;
    size_t offset = 0;
};

}
