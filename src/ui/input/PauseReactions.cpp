/*
 * Switches parts of the interface off and on again, mostly in step with the game's pause.
 * PauseFollower subscribes in OnStart and passes each change to PauseListener, where the derived
 * class decides what to do. DisableUI and DisableOnPause remember the earlier state, whereas the
 * canvas group components write fixed values. CanvasGroupDisabler doesn't follow the pause but its
 * own enabling and disabling.
 */
#include "ui/input/PauseReactions.h"

#include "core/run/Game.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(DisableUI);
WENDRA_COMPONENT(CanvasGroupDisableOnPause);
WENDRA_COMPONENT(DisableOnPause);
WENDRA_COMPONENT(CanvasGroupDisabler);

void PauseFollower::OnStart() {
    // The cause of the pause is dropped here; followers learn only whether the game is paused.
    if (Game::Instance())
        Game::Instance()->PauseEvent.Add(this, [this](bool paused, PauseCause) { PauseListener(paused); });
}

void DisableUI::Describe(Description<DisableUI>& d) {
    d.Field("canvasGroups", &DisableUI::canvasGroups);
    d.Field("selectables", &DisableUI::selectables);
    d.Field("disableOnPause", &DisableUI::disableOnPause);
    d.Operation("SetUIEnabled", &DisableUI::SetUIEnabled);
}

void DisableUI::SetUIEnabled(bool value) {
    processing = !value;
    // Gives the old states back even when the controls are about to be held again. Otherwise a
    // second SetUIEnabled(false) would record the held state, false, as the original. The list is
    // emptied first, so each state is restored once.
    for (const DefaultDelegate& restore : std::exchange(restorers, {}))
        restore();
    if (value) return;

    const auto hold = [this](const auto& control) {
        const bool was = std::exchange(control->interactable, false);
        restorers.push_back(Bind(control.Get(), [control, was] { control->interactable = was; }));
    };
    std::ranges::for_each(canvasGroups, hold);
    std::ranges::for_each(selectables, hold);
}

void DisableUI::PauseListener(bool paused) {
    if (disableOnPause) SetUIEnabled(!paused);
}

void CanvasGroupDisableOnPause::Describe(Description<CanvasGroupDisableOnPause>& d) {
    d.Requires<CanvasGroup>();
    d.Field("toggleInteractable", &CanvasGroupDisableOnPause::toggleInteractable);
    d.Field("toggleBlocksRaycasts", &CanvasGroupDisableOnPause::toggleBlocksRaycasts);
}

void CanvasGroupDisableOnPause::PauseListener(bool paused) {
    CanvasGroup& group = *GetComponent<CanvasGroup>();
    // Resuming sets true whatever the value was before the pause; the toggles choose which of the
    // two flags are touched at all.
    if (toggleInteractable) group.interactable = !paused;
    if (toggleBlocksRaycasts) group.blocksRaycasts = !paused;
}

void DisableOnPause::PauseListener(bool paused) {
    // Has to be read before SetActive changes it. An object that was already inactive when the
    // pause began therefore stays inactive afterwards.
    if (paused) wasActive = sceneObject->ActiveSelf();
    sceneObject->SetActive(!paused && wasActive);
}

void CanvasGroupDisabler::Describe(Description<CanvasGroupDisabler>& d) {
    d.Field("canvasGroups", &CanvasGroupDisabler::canvasGroups);
}

void CanvasGroupDisabler::SetGroupsEnabled(bool value) {
    for (const Ref<CanvasGroup>& group : canvasGroups)
        if (group) group->blocksRaycasts = value;
}

}
