#pragma once

#include "content/LevelEnums.h"
#include "content/params/Param.h"

#include <span>
#include <string_view>

namespace WendraGame {

struct Recipe;

/// One kind of game that a level can name, and what a level of that kind starts from.
struct GameKind {
    IngameModule kind;
    /// The scene that plays it, by its `SceneName`.
    std::string_view scene;
    /// Writes what the kind needs before the level's template and lines; null when it needs nothing.
    void (*baseSettings)(Recipe&) = nullptr;
    /// The level icon when it is not "LevelIcons/<kind>".
    std::string_view icon = {};
};

/// What the framework knows of one mini-game. Each game writes one in its own folder and registers it with
/// WENDRA_GAME; the tables from a kind to its scene, parameters, base settings and icon are built from these.
struct GameDescriptor {
    /// The game's component class, as its scene file lists it. WENDRA_GAME fills it in.
    std::string_view className;
    std::span<const GameKind> kinds;
    /// What a level may give the game on a "moduleParams:" line, besides `BaseModuleParams`.
    ParamSet params = {};
};

namespace GameDescriptors {

/// Used by WENDRA_GAME, before `main`.
bool Register(std::string_view className, GameDescriptor game);
/// Every registered game, in no particular order.
std::span<const GameDescriptor> All();
/// The game that plays this kind, or null.
const GameDescriptor* FindGame(IngameModule kind);
/// This kind's row in the game that plays it, or null.
const GameKind* FindKind(IngameModule kind);

}

}

/// Makes a game known to the framework: `WENDRA_GAME(BalloonGame, {.kinds = BALLOON_KINDS, .params = ...});`.
/// Write it once, in the game's descriptor file.
#define WENDRA_GAME(Class, ...)                                                                                        \
    [[maybe_unused]] static const bool Class##IsAGame =                                                                \
        ::WendraGame::GameDescriptors::Register(#Class, ::WendraGame::GameDescriptor __VA_ARGS__)
