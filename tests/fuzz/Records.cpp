#include "Fuzz.h"

#include "data/ProtoSerializer.h"

#include <optional>

namespace WendraGame::Fuzz {

namespace {

/// The record types that the table knows; its keys are small numbers.
std::vector<int> Keys() {
    std::vector<int> keys;
    for (int key = 0; key < 256; ++key) {
        try {
            SaveDataSerializer::GetType(key);
            keys.push_back(key);
        } catch (const ArgumentException&) {
        }
    }
    return keys;
}

}

/// The first byte picks the record type, and the rest is its bytes.
void Run(std::span<const std::uint8_t> bytes) {
    static const std::vector<int> keys = Keys();
    if (bytes.empty()) return;
    const SaveDataSerializer::RecordType& type = SaveDataSerializer::GetType(keys[bytes[0] % keys.size()]);
    const std::shared_ptr<void> record = type.create();
    type.deserialize(bytes.subspan(1), record.get());
    type.serialize(record.get());
}

std::vector<Input> Seeds() {
    std::vector<Input> seeds;
    const std::vector<int> keys = Keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const SaveDataSerializer::RecordType& type = SaveDataSerializer::GetType(keys[i]);
        Input seed{static_cast<std::uint8_t>(i)};
        const Bytes empty = type.serialize(type.create().get());
        seed.insert(seed.end(), empty.begin(), empty.end());
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

}
