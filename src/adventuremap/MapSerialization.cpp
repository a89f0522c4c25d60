/*
 * Writes and reads the lists, optional byte blocks, vectors and quaternions that saved records are
 * built from. Each writer has a reader that takes the same fields in the same order, and no type
 * mark stands between them, so both sides must change together. ReadLength checks a block's length
 * before ReadBytesOrNull takes the bytes.
 */
#include "adventuremap/MapSerialization.h"

#include "engine/base/Exceptions.h"

#include <fmt/format.h>

namespace WendraGame::MapSerialization {

void WriteIntList(ByteWriter& writer, const std::vector<int32_t>& values) {
    // The count has 16 bits, so 65535 entries is the most this form can express.
    writer.WriteUInt16(static_cast<uint16_t>(values.size()));
    for (const int32_t value : values)
        writer.WriteInt32(value);
}

std::vector<int32_t> ReadIntList(ByteReader& reader) {
    std::vector<int32_t> values(reader.ReadUInt16());
    for (int32_t& value : values)
        value = reader.ReadInt32();
    return values;
}

void WriteStringList(ByteWriter& writer, const std::vector<std::string>& values) {
    writer.WriteUInt16(static_cast<uint16_t>(values.size()));
    for (const std::string& value : values)
        writer.WriteString(value);
}

std::vector<std::string> ReadStringList(ByteReader& reader) {
    const int count = reader.ReadUInt16();
    std::vector<std::string> values;
    for (int i = 0; i < count; ++i)
        values.push_back(reader.ReadString());
    return values;
}

void WriteBoolList(ByteWriter& writer, const std::vector<bool>& values) {
    writer.WriteUInt16(static_cast<uint16_t>(values.size()));
    for (const bool value : values)
        writer.WriteBool(value);
}

std::vector<bool> ReadBoolList(ByteReader& reader) {
    const int count = reader.ReadUInt16();
    std::vector<bool> values;
    // A vector<bool> has no bool& to loop over, so the values are appended here, not filled in
    // place as in ReadIntList.
    for (int i = 0; i < count; ++i)
        values.push_back(reader.ReadBool());
    return values;
}

void WriteBytesOrZero(ByteWriter& writer, const std::optional<Bytes>& bytes) {
    // No block and an empty block both become length 0, so ReadBytesOrNull gives back nothing for
    // either.
    writer.WriteInt32(bytes ? static_cast<int32_t>(bytes->size()) : 0);
    if (bytes) writer.WriteBytes(*bytes);
}

int32_t ReadLength(ByteReader& reader) {
    const int32_t length = reader.ReadInt32();
    // With 4 bytes left, a length of 10 throws. A negative length is returned as it is, for the
    // caller to handle; testing for it first also keeps the cast from turning it into a huge
    // number.
    if (length > 0 && static_cast<uint64_t>(length) > reader.Remaining())
        throw FormatException(fmt::format("A length of {} runs past the {} bytes left", length, reader.Remaining()));
    return length;
}

std::optional<Bytes> ReadBytesOrNull(ByteReader& reader) {
    const int32_t length = ReadLength(reader);
    if (length < 1) return std::nullopt;
    return reader.ReadBytes(length);
}

void WriteVector3(ByteWriter& writer, Vec3 value) {
    writer.WriteFloat(value.x);
    writer.WriteFloat(value.y);
    writer.WriteFloat(value.z);
}

Vec3 ReadVector3(ByteReader& reader) {
    const float x = reader.ReadFloat();
    const float y = reader.ReadFloat();
    return {x, y, reader.ReadFloat()};
}

void WriteQuaternion(ByteWriter& writer, Quat value) {
    writer.WriteFloat(value.x);
    writer.WriteFloat(value.y);
    writer.WriteFloat(value.z);
    writer.WriteFloat(value.w);
}

Quat ReadQuaternion(ByteReader& reader) {
    const float x = reader.ReadFloat();
    const float y = reader.ReadFloat();
    const float z = reader.ReadFloat();
    // The stream holds w last but the constructor takes it first. C++ does not fix the order in
    // which arguments are evaluated, so x, y and z are read beforehand and only one read is left
    // in the call.
    return Quat(reader.ReadFloat(), x, y, z);
}

}
