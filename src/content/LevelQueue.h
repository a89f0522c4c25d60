#pragma once

#include <memory>

namespace WendraGame {

class GameLevel;

/// The levels that an adult, a training rule or a chooser has lined up for the current player.
namespace LevelQueue {

/// A copy of the first queued level; null when there is none. The entry stays in the queue, marked for removal
/// when the player next reaches a level selector.
std::shared_ptr<GameLevel> GetQueuedLevel();

}

}
