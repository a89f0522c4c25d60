/*
 * Checks the byte form of request and reply packets, the reading of HTTP responses and the parsing
 * of web addresses, all in memory. Reply and Parse turn literal hex or text into objects whose
 * fields the tests compare. Damaged input matters as much as sound input: some of it gives an
 * object marked as not valid, the rest must throw.
 */
#include "core/files/GZipTool.h"
#include "net/http/HTTPResponse.h"
#include "net/http/Uri.h"
#include "net/protocol/WendraRequestPacket.h"
#include "net/protocol/WendraResponsePacket.h"
#include "support/Files.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

using enum WendraServerCommands;
using namespace std::string_literals;

// The 11 is the number the reply must repeat in its first byte: 0b is accepted, while 0c gives a
// reply that is not valid.
WendraResponsePacket Reply(std::string_view hex) {
    return {FromHex(hex), GET_TIME, 11};
}

HTTPResponse Parse(std::string_view text) {
    HTTPResponse response;
    response.ReadFromStream([&](std::span<uint8_t> buffer) {
        // At most seven bytes go out per read, so lines, chunk sizes and bodies arrive split; a
        // size of 0 marks the end of the stream.
        const size_t size = std::min<size_t>(text.size(), 7);
        std::ranges::copy(text.substr(0, size), buffer.begin());
        text.remove_prefix(size);
        return size;
    });
    return response;
}

TEST(PacketTest, EveryTypeHasItsWireForm) {
    // Each line is a type byte and a big-endian value. Strings and byte arrays carry a four-byte
    // length first; the time 0x3e8 is 1000 milliseconds.
    const std::string block = "0300000003616263"
                              "0100000005"
                              "0601"
                              "0800000000000003e8"
                              "07fffffffffffffffe"
                              "023f800000"
                              "0500000000"
                              "09ff";
    const DateTime second = DateTime::UNIX_EPOCH.AddSeconds(1);
    WendraRequestPacket request(LOGIN_USER, {"abc"s, 5, true, second, int64_t{-2}, 1.0f, Bytes(), uint8_t{255}});
    EXPECT_EQ(ToHex(request.GetPacket(4)), "040002" + block);

    WendraResponsePacket reply = Reply("0b0001" + block);
    EXPECT_TRUE(reply.IsValid);
    EXPECT_EQ(reply.GetNextParameter<std::string>(), "abc");
    // The failed read still uses up the 5, so the next read finds the bool.
    EXPECT_THROW(reply.GetNextParameter<int64_t>(), InvalidCastException);
    EXPECT_TRUE(reply.GetNextParameter<bool>());
    EXPECT_EQ(reply.GetNextParameter<DateTime>(), second);
    EXPECT_EQ(reply.GetNextParameter<int64_t>(), -2);
    EXPECT_EQ(reply.GetNextParameter<float>(), 1);
    EXPECT_EQ(reply.GetNextParameter<Bytes>(), Bytes());
    EXPECT_EQ(reply.GetNextParameter<uint8_t>(), 255);
    EXPECT_EQ(reply.GetNextParameter<int64_t>(), 0);
    EXPECT_EQ(ConvertDateTimeToJavaMilliSecond(DateTime::UNIX_EPOCH - TimeSpan{5000}), 0);
}

TEST(PacketTest, ABlockOfMoreThanFiftyBytesIsCompressed) {
    // A type byte, four length bytes and 45 letters make a block of 50, sent plain behind three
    // header bytes: 53. One letter more makes 51, which is compressed.
    EXPECT_EQ(WendraRequestPacket(GET_TIME, {std::string(45, 'a')}).GetPacket(11).size(), 53u);
    const Bytes packet = WendraRequestPacket(GET_TIME, {std::string(46, 'a')}).GetPacket(11);
    EXPECT_EQ(packet[1], GZIP_FLAG);
    EXPECT_EQ(GZipTool::UncompressBytesGZip(ByteSpan(packet).subspan(3)).size(), 51u);
}

