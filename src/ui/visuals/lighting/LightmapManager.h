#pragma once

#include "engine/base/Curve.h"
#include "engine/scene/Event.h"
#include "engine/scene/Transform.h"

namespace WendraGame {

class Camera;
class GradientMesh;
class Texture;

/// One way to light a scene. Applying it is up to the listeners of LightmapManager.
struct LightingInfo {
    static void Describe(Description<LightingInfo>& d);

    std::vector<std::shared_ptr<Texture>> lightmaps;
    std::vector<std::string> lightmapResources;
    Color ambientLightColor;
    Ref<Transform> sunLightDirection;
    Vec3 sunLightDirectionVector{0};
    Color sunLightColor;
    float sunLightIntensity = 1;
    Vec3 playerLightDirection{0};
    Color playerLightColor;
    float playerLightIntensity = 1;
    Gradient skyGradient;
    Color fogColor;
    Ref<SceneObject> cloudPrefab;
    Color backgroundColor;
};

/// Holds a scene's tint, sky and lighting setups, and tells listeners when they are to take them on.
class LightmapManager : public Component {
public:
    /// Emptied when a manager is destroyed, so subscribe again in each scene.
    static inline Event<Ref<LightmapManager>> OnLightingChanged;

    static void Describe(Description<LightmapManager>& d);

    /// -1 before any choice.
    int ActiveLightingIndex() const { return activeLightingIndex; }
    /// Clamps to the setups there are.
    void SetActiveLightingIndex(int value);
    /// Throws while there is none.
    const LightingInfo& ActiveLightingSetup() const { return lightingSetups.at(activeLightingIndex); }

    void SwitchLightingSetup() { OnLightingChanged.Raise(this); }
    void GrabSceneLighting(bool notifyListeners);
    /// For the start of each level: announces the scene's own lighting, picks a setup, or both.
    void PrepareLevel();

    Ref<SceneObject> sunLight;
    Ref<GradientMesh> backgroundGradient;
    Ref<SceneObject> cloudSystem;
    Ref<Camera> backgroundCamera;
    Color globalTint;
    /// Keeps the scene's own lighting instead of choosing the first setup.
    bool sampleSceneLighting = true;
    bool chooseRandomLighting = false;
    std::string lightmapResourcesPath = "Lightmaps";
    std::vector<LightingInfo> lightingSetups;

private:
    void OnStart() override;
    void OnDestroy() override { OnLightingChanged.Clear(); }

    int activeLightingIndex = -1;
};

}
