/*
 * Small behaviours that act from their lifecycle hooks: one feeds a number to an animator every
 * frame, and others destroy or deactivate the object they sit on. SetSpeed only stores its value,
 * which reaches the animator at the next OnUpdate.
 */
#include "ui/visuals/effects/Switches.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/base/Exceptions.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(SetAnimatorSpeed);

void SetAnimatorSpeed::Describe(Description<SetAnimatorSpeed>& d) {
    d.Field("animator", &SetAnimatorSpeed::animator);
    d.Field("speedValue", &SetAnimatorSpeed::speedValue);
    d.Field("speedParam", &SetAnimatorSpeed::speedParam);
    d.Operation("SetSpeed", &SetAnimatorSpeed::SetSpeed);
}

void SetAnimatorSpeed::OnUpdate() {
    if (animator) animator->SetFloat(speedParam, speedValue);
}

WENDRA_COMPONENT(DestroyAfterAnimationEnds);

void DestroyAfterAnimationEnds::Describe(Description<DestroyAfterAnimationEnds>& d) {
    d.Requires<AnimationPlayer>();
}

void DestroyAfterAnimationEnds::OnStart() {
    AnimationPlayer& player = *GetComponent<AnimationPlayer>();
    const AnimationClipPtr clip = player.GetClip();
    if (!clip) {
        // Without a clip there is no length to time the destruction by.
        throw InvalidOperationException(
            fmt::format("Animation clip is required for component {} ({})", sceneObject->name, ClassName()));
    }
    // A player that plays on enable starts by itself, so it is started here only otherwise.
    if (!player.playOnEnable) player.Play();
    Destroy(sceneObject, clip->length);
}

WENDRA_COMPONENT(DeactivateOutsideEditor);

void DeactivateOutsideEditor::Describe(Description<DeactivateOutsideEditor>& d) {
    d.Field("destroyAsWell", &DeactivateOutsideEditor::destroyAsWell);
}

// Runs at every enabling, so an object that was merely deactivated hides itself again when
// something reactivates it.
void DeactivateOutsideEditor::OnEnable() {
    if (destroyAsWell)
        Destroy(sceneObject);
    else
        sceneObject->SetActive(false);
}

WENDRA_COMPONENT(EditorModelDisable);

void EditorModelDisable::OnCreate() {
    Destroy(sceneObject);
}

WENDRA_COMPONENT(LowPerformanceSimulator);

}