TEST(PacketTest, ADamagedReplyIsNeverValid) {
    Harness harness;
    harness.ExpectError("No data in response! Command: GET_TIME");
    harness.ExpectError("Unknown parameter type in server response: 4");
    for (const char* hex : {"", "0c0001", "0b000104"})
        EXPECT_FALSE(Reply(hex).IsValid) << hex;
    // In turn: a header cut short, half an integer, a string shorter than its length, an
    // impossible length, broken gzip data and a time out of range.
    for (const char* hex :
         {"0b00", "0b0001010000", "0b0001030000000561", "0b000105ffffffff", "0b01011f8b00", "0b0001087fffffffffffffff"})
        EXPECT_THROW(Reply(hex), Exception) << hex;
}

TEST(HTTPResponseTest, ReadsChunksTrailersAndGzip) {
    // The chunk size A is hexadecimal for ten. The trailer replaces the header X, with case and
    // spaces around the name ignored.
    const HTTPResponse chunked = Parse("HTTP/1.1 200\r\nTransfer-Encoding: chunked\r\nX: 1\r\n\r\n"
                                       "5\r\nhello\r\nA\r\n, children\r\n0\r\n x : 2\r\n\r\n");
    EXPECT_EQ(chunked.Text(), "hello, children");
    EXPECT_EQ(chunked.GetHeader("X"), "2");
    EXPECT_EQ(chunked.message, "");

    const Bytes zipped = GZipTool::CompressGZip("aapinen");
    EXPECT_EQ(Parse(fmt::format("HTTP/1.1 200 OK\r\ncontent-encoding: gzip\r\ncontent-length: {}\r\n\r\n{}",
                                zipped.size(), AsText(zipped)))
                  .Text(),
              "aapinen");
    EXPECT_EQ(Parse("HTTP/1.1 404 Not Found\r\n\r\nno length").Text(), "");
}

TEST(HTTPResponseTest, RefusesWhatIsCutShortOrHasNoBounds) {
    Harness harness;
    harness.ExpectError("Error reading");
    const std::string ok = "HTTP/1.1 200 OK\r\n", chunked = ok + "transfer-encoding: chunked\r\n\r\n";
    std::string manyHeaders = ok;
    for (int i = 0; i < 1000; ++i)
        manyHeaders += "a: b\r\n";
    // The last case ends after a whole chunk: without the closing chunk of size 0 the body is not
    // complete.
    const std::pair<std::string, std::string> cases[] = {
        {"", "first line of response is null"},
        {"SSH-2.0 noise\r\n", "Bad Status Code"},
        {ok + std::string(20000, 'x'), "too long"},
        {manyHeaders, "too many headers"},
        {ok + "content-length: 10\r\n\r\nshort", "ended before"},
        {ok + "content-length: 99999999999999999999999\r\n\r\n", "too large"},
        {chunked + "5\r\nhel", "ended before"},
        {chunked + "5\r\nhello\r\n", "missing or malformed"},
    };
    for (const auto& [text, error] : cases)
        EXPECT_THAT([&] { Parse(text); }, FailsWith<Exception>(error));
}

TEST(UriTest, TakesOnlyAbsoluteWebAddresses) {
    // The scheme and host become lower case, the default port and the fragment go, and an empty
    // path becomes a slash.
    EXPECT_EQ(Uri("HTTPS://Game.Example:443?x=1#top").ToString(), "https://game.example/?x=1");
    EXPECT_EQ(Uri("http://[::1]:8080/a").Authority(), "[::1]:8080");
    for (const char* address : {"/relative", "file:///etc/passwd", "https://", "https://a:0/", "https://a/b\r\nx: y"})
        EXPECT_THROW(Uri{address}, FormatException) << address;
    EXPECT_FALSE(Uri::IsLoopback("127.0.0.1.example.org"));
}

}
}
