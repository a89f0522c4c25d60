#pragma once

#include "core/ItemCase.h"
#include "data/ProtoSerializer.h"
#include "data/RecordEnums.h"
#include "data/Serializable.h"

#include <optional>
#include <string>
#include <typeinfo>
#include <variant>

namespace WendraGame {

class TaggedValue;

/// The forms in which a TaggedValue keeps what is not a primitive, and the kinds of C++ type it takes.
namespace tagged {

struct List {
    std::vector<TaggedValue> items;
    bool isArray = false;

    bool operator==(const List&) const;
};

struct Dictionary {
    std::vector<TaggedValue> keys;
    std::vector<TaggedValue> values;

    bool operator==(const Dictionary&) const;
};

struct Record {
    int typeKey;
    std::shared_ptr<void> record;

    bool operator==(const Record&) const = default;
};

/// An enumerator (ENUM), or an integer of a kind that has no tag of its own (OTHER_OBJECT).
struct NamedNumber {
    DataType dataType;
    std::string typeName;
    uint8_t byteWidth;
    int64_t number;

    bool operator==(const NamedNumber&) const = default;
};

/// A collection that has been handed out by reference, and so is kept as its own C++ type.
struct Lent {
    std::shared_ptr<void> collection;
    const std::type_info* type;
    TaggedValue (*snapshot)(const void* collection);

    bool operator==(const Lent&) const = default;
};

template <class T, class... Kinds>
concept OneOf = (std::same_as<T, Kinds> || ...);

template <class T>
concept Primitive = OneOf<T, uint8_t, bool, int16_t, int32_t, int64_t, float, double, std::string, Bytes>;

template <class T>
concept OtherInteger = OneOf<T, int8_t, uint16_t, uint32_t, uint64_t, char16_t>;

template <class T>
concept ListType = std::same_as<T, std::vector<typename T::value_type>> && !Primitive<T>;

template <class T>
concept DictionaryType = requires { typename T::mapped_type; };

template <class T>
concept Object =
    ProtoRecord<T> || std::derived_from<T, IWendraSerializable> || std::derived_from<T, ICustomSerializable>;

template <class T>
concept ObjectPointer = std::same_as<T, std::shared_ptr<typename T::element_type>> && Object<typename T::element_type>;

template <class T>
concept Storable = Primitive<T> || OtherInteger<T> || NamedEnum<T> || ListType<T> || DictionaryType<T> || Object<T> ||
                   ObjectPointer<T>;

/// Mentioning this anywhere in the program enters the enumeration into the table of types that may be read.
template <NamedEnum E>
inline const bool enumRegistered = SerializableTypes::RegisterEnum(EnumTypeName<E>());

template <class T>
NamedNumber ToNamedNumber(T value) {
    if constexpr (NamedEnum<T>) {
        (void)&enumRegistered<T>;
        return {DataType::ENUM, std::string(EnumTypeName<T>()), sizeof(T), static_cast<int64_t>(value)};
    } else {
        const char* name = std::same_as<T, char16_t> ? "char" : std::is_signed_v<T> ? "signed" : "unsigned";
        return {DataType::OTHER_OBJECT, name, sizeof(T), static_cast<int64_t>(value)};
    }
}

}

/// A value whose kind is known only at run time, or nothing. It is made from, and read back as:
///
///  - uint8_t, bool, int16_t, int32_t, int64_t, float, double, std::string, Bytes, and the other integer kinds;
///  - a WENDRA_ENUM (an ItemCase is kept as its byte);
///  - a saved record, an IWendraSerializable or an ICustomSerializable: copied, or shared through a shared_ptr;
///  - a std::vector or a map of any of these, or of TaggedValue.
///
/// Kinds are strict: an int32_t cannot be read as an int64_t or a float.
class TaggedValue {
public:
    using Storage = std::variant<std::monostate, uint8_t, bool, int16_t, int32_t, int64_t, float, double, std::string,
                                 Bytes, std::shared_ptr<IWendraSerializable>, std::shared_ptr<ICustomSerializable>,
                                 tagged::Record, tagged::NamedNumber, tagged::List, tagged::Dictionary, tagged::Lent>;

    TaggedValue();
    TaggedValue(const TaggedValue&);
    TaggedValue(TaggedValue&&) noexcept;
    TaggedValue& operator=(const TaggedValue&);
    TaggedValue& operator=(TaggedValue&&) noexcept;
    ~TaggedValue();

    TaggedValue(const char* text) : TaggedValue(std::string(text)) {}
    /// A null pointer gives nothing.
    template <tagged::Storable T>
    TaggedValue(const T& value) : TaggedValue() {
        Store(value);
    }

    /// A list that is stored under the tag ARRAY.
    template <tagged::ListType T>
    static TaggedValue Array(const T& items) {
        TaggedValue value(items);
        std::get<tagged::List>(value.storage).isArray = true;
        return value;
    }

    static TaggedValue FromStorage(Storage storage);

    bool HasValue() const { return storage.index() != 0; }
    /// Throws NullReferenceException for nothing.
    DataType GetDataType() const;
    /// For logs.
    std::string ToString() const;

    /// Nothing when the value is absent or of another kind.
    template <class T>
    std::optional<T> TryAs() const;

    template <class T>
    bool Is() const {
        return TryAs<T>().has_value();
    }

    /// Throws InvalidCastException when the value is absent or of another kind.
    template <class T>
    T As() const {
        std::optional<T> value = TryAs<T>();
        if (!value) ThrowInvalidCast();
        return std::move(*value);
    }

    /// Nothing when the value is absent; throws when it is of another kind.
    template <class T>
    std::optional<T> AsOptional() const {
        return HasValue() ? std::optional<T>(As<T>()) : std::nullopt;
    }

