#pragma once

#include "engine/scene/SceneObject.h"

namespace WendraGame {

class CanvasGroup;
class Raycaster;

/// Keeps the screen behind a menu or a pop-up from reacting.
namespace GUIHandler {

/// The tags of a screen's own buttons. The first kind is made unclickable, the second through its canvas group.
inline constexpr const char* BUTTON_TAG = "WendraButton";
inline constexpr const char* GROUP_TAG = "WendraButton_New";

struct StoredCanvas {
    Ref<CanvasGroup> canvasGroup;
    bool wasInteractable;
    bool wasBlocking;
    float alpha;
};

/// The tagged buttons are off for as long as there is any reason for it. True adds a reason, false takes one away.
void SetDisabledUIObjects(bool oneMoreReason);
bool DisabledUIObjects();
/// Acts on the buttons now, whatever the reasons.
void SetGUIButtonsDisabled(bool disabled);

/// The first modal object switches off the registered ray casters and GInput, and the last to end switches them on.
void BeginModalObject(Ref<SceneObject> object);
/// Ends the newest.
void EndModalObject();
Ref<SceneObject> CurrentModalObject();
bool HasModalObject();
void RegisterRaycaster(Ref<Raycaster> raycaster);

/// The root of the scene's user interface; its absence is logged as an error.
Ref<SceneObject> FindUIHolder();

/// Around a scene change: the modal state is set aside, to come back only if the new scene fails to load.
void ResetStacks(bool storeCurrentStack);
void RestorePreviousStacks();
void ClearPreviousStacksBackup();

/// Makes every active canvas group ignore the pointer, and returns what RestoreCanvases needs.
std::vector<StoredCanvas> DisableCanvases(bool makeInvisible);
void RestoreCanvases(const std::vector<StoredCanvas>& canvases);

}

}
