#pragma once

#include "core/GameID.h"

namespace WendraGame::GameSettings {

/// Changes the default settings into the edition's. How it offers its levels is in LevelSelectionSettings.
void ApplyEdition(GameID gameID);

/// The content limits and triggers of the edition that teaches through the general dimension engine.
void ApplyGeneralDimensions();

}
