#pragma once

#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace WendraGame {

/// Finds what is under a pointer for the event system. While it is disabled, what it covers gets no pointer events.
class Raycaster : public Component {
public:
    /// Casters are asked by falling rank, compared element by element.
    using Rank = std::array<float, 5>;

    /// The enabled ones, in the order they were enabled.
    static const std::vector<Raycaster*>& All();

    /// Appends the hits, frontmost first.
    virtual void Cast(Vec2 screenPoint, std::vector<PointerHit>& hits) const = 0;
    virtual Rank CastRank() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// On a camera: lets pointer events reach the 2D and 3D colliders that the camera sees.
class ColliderRaycaster : public Raycaster {
public:
    LayerMask eventMask;

    static void Describe(Description<ColliderRaycaster>& d);

    /// The colliders under the point as that camera sees them, nearest first.
    static std::vector<PointerHit> CastThrough(Ref<Camera> camera, Vec2 screenPoint, LayerMask mask = {});

    void Cast(Vec2 screenPoint, std::vector<PointerHit>& hits) const override;
    Rank CastRank() const override;
};

}
