#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

/// Fades, disables or lets the pointer through everything on and below its object. Nested groups combine.
class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Describe(Description<CanvasGroup>& d);

    /// What the groups above an object come to.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    static Effect EffectOn(const SceneObject& object);
    Effect AppliedTo(Effect inherited) const;
};

}
