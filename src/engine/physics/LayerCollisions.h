#pragma once

#include "engine/scene/Layers.h"

#include <array>
#include <bitset>

namespace WendraGame {

/// Which layers pass through which. At first every layer collides with every other.
class LayerCollisions {
public:
    void Ignore(int layer, int other, bool ignore = true) {
        ignored.at(layer).set(other, ignore);
        ignored.at(other).set(layer, ignore);
    }

    bool Ignores(int layer, int other) const { return ignored.at(layer).test(other); }
    bool operator==(const LayerCollisions&) const = default;

private:
    std::array<std::bitset<Layers::COUNT>, Layers::COUNT> ignored;
};

/// What a ray hits unless told otherwise.
inline constexpr LayerMask RAYCAST_LAYERS{~(1u << Layers::IGNORE_RAYCAST)};

}
