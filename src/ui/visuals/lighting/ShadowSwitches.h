// Components that save a weak device the cost of lighting. None undoes what it did.
#pragma once

#include "engine/platform/Platform.h"
#include "engine/scene/Component.h"

namespace WendraGame {

/// Marks renderers that take no light from probes, which is true of all of them: the renderer has no probes.
class DisableLightProbes : public Component {};

/// Stops the first light on or below its object from casting shadows.
class DisableRuntimeShadows : public Component {
private:
    void OnCreate() override;
};

/// Stops every renderer on and below its object from casting shadows.
class DisableShadowCasting : public Component {
private:
    void OnStart() override;
};

/// Stops its object's light from casting shadows on the listed platforms.
class DisableShadowsOnPlatforms : public Component {
public:
    static constexpr float CHECK_FPS_INTERVAL = 5;

    static void Describe(Description<DisableShadowsOnPlatforms>& d);

    std::vector<PlatformKind> disableOnPlatforms;
    /// Waits until the game is found to run slowly.
    bool onlyWhenAvgFPSIsLow = false;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void DisableShadows();

    float timer = 0;
};

}
