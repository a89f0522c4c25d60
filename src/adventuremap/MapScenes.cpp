/*
 * Works out which map scenes an edition uses and answers name lookups against them. Both per-game
 * lookups walk gameSceneAssets in order and take the first active entry that lists the game. When
 * none does, the rotation falls back to defaultSceneAssets and the extras to no value. SceneAssets
 * keeps its first answer, while AllSceneAssets and HasScene build the list afresh on every call.
 */
#include "adventuremap/MapScenes.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/Description.h"
#include "shell/GameConstants.h"

#include <algorithm>

namespace WendraGame {

void MapScenes::GameSceneAssets::Describe(Description<GameSceneAssets>& d) {
    d.Field("overrideActive", &GameSceneAssets::overrideActive);
    d.Field("gameID", &GameSceneAssets::gameID);
    d.Field("scenes", &GameSceneAssets::scenes);
    d.Field("extraScenes", &GameSceneAssets::extraScenes);
}

void MapScenes::Describe(Description<MapScenes>& d) {
    d.Field("defaultSceneAssets", &MapScenes::defaultSceneAssets);
    d.Field("gameSceneAssets", &MapScenes::gameSceneAssets);
}

std::vector<std::string> MapScenes::GetScenesForGame(GameID game) const {
    for (const GameSceneAssets& entry : gameSceneAssets)
        if (entry.overrideActive && std::ranges::find(entry.gameID, game) != entry.gameID.end()) return entry.scenes;
    // Reached only when no active entry names the game; a matching entry with an empty scenes list
    // returns that empty list instead.
    return defaultSceneAssets;
}

std::optional<std::vector<std::string>> MapScenes::GetExtraScenesForGame(GameID game) const {
    for (const GameSceneAssets& entry : gameSceneAssets)
        if (entry.overrideActive && std::ranges::find(entry.gameID, game) != entry.gameID.end())
            return entry.extraScenes;
    // No value means that no active entry names the game; an empty list means that one does but
    // has no extras.
    return std::nullopt;
}

const std::vector<std::string>& MapScenes::SceneAssets() {
    // Resolved on the first call and kept, so later changes to the two asset lists do not show
    // here.
    if (!sceneAssets) sceneAssets = GetScenesForGame(GameConstants::GAME_ID);
    if (sceneAssets->empty()) Log::Error("No map scenes!?");
    return *sceneAssets;
}

std::vector<std::string> MapScenes::AllSceneAssets() const {
    std::vector<std::string> all = GetScenesForGame(GameConstants::GAME_ID);
    if (const auto extra = GetExtraScenesForGame(GameConstants::GAME_ID))
        all.insert(all.end(), extra->begin(), extra->end());
    return all;
}

bool MapScenes::HasScene(std::string_view sceneName) const {
    if (sceneName.empty()) return false;
    const std::vector<std::string> all = AllSceneAssets();
    return std::ranges::any_of(all, [&](const std::string& scene) { return Text::EqualsIgnoreCase(scene, sceneName); });
}

}
