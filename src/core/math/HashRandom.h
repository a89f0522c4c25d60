#pragma once

#include <cstdint>
#include <span>

namespace WendraGame {

/// xxHash32 over 32-bit values, each taken as its four little-endian bytes.
class XXHash {
public:
    explicit XXHash(uint32_t seed) : seed(seed) {}

    uint32_t GetHash(std::span<const int32_t> values) const;

private:
    uint32_t seed;
};

/// A sequence that follows from a seed and two progress numbers alone, so it repeats with nothing saved.
class HashRandom {
public:
    HashRandom(int32_t seed, int32_t dimension1Progress, int32_t dimension2Progress);

    /// Goes to the start of the sequence of these progress numbers.
    void Reset(int32_t dimension1Progress, int32_t dimension2Progress);

    uint32_t Next();
    /// In [0, 1].
    float Value();
    /// Excludes `max`; gives `min` when the range is empty.
    int32_t Range(int32_t min, int32_t max);
    float Range(float min, float max);

private:
    XXHash hash;
    int32_t index = 0;
    int32_t progress1;
    int32_t progress2;
};

}
