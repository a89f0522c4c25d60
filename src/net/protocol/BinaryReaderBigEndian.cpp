/*
 * Assembles signed and unsigned integers from a byte stream whose highest byte comes first. The
 * typed readers share one template, and each read goes through ReadBytesRequired, so the bounds
 * check happens in one place and before the reader moves.
 */
#include "net/protocol/BinaryReaderBigEndian.h"

#include "engine/base/Exceptions.h"

namespace WendraGame::BinaryReaderBigEndian {

namespace {

template <class T>
T Read(ByteReader& reader) {
    uint64_t value = 0;
    // The bytes 01 02 give 0, then 1, then 1 * 256 + 2 = 258, whatever the byte order of the
    // machine.
    for (const uint8_t byte : ReadBytesRequired(reader, sizeof(T)))
        value = value << 8 | byte;
    // Narrowing brings the sign back: FF FF adds up to 65535 and becomes -1 as int16_t.
    return static_cast<T>(value);
}

}

ByteSpan ReadBytesRequired(ByteReader& reader, int64_t count) {
    if (count < 0 || std::cmp_greater(count, reader.Remaining()))
        throw EndOfStreamException(
            fmt::format("{} bytes required from stream, but only {} returned.", count, reader.Remaining()));
    return reader.ReadSpan(count);
}

int16_t ReadInt16BE(ByteReader& reader) {
    return Read<int16_t>(reader);
}

uint16_t ReadUInt16BE(ByteReader& reader) {
    return Read<uint16_t>(reader);
}

int32_t ReadInt32BE(ByteReader& reader) {
    return Read<int32_t>(reader);
}

uint32_t ReadUInt32BE(ByteReader& reader) {
    return Read<uint32_t>(reader);
}

int64_t ReadInt64BE(ByteReader& reader) {
    return Read<int64_t>(reader);
}

ByteSpan ReadCountedBytes(ByteReader& reader) {
    return ReadBytesRequired(reader, ReadInt32BE(reader));
}

}
