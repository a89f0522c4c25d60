#pragma once

#include "content/params/Param.h"
#include "core/run/SceneName.h"
#include "data/LevelEnums.h"

#include <span>
#include <string_view>

namespace WendraGame {

/// One kind of game that a level can name, and the scene that plays it.
struct GameKind {
    IngameModule kind;
    SceneName scene;
};

/// What the framework knows of one mini-game. Each game writes one in its own folder and registers it with
/// WENDRA_GAME; the tables from a kind to its scene, class and parameters are built from these. What a level of
/// each kind starts from is data: the "kinds" rows of the game's levels file.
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
