#pragma once

#include <functional>

namespace WendraGame::ScreenExits {

/// How the shop, the sticker book and the fireworks go back to level choice. The level selectors stand above this
/// folder, so they hand their starter in when the program starts.
inline std::function<void()> startLevelSelector;

/// Starts the edition's level selector; logs an error when none was handed in.
void StartLevelSelector();

}
