#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

Bytes ToBytes(std::string_view text);
ByteSpan AsBytes(std::string_view text);
std::string_view AsText(ByteSpan bytes);
/// Two lower-case digits a byte.
std::string ToHex(ByteSpan bytes);
std::string ToBase64(ByteSpan bytes);
/// Both throw FormatException.
Bytes FromHex(std::string_view text);
Bytes FromBase64(std::string_view text);

/// Reads little-endian values from bytes that it does not own. Reading past the end throws EndOfStreamException.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes) : bytes(bytes) {}
    explicit ByteReader(Bytes&&) = delete;

    size_t Position() const { return position; }
    size_t Remaining() const { return bytes.size() - position; }
    bool AtEnd() const { return Remaining() == 0; }
    void Seek(size_t newPosition);
    void Skip(int64_t count) { ReadSpan(count); }

    bool ReadBool();
    uint8_t ReadByte();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    float ReadFloat();
    double ReadDouble();
    /// Seven bits a byte, lowest first. Throws FormatException when it does not fit 32 bits.
    int32_t Read7BitInt();
    /// UTF-8 after its length in bytes as a 7-bit integer.
    std::string ReadString();
    /// A negative count throws OutOfRangeException.
    Bytes ReadBytes(int64_t count);
    /// The same without copying.
    ByteSpan ReadSpan(int64_t count);

private:
    template <class T>
    T Read();

    ByteSpan bytes;
    size_t position = 0;
};

/// Writes what ByteReader reads.
class ByteWriter {
public:
    void WriteBool(bool value);
    void WriteByte(uint8_t value);
    void WriteInt16(int16_t value);
    void WriteUInt16(uint16_t value);
    void WriteInt32(int32_t value);
    void WriteUInt32(uint32_t value);
    void WriteInt64(int64_t value);
    void WriteUInt64(uint64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    void Write7BitInt(int32_t value);
    void WriteString(std::string_view text);
    /// Without a length.
    void WriteBytes(ByteSpan data);

    Bytes bytes;

private:
    template <class T>
    void Write(T value);
};

}
