/*
 * Works out a value's data type, text and equality by visiting the variant in which it is stored.
 * A collection handed out by AsShared or Sharing is kept there as its own C++ type, so these calls
 * first convert it through its snapshot function. Nothing is cached, so they see the latest
 * changes but convert the collection anew each time.
 */
#include "data/TaggedValue.h"

#include "core/util/CollectionExtensions.h"

namespace WendraGame {

namespace {

using namespace tagged;

struct TagOf {
    DataType operator()(std::monostate) const { throw NullReferenceException("An absent value has no data type"); }
    DataType operator()(uint8_t) const { return DataType::BYTE; }
    DataType operator()(bool) const { return DataType::BOOL; }
    DataType operator()(int16_t) const { return DataType::SHORT; }
    DataType operator()(int32_t) const { return DataType::INT; }
    DataType operator()(int64_t) const { return DataType::LONG; }
    DataType operator()(float) const { return DataType::FLOAT; }
    DataType operator()(double) const { return DataType::DOUBLE; }
    DataType operator()(const std::string&) const { return DataType::STRING; }
    DataType operator()(const Bytes&) const { return DataType::RAW_BYTES; }
    DataType operator()(const std::shared_ptr<IWendraSerializable>&) const { return DataType::WENDRA_SERIALIZABLE; }
    DataType operator()(const std::shared_ptr<ICustomSerializable>&) const { return DataType::CUSTOM; }
    DataType operator()(const Record&) const { return DataType::PROTOBUF; }
    DataType operator()(const NamedNumber& value) const { return value.dataType; }
    // LIST and ARRAY share one form and differ only in this flag.
    DataType operator()(const List& list) const { return list.isArray ? DataType::ARRAY : DataType::LIST; }
    DataType operator()(const Dictionary&) const { return DataType::DICTIONARY; }
    // The collection's type is erased, so its tag is found by converting it. The snapshot is built
    // without the array flag, so a list that is lent out reports LIST.
    DataType operator()(const Lent& lent) const { return lent.snapshot(lent.collection.get()).GetDataType(); }
};

struct TextOf {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(const Bytes& bytes) const { return fmt::format("{} bytes", bytes.size()); }
    std::string operator()(const Record& held) const {
        return std::string(SaveDataSerializer::GetType(held.typeKey).fullName);
    }
    std::string operator()(const NamedNumber& value) const {
        return fmt::format("{} {}", value.typeName, value.number);
    }
    std::string operator()(const List& list) const { return CollectionExtensions::ListToString(list.items); }

    std::string operator()(const Dictionary& dictionary) const {
        std::vector<std::string> pairs;
        // Pairs are formed by index, so both vectors must be equally long.
        for (size_t i = 0; i < dictionary.keys.size(); ++i)
            pairs.push_back(dictionary.keys[i].ToString() + "=" + dictionary.values[i].ToString());
        return CollectionExtensions::ListToString(pairs);
    }

    template <class T>
    std::string operator()(const T& value) const {
        // Numbers are printed as such, while the two kinds of object pointer show only the name of
        // their tag. Lent must compile here for std::visit, but ToString passes a snapshot, which
        // is never Lent.
        if constexpr (std::is_arithmetic_v<T>) {
            return CollectionExtensions::ItemToString(value);
        } else {
            return EnumName(TagOf()(value));
        }
    }
};

}

// Defaulted here because TaggedValue is only forward-declared where the header defines these
// structs.
bool List::operator==(const List&) const = default;
bool Dictionary::operator==(const Dictionary&) const = default;

TaggedValue::TaggedValue() = default;
TaggedValue::TaggedValue(const TaggedValue&) = default;
TaggedValue::TaggedValue(TaggedValue&&) noexcept = default;
TaggedValue& TaggedValue::operator=(const TaggedValue&) = default;
TaggedValue& TaggedValue::operator=(TaggedValue&&) noexcept = default;
TaggedValue::~TaggedValue() = default;

// Takes the storage as it is, without the conversions of Store, so the caller must supply a
// consistent form.
TaggedValue TaggedValue::FromStorage(Storage storage) {
    TaggedValue value;
    value.storage = std::move(storage);
    return value;
}

DataType TaggedValue::GetDataType() const {
    return std::visit(TagOf(), storage);
}

std::string TaggedValue::ToString() const {
    return std::visit(TextOf(), Snapshot().storage);
}

TaggedValue TaggedValue::Snapshot() const {
    const auto* lent = std::get_if<Lent>(&storage);
    // Only the outer level is converted: a lent collection among the items stays lent. Objects and
    // records are still shared with the copy, not cloned.
    return lent ? lent->snapshot(lent->collection.get()) : *this;
}

bool TaggedValue::operator==(const TaggedValue& other) const {
    // Without snapshots, a lent vector and a List with the same items would differ as variant
    // alternatives. The array flag counts too, so an ARRAY never equals a LIST.
    return Snapshot().storage == other.Snapshot().storage;
}

void TaggedValue::ThrowInvalidCast() const {
    // HasValue is asked first, since GetDataType would throw NullReferenceException for an absent
    // value and hide this error.
    throw InvalidCastException(
        fmt::format("The value ({}) is not of the kind asked for", HasValue() ? EnumName(GetDataType()) : "null"));
}

}
