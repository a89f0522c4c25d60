/*
 * Reads the input as a server's reply, with a count first and then strings until nothing is left.
 * The seeds come from the request writer, under the same VERSION that Run reads with.
 */
#include "Fuzz.h"

#include "net/protocol/WendraRequestPacket.h"
#include "net/protocol/WendraResponsePacket.h"

namespace WendraGame::Fuzz {

namespace {

constexpr int VERSION = 11;

}

/// Reads a reply as its callers do: a count of records, and then whatever is left.
void Run(std::span<const std::uint8_t> bytes) {
    WendraResponsePacket::IsPacket(bytes, VERSION);
    WendraResponsePacket reply(bytes, WendraServerCommands::GET_TIME, VERSION);
    if (!reply.IsValid || !reply.HasMoreParameters()) return;
    try {
        // A count that cannot be read does not end the input; the loop below goes on with what
        // remains.
        reply.GetNextCount(2);
    } catch (const FormatException&) {
    } catch (const InvalidCastException&) {
    }
    // Here only a value of the wrong type is passed over; a FormatException leaves Run.
    while (reply.HasMoreParameters()) {
        try {
            reply.GetNextParameter<std::string>();
        } catch (const InvalidCastException&) {
        }
    }
}

std::vector<Input> Seeds() {
    using namespace std::string_literals;
    const DateTime second = DateTime::UNIX_EPOCH.AddSeconds(1);
    // The second packet suits the count: a 2, then two pairs of a word and a number.
    return {
        WendraRequestPacket(WendraServerCommands::GET_TIME,
                            {"abc"s, 5, true, second, int64_t{-2}, 1.0f, Bytes{1, 2}, uint8_t{255}})
            .GetPacket(VERSION),
        WendraRequestPacket(WendraServerCommands::GET_TIME, {2, "kissa"s, 1, "koira"s, 2}).GetPacket(VERSION),
        WendraRequestPacket(WendraServerCommands::GET_TIME, {std::string(80, 'a')}).GetPacket(VERSION),
    };
}

}
