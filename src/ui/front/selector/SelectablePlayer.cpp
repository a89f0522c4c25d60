/*
 * Controls one entry's figure, from its visibility and animation to its face. The strip calls
 * SetVisible, EnableAnimation and SetHappiness in each frame as the entry moves, so the first two
 * return early when nothing changes. The animator is looked up under avatarHolder on first use,
 * since the avatar is attached only after the entry has been cloned.
 */
#include "ui/front/selector/SelectablePlayer.h"

#include "avatar/PlayerAvatar.h"
#include "avatar/face/AvatarExpressions.h"
#include "avatar/face/EyeFollower.h"
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ui/front/selector/PlayerSelector.h"

namespace WendraGame {

WENDRA_COMPONENT(SelectablePlayer);

void SelectablePlayer::Describe(Description<SelectablePlayer>& d) {
    d.Requires<RectTransform>();
    d.Field("avatarHolder", &SelectablePlayer::avatarHolder);
    d.Field("playerName", &SelectablePlayer::playerName);
    d.Field("namePlate", &SelectablePlayer::namePlate);
    d.Field("stand", &SelectablePlayer::stand);
    d.Operation("OnClick", &SelectablePlayer::OnClick);
}

void SelectablePlayer::OnWired() {
    rectTrans = GetComponent<RectTransform>();
}

void SelectablePlayer::OnClick() {
    GameModule::FindModule<PlayerSelector>()->PlayerClicked(this);
}

void SelectablePlayer::SetVisible(bool value) {
    // Only the parts are switched, not the entry's own scene object: ScrollRectAutoScroll counts
    // active children, and its indices would shift.
    if (std::exchange(visible, value) == value) return;
    for (const Ref<SceneObject>& part : {avatarHolder, namePlate->sceneObject, stand})
        part->SetActive(value);
}

Ref<Animator> SelectablePlayer::FindAnimator() {
    // A failed search is not remembered, so an avatar attached later is still found.
    if (!animator) animator = avatarHolder->GetComponentInChildren<Animator>();
    return animator;
}

void SelectablePlayer::EnableAnimation(bool value) {
    // Without an animator animEnabled stays as it is, so a later call tries again.
    if (value == animEnabled || !FindAnimator()) return;
    animEnabled = value;
    // Has to run before the animator is switched off: the small step brings the figure into the
    // pose in which it freezes.
    if (!value && animator->IsActiveAndEnabled()) animator->Advance(0.01f);
    animator->speed = value ? 1 : 0.1f;
    animator->SetEnabled(value);
}

void SelectablePlayer::StartIdling() {
    if (!FindAnimator()) return;
    animator->logWarnings = false;
    animator->Play("Idle", 0, Random::Range(0.0f, 5.0f));
}

Ref<BaseAvatarExpressions> SelectablePlayer::avatarExpressions() const {
    // The entry for a new player has no avatar and thus no face.
    return playerAvatar ? playerAvatar->GetComponent<BaseAvatarExpressions>() : nullptr;
}

void SelectablePlayer::SetHappiness(float happiness) {
    if (const auto legacyFace = avatarExpressions().As<AvatarExpressions>()) legacyFace->SetHappiness(happiness);
}

void SelectablePlayer::ShowJoy() {
    if (const Ref<BaseAvatarExpressions> face = avatarExpressions()) {
        face->SetRandomHappyExpression(1.5f);
        face->holdExpression = true;
        if (const Ref<EyeFollower> eyes = face->GetComponent<EyeFollower>()) eyes->SetEnabled(false);
    }
    // A figure away from the centre may be frozen, so its animator is switched on before it gets
    // the trigger.
    EnableAnimation(true);
    if (FindAnimator()) animator->SetTrigger("Chosen");
}

}
