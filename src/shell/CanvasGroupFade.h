#pragma once

#include "engine/scene/Event.h"
#include "engine/tween/Tween.h"

namespace WendraGame {

class CanvasGroup;
enum class PauseCause : int32_t;

/// Fades a canvas group after a delay, whenever it is enabled. Stopping the fade puts the opacity back.
class CanvasGroupFade : public Component {
public:
    static void Describe(Description<CanvasGroupFade>& d);

    void StartFadeout();
    void StopFadeout();
    void SetAlpha(float value);

    /// A pause takes the fade back, and its end starts it over.
    bool automatic = true;
    float delay = 2;
    float fadeTime = 1;
    float targetAlpha = 0;
    bool timeScaleIndependent = true;
    Event<> onCompleteListener;
    /// The one on the same object unless another is named.
    Ref<CanvasGroup> canvasGroup;

private:
    void OnWired() override;
    void OnEnable() override;
    void OnDisable() override;
    void PauseListener(bool paused, PauseCause cause);

    Tween tween;
    /// What stopping goes back to.
    float alpha = 1;
};

namespace RectTransformExtensions {

/// Fades a piece of user interface. Without a callback, that of an earlier fade stays.
void UIFade(Ref<SceneObject> object, float fadeTime, float initialAlpha, float targetAlpha, float delay = 0,
            DefaultDelegate onCompleteCall = {}, bool timeScaleIndependent = true);

}

}
