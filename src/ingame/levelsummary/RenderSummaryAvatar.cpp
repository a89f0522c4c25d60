#include "ingame/levelsummary/RenderSummaryAvatar.h"

#include "avatar/BaseAvatar.h"
#include "avatar/face/EyeFollower.h"
#include "avatar/face/NewAvatarExpressions.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Texture.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(RenderSummaryAvatar);

namespace {

constexpr int PICTURE_SIZE = 640;

/// A frame early is on time: frames do not come exactly on the beat.
constexpr double FRAME_SECONDS = 1.0 / 60;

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
    avatarCamera->SetEnabled(false);
    Engine::framePreparing.Add(this, &RenderSummaryAvatar::TakePictureWhenDue);
    if (const auto eyes = avatarScript->GetComponentInChildren<EyeFollower>()) {
        eyes->lookAt = avatarCamera->transform;
        eyes->filmedOnDemand = true;
    }
}

void RenderSummaryAvatar::OnDestroy() {
    Engine::framePreparing.RemoveAll(this);
}

std::vector<Vec2> RenderSummaryAvatar::Pose(float& shapes) const {
    std::vector<Vec2> points;
    shapes = 0;
    const auto add = [&](const Transform& part) {
        points.push_back(avatarCamera->WorldToScreenPoint(part.Position()));
    };
    for (const Ref<MeshRenderer>& part : avatarScript->GetComponentsInChildren<MeshRenderer>()) {
        add(*part->transform);
        if (const Ref<SkinnedMeshRenderer> skinned = part.As<SkinnedMeshRenderer>())
            for (const Ref<Transform>& bone : skinned->Bones())
                if (bone) add(*bone);
        for (int shape = 0; shape < part->BlendShapeCount(); shape++)
            shapes += part->BlendShapeWeight(shape) * static_cast<float>(shape + 1);
    }
    return points;
}

void RenderSummaryAvatar::TakePictureWhenDue() {
    float shapes = 0;
    std::vector<Vec2> pose = Pose(shapes);
    const double now = Time::realTime;
    if (picturedAt && pose.size() == pictured.size()) {
        float moved = 0;
        for (size_t i = 0; i < pose.size(); i++)
            moved = std::max(moved, glm::distance(pose[i], pictured[i]));
        // As the frame pacer shows what moves: a calm motion, as slow as breathing, on its calm beat, a steady one on
        // its steady beat, a faster one on every frame, and less than a pixel not at all.
        if (moved < PictureProbe::SHOWN_STEP && shapes == picturedShapes) return;
        const double since = now - *picturedAt;
        const double speed = moved / std::max(since, FRAME_SECONDS);
        const double wait = speed < PictureProbe::CALM_SPEED     ? 1 / PictureProbe::CALM_RATE
                            : speed < PictureProbe::STEADY_SPEED ? 1 / PictureProbe::STEADY_RATE
                                                                 : 0;
        if (since < wait - FRAME_SECONDS / 2) return;
    }
    pictured = std::move(pose);
    picturedShapes = shapes;
    picturedAt = now;
    avatarCamera->Render();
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
