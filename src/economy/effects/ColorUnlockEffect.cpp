/*
 * Animates its first child as a chain of tweens: OnStart grows it from a thousandth of its scale,
 * and the end of that calls FlyAway, which moves and shrinks it at once. The end of the shrinking
 * destroys the effect's parent object, or its own object if it has no parent.
 */
#include "economy/effects/ColorUnlockEffect.h"

#include "core/sound/SoundEngine.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace WendraGame {

WENDRA_COMPONENT(ColorUnlockEffect);

void ColorUnlockEffect::Describe(Description<ColorUnlockEffect>& d) {
    d.Field("coloredImages", &ColorUnlockEffect::coloredImages);
    d.Field("unlockSound", &ColorUnlockEffect::unlockSound);
}

void ColorUnlockEffect::SetColor(Color value) {
    color = value;
    for (const Ref<Image>& image : coloredImages)
        if (image) image->color = value;
}

void ColorUnlockEffect::OnStart() {
    const std::vector<Ref<SceneObject>> children = sceneObject->Children();
    if (children.empty()) return;
    panel = children.front()->transform;
    fullScale = panel->LocalScale();
    zeroScale = fullScale * 0.001f;
    if (unlockSound) SoundEngine::Instance()->Play(unlockSound);
    panel->SetLocalScale(zeroScale);
    tweenId1 = TweenScale(panel, fullScale, GROW_SECONDS).Ease(Ease::ElasticOut).OnComplete([this] { FlyAway(); }).id;
}

void ColorUnlockEffect::FlyAway() {
    if (const Ref<SceneObject> avatarButton = SceneObject::Find("AvatarButton")) {
        const Vec3 target = avatarButton->transform->Position();
        // The panel keeps its own z, so only its place on the screen changes.
        tweenId2 = TweenPosition(panel, Vec3(target.x, target.y, panel->Position().z), FLY_SECONDS).id;
    }
    // Shrinking ends 0.04 s before the flight would, and its end decides when the effect goes.
    tweenId1 = TweenScale(panel, zeroScale, SHRINK_SECONDS)
                   .OnComplete([this] {
                       const Ref<SceneObject> root = sceneObject->Parent();
                       Destroy(root ? root : sceneObject);
                   })
                   .id;
}

void ColorUnlockEffect::OnDestroy() {
    // The completion callbacks hold `this`, so they must not run after the component is gone.
    Tween{tweenId1}.Stop();
    Tween{tweenId2}.Stop();
}

}
