#pragma once

#include "engine/base/Enum.h"

#include <vector>

namespace WendraGame {

/// A set of bits, each named after its scene.
WENDRA_ENUM(BackgroundScene, int32_t, None = 0, Farm = 1, Park = 2, Boat = 4, FarmNight = 8, ParkNight = 16,
            Mountains = 32);
WENDRA_FLAGS(BackgroundScene);

namespace BGScenesExtensions {

/// The single scenes of the set, in the order they are declared.
std::vector<BackgroundScene> GetFlaggedScenes(BackgroundScene scenes);

constexpr bool HasFlag(BackgroundScene scenes, BackgroundScene sceneToCheck) {
    return (scenes & sceneToCheck) != BackgroundScene::None;
}

}

}
