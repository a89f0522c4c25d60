#pragma once

#include "engine/scene/Object.h"

#include <functional>

namespace WendraGame {
class Card;
}

namespace WendraGame::ScreenExits {

/// How the shop, the sticker book and the fireworks go back to level choice. The level selectors stand above this
/// folder, so they hand their starter in when the program starts.
inline std::function<void()> startLevelSelector;

/// Starts the edition's level selector; logs an error when none was handed in.
void StartLevelSelector();

/// Whether the running module is a level selector, whose menu button stands in for the exit button.
inline std::function<bool()> isLevelSelectorRunning;

/// A map card chosen outside the maps, to be played when a map next opens. It lives on the persistent object.
inline Ref<Card> mapCardQueue;

}
