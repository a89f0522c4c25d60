/*
 * Folds the groups from the root down to an object into one effect: EffectOn goes up to the parent
 * first, then lets the object's own group alter what came from above.
 */
#include "engine/canvas/CanvasGroup.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(CanvasGroup);

void CanvasGroup::Describe(Description<CanvasGroup>& d) {
    d.Field("alpha", &CanvasGroup::alpha);
    d.Field("interactable", &CanvasGroup::interactable);
    d.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    d.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const SceneObject& object) {
    const Ref<SceneObject> parent = object.Parent();
    const Effect inherited = parent ? EffectOn(*parent) : Effect{};
    const Ref<CanvasGroup> group = object.GetComponent<CanvasGroup>();
    return group ? group->AppliedTo(inherited) : inherited;
}

CanvasGroup::Effect CanvasGroup::AppliedTo(Effect inherited) const {
    if (!Enabled()) return inherited;
    if (ignoreParentGroups) inherited = {};
    // Alphas multiply, so 0.5 inside 0.5 comes to 0.25. A flag that is off above stays off below,
    // unless the group ignores its parents.
    return {inherited.alpha * Math::Clamp01(alpha), inherited.interactable && interactable,
            inherited.blocksRaycasts && blocksRaycasts};
}

}
