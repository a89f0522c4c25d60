#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Math.h"

#include <optional>
#include <string>
#include <vector>

/// The small pieces that the map's saved records share: little-endian, lists with a 16-bit count.
namespace WendraGame::MapSerialization {

void WriteIntList(ByteWriter& writer, const std::vector<int32_t>& values);
std::vector<int32_t> ReadIntList(ByteReader& reader);
void WriteStringList(ByteWriter& writer, const std::vector<std::string>& values);
std::vector<std::string> ReadStringList(ByteReader& reader);
void WriteBoolList(ByteWriter& writer, const std::vector<bool>& values);
std::vector<bool> ReadBoolList(ByteReader& reader);
/// A 32-bit length, then the bytes; nothing is written as length 0.
void WriteBytesOrZero(ByteWriter& writer, const std::optional<Bytes>& bytes);
/// A length below 1 reads as nothing; one beyond the bytes left is damage.
std::optional<Bytes> ReadBytesOrNull(ByteReader& reader);
void WriteVector3(ByteWriter& writer, Vec3 value);
Vec3 ReadVector3(ByteReader& reader);
/// x, y, z, w.
void WriteQuaternion(ByteWriter& writer, Quat value);
Quat ReadQuaternion(ByteReader& reader);
/// A signed 32-bit length, checked against what is left before anything is taken.
int32_t ReadLength(ByteReader& reader);

}
