/*
 * Parses the input as one HTTP reply and then asks for its body as text. The seeds cover a chunked
 * body with a trailer, one without a length, one with a length and one in gzip.
 */
#include "Fuzz.h"

#include "core/files/GZipTool.h"
#include "net/http/HTTPResponse.h"

#include <fmt/format.h>

#include <algorithm>

namespace WendraGame::Fuzz {

/// The reply comes a few bytes at a time, as from a socket.
void Run(std::span<const std::uint8_t> bytes) {
    HTTPResponse response;
    response.ReadFromStream([&](std::span<std::uint8_t> buffer) {
        // At most 7 bytes a read: given room, 20 bytes arrive as 7, 7 and 6, and then 0 marks the
        // end.
        const size_t size = std::min({bytes.size(), buffer.size(), size_t{7}});
        std::copy_n(bytes.begin(), size, buffer.begin());
        // The span is captured by reference, so this moves the start of the next read.
        bytes = bytes.subspan(size);
        return size;
    });
    response.Text();
}

std::vector<Input> Seeds() {
    const Bytes zipped = GZipTool::CompressGZip("aapinen");
    Input gzip =
        ToInput(fmt::format("HTTP/1.1 200 OK\r\ncontent-encoding: gzip\r\ncontent-length: {}\r\n\r\n", zipped.size()));
    gzip.insert(gzip.end(), zipped.begin(), zipped.end());
    // Chunk sizes are hexadecimal: the A stands for the ten bytes of ", children".
    return {
        ToInput("HTTP/1.1 200\r\nTransfer-Encoding: chunked\r\nX: 1\r\n\r\n5\r\nhello\r\nA\r\n, children\r\n0\r\n"
                " x : 2\r\n\r\n"),
        ToInput("HTTP/1.1 404 Not Found\r\n\r\nno length"),
        ToInput("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Type: application/octet-stream\r\n\r\nabcde"),
        gzip,
    };
}

}
