/*
 * Gives tests a levels database made from text and short ways to reach it and the current player's
 * records. Load replaces the whole database, so levels must be fetched again after each Load.
 * Progress and Played ask for the current player at each call and so follow NewPlayer.
 */
#pragma once

#include "content/GameLevels.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayedLevels.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace WendraGame {

/// The beginner edition with a new player and an empty levels database.
class ContentFixture : public PlayerFixture {
protected:
    ContentFixture() { Load(""); }

    static void NewPlayer() { PlayerHandler::SetCurrentPlayer(std::make_shared<Player>(0)); }

    static void Load(std::string_view text) {
        auto levels = std::make_unique<GameLevels>();
        levels->Load(text, "test.txt");
        GameLevels::SetInstance(std::move(levels));
    }

    static GameLevels& Levels() { return GameLevels::Instance(); }
    static PlayerProgress& Progress() { return *PlayerHandler::CurrentPlayer()->progress(); }
    static PlayedLevels& Played() { return *PlayerHandler::CurrentPlayer()->playedLevels(); }

    // Throws on an unknown name, so a misspelled level fails by name instead of as a null pointer.
    static GameLevel& Level(std::string_view name) {
        const auto level = Levels().GetLevel(name);
        if (!level) throw KeyNotFoundException(std::string(name));
        return *level;
    }

    static std::vector<std::string> Names(const LevelList& levels) {
        std::vector<std::string> names;
        for (const auto& level : levels)
            names.push_back(level->FullName());
        return names;
    }
};

}
