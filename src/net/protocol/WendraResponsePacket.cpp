/*
 * Decodes a server's reply into a status and a list of typed parameters, which callers then take
 * one by one through a read index that only moves forward. The constructor logs what is wrong and
 * sets IsValid, while IsPacket runs the same decoding on a scratch packet to test a body quietly.
 * The remaining methods guard the reading against short or mistyped replies.
 */
#include "net/protocol/WendraResponsePacket.h"

#include "core/files/GZipTool.h"
#include "engine/base/Log.h"

namespace WendraGame {

namespace {

/// A decoded parameter takes twenty times the room of the shortest encoded one.
constexpr size_t MAX_PARAMETERS = 1'000'000;

}

WendraResponsePacket::WendraResponsePacket(ByteSpan body, WendraServerCommands command, int expectedVersion)
    : command(command) {
    if (body.empty()) {
        Log::Error("No data in response! Command: {}", command);
        return;
    }
    // A wrong version does not stop the decoding: status and parameters are still filled in, but
    // the packet is not valid.
    const bool versionMatches = body[0] == expectedVersion;
    if (!versionMatches)
        Log::Warning("Expected protocol version {} but got {}: a broken server, or a firewall's page?", expectedVersion,
                     body[0]);

    const std::optional<uint8_t> unknownType = Decode(body);
    if (unknownType)
        Log::Error("Unknown parameter type in server response: {} - parameters: {} serverResult: {} command: {}",
                   *unknownType, parameters.size(), serverResult, command);
    IsValid = versionMatches && !unknownType;
}

bool WendraResponsePacket::IsPacket(ByteSpan body, int expectedVersion) {
    try {
        // The order matters: an empty body must be ruled out before its first byte is read.
        return !body.empty() && body[0] == expectedVersion && !WendraResponsePacket().Decode(body);
    } catch (const Exception&) {
        return false;
    }
}

std::optional<uint8_t> WendraResponsePacket::Decode(ByteSpan body) {
    ByteReader header(body);
    header.Skip(1);
    const bool compressed = header.ReadByte() & GZIP_FLAG;
    serverResult = WendraStatusCode{header.ReadByte()};

    // Three header bytes have been read by now: version, flags and status.
    const ByteSpan rest = body.subspan(header.Position());
    // Needs a name of its own, because the block reader below only views these bytes and they must
    // outlive the loop.
    const Bytes inflated = compressed ? GZipTool::UncompressBytesGZip(rest) : Bytes();
    for (ByteReader block(compressed ? ByteSpan(inflated) : rest); !block.AtEnd();) {
        const uint8_t typeCode = block.ReadByte();
        std::optional<PacketParameter> parameter = ReadPacketParameter(block, typeCode);
        // The length of an unknown type is unknown too, so the next parameter cannot be found.
        // Those read so far are kept.
        if (!parameter) return typeCode;
        if (parameters.size() == MAX_PARAMETERS) throw FormatException("Too many parameters in server response");
        parameters.push_back(std::move(*parameter));
    }
    return std::nullopt;
}

int WendraResponsePacket::GetNextCount(int parametersPerRecord) {
    // A negative count becomes 0, and so does a count that is missing because the parameters have
    // run out.
    const int count = std::max(GetNextParameter<int32_t>(), 0);
    // Multiplies in 64 bits, since 2,000,000 records of 2,000 parameters would overflow an int.
    // Checking here also keeps GetNextList from allocating for a count that the reply cannot hold.
    RequireParameters(int64_t{count} * parametersPerRecord);
    return count;
}

void WendraResponsePacket::RequireParameters(int64_t count) const {
    // The read index never passes the size, so this unsigned subtraction cannot wrap.
    if (std::cmp_greater(count, parameters.size() - parameterReadIndex))
        throw FormatException(fmt::format("The response to {} ends early", command));
}

void WendraResponsePacket::ThrowTypeMismatch() const {
    // GetNextParameter has already advanced the index, so the message counts from one: a wrong
    // first parameter is reported as 1.
    throw InvalidCastException(
        fmt::format("Parameter {} of the response to {} is of the wrong type", parameterReadIndex, command));
}

}
