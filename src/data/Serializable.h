// The two ways for a class to be stored inside a tagged value.
#pragma once

#include "engine/base/Bytes.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace WendraGame {

enum class WendraSerializableID : uint8_t {
    PlayerInventory = 1,
    ShopInventoryProgress = 2, ///< Obsolete; skipped on reading.
    Player = 3,
    PlayerProgress = 4,
    AnalysisData = 6,
    AvatarSettings = 7, ///< Never written, like PlayedLevels.
    PlayedLevels = 8,
    StickerBook = 9,
    PlayerGroup = 10,
    PlayerProgressOverview = 11,
    PlayerAlerts = 12,
    AdventureState = 13,
};

/// A saved object that is stored under its WendraSerializableID. Register the class with WENDRA_SERIALIZABLE_CLASS.
class IWendraSerializable {
public:
    virtual ~IWendraSerializable() = default;
    virtual WendraSerializableID GetSerializableID() const = 0;
    virtual Bytes Serialize() = 0;
    virtual void Deserialize(ByteSpan data) = 0;
};

enum class CustomSerializationType : uint8_t { MAP_LEVEL_HISTORY = 11, GRID_COORDINATE = 14 };

/// A small value that is stored under its CustomSerializationType. Register the class with WENDRA_SERIALIZABLE_CLASS.
class ICustomSerializable {
public:
    virtual ~ICustomSerializable() = default;
    virtual Bytes Serialize() const = 0;
    virtual void Deserialize(ByteSpan data) = 0;
    virtual CustomSerializationType GetCustomSerializationType() const = 0;
};

/// The closed table of what stored bytes may name. It is complete before main() starts.
namespace SerializableTypes {

bool Register(WendraSerializableID id, std::shared_ptr<IWendraSerializable> (*create)());
bool Register(CustomSerializationType type, std::shared_ptr<ICustomSerializable> (*create)());
bool RegisterEnum(std::string_view name);

/// Null for the obsolete id. Throws for an id that has no class.
std::shared_ptr<IWendraSerializable> Create(WendraSerializableID id);
std::shared_ptr<ICustomSerializable> Create(CustomSerializationType type);
bool IsEnum(std::string_view name);

template <class T>
bool Register(WendraSerializableID id) {
    return Register(id, []() -> std::shared_ptr<IWendraSerializable> { return std::make_shared<T>(); });
}

template <class T>
bool Register(CustomSerializationType type) {
    return Register(type, []() -> std::shared_ptr<ICustomSerializable> { return std::make_shared<T>(); });
}

}

/// Once in the class's source file: WENDRA_SERIALIZABLE_CLASS(StickerBook, WendraSerializableID::StickerBook);
#define WENDRA_SERIALIZABLE_CLASS(Class, id)                                                                           \
    [[maybe_unused]] static const bool serializable##Class = ::WendraGame::SerializableTypes::Register<Class>(id)

}
