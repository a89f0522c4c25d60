#pragma once

#include "engine/render/Light.h"

namespace WendraGame {

class BaseAvatar;
class Camera;
class Texture;

/// A little stage far from the level, on which the child's avatar is filmed for a summary. It has a layer, a light and
/// an atmosphere of its own, so the avatar looks the same after a night level as after any other.
class RenderSummaryAvatar : public Component {
public:
    static void Describe(Description<RenderSummaryAvatar>& d);

    /// What the camera sees, against a clear background.
    std::shared_ptr<Texture> Picture() const;
    /// Lets the avatar show how it feels about that many stars.
    void React(int stars);

private:
    void OnCreate() override;
    void AdjustLighting();
    void SwapAtmosphere();

    Ref<BaseAvatar> avatarScript;
    Ref<Camera> avatarCamera;
    Ref<Light> avatarLight;

    /// The stage's own, except while the camera draws.
    Atmosphere spareAtmosphere;
};

}
