#pragma once

#include "core/GameID.h"

namespace WendraGame::GameSettings {

/// Changes the default settings into the edition's. How it offers its levels is in LevelSelectionSettings.
void ApplyEdition(GameID gameID);

}
