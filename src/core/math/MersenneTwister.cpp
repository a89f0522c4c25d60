#include "core/math/MersenneTwister.h"

namespace WendraGame {

MersenneTwister::MersenneTwister() : MersenneTwister(static_cast<int32_t>(Random::NextBits())) {}

MersenneTwister::MersenneTwister(int32_t seed)
    : twister(static_cast<uint32_t>(seed)), second(static_cast<uint32_t>(seed)) {}

int64_t MersenneTwister::genrand_int32() {
    return static_cast<int64_t>(twister());
}

int32_t MersenneTwister::Next(int32_t maxValue) {
    if (maxValue < 1) throw OutOfRangeException("There is no number below " + std::to_string(maxValue) + " to draw");
    return static_cast<int32_t>((genrand_int32() >> 1) % maxValue);
}

namespace RandRange {

int32_t RandInt(int32_t low, int32_t high) {
    return Random::Range(low, high);
}

int32_t RandInt(MersenneTwister& presetRandom, int32_t low, int32_t high) {
    if (low == high) return low;
    return static_cast<int32_t>(low + presetRandom.genrand_int32() % (int64_t{high} - low));
}

float RandFloat(float low, float high) {
    return Random::Range(low, high);
}

float RandFloat(MersenneTwister& presetRandom, float low, float high) {
    return (high - low) * static_cast<float>(presetRandom.NextDouble()) + low;
}

bool RandBool() {
    return Random::Value() > 0.5f;
}

}

}
