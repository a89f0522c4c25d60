#include "shell/FullScreenLoadAnim.h"

#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(FullScreenLoadAnim);

void FullScreenLoadAnim::Describe(Description<FullScreenLoadAnim>& d) {
    d.Field("image", &FullScreenLoadAnim::image);
}

void FullScreenLoadAnim::InitializeShowTimer(float delaytime) {
    shuttingPrevented = false;
    animDoneListener = nullptr;
    Show();
    // PENDING(ui): stop the fader, set the opacity to 0, then fade to 1 in 0.5 s after delaytime
}

void FullScreenLoadAnim::ShowFully() {
    Show();
    // PENDING(ui): stop the fader, then set the opacity to 1
}

void FullScreenLoadAnim::Show() {
    sceneObject->SetActive(true);
    if (image) image->SetActive(true);
}

void FullScreenLoadAnim::FadeOut() {
    if (image) image->SetActive(false);
    // PENDING(ui): fade the opacity to 0 with the fader's present delay and time
}

void FullScreenLoadAnim::ShutDown() {
    if (shuttingPrevented) return;
    // PENDING(ui): stop the fader
    sceneObject->SetActive(false);
}

void FullScreenLoadAnim::FadeFinished() {
    // A copy, because the listener may replace itself.
    if (const DefaultDelegate listener = animDoneListener) listener();
}

void FullScreenLoadAnim::OnEnable() {
    if (Game::Instance()) Game::Instance()->PauseEvent.AddUnique(this, &FullScreenLoadAnim::OnPause);
}

void FullScreenLoadAnim::OnDisable() {
    if (Game::Instance()) Game::Instance()->PauseEvent.Remove(this, &FullScreenLoadAnim::OnPause);
}

void FullScreenLoadAnim::OnUpdate() {
    constexpr float DEGREES_PER_SECOND = -200;
    if (image) image->transform->Rotate({0, 0, DEGREES_PER_SECOND * Time::unscaledDeltaTime});
}

void FullScreenLoadAnim::OnPause(bool paused, PauseCause) {
    if (paused) FadeFinished();
}

}
