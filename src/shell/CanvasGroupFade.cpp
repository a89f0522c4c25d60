/*
 * Fades a canvas group with a tween and can put its opacity back. Enabling the component
 * subscribes to the game's pause event and starts the fade; disabling undoes both. The remembered
 * opacity links the two: StartFadeout and SetAlpha record it, and StopFadeout restores it. UIFade
 * sets up the component on an object and restarts it by switching it off and on.
 */
#include "shell/CanvasGroupFade.h"

#include "core/run/Game.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(CanvasGroupFade);

void CanvasGroupFade::Describe(Description<CanvasGroupFade>& d) {
    d.Field("automatic", &CanvasGroupFade::automatic);
    d.Field("delay", &CanvasGroupFade::delay);
    d.Field("fadeTime", &CanvasGroupFade::fadeTime);
    d.Field("targetAlpha", &CanvasGroupFade::targetAlpha);
    d.Field("timeScaleIndependent", &CanvasGroupFade::timeScaleIndependent);
    d.Field("onCompleteListener", &CanvasGroupFade::onCompleteListener);
    d.Field("canvasGroup", &CanvasGroupFade::canvasGroup);
    d.Operation("StartFadeout", &CanvasGroupFade::StartFadeout);
}

void CanvasGroupFade::OnWired() {
    if (!canvasGroup) canvasGroup = sceneObject->GetOrAddComponent<CanvasGroup>();
    alpha = canvasGroup->alpha;
}

void CanvasGroupFade::StartFadeout() {
    // Read before the new tween starts to change it, since this is the value that StopFadeout
    // restores.
    alpha = canvasGroup->alpha;
    tween.Stop();
    tween = TweenAlpha(canvasGroup, targetAlpha, fadeTime)
                .Delay(delay)
                .Unscaled(timeScaleIndependent)
                .OnComplete(Bind(this, [this] { onCompleteListener.Raise(); }));
}

void CanvasGroupFade::StopFadeout() {
    tween.Stop();
    if (canvasGroup) canvasGroup->alpha = alpha;
}

void CanvasGroupFade::SetAlpha(float value) {
    canvasGroup->alpha = alpha = value;
}

void CanvasGroupFade::OnEnable() {
    if (Game::Instance()) Game::Instance()->PauseEvent.AddUnique(this, &CanvasGroupFade::PauseListener);
    StartFadeout();
}

void CanvasGroupFade::OnDisable() {
    if (Game::Instance()) Game::Instance()->PauseEvent.Remove(this, &CanvasGroupFade::PauseListener);
    StopFadeout();
}

void CanvasGroupFade::PauseListener(bool paused, PauseCause) {
    // Without the automatic flag a pause leaves the fade alone.
    if (!automatic) return;
    if (paused)
        StopFadeout();
    else
        StartFadeout();
}

void RectTransformExtensions::UIFade(Ref<SceneObject> object, float fadeTime, float initialAlpha, float targetAlpha,
                                     float delay, DefaultDelegate onCompleteCall, bool timeScaleIndependent) {
    CanvasGroupFade& fade = *object->GetOrAddComponent<CanvasGroupFade>();
    fade.SetEnabled(false); // first, since it puts the old opacity back
    fade.SetAlpha(initialAlpha);
    fade.targetAlpha = targetAlpha;
    fade.delay = delay;
    fade.fadeTime = fadeTime;
    fade.timeScaleIndependent = timeScaleIndependent;
    // The component is reused between calls, so the earlier callback is cleared first, or both
    // would run.
    if (onCompleteCall) {
        fade.onCompleteListener.Clear();
        fade.onCompleteListener.Add(std::move(onCompleteCall));
    }
    // Enabling starts the fade through OnEnable, so every setting has to be in place by now. With
    // an initial opacity of 1 and a target of 0, it remembers 1, and disabling later brings 1
    // back.
    fade.SetEnabled(true);
}

}
