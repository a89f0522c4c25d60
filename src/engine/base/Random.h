#pragma once

#include "engine/base/Exceptions.h"
#include "engine/base/Math.h"

#include <cstdint>
#include <iterator>
#include <utility>

namespace WendraGame {

/// A stream of random numbers that is the same on every machine for the same seed. Not for secrets.
class RandomSource {
public:
    /// Seeded from the global source, so that a seeded run repeats.
    RandomSource();
    explicit RandomSource(uint64_t seed) : state(seed) {}

    uint64_t NextBits();
    /// In [0, 1).
    double NextDouble();
    /// In [0, 1].
    float Value();
    /// Excludes `max`; gives `min` when the two are equal.
    int Range(int min, int max);
    /// Includes `max`.
    float Range(float min, float max);

private:
    uint64_t state;
};

/// The global random source. Safe on any thread.
namespace Random {

void Seed(uint64_t seed);

uint64_t NextBits();
/// In [0, 1).
double NextDouble();
/// In [0, 1].
float Value();
/// Excludes `max`; gives `min` when the two are equal.
int Range(int min, int max);
/// Includes `max`.
float Range(float min, float max);
/// A place in a list of `count` items.
int Index(size_t count);
bool Chance(float probability);

Vec2 InsideUnitCircle();
Vec3 InsideUnitSphere();
Vec3 OnUnitSphere();
Quat Rotation();

/// Throws OutOfRangeException when there is nothing to pick.
template <class List>
auto Pick(const List& items) {
    if (std::empty(items)) {
        throw OutOfRangeException("Cannot pick from an empty list.");
    }
    return *std::next(std::begin(items), Index(std::size(items)));
}

template <class List>
void Shuffle(List& items) {
    using std::swap;
    for (size_t left = std::size(items); left > 1; --left) {
        swap(items[left - 1], items[Index(left)]);
    }
}

}

}
