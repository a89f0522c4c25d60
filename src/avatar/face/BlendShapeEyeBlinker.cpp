/*
 * Alternates between a random wait with open eyes and a short blink, and writes the resulting
 * weight to the skins on each late update. A hold from OpenEyes or CloseEyes overrides the blink
 * with a fixed weight until its time is up.
 */
#include "avatar/face/BlendShapeEyeBlinker.h"

#include "core/util/DataAssets.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(BlendShapeEyeBlinker);

void BlendShapeEyeBlinker::Describe(Description<BlendShapeEyeBlinker>& d) {
    d.Field("blendShapeIndex", &BlendShapeEyeBlinker::blendShapeIndex);
    d.Field("skins", &BlendShapeEyeBlinker::skins);
    d.Field("blinkIntervalMin", &BlendShapeEyeBlinker::blinkIntervalMin);
    d.Field("blinkIntervalMax", &BlendShapeEyeBlinker::blinkIntervalMax);
    d.Field("blinkDuration", &BlendShapeEyeBlinker::blinkDuration);
    d.Field("blinkCurve", &BlendShapeEyeBlinker::blinkCurve);
}

void BlendShapeEyeBlinker::OnCreate() {
    for (const Ref<MeshRenderer>& skin : skins) {
        if (skin && skin->BlendShapeCount() > 0) continue;
        if (skin)
            Log::Error("Skinned mesh '{}' does not have blend shapes!", skin->sceneObject->name);
        else
            Log::Error("Null skinned mesh in {}!", sceneObject->name);
        // One bad entry turns the whole blinker off, but the loop goes on so that the others are
        // logged too.
        SetEnabled(false);
    }
}

void BlendShapeEyeBlinker::OnEnable() {
    // Starts with open eyes and a fresh wait, since it may have been disabled in the middle of a
    // blink.
    timer = Random::Range(blinkIntervalMin, blinkIntervalMax);
    isBlinking = false;
    ShowWeight(0);
}

void BlendShapeEyeBlinker::OnLateUpdate() {
    // AdvanceBlink is not called during a hold, so the blink timer stands still and later goes on
    // from where it stopped.
    ShowWeight(holdTimer > 0 ? holdValue : AdvanceBlink());
    holdTimer -= Time::deltaTime;
}

void BlendShapeEyeBlinker::Hold(float weight, float seconds) {
    holdValue = weight;
    holdTimer = seconds;
}

float BlendShapeEyeBlinker::AdvanceBlink() {
    timer -= Time::deltaTime;
    if (timer <= 0) {
        isBlinking = !isBlinking;
        timer = isBlinking ? blinkDuration : Random::Range(blinkIntervalMin, blinkIntervalMax);
    }
    // The timer counts down while the curve is read from 0 to 1: with a duration of 0.25 and 0.1
    // left, it is read at 0.6.
    return isBlinking ? 100 * blinkCurve->Evaluate(1 - Math::Clamp01(timer / blinkDuration)) : 0;
}

void BlendShapeEyeBlinker::ShowWeight(float weight) const {
    for (const Ref<MeshRenderer>& skin : skins) {
        if (skin && skin->sceneObject->ActiveInHierarchy()) skin->SetBlendShapeWeight(blendShapeIndex, weight);
    }
}

}
