#pragma once

#include "core/GameID.h"

namespace WendraGame::GameConstants {

/// The build's edition. Only SelectEdition changes it.
inline GameID GAME_ID = GameID::Pimora;

/// Called before the first scene loads, since that scene may already name the edition's assets.
void SelectEdition(GameID gameID);

}
