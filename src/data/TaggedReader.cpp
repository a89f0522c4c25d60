// The reading half of WendraSerializer. It trusts no count, length or type name that the bytes hold.
#include "data/WendraSerializer.h"
#include "engine/base/Log.h"

#include <map>

namespace WendraGame::WendraSerializer {

namespace {

using namespace tagged;

/// Counts the values being read on this thread, one inside another, also by way of an object's own Deserialize.
class Nesting {
public:
    Nesting() {
        // The check comes before the increment: a constructor that throws gets no destructor call,
        // so counting first would leave depth one too high for good.
        if (depth == MAX_DEPTH) throw FormatException("The stored values are nested too deeply");
        ++depth;
    }
    ~Nesting() { --depth; }

private:
    static constexpr int MAX_DEPTH = 32;
    static inline thread_local int depth = 0;
};

DataType ReadTag(ByteReader& reader) {
    return static_cast<DataType>(reader.ReadByte());
}

// A negative length counts as 0 and gives an empty span, which the callers take as an absent
// value.
ByteSpan ReadBlock(ByteReader& reader) {
    return reader.ReadSpan(std::max(reader.ReadInt32(), 0));
}

template <class ClassID>
TaggedValue ReadObject(ByteReader& reader) {
    // The length covers the object's bytes but not the id before them: 10 means one id byte and
    // then 10 bytes. For 0 the writer puts no id, so none may be read.
    const int32_t length = reader.ReadInt32();
    if (length < 1) return {};
    const auto id = static_cast<ClassID>(reader.ReadByte());
    // The bytes are taken before the class is looked up. If Create throws or gives null, the
    // reader already stands behind this object and the next entry of a collection can be read.
    const ByteSpan bytes = reader.ReadSpan(length);
    const auto object = SerializableTypes::Create(id);
    if (!object) {
        Log::Info("Read obsolete serialized data, skipping..");
        return {};
    }
    // ReadEntries gives up the rest of a collection on EndOfStreamException, but drops just the
    // one entry on FormatException.
    try {
        object->Deserialize(bytes);
    } catch (const EndOfStreamException& error) {
        // Only the object's own bytes ran out; whatever follows it can still be read.
        throw FormatException(error.what());
    }
    return object;
}

TaggedValue ReadRecord(ByteReader& reader) {
    const int32_t length = reader.ReadInt32();
    if (length < 1) return {};
    const std::string qualifiedName = reader.ReadString();
    const ByteSpan bytes = reader.ReadSpan(length);
    // WriteRecord stores "name, suffix", and only the part before the comma is looked up. Without
    // a comma, find gives npos and substr keeps the whole string.
    const auto* type = SaveDataSerializer::FindType(qualifiedName.substr(0, qualifiedName.find(',')));
    if (!type) {
        Log::Error("Could not load protobuf type {}", qualifiedName);
        return {};
    }
    const std::shared_ptr<void> record = type->create();
    type->deserialize(bytes, record.get());
    return TaggedValue::FromStorage(Record{type->key, record});
}

TaggedValue ParseNamedNumber(ByteSpan bytes) {
    if (bytes.empty()) return {};
    ByteReader reader(bytes);
    // Braced initializers are evaluated from left to right, so name, width and number are read in
    // the order in which FormatNamedNumber writes them.
    NamedNumber named{DataType::ENUM, reader.ReadString(), reader.ReadByte(), reader.ReadInt64()};
    // These are the names that ToNamedNumber gives to integers without a tag of their own. The
    // kind follows from the name, not from the tag that led here; any other name must be a
    // registered enumeration.
    if (named.typeName == "signed" || named.typeName == "unsigned" || named.typeName == "char") {
        named.dataType = DataType::OTHER_OBJECT;
    } else if (!SerializableTypes::IsEnum(named.typeName)) {
        throw FormatException("The stored type " + named.typeName + " is not known");
    }
    return TaggedValue::FromStorage(std::move(named));
}

TaggedValue ReadRawBytes(ByteReader& reader) {
    const ByteSpan bytes = ReadBlock(reader);
    // Empty bytes come back as an absent value, not as an empty Bytes.
    return bytes.empty() ? TaggedValue() : Bytes(bytes.begin(), bytes.end());
}

TaggedValue ReadArray(ByteReader& reader) {
    TaggedValue value = ReadList(reader);
    // An empty block gives an absent value, which has no List to mark.
    if (auto* list = std::get_if<List>(&value.storage)) list->isArray = true;
    return value;
}

/// Which class or enumeration a value is of, where its tag does not tell.
std::string ClassOf(const TaggedValue& value) {
    if (const auto* object = std::get_if<std::shared_ptr<IWendraSerializable>>(&value.storage))
        return std::to_string(static_cast<int>((*object)->GetSerializableID()));
    if (const auto* object = std::get_if<std::shared_ptr<ICustomSerializable>>(&value.storage))
        return std::to_string(static_cast<int>((*object)->GetCustomSerializationType()));
    if (const auto* record = std::get_if<Record>(&value.storage)) return std::to_string(record->typeKey);
    if (const auto* named = std::get_if<NamedNumber>(&value.storage)) return named->typeName;
    return {};
}

// Elements share one tag, so only the class behind it is compared. If the first object kept has id
// 9, one with id 10 is refused. The caller must check before it adds the value.
void CheckLikeFirst(const std::vector<TaggedValue>& earlier, const TaggedValue& value) {
    if (!earlier.empty() && ClassOf(earlier.front()) != ClassOf(value))
        throw InvalidCastException("An element is not of the same class as the first one");
}

/// An entry that fails is logged and dropped. Reading stops at the block's end whatever the count says, and at an
/// entry that cannot even be stepped over.
void ReadEntries(const ByteReader& block, int32_t count, const std::function<void()>& readEntry) {
    // A negative count reads no entry at all.
    for (int32_t read = 0; read < count; ++read) {
        const size_t start = block.Position();
        try {
            readEntry();
        } catch (const EndOfStreamException& error) {
            return Log::Exception(error);
        } catch (const std::exception& error) {
            Log::Exception(error);
            // An entry that failed without consuming a byte would fail the same way on every
            // further pass. An unknown item tag does this: Read throws before it touches the
            // reader.
            if (block.Position() == start) return;
        }
    }
}

}

TaggedValue Deserialize(ByteSpan data) {
    ByteReader reader(data);
    return Read(reader, ReadTag(reader));
}

TaggedValue Read(ByteReader& reader, DataType dataType) {
    // Lives until the value is complete, so the values inside a collection or object count on top
    // of this one.
    const Nesting nesting;
    switch (dataType) {
    case DataType::BYTE: return reader.ReadByte();
    case DataType::BOOL: return reader.ReadBool();
    case DataType::SHORT: return reader.ReadInt16();
    case DataType::INT: return reader.ReadInt32();
    case DataType::LONG: return reader.ReadInt64();
    case DataType::FLOAT: return reader.ReadFloat();
    case DataType::DOUBLE: return reader.ReadDouble();
    case DataType::STRING: return reader.ReadString();
    case DataType::RAW_BYTES: return ReadRawBytes(reader);
    case DataType::LIST: return ReadList(reader);
    case DataType::ARRAY: return ReadArray(reader);
    case DataType::DICTIONARY: return ReadDictionary(reader);
    case DataType::CUSTOM: return ReadObject<CustomSerializationType>(reader);
    case DataType::WENDRA_SERIALIZABLE: return ReadObject<WendraSerializableID>(reader);
    case DataType::PROTOBUF: return ReadRecord(reader);
    // An enumerator has a one-byte length, where OTHER_OBJECT has the 32-bit length of a block;
    // WriteEnum and WriteBytes match this.
    case DataType::ENUM: return ParseNamedNumber(reader.ReadSpan(reader.ReadByte()));
    case DataType::OTHER_OBJECT: return ParseNamedNumber(ReadBlock(reader));
    }
    // Reached when the tag byte, cast without a check in ReadTag, matches no enumerator above.
    throw IOException(fmt::format("Unrecognized data type {}", static_cast<int>(dataType)));
}

TaggedValue DeserializeList(ByteSpan block) {
    if (block.empty()) return {};
    ByteReader reader(block);
    const int32_t count = reader.ReadInt32();
    const DataType itemType = ReadTag(reader);

    List list;
    ReadEntries(reader, count, [&] {
        TaggedValue item = Read(reader, itemType);
        // Absent items, such as an obsolete object or an empty inner list, are left out, so the
        // list can be shorter than the stored count.
        if (!item.HasValue()) return;
        CheckLikeFirst(list.items, item);
        list.items.push_back(std::move(item));
    });
    return list.items.empty() ? TaggedValue() : TaggedValue::FromStorage(std::move(list));
}

TaggedValue DeserializeDictionary(ByteSpan block) {
    if (block.empty()) return {};
    ByteReader reader(block);
    const int32_t count = reader.ReadInt32();
    const DataType keyType = ReadTag(reader);
    const DataType valueType = ReadTag(reader);

    Dictionary dictionary;
    // Keys are matched by their serialized bytes, and each maps to its index in the two vectors.
    // Stored keys A, B, A give the keys A, B, with the third entry's value at index 0.
    std::map<Bytes, size_t> placeOfKey;
    ReadEntries(reader, count, [&] {
        TaggedValue key = Read(reader, keyType);
        // Both halves are read before either is judged; otherwise the next pass would take a
        // leftover value for a key.
        TaggedValue value = Read(reader, valueType);
        if (!key.HasValue() || !value.HasValue()) return;
        CheckLikeFirst(dictionary.keys, key);
        CheckLikeFirst(dictionary.values, value);
        // The key is serialized here, before it is moved into the vector below.
        const auto [place, isNew] = placeOfKey.emplace(Serialize(key), dictionary.keys.size());
        if (isNew) {
            dictionary.keys.push_back(std::move(key));
            // Adds an empty place so that keys and values stay equally long; the assignment below
            // fills it, or replaces the value of a repeated key.
            dictionary.values.emplace_back();
        }
        dictionary.values[place->second] = std::move(value);
    });
    return dictionary.keys.empty() ? TaggedValue() : TaggedValue::FromStorage(std::move(dictionary));
}

TaggedValue ReadList(ByteReader& reader, TaggedValue defaultValue) {
    const ByteSpan block = ReadBlock(reader);
    // The default stands in for an empty block only. A block whose entries were all dropped gives
    // an absent value instead.
    return block.empty() ? std::move(defaultValue) : DeserializeList(block);
}

TaggedValue ReadDictionary(ByteReader& reader, TaggedValue defaultValue) {
    const ByteSpan block = ReadBlock(reader);
    return block.empty() ? std::move(defaultValue) : DeserializeDictionary(block);
}

}
