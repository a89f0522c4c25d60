#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <optional>

namespace WendraGame {

class Camera;
class SpriteRenderer;
struct Sprite;

/// Fills the sky of a flat scene with clouds at start.
class CloudSystem : public Component {
public:
    /// Mixed: each cloud picks its way. Random: one pick for all.
    WENDRA_NESTED_ENUM(WindDirection, int32_t, Mixed, Random, Left, Right);

    static void Describe(Description<CloudSystem>& d);

    /// A template with a sprite renderer and the kind of cloud that the system drives.
    Ref<SceneObject> cloudPrefab;
    /// Handed out in turn.
    std::vector<std::shared_ptr<Sprite>> cloudSprites;
    int numberOfClouds = 7;
    /// The band of the view that clouds keep to, from 0 at the bottom to 1 at the top.
    float cloudLevelMin = 0;
    float cloudLevelMax = 1;
    float cloudSpeedMul = 1;
    WindDirection windDirection = WindDirection::Mixed;

private:
    void OnStart() override;
    virtual void StartCloud(SceneObject& cloud, WindDirection wind);
};

/// The same for a perspective scene; its clouds drift at the system's own depth.
class PerspectiveCameraCloudSystem : public CloudSystem {
public:
    static void Describe(Description<PerspectiveCameraCloudSystem>& d);

    float cloudSize = 1;
    float cloudVerticalOffset = 0;

private:
    void StartCloud(SceneObject& cloud, WindDirection wind) override;
};

/// What both kinds of cloud share.
class DriftingCloud : public Component {
public:
    /// From 0 at the bottom of the view to 1 at the top.
    float minCloudY = 0;
    float maxCloudY = 1;
    /// Negative is leftwards.
    float Speed = 0;

protected:
    /// Picks an opacity, a speed and a side to show. Smaller clouds are slower, as if farther away.
    void Vary(float size, CloudSystem::WindDirection wind, float speedMul);
    float RandomLevel() const;

    Ref<SpriteRenderer> renderer;
    /// Empty until the cloud has been started.
    Ref<Camera> renderingCamera;

private:
    std::optional<float> originalAlpha;
};

/// Drifts across a flat scene in logical units, and comes round again at a new height.
class Cloud : public DriftingCloud {
public:
    void InitCloud(CloudSystem::WindDirection wind, float speedMul);

private:
    void OnUpdate() override;
    void PlaceAt(float logicalX);
    /// Where the camera looks, in logical units of the parent's space, in which the cloud is placed: a backdrop hung
    /// far off in a 3D view is moved and scaled as a whole.
    Vec2 ViewMiddle() const;

    /// Half its logical width.
    float logWidth = 0;
};

/// Drifts in world units, and comes back in at the windward edge once it is out of sight.
class PerspectiveCameraCloud : public DriftingCloud {
public:
    void InitCloud(CloudSystem::WindDirection wind, float speedFactor, float size, float heightOffset);
    void Init(bool startFromEdge);

private:
    void OnUpdate() override;

    CloudSystem::WindDirection windDirection = CloudSystem::WindDirection::Mixed;
    float speedMul = 1;
    float cloudSize = 1;
    float verticalOffset = 0;
    float movedTime = 0;
};

}
