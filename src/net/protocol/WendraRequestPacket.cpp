/*
 * Encodes a command and its parameters into the bytes of one request, compressing the parameters
 * when they are long.
 */
#include "net/protocol/WendraRequestPacket.h"

#include "core/files/GZipTool.h"

namespace WendraGame {

Bytes WendraRequestPacket::GetPacket(int version) {
    constexpr size_t LONGEST_RAW_BLOCK = 50;
    protocolVersion = version;

    ByteWriter block;
    for (const PacketParameter& parameter : parameters)
        WritePacketParameter(block, parameter);
    // The size must be known before the header is written, because the flag precedes the
    // parameters. A block of 50 bytes stays raw, one of 51 is compressed.
    const bool compressed = block.bytes.size() > LONGEST_RAW_BLOCK;

    ByteWriter packet;
    packet.WriteByte(static_cast<uint8_t>(version));
    packet.WriteByte(compressed ? GZIP_FLAG : 0);
    packet.WriteByte(static_cast<uint8_t>(commandType));
    packet.WriteBytes(compressed ? GZipTool::CompressGZip(block.bytes) : block.bytes);
    return std::move(packet.bytes);
}

}
