#pragma once

#include <memory>

namespace WendraGame {

class GameLevel;
struct Sprite;

/// The current player's three progress bars, which levels fill according to their `progressType`.
namespace ProgressCounters {

constexpr int LETTERS = 0;
constexpr int WORDS = 1;
constexpr int FLUENCY = 2;

/// 0 for a type that has no bar.
int GetMaxValue(int progressType);
int GetCurrentValue(int progressType);
/// How full the bar is, 1 being full.
float ProgressPercent(int progressType);

/// -1 for a level that gives no progress.
int GetProgressType(const GameLevel& level);
/// Whether the edition collects progress and the level's bar still has room.
bool CanGetProgress(const GameLevel& level);
/// The potion that stands for the level's bar; null when it has none.
std::shared_ptr<Sprite> GetProgressIcon(const GameLevel& level);

}

}
