#pragma once

#include <array>
#include <cstdint>

namespace WendraGame {

/// Knuth's subtractive generator. Stored pass codes name places in arrangements drawn from it, so its sequence must
/// never change.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int32_t seed);

    /// From 0 up to but not including `limit`; throws for a negative one.
    int Next(int limit);

private:
    static constexpr int LAST = 55;

    /// Place 0 is not used.
    std::array<int32_t, LAST + 1> state{};
    int inext = 0;
    int inextp = 31;
};

}
