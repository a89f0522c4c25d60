#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"

#include <concepts>
#include <memory>
#include <string_view>
#include <vector>

namespace WendraGame {

/// One of the saved records of this folder. In a record, an absent text or byte array differs from an empty one, but
/// an absent list or dictionary does not: neither is stored.
template <class T>
concept ProtoRecord = requires {
    { T::TYPE_KEY } -> std::convertible_to<int>;
};

/// The table of record types, for callers that learn a record's type only at run time.
namespace SaveDataSerializer {

struct RecordType {
    int key;
    std::string_view fullName; ///< The name under which a tagged value stores the type.
    std::shared_ptr<void> (*create)();
    Bytes (*serialize)(const void* record);
    void (*deserialize)(ByteSpan data, void* record); ///< Overwrites or extends what the record holds.
};

const RecordType& GetType(int key);

/// Null when no record has that name.
const RecordType* FindType(std::string_view fullName);

}

/// Turns records into protocol-buffer bytes and back. Safe on any thread.
namespace ProtoSerializer {

template <ProtoRecord T>
Bytes SerializeProtoObject(const T& record) {
    return SaveDataSerializer::GetType(T::TYPE_KEY).serialize(&record);
}

template <ProtoRecord T>
Bytes SerializeProtoObject(const std::shared_ptr<T>& record) {
    if (!record)
        throw InvalidOperationException("Trying to serialize a null object of type " +
                                        std::string(SaveDataSerializer::GetType(T::TYPE_KEY).fullName));
    return SerializeProtoObject(*record);
}

/// A bare list, stored as a record whose field 1 repeats.
Bytes SerializeProtoObject(const std::vector<int32_t>& list);

/// Fields that the bytes leave out keep their defaults. Damaged bytes are logged and throw FormatException.
template <ProtoRecord T>
T DeserializeProtoObject(ByteSpan data) {
    T record;
    SaveDataSerializer::GetType(T::TYPE_KEY).deserialize(data, &record);
    return record;
}

std::vector<int32_t> DeserializeIntList(ByteSpan data);

}

}
