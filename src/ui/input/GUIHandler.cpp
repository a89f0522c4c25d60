/*
 * Blocks the interface in three separate ways. A count of reasons switches the tagged buttons, a
 * stack of modal objects switches the registered ray casters together with GInput::inputEnabled,
 * and DisableCanvases silences canvas groups and hands their old values to the caller. Only the
 * modal stack and its ray casters are copied and cleared around a scene change; the count of
 * reasons stays as it is.
 */
#include "ui/input/GUIHandler.h"

#include "engine/base/Log.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/input/Raycaster.h"
#include "ui/input/GInput.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>

namespace WendraGame {

namespace GUIHandler {
namespace {

struct StoredRayCaster {
    Ref<Raycaster> rayCaster;
    bool wasEnabled;
};

struct ModalState {
    std::vector<Ref<SceneObject>> modalObjects;
    std::vector<StoredRayCaster> raycasters;
};

int uiStack = 0;
ModalState state;
ModalState backup;

}

void SetDisabledUIObjects(bool oneMoreReason) {
    // Never falls below zero, so a surplus false can't cancel a later reason. True, true, false
    // leaves 1, and the buttons stay off.
    uiStack = std::max(0, uiStack + (oneMoreReason ? 1 : -1));
    // Applied on every call, even if the answer is the same, so tagged buttons created since the
    // last call are brought into line too.
    SetGUIButtonsDisabled(DisabledUIObjects());
}

bool DisabledUIObjects() {
    return uiStack > 0;
}

void SetGUIButtonsDisabled(bool disabled) {
    for (const Ref<SceneObject>& object : SceneObject::FindAllWithTag(GROUP_TAG))
        object->GetOrAddComponent<CanvasGroup>()->interactable = !disabled;
    for (const Ref<SceneObject>& object : SceneObject::FindAllWithTag(BUTTON_TAG))
        GameObjectExtensions::SetClickable(object, !disabled);
}

void BeginModalObject(Ref<SceneObject> object) {
    // An object that is already modal keeps its place and needs only one EndModalObject.
    if (std::ranges::count(state.modalObjects, object) > 0) return;
    state.modalObjects.push_back(object);
    // Input and the ray casters were already switched off for the first object.
    if (state.modalObjects.size() > 1) return;
    for (StoredRayCaster& stored : state.raycasters) {
        if (!stored.rayCaster || !stored.rayCaster->Enabled()) continue;
        stored.wasEnabled = true;
        stored.rayCaster->SetEnabled(false);
    }
    GInput::inputEnabled = false;
}

void EndModalObject() {
    // Without this check, pop_back on an empty vector would be undefined behaviour. A surplus call
    // also leaves inputEnabled alone.
    if (state.modalObjects.empty()) return;
    state.modalObjects.pop_back();
    // With A and then B open, the first call ends B and input stays off for A; the second switches
    // it on.
    if (HasModalObject()) return;
    for (const StoredRayCaster& stored : state.raycasters)
        if (stored.rayCaster && stored.wasEnabled) stored.rayCaster->SetEnabled(true);
    GInput::inputEnabled = true;
}

Ref<SceneObject> CurrentModalObject() {
    return HasModalObject() ? state.modalObjects.back() : nullptr;
}

bool HasModalObject() {
    return !state.modalObjects.empty();
}

void RegisterRaycaster(Ref<Raycaster> raycaster) {
    if (std::ranges::count(state.raycasters, raycaster, &StoredRayCaster::rayCaster) == 0)
        state.raycasters.push_back({raycaster, raycaster->Enabled()});
}

Ref<SceneObject> FindUIHolder() {
    if (const Ref<SceneObject> tagged = SceneObject::FindWithTag("UI Holder")) return tagged;
    for (const char* name : {"UI Holder", "Level UI Holder"})
        if (const Ref<SceneObject> named = SceneObject::Find(name)) return named;
    Log::Error("UI Holder not found");
    return nullptr;
}

void ResetStacks(bool storeCurrentStack) {
    if (storeCurrentStack) backup = state;
    state = {};
}

void RestorePreviousStacks() {
    // Replaces whatever the new scene has registered. With no backup stored, the state ends up
    // empty.
    state = std::exchange(backup, {});
}

void ClearPreviousStacksBackup() {
    backup = {};
}

std::vector<StoredCanvas> DisableCanvases(bool makeInvisible) {
    std::vector<StoredCanvas> stored;
    for (const Ref<CanvasGroup>& group : FindComponents<CanvasGroup>()) {
        // The values must be read before the next line overwrites them. Alpha is kept even if it
        // isn't changed here, since RestoreCanvases writes it back regardless.
        stored.push_back({group, group->interactable, group->blocksRaycasts, group->alpha});
        group->interactable = group->blocksRaycasts = false;
        if (makeInvisible) group->alpha = 0;
    }
    return stored;
}

// Nested calls must be undone newest first: an inner DisableCanvases has recorded the groups as
// already off, so restoring it last would leave them off.
void RestoreCanvases(const std::vector<StoredCanvas>& canvases) {
    for (const StoredCanvas& stored : canvases) {
        // The group may have been destroyed since it was stored.
        if (!stored.canvasGroup) continue;
        stored.canvasGroup->alpha = stored.alpha;
        stored.canvasGroup->blocksRaycasts = stored.wasBlocking;
        stored.canvasGroup->interactable = stored.wasInteractable;
    }
}

}

}
