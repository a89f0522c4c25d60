/*
 * Converts single values between the PacketParameter variant and their bytes on the wire. When
 * writing, std::visit picks the ParameterWriter overload for the held type, which puts the type
 * code in front. When reading, the caller has already taken the code, and a switch over the same
 * codes picks the decoder. A new type therefore needs a code, a writer overload and a case that
 * agree.
 */
#include "net/protocol/PacketParameter.h"

#include "engine/base/Text.h"
#include "net/protocol/BinaryReaderBigEndian.h"

#include <bit>

namespace WendraGame {

namespace {

// These numbers are the wire format itself, so a changed one makes the other side misread the
// value. A number missing here, such as 4, is read as an unknown type.
enum TypeCode : uint8_t {
    dataTypeInteger = 1,
    dataTypeFloat = 2,
    dataTypeString = 3,
    dataTypeBinary = 5,
    dataTypeBoolean = 6,
    dataTypeLong = 7,
    dataTypeDate = 8,
    dataTypeByte = 9,
};

struct ParameterWriter {
    void operator()(int32_t value) { WriteNumber(dataTypeInteger, value); }
    // Sends the bit pattern, not a rounded number: 1.0f is 0x3F800000 and goes out as 3F 80 00 00.
    void operator()(float value) { WriteNumber(dataTypeFloat, std::bit_cast<uint32_t>(value)); }
    void operator()(const std::string& value) { WriteCounted(dataTypeString, AsBytes(value)); }
    void operator()(const Bytes& value) { WriteCounted(dataTypeBinary, value); }
    void operator()(bool value) { WriteNumber(dataTypeBoolean, static_cast<uint8_t>(value)); }
    void operator()(int64_t value) { WriteNumber(dataTypeLong, value); }
    void operator()(DateTime value) { WriteNumber(dataTypeDate, ConvertDateTimeToJavaMilliSecond(value)); }
    void operator()(uint8_t value) { WriteNumber(dataTypeByte, value); }

    void WriteNumber(TypeCode type, std::integral auto value) {
        writer.WriteByte(type);
        // The highest byte goes first: an int32_t uses the shifts 24, 16, 8 and 0, a single byte
        // only 0.
        for (int shift = 8 * (sizeof value - 1); shift >= 0; shift -= 8)
            writer.WriteByte(static_cast<uint8_t>(value >> shift));
    }

    void WriteCounted(TypeCode type, ByteSpan bytes) {
        // Writes the type code and the four-byte length together, so the bytes can follow
        // directly.
        WriteNumber(type, static_cast<int32_t>(bytes.size()));
        writer.WriteBytes(bytes);
    }

    ByteWriter& writer;
};

std::string WellFormed(std::string_view text) {
    // Valid text is copied as it is; anything else makes a round trip through UTF-16 before it
    // enters the variant.
    return Text::IsValidUtf8(text) ? std::string(text) : Text::FromUtf16(Text::ToUtf16(text));
}

}

void WritePacketParameter(ByteWriter& writer, const PacketParameter& parameter) {
    std::visit(ParameterWriter{writer}, parameter);
}

std::optional<PacketParameter> ReadPacketParameter(ByteReader& reader, uint8_t typeCode) {
    using namespace BinaryReaderBigEndian;
    switch (typeCode) {
    case dataTypeInteger: return ReadInt32BE(reader);
    case dataTypeFloat: return std::bit_cast<float>(ReadUInt32BE(reader));
    case dataTypeString: return WellFormed(AsText(ReadCountedBytes(reader)));
    case dataTypeBinary: return ToBytes(AsText(ReadCountedBytes(reader)));
    case dataTypeBoolean: return reader.ReadByte() != 0;
    case dataTypeLong: return ReadInt64BE(reader);
    case dataTypeDate: return ConvertJavaMilliSecondToDateTime(ReadInt64BE(reader));
    case dataTypeByte: return reader.ReadByte();
    default: return std::nullopt;
    }
}

int64_t ConvertDateTimeToJavaMilliSecond(DateTime date) {
    // Integer division drops the fraction: 1.5 ms before 1970 gives -1, not -2.
    return (date - DateTime::UNIX_EPOCH).ticks / TimeSpan::TICKS_PER_MILLISECOND;
}

DateTime ConvertJavaMilliSecondToDateTime(int64_t milliseconds) {
    return DateTime::FromUnixMilliseconds(milliseconds);
}

}
