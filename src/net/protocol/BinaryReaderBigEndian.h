#pragma once

#include "engine/base/Bytes.h"

/// Numbers in network order. Reading past the end throws EndOfStreamException.
namespace WendraGame::BinaryReaderBigEndian {

/// A negative count throws too.
ByteSpan ReadBytesRequired(ByteReader& reader, int64_t count);
int16_t ReadInt16BE(ByteReader& reader);
uint16_t ReadUInt16BE(ByteReader& reader);
int32_t ReadInt32BE(ByteReader& reader);
uint32_t ReadUInt32BE(ByteReader& reader);
int64_t ReadInt64BE(ByteReader& reader);
/// A 32-bit count and then that many bytes.
ByteSpan ReadCountedBytes(ByteReader& reader);

}
