#pragma once

#include "engine/base/Random.h"

#include <cstdint>
#include <random>

namespace WendraGame {

/// The MT19937 generator. Fractions come from a second stream, so they do not move the integer sequence on.
class MersenneTwister {
public:
    /// Any sequence; seeded from the global source, so that a seeded run repeats.
    MersenneTwister();
    explicit MersenneTwister(int32_t seed);

    /// In [0, 2^32).
    int64_t genrand_int32();
    /// In [0, maxValue). Throws OutOfRangeException for a bound below 1.
    int32_t Next(int32_t maxValue);

    /// From the second stream: in [minValue, maxValue), and in [0, 1).
    int32_t Next(int32_t minValue, int32_t maxValue) { return second.Range(minValue, maxValue); }
    double NextDouble() { return second.NextDouble(); }

private:
    std::mt19937 twister;
    RandomSource second;
};

/// Draws from the global source or from a given generator. Integer ranges exclude `high`.
namespace RandRange {

int32_t RandInt(int32_t low, int32_t high);
/// Draws nothing when the bounds are equal.
int32_t RandInt(MersenneTwister& presetRandom, int32_t low, int32_t high);
float RandFloat(float low, float high);
float RandFloat(MersenneTwister& presetRandom, float low, float high);
bool RandBool();

}

}
