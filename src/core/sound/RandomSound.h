#pragma once

#include "engine/base/Random.h"
#include "engine/base/Text.h"

#include <string>
#include <vector>

namespace WendraGame {

/// The recordings of one sound, of which any may be played.
struct RandomSound {
    std::string GetRandomSound() const { return Random::Pick(sounds); }
    std::string ToString() const { return Text::Join(",", sounds); }

    std::vector<std::string> sounds; ///< Resource paths.
};

}
