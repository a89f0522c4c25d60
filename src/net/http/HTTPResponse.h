#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"
#include "engine/base/OrderedMap.h"

#include <functional>

namespace WendraGame {

struct HTTPException : Exception {
    using Exception::Exception;
};

/// The headers of a request or a reply, in the order their names first came. Names are trimmed and made lower case,
/// and values trimmed.
class HTTPMessage {
public:
    void AddHeader(std::string_view name, std::string_view value);
    void SetHeader(std::string_view name, std::string_view value);
    std::vector<std::string> GetHeaders(std::string_view name) const;

    /// The body.
    Bytes bytes;

protected:
    OrderedMap<std::string, std::vector<std::string>> headers;
};

/// A reply, with its body joined from chunks and decompressed.
class HTTPResponse : public HTTPMessage {
public:
    static constexpr size_t MAX_LINE_BYTES = 16 * 1024;
    static constexpr int MAX_HEADER_LINES = 256;
    static constexpr size_t MAX_BODY_BYTES = 64 * 1024 * 1024;

    /// Fills the buffer with at least one byte and gives their number, or 0 at the end.
    using Source = std::function<size_t(std::span<uint8_t> buffer)>;

    /// Throws for a reply that is malformed, cut short or beyond the limits above.
    void ReadFromStream(const Source& stream);

    /// The last of that name; empty when there is none.
    std::string GetHeader(std::string_view name) const;
    /// Empty when the body is not UTF-8.
    std::string Text() const;

    int status = 200;
    std::string message = "OK";

private:
    class Reader;

    void ReadStatus(Reader& reader);
    void ReadHeaders(Reader& reader);
    void ReadChunks(Reader& reader);
    void ReadBody(Reader& reader, uint64_t length);
};

}
