/*
 * Packs and unpacks gzip data with zlib, going from one memory buffer to another. Packing asks
 * zlib for the largest possible result and finishes in one call, while unpacking can't know the
 * size beforehand and grows its result chunk by chunk. The text versions only convert and pass on
 * to the byte versions.
 */
#include "core/files/GZipTool.h"

#include "core/files/FileOperations.h"

#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <memory>

namespace WendraGame::GZipTool {

namespace {

// Adding 16 to the window size makes zlib write and expect a gzip header and trailer instead of
// its own.
constexpr int GZIP_WINDOW_BITS = MAX_WBITS + 16;
constexpr int MEMORY_LEVEL = 8;
constexpr size_t CHUNK_SIZE = 4096;

using StreamGuard = std::unique_ptr<z_stream, int (*)(z_streamp)>;

}

Bytes CompressGZip(ByteSpan bytes) {
    z_stream stream{.next_in = bytes.data(), .avail_in = static_cast<uInt>(bytes.size())};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS, MEMORY_LEVEL, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw Exception("Could not start gzip compression");
    const StreamGuard guard(&stream, deflateEnd);

    // The bound depends on the settings of the started stream, so this follows deflateInit2. With
    // that much room one Z_FINISH call reaches the end.
    Bytes compressed(deflateBound(&stream, bytes.size()));
    stream.next_out = compressed.data();
    stream.avail_out = compressed.size();
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw Exception("Could not compress the data");
    compressed.resize(stream.total_out);
    return compressed;
}

Bytes CompressGZip(std::string_view text) {
    return CompressGZip(AsBytes(text));
}

Bytes UncompressBytesGZip(ByteSpan data) {
    z_stream stream{.next_in = data.data(), .avail_in = static_cast<uInt>(data.size())};
    if (inflateInit2(&stream, GZIP_WINDOW_BITS) != Z_OK) throw Exception("Could not start gzip decompression");
    const StreamGuard guard(&stream, inflateEnd);

    Bytes plain;
    std::array<uint8_t, CHUNK_SIZE> chunk;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = chunk.data();
        stream.avail_out = chunk.size();
        status = inflate(&stream, Z_NO_FLUSH);
        // Input that stops early, empty input included, gives Z_BUF_ERROR without a message and
        // ends here, so the loop can't spin on it.
        if (status != Z_OK && status != Z_STREAM_END)
            throw FormatException(std::string("Invalid gzip data: ") + (stream.msg ? stream.msg : "it ends too soon"));
        if (stream.total_out > FileOperations::MAX_FILE_SIZE) throw FormatException("The gzip data is too big");
        plain.insert(plain.end(), chunk.data(), stream.next_out);
    }
    return plain;
}

std::string UncompressStringGZip(ByteSpan data) {
    return std::string(AsText(UncompressBytesGZip(data)));
}

}
