#pragma once

#include "core/GameID.h"

#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

template <class T>
class Description;

/// The map scenes of each edition: the regular rotation, and extra scenes that are maps but are reached by name.
struct MapScenes {
    struct GameSceneAssets {
        static void Describe(Description<GameSceneAssets>& d);

        bool overrideActive = true;
        std::vector<GameID> gameID;
        std::vector<std::string> scenes;
        std::vector<std::string> extraScenes;
    };

    static void Describe(Description<MapScenes>& d);

    std::vector<std::string> GetScenesForGame(GameID game) const;
    std::optional<std::vector<std::string>> GetExtraScenesForGame(GameID game) const;
    /// The build edition's rotation.
    const std::vector<std::string>& SceneAssets();
    /// The rotation and then the extra scenes.
    std::vector<std::string> AllSceneAssets() const;
    /// Ignores letter case; extra scenes count.
    bool HasScene(std::string_view sceneName) const;

    std::vector<std::string> defaultSceneAssets;
    std::vector<GameSceneAssets> gameSceneAssets;

private:
    std::optional<std::vector<std::string>> sceneAssets;
};

}
