/*
 * Holds the table that turns an id found in stored bytes into a new object and tells whether an
 * enumeration name is known. Register and RegisterEnum fill it during static initialization;
 * Create and IsEnum look it up while values are read.
 */
#include "data/Serializable.h"

#include "engine/base/Exceptions.h"

#include <fmt/format.h>
#include <map>
#include <set>

namespace WendraGame::SerializableTypes {

namespace {

struct Table {
    std::map<WendraSerializableID, std::shared_ptr<IWendraSerializable> (*)()> objects;
    std::map<CustomSerializationType, std::shared_ptr<ICustomSerializable> (*)()> customs;
    std::set<std::string_view> enums;
};

// Built on first use, because registrations run from static initializers in other source files,
// whose order is not fixed.
Table& Types() {
    static Table table;
    return table;
}

}

bool Register(WendraSerializableID id, std::shared_ptr<IWendraSerializable> (*create)()) {
    // A second registration of an id keeps the first factory and returns false.
    return Types().objects.emplace(id, create).second;
}

bool Register(CustomSerializationType type, std::shared_ptr<ICustomSerializable> (*create)()) {
    return Types().customs.emplace(type, create).second;
}

// The set stores views, so a name's characters must outlive the table.
bool RegisterEnum(std::string_view name) {
    return Types().enums.insert(name).second;
}

std::shared_ptr<IWendraSerializable> Create(WendraSerializableID id) {
    // Null, unlike an exception, lets ReadObject skip the object as an expected case.
    if (id == WendraSerializableID::ShopInventoryProgress) return nullptr;
    if (id == WendraSerializableID::AvatarSettings || id == WendraSerializableID::PlayedLevels)
        throw InvalidCastException(fmt::format("The class of id {} is not serializable", static_cast<int>(id)));
    const auto entry = Types().objects.find(id);
    if (entry == Types().objects.end())
        throw NotSupportedException(fmt::format("{} not implemented", static_cast<int>(id)));
    return entry->second();
}

std::shared_ptr<ICustomSerializable> Create(CustomSerializationType type) {
    const auto entry = Types().customs.find(type);
    if (entry == Types().customs.end())
        throw NotSupportedException(fmt::format("CustomSerializationType {} not supported", static_cast<int>(type)));
    return entry->second();
}

bool IsEnum(std::string_view name) {
    return Types().enums.contains(name);
}

}
