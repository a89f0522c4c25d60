/*
 * Converts bytes to and from text, hexadecimal and base-64, and implements the binary reader and
 * writer. Reads of every type end up in ReadSpan, which checks the bounds before it moves the
 * position, so a failed read leaves the position where it was. Writes append to the writer's
 * public vector.
 */
#include "engine/base/Bytes.h"

#include "engine/base/Exceptions.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <bit>
#include <cctype>
#include <charconv>
#include <cstring>

namespace WendraGame {

static_assert(std::endian::native == std::endian::little, "Values are copied to and from bytes as they lie in memory");

Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}
ByteSpan AsBytes(std::string_view text) {
    // The view shares the text's memory and is valid only as long as that is; ToBytes makes a copy
    // instead.
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
std::string_view AsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
std::string ToHex(ByteSpan bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

std::string ToBase64(ByteSpan bytes) {
    // Every started group of three bytes becomes four characters, and EVP_EncodeBlock adds a
    // terminating zero: 4 bytes need 8 + 1. Its return value leaves out that zero, so the resize
    // cuts it off.
    Bytes text((bytes.size() + 2) / 3 * 4 + 1);
    text.resize(EVP_EncodeBlock(text.data(), bytes.data(), int(bytes.size())));
    return std::string(AsText(text));
}

Bytes FromHex(std::string_view text) {
    if (text.size() % 2 != 0) throw FormatException("Hexadecimal text has an odd number of digits");
    Bytes bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char* digits = text.data() + i * 2;
        // Both digits must be consumed: "4g" stops after the 4 and is refused.
        if (std::from_chars(digits, digits + 2, bytes[i], 16).ptr != digits + 2)
            throw FormatException("Not hexadecimal text");
    }
    return bytes;
}

Bytes FromBase64(std::string_view text) {
    std::string digits(text);
    // White space goes before anything is counted, so text wrapped over lines is accepted. The
    // parameter is unsigned because std::isspace is undefined for negative values.
    std::erase_if(digits, [](unsigned char character) { return std::isspace(character); });
    // Counts from the first '=' to the end: 2 for "TQ==". Without one, find returns npos, which
    // min turns into the size, giving 0.
    const size_t padding = digits.size() - std::min(digits.find('='), digits.size());
    Bytes bytes(digits.size() / 4 * 3);
    if (digits.size() % 4 != 0 || padding > 2 ||
        EVP_DecodeBlock(bytes.data(), AsBytes(digits).data(), int(digits.size())) < 0)
        throw FormatException("Not base-64 text");
    // EVP_DecodeBlock writes full groups of three, with zeros for the padding: "TQ==" gives three
    // bytes, of which one is kept.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

template <class T>
T ByteReader::Read() {
    T value;
    // Copied rather than cast, since the position need not be aligned for T.
    std::memcpy(&value, ReadSpan(sizeof value).data(), sizeof value);
    return value;
}

void ByteReader::Seek(size_t newPosition) {
    // The size itself is allowed: it is the position at the end, where nothing remains.
    if (newPosition > bytes.size()) throw EndOfStreamException("Unable to seek beyond the end of the stream.");
    position = newPosition;
}

bool ByteReader::ReadBool() {
    return ReadByte() != 0;
}
uint8_t ByteReader::ReadByte() {
    return Read<uint8_t>();
}
int16_t ByteReader::ReadInt16() {
    return Read<int16_t>();
}
uint16_t ByteReader::ReadUInt16() {
    return Read<uint16_t>();
}
int32_t ByteReader::ReadInt32() {
    return Read<int32_t>();
}
uint32_t ByteReader::ReadUInt32() {
    return Read<uint32_t>();
}
int64_t ByteReader::ReadInt64() {
    return Read<int64_t>();
}
uint64_t ByteReader::ReadUInt64() {
    return Read<uint64_t>();
}
float ByteReader::ReadFloat() {
    return Read<float>();
}
double ByteReader::ReadDouble() {
    return Read<double>();
}

int32_t ByteReader::Read7BitInt() {
    uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t byte = ReadByte();
        // Four bytes have supplied 28 bits, so the fifth may add only the last four. The limit
        // also refuses a continuation bit there, which ends the loop after five bytes at most. For
        // example, AC 02 gives 0x2C + (2 << 7) = 300.
        if (shift == 28 && byte > 0x0F) throw FormatException("A 7-bit integer does not fit 32 bits.");
        value |= uint32_t(byte & 0x7F) << shift;
        if (byte < 0x80) return static_cast<int32_t>(value);
    }
}

std::string ByteReader::ReadString() {
    // A length that decodes as negative is refused by ReadSpan with OutOfRangeException.
    return std::string(AsText(ReadSpan(Read7BitInt())));
}

Bytes ByteReader::ReadBytes(int64_t count) {
    const ByteSpan taken = ReadSpan(count);
    return {taken.begin(), taken.end()};
}

ByteSpan ByteReader::ReadSpan(int64_t count) {
    if (count < 0) throw OutOfRangeException(fmt::format("Cannot read {} bytes.", count));
    // Compared with what remains instead of added to the position, so a huge count cannot overflow
    // the sum.
    if (uint64_t(count) > Remaining()) throw EndOfStreamException("Unable to read beyond the end of the stream.");
    position += count;
    return bytes.subspan(position - count, count);
}

template <class T>
void ByteWriter::Write(T value) {
    // T is deduced from the caller's parameter, so changing a parameter's type in a public method
    // changes how many bytes are written.
    WriteBytes({reinterpret_cast<const uint8_t*>(&value), sizeof value});
}

void ByteWriter::WriteBool(bool value) {
    WriteByte(value ? 1 : 0);
}
void ByteWriter::WriteByte(uint8_t value) {
    bytes.push_back(value);
}
void ByteWriter::WriteInt16(int16_t value) {
    Write(value);
}
void ByteWriter::WriteUInt16(uint16_t value) {
    Write(value);
}
void ByteWriter::WriteInt32(int32_t value) {
    Write(value);
}
void ByteWriter::WriteUInt32(uint32_t value) {
    Write(value);
}
void ByteWriter::WriteInt64(int64_t value) {
    Write(value);
}
void ByteWriter::WriteUInt64(uint64_t value) {
    Write(value);
}
void ByteWriter::WriteFloat(float value) {
    Write(value);
}
void ByteWriter::WriteDouble(double value) {
    Write(value);
}

void ByteWriter::Write7BitInt(int32_t value) {
    // Unsigned, so that the shift brings in zeros and a negative value ends too: -1 takes five
    // bytes, FF FF FF FF 0F.
    auto rest = static_cast<uint32_t>(value);
    for (; rest >= 0x80; rest >>= 7)
        WriteByte(uint8_t(rest | 0x80));
    WriteByte(uint8_t(rest));
}

void ByteWriter::WriteString(std::string_view text) {
    Write7BitInt(static_cast<int32_t>(text.size()));
    WriteBytes(AsBytes(text));
}

void ByteWriter::WriteBytes(ByteSpan data) {
    bytes.insert(bytes.end(), data.begin(), data.end());
}

}
