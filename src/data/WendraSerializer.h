#pragma once

#include "core/files/FileOperations.h"
#include "data/TaggedValue.h"

namespace WendraGame {

/// Turns a dynamically typed value into little-endian bytes that carry its type, and back. Safe on any thread.
///
/// Empty lists, dictionaries, byte arrays and records read back as absent, and are dropped from a collection that
/// holds them. All elements of a collection must be of the first one's kind.
namespace WendraSerializer {

/// The tag, then the payload.
Bytes Serialize(const TaggedValue& value);
Bytes Serialize(DataType dataType, const TaggedValue& value);
TaggedValue Deserialize(ByteSpan data);

/// Throws InvalidCastException when the stored value is not a T.
template <class T>
std::optional<T> Deserialize(ByteSpan data) {
    return Deserialize(data).AsOptional<T>();
}

/// The payload alone, for callers that keep the tag elsewhere.
void Write(ByteWriter& writer, DataType dataType, const TaggedValue& value);
TaggedValue Read(ByteReader& reader, DataType dataType);

/// The block of a collection: its count, its tags and its untagged elements. An empty collection gives no bytes.
Bytes SerializeList(const TaggedValue& list);
TaggedValue DeserializeList(ByteSpan block);
Bytes SerializeDictionary(const TaggedValue& dictionary);
TaggedValue DeserializeDictionary(ByteSpan block);

/// A 32-bit length, then the block or the bytes.
void WriteList(ByteWriter& writer, const TaggedValue& list);
TaggedValue ReadList(ByteReader& reader, TaggedValue defaultValue = {});
void WriteDictionary(ByteWriter& writer, const TaggedValue& dictionary);
TaggedValue ReadDictionary(ByteReader& reader, TaggedValue defaultValue = {});
void WriteBytes(ByteWriter& writer, ByteSpan bytes);

void SerializeToBinaryFileAuto(const TaggedValue& value, const std::filesystem::path& file,
                               FileFlags flags = FileOperations::DefaultFileFlags());

template <class T>
std::optional<T> DeserializeBinaryFileAuto(const std::filesystem::path& file) {
    return Deserialize<T>(FileOperations::ReadBinaryFileBytesAuto(file));
}

}

}
