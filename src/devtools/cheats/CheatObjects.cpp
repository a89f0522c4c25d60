/*
 * Small components that show, hide or act on scene objects according to the cheats switch and the
 * kind of build. ToggleWithCheats follows the switch as it changes, while DebugOnly and
 * CheatPanelButton decide at one moment, on enabling and on creation. Release joins two of them,
 * by taking an object away from both the list and its DebugOnly components.
 */
#include "devtools/cheats/CheatObjects.h"

#include "core/run/Game.h"
#include "devtools/cheats/DebugCommands.h"
#include "devtools/cheats/NumpadScript.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "ui/input/GInput.h"

namespace WendraGame {

WENDRA_COMPONENT(ToggleWithCheats);
WENDRA_COMPONENT(DebugOnly);
WENDRA_COMPONENT(AddMoney);
WENDRA_COMPONENT(CheatPanelButton);

void ToggleWithCheats::Describe(Description<ToggleWithCheats>& d) {
    d.Field("toggleObjects", &ToggleWithCheats::toggleObjects);
    d.Operation("CheatsToggled", &ToggleWithCheats::CheatsToggled);
    d.Operation("Release", &ToggleWithCheats::Release);
}

void ToggleWithCheats::OnEnable() {
    // Applies the present state of the switch each time, so the objects are right without waiting
    // for the listener to report a change.
    CheatsToggled(Tolvani::CheatsEnabled());
}

void ToggleWithCheats::OnStart() {
    Tolvani::cheatsToggledListener.AddUnique(this, &ToggleWithCheats::CheatsToggled);
}

void ToggleWithCheats::OnDestroy() {
    Tolvani::cheatsToggledListener.Remove(this, &ToggleWithCheats::CheatsToggled);
}

void ToggleWithCheats::CheatsToggled(bool cheatsOn) {
    for (const Ref<SceneObject>& object : toggleObjects)
        if (object) object->SetActive(cheatsOn);
}

void ToggleWithCheats::Release(Ref<SceneObject> object) {
    std::erase(toggleObjects, object);
    if (!object) return;
    for (const Ref<DebugOnly>& keeper : object->GetComponents<DebugOnly>())
        keeper->SetEnabled(false);
}

void DebugOnly::Describe(Description<DebugOnly>& d) {
    d.Field("cheatToo", &DebugOnly::cheatToo);
}

void DebugOnly::OnEnable() {
    // The switch is read only here, so turning cheats off later does not hide an object that is
    // already showing.
    if (Game::IsDebugBuild || (cheatToo && Tolvani::CheatsEnabled())) return;
    sceneObject->SetActive(false);
}

void AddMoney::Describe(Description<AddMoney>& d) {
    // Before whatever turns its object on in the same activation, so that it does not undo that.
    d.Priority(-1);
    d.Field("deltaCoinCount", &AddMoney::deltaCoinCount);
}

void AddMoney::OnCreate() {
    sceneObject->SetActive(false);
}

void AddMoney::OnUpdate() {
    if (!Game::IsDebugBuild) return;
    const bool keys = GInput::GetKey(KeyCode::LeftControl) && GInput::GetKey(KeyCode::LeftShift);
    // The modifiers may be held for any time, but L must go down in this frame, so keeping all
    // three pressed adds the coins once.
    if (!keys || !GInput::GetKeyDown(KeyCode::L)) return;
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer())
        player->progress()->ChangeCoinCount(deltaCoinCount);
}

void CheatPanelButton::Describe(Description<CheatPanelButton>& d) {
    d.Operation("Open", &CheatPanelButton::Open);
}

void CheatPanelButton::OnCreate() {
    // In a release build one code made up of digits is enough to keep the button.
    sceneObject->SetActive(Game::IsDebugBuild || NumpadScript::AnyCodeSet());
}

void CheatPanelButton::Open() {
    if (const Ref<DebugCommands> commands = DebugCommands::Find()) commands->ShowCheatPanel();
}

}
