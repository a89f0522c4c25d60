#pragma once

namespace WendraGame::AvailableChars {

/// Whether the game's font can show the character.
bool IsAvailable(char16_t unit);

}
