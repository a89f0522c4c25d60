/*
 * Implements the parts of the main game object that need no knowledge of the concrete game:
 * exiting, cheats, the robot toggle and the loading overlay. Delayed exits run as a routine on the
 * instance, so without an instance they do nothing.
 */
#include "shell/Tolvani.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"
#include "shell/FullScreenLoadAnim.h"
#include "shell/watchers/Watchers.h"

namespace WendraGame {

void Tolvani::ExitGame() {
    SetExited();
    ApplicationExit::Exit();
    if (quitWork) quitWork();
}

void Tolvani::ExitGameDelayed(std::function<bool()> keepWaiting, bool pauseDuringWait) {
    if (const Ref<Tolvani> game = TolvaniInstance())
        game->StartRoutine(game->DelayedExitRoutine(std::move(keepWaiting), pauseDuringWait));
}

void Tolvani::ExitGameDelayed(float delay, bool pauseDuringWait) {
    // The end is fixed at the call and measured in real time: called at 10 with a delay of 3, it
    // waits until 13.
    ExitGameDelayed([end = Time::realTime + delay] { return Time::realTime < end; }, pauseDuringWait);
}

bool Tolvani::InternetReachable() {
    return Platform::InternetReachable();
}

void Tolvani::SetCheatsEnabled(bool enabled) {
    cheatsEnabled = enabled;
    Log::Info("Cheats {}", enabled ? "<color=green>enabled</color>" : "<color=red>disabled</color>");
    cheatsToggledListener.Raise(enabled);
}

bool Tolvani::ToggleTestRobot() {
    SetTestRobotActive(!robotActive);
    return robotActive;
}

Ref<FullScreenLoadAnim> Tolvani::GetLoadingAnimation() {
    if (!loadingDialogAnim) {
        const Ref<SceneObject> dialog = Instantiate("GUI/WaitAnimationCanvas");
        Scenes::KeepAcrossScenes(dialog);
        // The search includes inactive objects, so a curtain that is hidden in the template is
        // found too.
        loadingDialogAnim = dialog->GetComponentInChildren<FullScreenLoadAnim>(Inactive::Include);
    }
    return loadingDialogAnim;
}

}
