/*
 * Moves the curtain between hidden, fading in, shown and fading out by setting up one shared
 * fader. When a fade completes, the fader calls FadeFinished, which passes the news on to
 * animDoneListener. A pause takes the same path, so whoever waits for the curtain is not held up
 * by it.
 */
#include "shell/FullScreenLoadAnim.h"

#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "shell/CanvasGroupFade.h"

namespace WendraGame {

WENDRA_COMPONENT(FullScreenLoadAnim);

void FullScreenLoadAnim::Describe(Description<FullScreenLoadAnim>& d) {
    d.Field("fader", &FullScreenLoadAnim::fader);
    d.Field("image", &FullScreenLoadAnim::image);
}

void FullScreenLoadAnim::InitializeShowTimer(float delaytime) {
    constexpr float FADE_SECONDS = 0.5f;
    // A lock or listener from an earlier use must not carry over, so callers set theirs after this
    // call.
    shuttingPrevented = false;
    animDoneListener = nullptr;
    Show();
    fader->SetAlpha(0);
    fader->targetAlpha = 1;
    fader->fadeTime = FADE_SECONDS;
    fader->delay = delaytime;
    fader->StartFadeout();
}

void FullScreenLoadAnim::ShowFully() {
    Show();
    fader->SetAlpha(1);
}

void FullScreenLoadAnim::Show() {
    sceneObject->SetActive(true);
    if (image) image->SetActive(true);
    // Stops a fade that is still running, before the caller sets new values.
    fader->StopFadeout();
}

void FullScreenLoadAnim::FadeOut() {
    if (image) image->SetActive(false);
    // Sets neither fadeTime nor delay, so the fader uses the values it already holds.
    fader->targetAlpha = 0;
    fader->StartFadeout();
}

void FullScreenLoadAnim::ShutDown() {
    if (shuttingPrevented) return;
    fader->StopFadeout();
    sceneObject->SetActive(false);
}

void FullScreenLoadAnim::FadeFinished() {
    // A copy, because the listener may replace itself.
    if (const DefaultDelegate listener = animDoneListener) listener();
}

void FullScreenLoadAnim::OnCreate() {
    fader->onCompleteListener.Add(this, &FullScreenLoadAnim::FadeFinished);
}

void FullScreenLoadAnim::OnEnable() {
    if (Game::Instance()) Game::Instance()->PauseEvent.AddUnique(this, &FullScreenLoadAnim::OnPause);
}

void FullScreenLoadAnim::OnDisable() {
    if (Game::Instance()) Game::Instance()->PauseEvent.Remove(this, &FullScreenLoadAnim::OnPause);
}

void FullScreenLoadAnim::OnUpdate() {
    constexpr float DEGREES_PER_SECOND = -200;
    // Unscaled time keeps the spinner's pace independent of the game's speed: one turn takes 360 /
    // 200 = 1.8 seconds.
    if (image) image->transform->Rotate({0, 0, DEGREES_PER_SECOND * Time::unscaledDeltaTime});
}

void FullScreenLoadAnim::OnPause(bool paused, PauseCause) {
    if (paused) FadeFinished();
}

}
