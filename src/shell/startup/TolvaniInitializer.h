#pragma once

#include "core/GameID.h"
#include "engine/scene/Component.h"

namespace WendraGame {

namespace GameConstants {

/// The build's edition. Only SelectEdition changes it.
inline GameID GAME_ID = GameID::Pimora;

/// Called before the first scene loads, since that scene may already name the edition's assets.
void SelectEdition(GameID gameID);

}

/// Builds the runtime, once a run. The splash does that itself; every other scene carries this component, so that it
/// can be started directly.
class TolvaniInitializer : public Component {
public:
    static void Describe(Description<TolvaniInitializer>& d);
    static void Initialize();

private:
    void OnCreate() override;
};

}
