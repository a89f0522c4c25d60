/*
 * Switches shadows off on lights or renderers. Two components do so once, when created or started,
 * while DisableShadowsOnPlatforms either acts at creation or polls the average frame rate until a
 * reading is low.
 */
#include "ui/visuals/lighting/ShadowSwitches.h"

#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "shell/watchers/QualityMonitor.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(DisableLightProbes);
WENDRA_COMPONENT(DisableRuntimeShadows);

void DisableRuntimeShadows::OnCreate() {
    if (const Ref<Light> light = GetComponentInChildren<Light>()) light->shadows = false;
}

WENDRA_COMPONENT(DisableShadowCasting);

void DisableShadowCasting::OnStart() {
    // Inactive objects count too, so a renderer that is activated later already casts no shadow.
    for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>(Inactive::Include))
        renderer->castShadows = false;
}

WENDRA_COMPONENT(DisableShadowsOnPlatforms);

void DisableShadowsOnPlatforms::Describe(Description<DisableShadowsOnPlatforms>& d) {
    d.Field("disableOnPlatforms", &DisableShadowsOnPlatforms::disableOnPlatforms);
    d.Field("onlyWhenAvgFPSIsLow", &DisableShadowsOnPlatforms::onlyWhenAvgFPSIsLow);
}

void DisableShadowsOnPlatforms::OnCreate() {
    // An empty list matches no platform, so the component then switches itself off everywhere.
    if (std::ranges::find(disableOnPlatforms, Platform::Kind()) == disableOnPlatforms.end())
        SetEnabled(false);
    else if (!onlyWhenAvgFPSIsLow)
        DisableShadows();
}

void DisableShadowsOnPlatforms::OnUpdate() {
    constexpr float LOW_FPS = 25;
    timer += Time::unscaledDeltaTime;
    if (timer < CHECK_FPS_INTERVAL) return;
    // Keeps the excess: 5.02 seconds leave 0.02 towards the next check.
    timer -= CHECK_FPS_INTERVAL;
    if (QualityMonitor::HasInstance() && QualityMonitor::Instance()->ComputeAverageFPS() < LOW_FPS) DisableShadows();
}

void DisableShadowsOnPlatforms::DisableShadows() {
    // Needs a light on this very object, not on a child.
    GetComponent<Light>()->shadows = false;
    SetEnabled(false);
}

}
