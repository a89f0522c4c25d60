#pragma once

#include "content/LevelSettings.h"
#include "core/GameID.h"

/// The layers that lie between a settings tree's defaults and a level's own lines. Each writes only its own fields.
namespace WendraGame::LevelSettingsExtensions {

/// Gives the tree this kind of game and what that game needs to be playable. Always replaces the level icon.
/// Throws for a kind that is not a game.
void SetBaseSettings(LevelSettings& settings, IngameModule ingameModule);

/// Tunes the tree for an edition: its default adaptation, pass rule, reward and feedback sounds.
void SetGameSettings(LevelSettings& settings, GameID gameID);

/// The study editions' pass and reward rule, which depends on the kind of game.
void SetVisperaLevelPassCriteria(LevelSettings& settings);

/// The icon of a kind that shares another kind's; empty for those whose icon is named after them.
std::string_view GetOverrideLevelIcon(IngameModule gameModule);

}
