#include "core/math/HashRandom.h"

#include <array>
#include <bit>

namespace WendraGame {

namespace {

constexpr uint32_t PRIME32_1 = 2654435761;
constexpr uint32_t PRIME32_2 = 2246822519;
constexpr uint32_t PRIME32_3 = 3266489917;
constexpr uint32_t PRIME32_4 = 668265263;
constexpr uint32_t PRIME32_5 = 374761393;

constexpr float TO_FRACTION = 0x1p-32f;

}

uint32_t XXHash::GetHash(std::span<const int32_t> values) const {
    const auto byteCount = static_cast<uint32_t>(values.size_bytes());
    uint32_t hash = seed + PRIME32_5;
    if (std::array lanes{seed + PRIME32_1 + PRIME32_2, seed + PRIME32_2, seed, seed - PRIME32_1};
        values.size() >= lanes.size()) {
        for (; values.size() >= lanes.size(); values = values.subspan(lanes.size())) {
            for (size_t i = 0; i < lanes.size(); ++i)
                lanes[i] = std::rotl(lanes[i] + values[i] * PRIME32_2, 13) * PRIME32_1;
        }
        hash = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) + std::rotl(lanes[3], 18);
    }
    hash += byteCount;
    for (const int32_t value : values)
        hash = std::rotl(hash + value * PRIME32_3, 17) * PRIME32_4;

    hash = (hash ^ hash >> 15) * PRIME32_2;
    hash = (hash ^ hash >> 13) * PRIME32_3;
    return hash ^ hash >> 16;
}

HashRandom::HashRandom(int32_t seed, int32_t dimension1Progress, int32_t dimension2Progress)
    : hash(static_cast<uint32_t>(seed)), progress1(dimension1Progress), progress2(dimension2Progress) {}

void HashRandom::Reset(int32_t dimension1Progress, int32_t dimension2Progress) {
    index = 0;
    progress1 = dimension1Progress;
    progress2 = dimension2Progress;
}

uint32_t HashRandom::Next() {
    return hash.GetHash(std::array{index++, progress1, progress2});
}

float HashRandom::Value() {
    return static_cast<float>(Next()) * TO_FRACTION;
}

int32_t HashRandom::Range(int32_t min, int32_t max) {
    const int64_t draw = Next();
    return max <= min ? min : static_cast<int32_t>(min + draw % (int64_t{max} - min));
}

float HashRandom::Range(float min, float max) {
    return (max - min) * static_cast<float>(Next()) * TO_FRACTION + min;
}

}
