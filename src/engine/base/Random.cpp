/*
 * Seedable random numbers, and one global source shared by all threads. Every draw comes down to
 * RandomSource::NextBits, which steps a 64-bit state and scrambles it. The free functions that
 * touch the global source hold globalMutex for one draw; those built on them take no lock, because
 * the mutex is not recursive.
 */
#include "engine/base/Random.h"

#include <mutex>
#include <random>

namespace WendraGame {

namespace {

std::mutex globalMutex;

// Created on first use with an unpredictable seed. Callers must hold globalMutex.
RandomSource& GlobalSource() {
    static RandomSource source(std::random_device{}());
    return source;
}

}

RandomSource::RandomSource() : state(Random::NextBits()) {}

// The SplitMix64 generator.
uint64_t RandomSource::NextBits() {
    uint64_t bits = state += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

double RandomSource::NextDouble() {
    // Keeps the top 53 bits, as many as a double holds exactly, so the largest result is just
    // below 1.
    return double(NextBits() >> 11) * 0x1p-53;
}
float RandomSource::Value() {
    return float(NextBits() >> 40) / 0xFFFFFF;
}
int RandomSource::Range(int min, int max) {
    // Subtracting as doubles avoids int overflow for far limits. Range(0, 6) with a draw of 0.5
    // gives 3.
    return int(min + int64_t(NextDouble() * (double(max) - min)));
}

float RandomSource::Range(float min, float max) {
    // The clamp catches rounding past a limit; min and max let the limits come in either order.
    return Math::Clamp(Math::Lerp(min, max, Value()), std::min(min, max), std::max(min, max));
}

namespace Random {

void Seed(uint64_t seed) {
    const std::lock_guard lock(globalMutex);
    // The seeded constructor takes no lock; the default one would lock globalMutex again and hang.
    GlobalSource() = RandomSource(seed);
}
uint64_t NextBits() {
    const std::lock_guard lock(globalMutex);
    return GlobalSource().NextBits();
}
double NextDouble() {
    const std::lock_guard lock(globalMutex);
    return GlobalSource().NextDouble();
}
float Value() {
    const std::lock_guard lock(globalMutex);
    return GlobalSource().Value();
}
int Range(int min, int max) {
    const std::lock_guard lock(globalMutex);
    return GlobalSource().Range(min, max);
}
float Range(float min, float max) {
    const std::lock_guard lock(globalMutex);
    return GlobalSource().Range(min, max);
}
int Index(size_t count) {
    return Range(0, static_cast<int>(count));
}
bool Chance(float probability) {
    return NextDouble() < probability;
}

Vec2 InsideUnitCircle() {
    const float angle = Range(0.0f, 2 * Math::PI);
    // Area grows with the square of the radius, so the root spreads the points evenly instead of
    // crowding the centre.
    return Vec2(std::cos(angle), std::sin(angle)) * std::sqrt(Value());
}

Vec3 InsideUnitSphere() {
    const Vec3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

Vec3 OnUnitSphere() {
    const float height = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2 * Math::PI);
    // Equal steps of height cover equal areas of a sphere, so an even height gives even points. A
    // height of 0.6 has radius 0.8.
    const float radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

Quat Rotation() {
    const Quat facing = Math::LookRotation(OnUnitSphere());
    // The twist about z applies first and leaves the facing direction as it was.
    return facing * Math::AngleAxis(Range(0.0f, 360.0f), Math::FORWARD);
}

}

}
