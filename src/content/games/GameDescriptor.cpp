/*
 * Keeps one list of games that registration fills and the lookups search in order, so the first
 * game with a matching row wins.
 */
#include "content/games/GameDescriptor.h"

#include <vector>

namespace WendraGame::GameDescriptors {

namespace {

/// Filled while static objects are made, so it is made on first use.
std::vector<GameDescriptor>& Registry() {
    static std::vector<GameDescriptor> games;
    return games;
}

}

bool Register(std::string_view className, GameDescriptor game) {
    game.className = className;
    // Adding may move the list's storage, so pointers and spans handed out earlier do not outlast
    // a later registration.
    Registry().push_back(game);
    return true;
}

std::span<const GameDescriptor> All() {
    return Registry();
}

const GameDescriptor* FindGame(IngameModule kind) {
    for (const GameDescriptor& game : Registry()) {
        for (const GameKind& row : game.kinds)
            if (row.kind == kind) return &game;
    }
    return nullptr;
}

const GameKind* FindKind(IngameModule kind) {
    for (const GameDescriptor& game : Registry()) {
        for (const GameKind& row : game.kinds)
            if (row.kind == kind) return &row;
    }
    return nullptr;
}

}
