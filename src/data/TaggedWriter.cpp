// The writing half of WendraSerializer.
#include "data/WendraSerializer.h"

namespace WendraGame::WendraSerializer {

namespace {

using namespace tagged;

// The result refers into the value, which must outlive it. Nothing is widened: an int16_t under
// the tag INT throws. For an absent value, GetDataType in the message throws
// NullReferenceException instead.
template <class T>
const T& Held(const TaggedValue& value, DataType dataType) {
    if (const T* held = std::get_if<T>(&value.storage)) return *held;
    throw InvalidCastException(fmt::format("A {} cannot be written as {}", value.GetDataType(), dataType));
}

/// An enumerator may stand for an integer of its own width.
template <class T>
T HeldInteger(const TaggedValue& value, DataType dataType) {
    const auto* named = std::get_if<NamedNumber>(&value.storage);
    // An enumerator of four bytes can be written as INT. A uint32_t cannot, although its width
    // fits, because its data type is OTHER_OBJECT.
    if (named && named->dataType == DataType::ENUM && named->byteWidth == sizeof(T))
        return static_cast<T>(named->number);
    return Held<T>(value, dataType);
}

void WriteTag(ByteWriter& writer, DataType dataType) {
    writer.WriteByte(static_cast<uint8_t>(dataType));
}

/// The length, and unless that is 0, the class's number and the bytes.
template <class ClassID>
void WriteObject(ByteWriter& writer, ClassID id, ByteSpan bytes) {
    writer.WriteInt32(static_cast<int32_t>(bytes.size()));
    if (bytes.empty()) return;
    writer.WriteByte(static_cast<uint8_t>(id));
    writer.WriteBytes(bytes);
}

// The length counts the record's bytes and not the type name between the two. A record that
// serializes to no bytes is stored as the length 0 alone and reads back as absent.
void WriteRecord(ByteWriter& writer, const Record& held) {
    const SaveDataSerializer::RecordType& type = SaveDataSerializer::GetType(held.typeKey);
    const Bytes bytes = type.serialize(held.record.get());
    writer.WriteInt32(static_cast<int32_t>(bytes.size()));
    if (bytes.empty()) return;
    const bool isAnalysis = type.fullName.starts_with("WendraGame.Protobuf.Analysis.") ||
                            type.fullName.starts_with("WendraGame.Protobuf.Logging.");
    // ReadRecord cuts the name at the first comma, so the suffix does not affect which type it
    // finds.
    writer.WriteString(fmt::format("{}, {}", type.fullName, isAnalysis ? "AnalysisData" : "WendraGameData"));
    writer.WriteBytes(bytes);
}

// ParseNamedNumber reads the fields in this same order.
Bytes FormatNamedNumber(const TaggedValue& value, DataType dataType) {
    const auto& named = Held<NamedNumber>(value, dataType);
    ByteWriter writer;
    writer.WriteString(named.typeName);
    writer.WriteByte(named.byteWidth);
    writer.WriteInt64(named.number);
    // A member of a local object is not moved implicitly on return; without std::move the bytes
    // would be copied.
    return std::move(writer.bytes);
}

void WriteEnum(ByteWriter& writer, const TaggedValue& value) {
    const Bytes bytes = FormatNamedNumber(value, DataType::ENUM);
    // The length has a single byte. A size of 256 would be cast to 0, and the reader would take
    // the value for absent.
    if (bytes.size() > UINT8_MAX) throw OutOfRangeException("The name of the enumeration is too long to store");
    writer.WriteByte(static_cast<uint8_t>(bytes.size()));
    writer.WriteBytes(bytes);
}

}

// Throws NullReferenceException for an absent value, which has no tag.
Bytes Serialize(const TaggedValue& value) {
    return Serialize(value.GetDataType(), value);
}

// Here the caller picks the tag, so an enumerator can be stored as a plain integer of its width,
// or an absent value as an empty LIST or DICTIONARY.
Bytes Serialize(DataType dataType, const TaggedValue& value) {
    ByteWriter writer;
    WriteTag(writer, dataType);
    Write(writer, dataType, value);
    return std::move(writer.bytes);
}

// Writes the value without its tag, because a collection stores one tag for all its items. The
// caller must have stored the same data type where the reader will look for it.
void Write(ByteWriter& writer, DataType dataType, const TaggedValue& value) {
    switch (dataType) {
    case DataType::BYTE: return writer.WriteByte(HeldInteger<uint8_t>(value, dataType));
    case DataType::BOOL: return writer.WriteBool(Held<bool>(value, dataType));
    case DataType::SHORT: return writer.WriteInt16(HeldInteger<int16_t>(value, dataType));
    case DataType::INT: return writer.WriteInt32(HeldInteger<int32_t>(value, dataType));
    case DataType::LONG: return writer.WriteInt64(HeldInteger<int64_t>(value, dataType));
    case DataType::FLOAT: return writer.WriteFloat(Held<float>(value, dataType));
    case DataType::DOUBLE: return writer.WriteDouble(Held<double>(value, dataType));
    case DataType::STRING: return writer.WriteString(Held<std::string>(value, dataType));
    case DataType::RAW_BYTES: return WriteBytes(writer, Held<Bytes>(value, dataType));
    case DataType::LIST:
    // Both have the same bytes after the tag; the reader restores the array flag from the tag
    // alone.
    case DataType::ARRAY: return WriteList(writer, value);
    case DataType::DICTIONARY: return WriteDictionary(writer, value);
    case DataType::PROTOBUF: return WriteRecord(writer, Held<Record>(value, dataType));
    case DataType::ENUM: return WriteEnum(writer, value);
    case DataType::OTHER_OBJECT: return WriteBytes(writer, FormatNamedNumber(value, dataType));
    case DataType::CUSTOM: {
        const auto& object = Held<std::shared_ptr<ICustomSerializable>>(value, dataType);
        return WriteObject(writer, object->GetCustomSerializationType(), object->Serialize());
    }
    case DataType::WENDRA_SERIALIZABLE: {
        const auto& object = Held<std::shared_ptr<IWendraSerializable>>(value, dataType);
        return WriteObject(writer, object->GetSerializableID(), object->Serialize());
    }
    }
}

// The block holds the count, one tag and then the untagged items. An absent list and an empty one
// both give no bytes, so they cannot be told apart on reading.
Bytes SerializeList(const TaggedValue& list) {
    if (!list.HasValue()) return {};
    // Turns a lent collection into a List. It needs a name of its own because items refers into
    // it.
    const TaggedValue snapshot = list.Snapshot();
    const std::vector<TaggedValue>& items = Held<List>(snapshot, DataType::LIST).items;
    if (items.empty()) return {};

    // The first item sets the tag for all. In a list of an int32_t and an int64_t, the second
    // makes Held throw, and no partial block is returned.
    const DataType itemType = items.front().GetDataType();
    ByteWriter block;
    block.WriteInt32(static_cast<int32_t>(items.size()));
    WriteTag(block, itemType);
    for (const TaggedValue& item : items)
        Write(block, itemType, item);
    return std::move(block.bytes);
}

Bytes SerializeDictionary(const TaggedValue& dictionary) {
    if (!dictionary.HasValue()) return {};
    const TaggedValue snapshot = dictionary.Snapshot();
    // The bindings refer into the snapshot above. Both vectors must be equally long, since only
    // keys is checked for being empty before values.front() is used.
    const auto& [keys, values] = Held<Dictionary>(snapshot, DataType::DICTIONARY);
    if (keys.empty()) return {};

    const DataType keyType = keys.front().GetDataType();
    const DataType valueType = values.front().GetDataType();
    ByteWriter block;
    block.WriteInt32(static_cast<int32_t>(keys.size()));
    WriteTag(block, keyType);
    WriteTag(block, valueType);
    // Each key is followed directly by its value, the order in which DeserializeDictionary reads
    // them.
    for (size_t i = 0; i < keys.size(); ++i) {
        Write(block, keyType, keys[i]);
        Write(block, valueType, values[i]);
    }
    return std::move(block.bytes);
}

void WriteList(ByteWriter& writer, const TaggedValue& list) {
    WriteBytes(writer, SerializeList(list));
}

void WriteDictionary(ByteWriter& writer, const TaggedValue& dictionary) {
    WriteBytes(writer, SerializeDictionary(dictionary));
}

// The counterpart of ReadBlock: the length always comes first, even when it is 0 and no bytes
// follow.
void WriteBytes(ByteWriter& writer, ByteSpan bytes) {
    writer.WriteInt32(static_cast<int32_t>(bytes.size()));
    writer.WriteBytes(bytes);
}

void SerializeToBinaryFileAuto(const TaggedValue& value, const std::filesystem::path& file, FileFlags flags) {
    // The value is fully serialized before the file function is called, so a value that cannot be
    // written throws before the file is touched.
    FileOperations::WriteBinaryFileAuto(Serialize(value), file, flags);
}

}