    /// The list or map itself, to be changed in place. From then on, copies of this value share it.
    template <class T>
        requires tagged::ListType<T> || tagged::DictionaryType<T>
    std::shared_ptr<T> AsShared() {
        const auto* lent = std::get_if<tagged::Lent>(&storage);
        if (lent && *lent->type == typeid(T)) return std::static_pointer_cast<T>(lent->collection);
        auto collection = std::make_shared<T>(As<T>());
        *this = Sharing(collection);
        return collection;
    }

    /// A value that is the list or map itself, not a copy of it.
    template <class T>
        requires tagged::ListType<T> || tagged::DictionaryType<T>
    static TaggedValue Sharing(std::shared_ptr<T> collection) {
        const auto snapshot = [](const void* held) { return TaggedValue(*static_cast<const T*>(held)); };
        return FromStorage(tagged::Lent{std::move(collection), &typeid(T), snapshot});
    }

    /// A copy in which a collection that has been handed out is a plain List or Dictionary again.
    TaggedValue Snapshot() const;

    /// Objects and records are equal only to themselves; everything else compares by kind and content.
    bool operator==(const TaggedValue& other) const;

    Storage storage;

private:
    template <class T>
    void Store(const T& value);
    template <class T>
    std::shared_ptr<T> SharedObject() const;
    template <class T>
    std::optional<T> TryAsCollection() const;
    [[noreturn]] void ThrowInvalidCast() const;
};

template <class T>
void TaggedValue::Store(const T& value) {
    if constexpr (tagged::Primitive<T>) {
        storage.emplace<T>(value);
    } else if constexpr (std::same_as<T, ItemCase>) {
        storage.emplace<uint8_t>(static_cast<uint8_t>(value));
    } else if constexpr (NamedEnum<T> || tagged::OtherInteger<T>) {
        storage = tagged::ToNamedNumber(value);
    } else if constexpr (tagged::ListType<T>) {
        auto& list = storage.emplace<tagged::List>();
        for (const typename T::value_type& item : value)
            list.items.emplace_back(item);
    } else if constexpr (tagged::DictionaryType<T>) {
        auto& dictionary = storage.emplace<tagged::Dictionary>();
        for (const auto& [key, item] : value) {
            dictionary.keys.emplace_back(key);
            dictionary.values.emplace_back(item);
        }
    } else if constexpr (tagged::Object<T>) {
        Store(std::make_shared<T>(value));
    } else if (value) {
        using Object = typename T::element_type;
        if constexpr (ProtoRecord<Object>) {
            storage = tagged::Record{Object::TYPE_KEY, value};
        } else if constexpr (std::derived_from<Object, IWendraSerializable>) {
            storage.emplace<std::shared_ptr<IWendraSerializable>>(value);
        } else {
            storage.emplace<std::shared_ptr<ICustomSerializable>>(value);
        }
    }
}

template <class T>
std::optional<T> TaggedValue::TryAs() const {
    if constexpr (std::same_as<T, TaggedValue>) {
        return *this;
    } else if constexpr (tagged::Primitive<T>) {
        if (const T* value = std::get_if<T>(&storage)) return *value;
    } else if constexpr (std::same_as<T, ItemCase>) {
        if (const auto* value = std::get_if<uint8_t>(&storage)) return static_cast<T>(*value);
    } else if constexpr (NamedEnum<T> || tagged::OtherInteger<T>) {
        const auto* value = std::get_if<tagged::NamedNumber>(&storage);
        const tagged::NamedNumber wanted = tagged::ToNamedNumber(T{});
        if (value && value->typeName == wanted.typeName && value->byteWidth == wanted.byteWidth)
            return static_cast<T>(value->number);
    } else if constexpr (tagged::Object<T>) {
        if (const auto object = SharedObject<T>()) return *object;
    } else if constexpr (tagged::ObjectPointer<T>) {
        if (auto object = SharedObject<typename T::element_type>()) return object;
    } else {
        return TryAsCollection<T>();
    }
    return std::nullopt;
}

template <class T>
std::shared_ptr<T> TaggedValue::SharedObject() const {
    if constexpr (ProtoRecord<T>) {
        const auto* held = std::get_if<tagged::Record>(&storage);
        return held && held->typeKey == T::TYPE_KEY ? std::static_pointer_cast<T>(held->record) : nullptr;
    } else {
        using Base =
            std::conditional_t<std::derived_from<T, IWendraSerializable>, IWendraSerializable, ICustomSerializable>;
        const auto* held = std::get_if<std::shared_ptr<Base>>(&storage);
        return held ? std::dynamic_pointer_cast<T>(*held) : nullptr;
    }
}

template <class T>
std::optional<T> TaggedValue::TryAsCollection() const {
    if (std::holds_alternative<tagged::Lent>(storage)) return Snapshot().TryAs<T>();

    T collection;
    if constexpr (tagged::ListType<T>) {
        const auto* list = std::get_if<tagged::List>(&storage);
        if (!list) return std::nullopt;
        for (const TaggedValue& item : list->items) {
            auto value = item.TryAs<typename T::value_type>();
            if (!value) return std::nullopt;
            collection.push_back(std::move(*value));
        }
    } else {
        static_assert(tagged::DictionaryType<T>, "A TaggedValue cannot hold this type");
        const auto* dictionary = std::get_if<tagged::Dictionary>(&storage);
        if (!dictionary) return std::nullopt;
        for (size_t i = 0; i < dictionary->keys.size(); ++i) {
            auto key = dictionary->keys[i].TryAs<typename T::key_type>();
            auto value = dictionary->values[i].TryAs<typename T::mapped_type>();
            if (!key || !value) return std::nullopt;
            collection.insert_or_assign(std::move(*key), std::move(*value));
        }
    }
    return collection;
}

}
