#pragma once

#include "core/run/Game.h"

namespace WendraGame {

class CanvasGroupFade;

/// The curtain with a spinner that covers a scene while it loads.
class FullScreenLoadAnim : public Component {
public:
    static void Describe(Description<FullScreenLoadAnim>& d);

    /// Shows the curtain, fading in after the delay.
    void InitializeShowTimer(float delaytime);
    void ShowFully();
    /// Hides the spinner and fades the curtain out.
    void FadeOut();
    /// Hides the curtain at once, unless that is prevented.
    void ShutDown();
    void PreventShutting() { shuttingPrevented = true; }
    void AllowShutting() { shuttingPrevented = false; }
    void FadeFinished();

    /// Called when a fade ends, or when play is paused meanwhile.
    DefaultDelegate animDoneListener;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnPause(bool paused, PauseCause cause);
    void Show();

    Ref<CanvasGroupFade> fader;
    Ref<SceneObject> image;
    bool shuttingPrevented = false;
};

}
