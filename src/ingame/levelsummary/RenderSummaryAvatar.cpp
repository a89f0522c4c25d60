#include "ingame/levelsummary/RenderSummaryAvatar.h"

#include "avatar/BaseAvatar.h"
#include "avatar/face/EyeFollower.h"
#include "avatar/face/NewAvatarExpressions.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(RenderSummaryAvatar);

namespace {

constexpr int PICTURE_SIZE = 640;

struct Feeling {
    ExpressionName expression;
    float seconds;
};

/// By the number of stars.
constexpr Feeling FEELINGS[] = {{ExpressionName::Disappointed, 4},
                                {ExpressionName::Sad, 4},
                                {ExpressionName::Smile, 3},
                                {ExpressionName::Laugh, 3}};

}

void RenderSummaryAvatar::Describe(Description<RenderSummaryAvatar>& d) {
    // After the avatar has built its model.
    d.Priority(100);
    d.Field("avatarScript", &RenderSummaryAvatar::avatarScript);
    d.Field("avatarCamera", &RenderSummaryAvatar::avatarCamera);
    d.Field("avatarLight", &RenderSummaryAvatar::avatarLight);
}

void RenderSummaryAvatar::OnCreate() {
    GameObjectExtensions::SetLayerRecursively(sceneObject, sceneObject->layer);
    AdjustLighting();
    avatarCamera->targetTexture = RenderTexture::Create(PICTURE_SIZE, PICTURE_SIZE);
    avatarCamera->beforeRender.Add(this, &RenderSummaryAvatar::SwapAtmosphere);
    avatarCamera->afterRender.Add(this, &RenderSummaryAvatar::SwapAtmosphere);
    if (const auto eyes = avatarScript->GetComponentInChildren<EyeFollower>()) eyes->lookAt = avatarCamera->transform;
}

void RenderSummaryAvatar::AdjustLighting() {
    for (const Ref<Light>& light : FindComponents<Light>())
        if (light != avatarLight) light->cullingMask.bits &= ~avatarLight->cullingMask.bits;
}

void RenderSummaryAvatar::SwapAtmosphere() {
    std::swap(Environment::Current(), spareAtmosphere);
}

std::shared_ptr<Texture> RenderSummaryAvatar::Picture() const {
    return avatarCamera->targetTexture;
}

void RenderSummaryAvatar::React(int stars) {
    stars = Math::Clamp(stars, 0, 3);
    if (const auto face = avatarScript->GetComponent<BaseAvatarExpressions>()) {
        if (const auto newFace = face.As<NewAvatarExpressions>()) newFace->expressionTransitionTime = 1;
        face->SetCurrentExpression(FEELINGS[stars].expression, FEELINGS[stars].seconds);
    }
    avatarScript->GetAnimator()->SetTrigger(fmt::format("{}Stars", stars));
}

}
