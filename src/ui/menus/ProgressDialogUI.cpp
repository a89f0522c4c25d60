/*
 * Runs one shared waiting dialog that copies its stored ProgressUpdate to the widgets on each
 * update. ShowProgressDialog fills that state and activates the object, which is deactivated when
 * its set of entries runs empty, on Cancel, or by a close posted to the main thread. Activating
 * and deactivating it also switches the scene's UI objects off and on.
 */
#include "ui/menus/ProgressDialogUI.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ui/input/GInput.h"
#include "ui/input/GUIHandler.h"

namespace WendraGame {

WENDRA_COMPONENT(ProgressBarUI);
WENDRA_COMPONENT(ProgressDialogUI);

void ProgressBarUI::Describe(Description<ProgressBarUI>& d) {
    d.Field("title", &ProgressBarUI::title);
    d.Field("slider", &ProgressBarUI::slider);
    d.Field("progressText", &ProgressBarUI::progressText);
    d.Field("indeterminateProgressIcon", &ProgressBarUI::indeterminateProgressIcon);
}

void ProgressBarUI::Show(const ProgressUpdate& update) {
    title->text = update.title;
    progressText->text = update.sliderText;
    progressText->sceneObject->SetActive(!update.sliderText.empty());
    slider->SetValue(update.progress);
    slider->sceneObject->SetActive(!update.indeterminate);
    indeterminateProgressIcon->SetActive(update.indeterminate);
}

void ProgressDialogUI::Describe(Description<ProgressDialogUI>& d) {
    d.Field("bar", &ProgressDialogUI::bar);
    d.Field("stopButton", &ProgressDialogUI::stopButton);
    d.Operation("Cancel", &ProgressDialogUI::Cancel);
}

Ref<ProgressDialogUI> ProgressDialogUI::ShowProgressDialog(std::string title, bool indeterminate, bool allowCancel) {
    ++showCount;
    if (!dialogInstance) dialogInstance = Instantiate(PREFAB_NAME)->GetComponent<ProgressDialogUI>();
    // Without an entry, OnLateUpdate would close the dialog straight away.
    dialogInstance->SetParams({.name = "ProgressDialog"});
    dialogInstance->UpdateProgress(
        {.title = std::move(title), .indeterminate = indeterminate, .allowCancel = allowCancel});
    dialogInstance->sceneObject->SetActive(true);
    // Fills the widgets now, so that they don't show the previous work's text first.
    dialogInstance->OnUpdate();
    return dialogInstance;
}

void ProgressDialogUI::CloseProgressDialog() {
    // A close posted at count 4 does nothing if another show has raised the count to 5 before it
    // runs.
    MainThread::Post([closedShow = showCount.load()] {
        if (dialogInstance && closedShow == showCount) dialogInstance->sceneObject->SetActive(false);
    });
}

bool ProgressDialogUI::progressDialogVisible() {
    return dialogInstance && dialogInstance->sceneObject->ActiveInHierarchy();
}

// The object stays active, so progressDialogVisible remains true and Escape is still swallowed.
void ProgressDialogUI::SetPresent(bool present) {
    if (!dialogInstance) return;
    CanvasGroup& group = *dialogInstance->GetComponent<CanvasGroup>();
    group.alpha = present;
    group.blocksRaycasts = group.interactable = present;
}

void ProgressDialogUI::SetParams(const ProgressParams& progressParams) {
    if (progressParams.hide)
        progressItems.erase(progressParams.name);
    else
        progressItems.insert(progressParams.name);
}

void ProgressDialogUI::Cancel() {
    sceneObject->SetActive(false);
    // Calls a copy, so the listener may replace or clear `cancelListener` while it runs.
    if (const DefaultDelegate listener = cancelListener) listener();
}

void ProgressDialogUI::OnEnable() {
    GUIHandler::SetDisabledUIObjects(true);
}

void ProgressDialogUI::OnDisable() {
    GUIHandler::SetDisabledUIObjects(false);
    GInput::OnEscapePressedEvent.Remove(this);
}

void ProgressDialogUI::OnUpdate() {
    bar->Show(shown);
    stopButton->SetActive(shown.allowCancel);

    // Every frame, or a menu that opens over the dialog would get Escape.
    GInput::OnEscapePressedEvent.Add(this, &ProgressDialogUI::OnEscPressed);
    GInput::SendEscapeHandlerToTop(this);
}

// The set is tested here and not in SetParams, so one entry can be swapped for another in between
// without closing the dialog.
void ProgressDialogUI::OnLateUpdate() {
    if (progressItems.empty()) sceneObject->SetActive(false);
}

}
