/*
 * Splits a set of scene bits by testing each declared value: 5 gives Farm and Boat, and an empty
 * set gives an empty list.
 */
#include "ingame/background/BackgroundScene.h"

namespace WendraGame::BGScenesExtensions {

std::vector<BackgroundScene> GetFlaggedScenes(BackgroundScene scenes) {
    std::vector<BackgroundScene> flagged;
    for (const BackgroundScene scene : EnumValues<BackgroundScene>())
        if (HasFlag(scenes, scene)) flagged.push_back(scene);
    return flagged;
}

}
