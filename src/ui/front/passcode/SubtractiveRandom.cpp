/*
 * Produces a repeatable number sequence from a seed by subtracting pairs of entries in a table of
 * 55.
 */
#include "ui/front/passcode/SubtractiveRandom.h"

#include "engine/base/Exceptions.h"

#include <cstdlib>

namespace WendraGame {
namespace {

constexpr int32_t MBIG = 2'147'483'647;
constexpr int32_t MSEED = 161'803'398;

/// The subtraction wraps at 32 bits, which large seeds rely on.
int32_t Difference(int64_t a, int64_t b) {
    // A negative result is lifted by MBIG: 3 - 5 gives 2,147,483,645.
    const auto difference = static_cast<int32_t>(a - b);
    return difference < 0 ? difference + MBIG : difference;
}

}

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
    // The sign of the seed is dropped, and the 64-bit type lets abs take the lowest 32-bit value.
    auto mj = static_cast<int32_t>(MSEED - std::abs(int64_t{seed}));
    int32_t mk = 1;
    state[LAST] = mj;
    for (int i = 1; i < LAST; ++i) {
        // 21 and 55 share no factor, so places 1 to 54 are each filled once: 21, 42, 8 and so on.
        const int place = 21 * i % LAST;
        state[place] = mk;
        mk = Difference(mj, mk);
        mj = state[place];
    }
    for (int round = 0; round < 4; ++round)
        for (int i = 1; i <= LAST; ++i)
            state[i] = Difference(state[i], state[1 + (i + 30) % LAST]);
}

int SubtractiveRandom::Next(int limit) {
    if (limit < 0) throw OutOfRangeException("The limit of a random number cannot be negative.");
    inext = inext % LAST + 1;
    inextp = inextp % LAST + 1;
    state[inext] = Difference(state[inext], state[inextp]);
    return static_cast<int>(state[inext] * (1.0 / MBIG) * limit);
}

}
