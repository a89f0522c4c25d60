/*
 * Chooses which lighting setup is active and announces it through the static event
 * OnLightingChanged; nothing here touches a light, camera or sky. Listeners receive the manager
 * and read the tint, the scene references and the active setup from it. The choice can come from
 * OnStart, from PrepareLevel or from a direct call to SetActiveLightingIndex.
 */
#include "ui/visuals/lighting/LightmapManager.h"

#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "ui/visuals/geometry/GradientMesh.h"

namespace WendraGame {

void LightingInfo::Describe(Description<LightingInfo>& d) {
    d.Field("lightmaps", &LightingInfo::lightmaps);
    d.Field("lightmapResources", &LightingInfo::lightmapResources);
    d.Field("ambientLightColor", &LightingInfo::ambientLightColor);
    d.Field("sunLightDirection", &LightingInfo::sunLightDirection);
    d.Field("sunLightDirectionVector", &LightingInfo::sunLightDirectionVector);
    d.Field("sunLightColor", &LightingInfo::sunLightColor);
    d.Field("sunLightIntensity", &LightingInfo::sunLightIntensity);
    d.Field("playerLightDirection", &LightingInfo::playerLightDirection);
    d.Field("playerLightColor", &LightingInfo::playerLightColor);
    d.Field("playerLightIntensity", &LightingInfo::playerLightIntensity);
    d.Field("skyGradient", &LightingInfo::skyGradient);
    d.Field("fogColor", &LightingInfo::fogColor);
    d.Field("cloudPrefab", &LightingInfo::cloudPrefab);
    d.Field("backgroundColor", &LightingInfo::backgroundColor);
}

WENDRA_COMPONENT(LightmapManager);

void LightmapManager::Describe(Description<LightmapManager>& d) {
    d.Field("sunLight", &LightmapManager::sunLight);
    d.Field("backgroundGradient", &LightmapManager::backgroundGradient);
    d.Field("cloudSystem", &LightmapManager::cloudSystem);
    d.Field("backgroundCamera", &LightmapManager::backgroundCamera);
    d.Field("globalTint", &LightmapManager::globalTint);
    d.Field("sampleSceneLighting", &LightmapManager::sampleSceneLighting);
    d.Field("chooseRandomLighting", &LightmapManager::chooseRandomLighting);
    d.Field("lightmapResourcesPath", &LightmapManager::lightmapResourcesPath);
    d.Field("lightingSetups", &LightmapManager::lightingSetups);
}

// The scene's own lighting takes precedence. Otherwise the first setup is chosen, unless an
// earlier call has already picked one.
void LightmapManager::OnStart() {
    if (sampleSceneLighting)
        GrabSceneLighting(true);
    else if (activeLightingIndex < 0)
        SetActiveLightingIndex(0);
}

void LightmapManager::SetActiveLightingIndex(int value) {
    // Choosing the active setup again raises no event. The test sees the value before clamping.
    if (value == activeLightingIndex) return;
    // With three setups, 7 becomes 2 and -4 becomes 0. The index is stored before the event, so
    // listeners already see the new setup.
    activeLightingIndex = Math::Clamp(value, 0, static_cast<int>(lightingSetups.size()) - 1);
    SwitchLightingSetup();
}

// Only raises the event, and does nothing when passed false. The active index stays as it was, so
// it may still be -1 when listeners run.
void LightmapManager::GrabSceneLighting(bool notifyListeners) {
    if (notifyListeners) OnLightingChanged.Raise(this);
}

// With both flags set, the scene's lighting is announced first and the random setup second, so the
// setup has the last word. If the pick is already active, the second event is not raised.
void LightmapManager::PrepareLevel() {
    if (sampleSceneLighting) GrabSceneLighting(true);
    if (chooseRandomLighting) SetActiveLightingIndex(Random::Range(0, static_cast<int>(lightingSetups.size())));
}

}
