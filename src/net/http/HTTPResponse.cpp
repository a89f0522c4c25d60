/*
 * Reads an HTTP reply from a source of bytes, and keeps the headers of requests and replies alike.
 * ReadFromStream takes the status line, the headers and then the body, whose form the headers
 * decide. These steps must share one Reader, because its buffer may already hold the start of the
 * next part. The body gathers in `bytes`, with the size limit checked before each run is read, and
 * is decompressed last.
 */
#include "net/http/HTTPResponse.h"

#include "core/files/GZipTool.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "net/http/NetworkStream.h"

#include <charconv>

namespace WendraGame {

namespace {

std::string KeyOf(std::string_view name) {
    return Text::ToLower(Text::Trim(name));
}

/// A number too large to hold gives the largest, so that it fails the size limit.
std::optional<uint64_t> ParseLength(std::string_view text, int base) {
    uint64_t length = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), length, base);
    if (error == std::errc::result_out_of_range) return UINT64_MAX;
    // The whole text must be a number: "1a" in base 16 gives 26, but "12 bytes" gives nothing, and
    // neither does an empty text.
    return error == std::errc() && end == text.end() ? std::optional(length) : std::nullopt;
}

/// Logs which part of the reply could not be read.
void ReadPart(std::string_view part, const std::function<void()>& read) {
    // DeadlineException is itself an Exception, so its handler must stay above the last one.
    // Rethrowing keeps the type, by which HTTPRequest tells a time-out from an error.
    try {
        read();
    } catch (const DeadlineException&) {
        throw;
    } catch (const GivenUpException&) {
        throw;
    } catch (const SilenceException& silence) {
        Log::Warning("Error reading {}: {}", part, silence.what());
        throw;
    } catch (const Exception&) {
        Log::Error("Error reading {}", part);
        throw;
    }
}

}

void HTTPMessage::AddHeader(std::string_view name, std::string_view value) {
    headers[KeyOf(name)].push_back(Text::Trim(value));
}

void HTTPMessage::SetHeader(std::string_view name, std::string_view value) {
    headers[KeyOf(name)] = {Text::Trim(value)};
}

std::vector<std::string> HTTPMessage::GetHeaders(std::string_view name) const {
    const auto* values = headers.TryGet(KeyOf(name));
    return values ? *values : std::vector<std::string>();
}

/// Takes lines and runs of bytes from a stream.
class HTTPResponse::Reader {
public:
    explicit Reader(const Source& stream) : stream(stream) {}

    /// Trimmed; nothing at the end of the stream.
    std::optional<std::string> ReadLine() {
        std::string line;
        for (ByteSpan next = Take(1); !next.empty() && next[0] != '\n'; next = Take(1)) {
            // The limit counts the carriage return too, which is trimmed only at the end.
            if (line.size() == MAX_LINE_BYTES) throw HTTPException("A line of the response is too long");
            line += static_cast<char>(next[0]);
        }
        return line.empty() ? std::nullopt : std::optional(Text::Trim(line));
    }

    /// At most that many bytes, valid until the next call; none at the end of the stream.
    ByteSpan Take(size_t most) {
        // The source is asked only when nothing is left over, so a piece may be shorter than
        // wanted and ReadBody has to loop.
        if (unread.empty()) unread = ByteSpan(buffer).first(stream(buffer));
        const ByteSpan taken = unread.first(std::min(most, unread.size()));
        unread = unread.subspan(taken.size());
        return taken;
    }

private:
    // Not a copy: the source must outlive the reader.
    const Source& stream;
    std::array<uint8_t, 4096> buffer;
    ByteSpan unread;
};

void HTTPResponse::ReadFromStream(const Source& stream) {
    Reader reader(stream);
    headers.clear();
    bytes.clear();
    ReadPart("status", [&] { ReadStatus(reader); });
    ReadPart("headers", [&] { ReadHeaders(reader); });
    if (GetHeader("transfer-encoding") == "chunked") {
        ReadPart("chunked", [&] { ReadChunks(reader); });
    } else {
        // Without a readable length the body counts as empty, as for a 204.
        const uint64_t length = ParseLength(GetHeader("content-length"), 10).value_or(0);
        ReadPart(fmt::format("non-chunked. Content length {}", length), [&] { ReadBody(reader, length); });
    }
    if (Text::Contains(GetHeader("content-encoding"), "gzip") && !bytes.empty())
        bytes = GZipTool::UncompressBytesGZip(bytes);
}

void HTTPResponse::ReadStatus(Reader& reader) {
    const std::optional<std::string> line = reader.ReadLine();
    if (!line) throw HTTPException("first line of response is null");
    const std::vector<std::string> pieces = Text::Split(*line, ' ');
    const std::optional<int> code = pieces.size() > 1 ? Format::TryParseInt(pieces[1]) : std::nullopt;
    if (!code) throw HTTPException("Bad Status Code");
    status = *code;
    // Two pieces are certain here. "HTTP/1.1 404 Not Found" gives "Not Found", and "HTTP/1.1 200"
    // an empty message.
    message = Text::Join(" ", {pieces.begin() + 2, pieces.end()});
}

void HTTPResponse::ReadHeaders(Reader& reader) {
    for (int count = 0; count < MAX_HEADER_LINES; ++count) {
        const std::string line = reader.ReadLine().value_or("");
        const size_t colon = line.find(':');
        // A blank line has no colon, and the end of the stream is read as one. The closing line
        // takes a turn of the loop as well, so 255 headers fit and 256 throw.
        if (colon == line.npos) return;
        AddHeader(line.substr(0, colon), line.substr(colon + 1));
    }
    throw HTTPException("The response has too many headers");
}

void HTTPResponse::ReadChunks(Reader& reader) {
    while (true) {
        const std::optional<uint64_t> length = ParseLength(reader.ReadLine().value_or(""), 16);
        if (!length) throw HTTPException("A chunk's length is missing or malformed");
        // A chunk of length 0 is the last; headers that follow it join the others.
        if (*length == 0) return ReadHeaders(reader);
        ReadBody(reader, *length);
        // Takes the line end after the chunk's data, which the length leaves out.
        reader.ReadLine();
    }
}

void HTTPResponse::ReadBody(Reader& reader, uint64_t length) {
    // The subtraction cannot wrap, as `bytes` stays within the limit while reading, whereas adding
    // to the largest length would. With 60 MiB read, 4 MiB more may come.
    if (length > MAX_BODY_BYTES - bytes.size()) throw HTTPException("The response is too large");
    while (length > 0) {
        const ByteSpan piece = reader.Take(length);
        if (piece.empty()) throw EndOfStreamException("The response ended before its stated length");
        bytes.insert(bytes.end(), piece.begin(), piece.end());
        length -= piece.size();
    }
}

std::string HTTPResponse::GetHeader(std::string_view name) const {
    const std::vector<std::string> values = GetHeaders(name);
    return values.empty() ? "" : values.back();
}

std::string HTTPResponse::Text() const {
    return Text::IsValidUtf8(AsText(bytes)) ? std::string(AsText(bytes)) : "";
}

}
