// Writes and reads any record by its table of fields. Only ProtoSerializer needs this.
#pragma once

#include "data/ProtoSerializer.h"
#include "data/RecordFields.h"

#include <protozero/pbf_reader.hpp>
#include <protozero/pbf_writer.hpp>

#include <utility>

namespace WendraGame::records {

using protozero::pbf_reader;
using protozero::pbf_wire_type;
using protozero::pbf_writer;

template <class T, template <class...> class Template>
constexpr bool IS = false;
template <template <class...> class Template, class... Arguments>
constexpr bool IS<Template<Arguments...>, Template> = true;

template <class T>
concept Varint = std::integral<T> || std::is_enum_v<T>;
template <class T>
concept Nullable = IS<T, std::optional> || IS<T, std::shared_ptr>;
// Bytes is kept out, because a byte array is stored as one block and not element by element.
template <class T>
concept Repeated = IS<T, std::vector> && !std::same_as<T, Bytes>;

// Protocol buffers store a dictionary as repeated small messages with the key in field 1 and the
// value in field 2.
constexpr uint32_t ENTRY_KEY = 1;
constexpr uint32_t ENTRY_VALUE = 2;

// Declared ahead, since the functions for values and for records call each other for nested
// records.
template <ProtoRecord T>
std::string WriteRecord(const T& record);
template <ProtoRecord T>
void ReadRecord(pbf_reader reader, T& record);

/// Moves to the next field. Groups, which the library does not know and no record has, are passed over.
bool NextField(pbf_reader& reader);
void ExpectWireType(const pbf_reader& reader, pbf_wire_type expected);

template <class T>
void WriteValue(pbf_writer& writer, uint32_t number, const T& value) {
    if constexpr (Varint<T>) {
        // Sign-extended to 64 bits, so -1 takes ten bytes whatever the width of the member, as
        // int32 does in protocol buffers.
        writer.add_int64(number, static_cast<int64_t>(value));
    } else if constexpr (std::same_as<T, float>) {
        writer.add_float(number, value);
    } else if constexpr (std::same_as<T, std::string> || std::same_as<T, Bytes>) {
        writer.add_bytes(number, reinterpret_cast<const char*>(value.data()), value.size());
    } else if constexpr (Nullable<T>) {
        if (value) WriteValue(writer, number, *value);
    } else if constexpr (Repeated<T>) {
        for (const auto& element : value) {
            if constexpr (Nullable<typename T::value_type>) {
                // Skipping a null would shorten the list and shift the elements after it.
                if (!element) throw NullReferenceException("A list of a record holds a null element");
            }
            WriteValue(writer, number, element);
        }
    } else if constexpr (IS<T, OrderedMap>) {
        for (const auto& [key, element] : value) {
            std::string entry;
            pbf_writer entryWriter(entry);
            // The key does not go through WriteField, so a key of 0 is stored too. A null value
            // leaves an entry with its key alone.
            WriteValue(entryWriter, ENTRY_KEY, key);
            WriteValue(entryWriter, ENTRY_VALUE, element);
            writer.add_message(number, entry);
        }
    } else {
        // A record with nothing to store still writes its tag and a length of 0, which keeps it
        // apart from an absent one.
        writer.add_message(number, WriteRecord(value));
    }
}

// Only numbers, flags and enumerations obey Written. When a value is left out, the reader keeps
// the member's default, which need not be zero.
template <class Record, class Value>
void WriteField(pbf_writer& writer, const Record& record, const Field<Record, Value>& field) {
    const Value& value = record.*field.member;
    if constexpr (std::is_scalar_v<Value>) {
        const bool isZero = value == Value{};
        if ((field.written == WhenNotZero && isZero) || (field.written == WhenFalse && !isZero)) return;
    }
    WriteValue(writer, field.number, value);
}

template <ProtoRecord T>
std::string WriteRecord(const T& record) {
    std::string bytes;
    pbf_writer writer(bytes);
    // The comma fold runs from left to right, so the table's order becomes the order of the bytes.
    std::apply([&](const auto&... field) { (WriteField(writer, record, field), ...); }, FIELDS<T>);
    return bytes;
}

template <Varint T>
T Narrow(int64_t number) {
    if constexpr (std::is_enum_v<T>) {
        // Checked against the underlying type only, so a number without an enumerator passes
        // through.
        return static_cast<T>(Narrow<std::underlying_type_t<T>>(number));
    } else if constexpr (std::same_as<T, bool> || sizeof(T) >= sizeof(int32_t)) {
        return static_cast<T>(number);
    } else {
        // The low 32 bits are taken as signed first, so a -1 sent as 4294967295 fits an int16_t,
        // while 40000 throws.
        if (!std::in_range<T>(static_cast<int32_t>(number)))
            throw FormatException("A number is too large for its field");
        return static_cast<T>(number);
    }
}

template <class T>
void ReadValue(pbf_reader& reader, T& value);

// Appends what one field holds, either a packed run of numbers or a single element, so both forms
// may be mixed in one record.
template <class Element>
void ReadElements(pbf_reader& reader, std::vector<Element>& list) {
    if constexpr (Varint<Element>) {
        if (reader.wire_type() == pbf_wire_type::length_delimited) {
            const auto packed = reader.get_view();
            // decode_varint throws when a number is cut off, so next cannot step past end.
            for (const char *next = packed.data(), *end = next + packed.size(); next != end;)
                list.push_back(Narrow<Element>(static_cast<int64_t>(protozero::decode_varint(&next, end))));
            return;
        }
    }
    ReadValue(reader, list.emplace_back());
}

template <class Key, class Value>
void ReadEntry(pbf_reader entry, OrderedMap<Key, Value>& map) {
    // Writers of protocol buffers may leave out a key of 0, so numeric keys start there; a text
    // key has to be present.
    std::optional<Key> key = Varint<Key> ? std::optional(Key{}) : std::nullopt;
    Value value{};
    // An entry that lacks its record gets an empty one, so that no owner has to test for null.
    if constexpr (IS<Value, std::shared_ptr>) value = std::make_shared<typename Value::element_type>();
    while (NextField(entry)) {
        switch (entry.tag()) {
        case ENTRY_KEY: ReadValue(entry, key); break;
        case ENTRY_VALUE: ReadValue(entry, value); break;
        default: entry.skip();
        }
    }
    if (!key) throw FormatException("A dictionary entry has no key");
    // try_emplace leaves the map alone when the key exists, so a repeated key becomes an error
    // instead of a silent loss.
    if (!map.try_emplace(*key, std::move(value)).second) throw FormatException("A dictionary has the same key twice");
}

/// Numbers and texts replace the value, bytes and lists extend it, and records are merged into it.
template <class T>
void ReadValue(pbf_reader& reader, T& value) {
    if constexpr (Varint<T>) {
        ExpectWireType(reader, pbf_wire_type::varint);
        value = Narrow<T>(reader.get_int64());
    } else if constexpr (std::same_as<T, float>) {
        ExpectWireType(reader, pbf_wire_type::fixed32);
        value = reader.get_float();
    } else if constexpr (IS<T, std::optional>) {
        // A value that is already there is reused, so a record split over two fields is merged
        // instead of started afresh.
        ReadValue(reader, value ? *value : value.emplace());
    } else if constexpr (IS<T, std::shared_ptr>) {
        if (!value) value = std::make_shared<typename T::element_type>();
        ReadValue(reader, *value);
    } else if constexpr (Repeated<T>) {
        ReadElements(reader, value);
    } else {
        ExpectWireType(reader, pbf_wire_type::length_delimited);
        const auto content = reader.get_view();
        if constexpr (std::same_as<T, std::string>) {
            value = content.to_string();
        } else if constexpr (std::same_as<T, Bytes>) {
            value.insert(value.end(), content.data(), content.data() + content.size());
        } else if constexpr (IS<T, OrderedMap>) {
            ReadEntry(pbf_reader(content), value);
        } else {
            ReadRecord(pbf_reader(content), value);
        }
    }
}

// Fields may come in any order. Those with unknown numbers are skipped, so they are lost when the
// record is written again.
template <ProtoRecord T>
void ReadRecord(pbf_reader reader, T& record) {
    const auto readIfCurrent = [&](const auto& field) {
        if (field.number != reader.tag()) return false;
        ReadValue(reader, record.*field.member);
        return true;
    };
    while (NextField(reader)) {
        // The fold stops at the first match, so the value is consumed just once; numbers within a
        // table therefore have to be unique.
        const bool isKnown = std::apply([&](const auto&... field) { return (readIfCurrent(field) || ...); }, FIELDS<T>);
        if (!isKnown) reader.skip();
    }
}

}
