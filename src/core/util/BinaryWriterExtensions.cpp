/*
 * Stores vectors and counted arrays in a byte stream and reads them back. Each WriteArr puts the
 * count through WriteCount before the elements, and the matching reader uses it to know when to
 * stop. No element type is stored, so values must be read in the order and with the types they
 * were written.
 */
#include "core/util/BinaryWriterExtensions.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"

#include <bit>

namespace WendraGame::BinaryWriterExtensions {

namespace {

void WriteCount(ByteWriter& writer, size_t count) {
    if (count > INT16_MAX)
        throw OutOfRangeException(fmt::format("An array of {} elements is too long to store", count));
    writer.WriteInt16(static_cast<int16_t>(count));
}

template <class T>
std::vector<T> ReadArray(ByteReader& reader, T (ByteReader::*readElement)()) {
    std::vector<T> values;
    // The count is read once, before the first element; zero or a negative count gives an empty
    // array.
    for (int left = reader.ReadInt16(); left > 0; --left)
        values.push_back((reader.*readElement)());
    return values;
}

}

void Write(ByteWriter& writer, Vec3 vector) {
    writer.WriteFloat(vector.x);
    writer.WriteFloat(vector.y);
    writer.WriteFloat(vector.z);
}

Vec3 ReadVector3(ByteReader& reader) {
    // Braces evaluate their items from left to right, so x, y and z are read in the order Write
    // stored them.
    return {reader.ReadFloat(), reader.ReadFloat(), reader.ReadFloat()};
}

void WriteArr(ByteWriter& writer, std::u16string_view characters) {
    WriteCount(writer, characters.size());
    writer.WriteBytes(AsBytes(Text::FromUtf16(characters)));
}

void WriteArr(ByteWriter& writer, const std::vector<int16_t>& values) {
    WriteCount(writer, values.size());
    for (const int16_t value : values)
        writer.WriteInt16(value);
}

void WriteArr(ByteWriter& writer, const std::vector<int32_t>& values) {
    WriteCount(writer, values.size());
    for (const int32_t value : values)
        writer.WriteInt32(value);
}

std::u16string ReadCharArr(ByteReader& reader) {
    const int count = reader.ReadInt16();
    std::u16string characters;
    // A four-byte character makes two UTF-16 units, so the loop goes by units gained: a first byte
    // of 0xF0 has four leading ones, three more bytes follow, and a count of 2 is met in one pass.
    while (std::ssize(characters) < count) {
        // The leading ones of a character's first byte tell how many bytes it has.
        const uint8_t first = reader.ReadByte();
        std::string encoded(1, static_cast<char>(first));
        encoded += AsText(reader.ReadSpan(std::max(std::countl_one(first) - 1, 0)));
        characters += Text::ToUtf16(encoded);
    }
    return characters;
}

std::vector<int16_t> ReadShortArr(ByteReader& reader) {
    return ReadArray(reader, &ByteReader::ReadInt16);
}

std::vector<int32_t> ReadIntArr(ByteReader& reader) {
    return ReadArray(reader, &ByteReader::ReadInt32);
}

}
