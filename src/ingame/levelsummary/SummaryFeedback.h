#pragma once

#include "ingame/LevelResultStats.h"

namespace WendraGame {

/// Decides what the current player, if there is one, is told after a level.
namespace SummaryFeedback {

/// Adds the messages that follow from the level's answers to those that its adaptation has left. There is always one.
void AddFeedbacks(LevelResultStats& resultStats);
/// The most important message that has not been shown lately, which is then remembered as shown. Nothing only for an
/// empty list.
std::optional<LevelFeedback> Select(std::vector<LevelFeedback> messages);

}

}
