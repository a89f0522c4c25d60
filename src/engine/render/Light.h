#pragma once

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <span>

namespace WendraGame {

WENDRA_ENUM(LightType, int, Directional, Point);

/// Lights meshes. A directional light shines along its object's z axis. A mesh that no directional light reaches is
/// lit from above the camera's left shoulder.
class Light final : public Component {
public:
    static void Describe(Description<Light>& d);

    /// The enabled lights.
    static std::span<const Ref<Light>> All();

    /// What a point light's colour times its intensity adds to the light on a surface that faces it from close by.
    static constexpr float POINT_LIGHT_SCALE = 0.7f;
    /// At most how much a point light adds to the light on a surface at this distance from it, for each unit of its
    /// colour times its intensity: on a surface that faces it. It fades to nothing at its range.
    static float MostPointLightAt(float range, float distance);

    LightType type = LightType::Directional;
    Color color;
    /// At 1, with the default ambient light, a surface that faces a white light shows about its own colour.
    float intensity = 1;
    /// Where a point light has faded to nothing.
    float range = 10;
    LayerMask cullingMask;
    /// Only one directional light of a view casts shadows.
    bool shadows = false;
    float shadowStrength = 0.8f;
    /// How far from the camera shadows are drawn. The shorter, the sharper they are.
    float shadowDistance = 30;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// The light that comes from everywhere, and the haze that distant meshes fade into.
struct Atmosphere {
    /// What surfaces that face up and down get; the rest get a blend.
    Color ambient{0.75f, 0.76f, 0.82f};
    Color groundAmbient{0.72f, 0.67f, 0.68f};
    bool fog = false;
    Color fogColor{0.75f, 0.90f, 1};
    float fogStart = 10;
    float fogEnd = 100;
};

/// Gives its scene an atmosphere other than the default one, for as long as it is enabled.
class Environment final : public Component, public Atmosphere {
public:
    static void Describe(Description<Environment>& d);

    /// The atmosphere in force, which may be changed: that of the environment enabled last, or the default one.
    static Atmosphere& Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}
