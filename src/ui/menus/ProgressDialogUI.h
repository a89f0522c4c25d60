#pragma once

#include "core/util/ProgressUpdate.h"
#include "engine/scene/Component.h"

#include <atomic>
#include <set>

namespace WendraGame {

class Label;
class Slider;

/// A title over either a bar or a spinner.
class ProgressBarUI : public Component {
public:
    static void Describe(Description<ProgressBarUI>& d);

    void Show(const ProgressUpdate& update);

private:
    Ref<Label> title;
    Ref<Slider> slider;
    Ref<Label> progressText;
    Ref<SceneObject> indeterminateProgressIcon;
};

/// The one waiting dialog. It is not a menu: it lies over them all, and swallows Escape while it is open.
class ProgressDialogUI : public Component {
public:
    /// One piece of work that the dialog waits for.
    struct ProgressParams {
        std::string name;
        /// The work is over.
        bool hide = false;
    };

    static constexpr const char* PREFAB_NAME = "ProgressDialogCanvas";

    static void Describe(Description<ProgressDialogUI>& d);

    /// Main thread only. While it is open, this only changes what it shows.
    static Ref<ProgressDialogUI> ShowProgressDialog(std::string title, bool indeterminate = true,
                                                    bool allowCancel = false);
    /// Safe on any thread. It closes at the start of the next frame, unless it has been shown again by then.
    static void CloseProgressDialog();
    static bool progressDialogVisible();
    /// Makes it invisible, and lets the pointer through to a prompt that is shown meanwhile.
    static void HideDialog() { SetPresent(false); }
    static void RestoreDialog() { SetPresent(true); }

    // A worker may call these four while it holds the game lock; the next frame shows the latest values.
    void UpdateProgress(ProgressUpdate update) { shown = std::move(update); }
    void UpdateTitle(std::string newTitle) { shown.title = std::move(newTitle); }
    /// Adds an entry or, with `hide`, removes it. The dialog closes with its last entry.
    void SetParams(const ProgressParams& progressParams);
    void HideAll() { progressItems.clear(); }

    void Cancel();

    DefaultDelegate cancelListener;

private:
    static void SetPresent(bool present);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    bool OnEscPressed() { return true; }

    static inline Ref<ProgressDialogUI> dialogInstance;
    static inline std::atomic<int> showCount = 0;

    ProgressUpdate shown;
    std::set<std::string> progressItems;
    Ref<ProgressBarUI> bar;
    Ref<SceneObject> stopButton;
};

}
