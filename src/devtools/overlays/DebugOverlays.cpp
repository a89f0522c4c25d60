/*
 * Four small developer components that share this file but no state. One toggles the frame-rate
 * overlay at its start, one moves the star pattern forward on a key press, one destroys itself on
 * creation, and one only holds described fields.
 */
#include "devtools/overlays/DebugOverlays.h"

#include "core/run/Game.h"
#include "devtools/cheats/DebugCommands.h"
#include "engine/input/Input.h"
#include "engine/scene/Description.h"
#include "ingame/games/star/StarPattern.h"
#include "levelselector/map/MapScreenGrid.h"

namespace WendraGame {

WENDRA_COMPONENT(ShowFPS);
WENDRA_COMPONENT(DebugStarPattern);
WENDRA_COMPONENT(DPISimulator);
WENDRA_COMPONENT(GridDebugDraw);

void ShowFPS::OnStart() {
    if (const Ref<DebugCommands> commands = DebugCommands::Find()) commands->ToggleFPSMeter();
}

void DebugStarPattern::Describe(Description<DebugStarPattern>& d) {
    d.Field("pattern", &DebugStarPattern::pattern);
    d.Field("patternFile", &DebugStarPattern::patternFile);
}

void DebugStarPattern::OnUpdate() {
    if (!Game::IsDebugBuild || !pattern || !Input::GetKeyDown(key)) return;
    if (keyModifier != KeyCode::None && !Input::GetKey(keyModifier)) return;
    if (pattern->IsAnimating()) return;
    // The pattern is chosen before its progress is read, so that the counts below belong to the
    // new pattern.
    if (patternFile) pattern->SetPatternId(patternFile->name);
    // With progress 4 and 6 stars left, the progress becomes 4 + 6 - 1 = 9, which leaves the last
    // star to the player.
    pattern->SetProgress(pattern->Progress() + pattern->StarsLeft() - 1);
}

void DPISimulator::Describe(Description<DPISimulator>& d) {
    d.Field("forceTestingDPI", &DPISimulator::forceTestingDPI);
    d.Field("prevDPI", &DPISimulator::prevDPI);
}

void DPISimulator::OnCreate() {
    instance = nullptr;
    Destroy(Ref<Object>(this));
}

void GridDebugDraw::Describe(Description<GridDebugDraw>& d) {
    d.Field("m_grid", &GridDebugDraw::m_grid);
    d.Field("gridColor", &GridDebugDraw::gridColor);
}

}
