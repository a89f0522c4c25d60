#pragma once

#include "content/choosers/LevelChooser.h"
#include "player/Player.h"
#include "player/records/PlayedLevels.h"
#include "player/records/PlayerProgress.h"

/// What several level choosers need: the current player's records, and weighted draws from streams.
namespace WendraGame::ChooserTools {

/// A request for levels is always made for a player: these throw when there is none.
Player& CurrentPlayer();
PlayerProgress& Progress();
PlayedLevels& Played();
bool IsPassed(const GameLevel& level);
int TimesTried(const GameLevel& level);

/// The share, 0 to 1, of the edition's letters that the player knows in either case.
float GetLetterPercentage();
/// The chance of a word level: none until half of the letters are known, certain once all are.
float WordShare();

/// Null for null.
std::shared_ptr<GameLevel> CopyOf(const std::shared_ptr<GameLevel>& level);

/// Keeps only the levels named; no names keep all.
void HandleRestriction(LevelList& levels, const LevelChooser::LevelNames& restrictToLevels);
/// Copies of a stream's levels, inactive ones included, in random order.
LevelList ShuffledStream(std::string_view streamName, const LevelChooser::LevelNames& restrictToLevels);

/// Move one level from the pool to the end of the offer, if there is one to move.
void TakeFirst(LevelList& pool, LevelList& offer);
void TakeWeighted(LevelList& pool, LevelList& offer);

/// A weighted draw can come up empty, so filling an offer gives up after this many.
constexpr int MAX_DRAWS = 100;

}
