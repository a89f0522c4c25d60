/*
 * Turns clicks and the Escape key into calls on the running game, to leave the level or skip a
 * trial. The exit script hears Escape only while enabled and looks up its game once, at the start,
 * whereas the skip button searches again at each click. Controls made from templates are placed on
 * the canvas found under the UI holder.
 */
#include "ingame/level/LevelControls.h"

#include "engine/base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/input/Input.h"
#include "engine/scene/Description.h"
#include "ingame/level/BaseTrialGame.h"
#include "ui/input/GInput.h"
#include "ui/input/GUIHandler.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

Ref<SceneObject> FindLevelCanvas() {
    return GUIHandler::FindUIHolder()->GetComponentInChildren<Canvas>()->sceneObject;
}

WENDRA_COMPONENT(LevelExitScript);

void LevelExitScript::Describe(Description<LevelExitScript>& d) {
    d.Operation("OnClick", &LevelExitScript::OnClick);
}

void LevelExitScript::OnEnable() {
    GInput::OnEscapePressedEvent.Add(this, &LevelExitScript::OnEscPressed);
}

void LevelExitScript::OnDisable() {
    GInput::OnEscapePressedEvent.Remove(this);
}

void LevelExitScript::OnStart() {
    game = GameModule::FindModule<BaseTrialGame>();
    if (game) return;
    Log::Error("Could not find BaseTrialGame");
    // Disabling also removes the Escape listener, through OnDisable.
    SetEnabled(false);
}

bool LevelExitScript::OnEscPressed() {
    // Until the level has started, the key is reported as not handled.
    if (!game || !game->levelStarted()) return false;
    if (Input::ShiftHeld()) {
        // Shift with Escape aborts directly instead of going through ExitModule. Disabling first
        // keeps a second press from aborting again.
        SetEnabled(false);
        game->AbortLevel(true);
    } else {
        game->ExitModule();
    }
    return true;
}

void LevelExitScript::OnClick() {
    if (game && !MenuManager::Instance()->InMenus()) game->ExitModule();
}

WENDRA_COMPONENT(SkipButton);

void SkipButton::Describe(Description<SkipButton>& d) {
    d.Operation("OnClick", &SkipButton::OnClick);
}

Ref<SceneObject> SkipButton::Create() {
    return Instantiate(SKIP_BUTTON_RES_NAME, FindLevelCanvas());
}

void SkipButton::OnClick() {
    if (const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>()) game->SkipTrial();
}

}
