#include "ingame/levelsummary/RenderSummaryAvatar.h"

#include "avatar/BaseAvatar.h"
#include "avatar/face/EyeFollower.h"
#include "avatar/face/NewAvatarExpressions.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Texture.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(RenderSummaryAvatar);

namespace {

/// Before the picture is shown in a view, and the least and most it is: the view's size on the screen is rounded up
/// to a multiple of PICTURE_STEP pixels, so that a view that grows or shrinks a little keeps its picture.
constexpr int PICTURE_SIZE = 640;
constexpr int PICTURE_STEP = 32;
constexpr int LEAST_PICTURE = 64;
constexpr int MOST_PICTURE = 2048;

/// A frame early is on time: frames do not come exactly on the beat.
constexpr double FRAME_SECONDS = 1.0 / 60;

/// How far, of a blend shape's 100, a face changes before that is shown: a pixel or so of a mouth or a lid.
constexpr float FACE_STEP = 5;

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

RenderSummaryAvatar::Look RenderSummaryAvatar::LookNow() const {
    Look look;
    const auto add = [&](const Transform& part) {
        look.points.push_back(avatarCamera->WorldToScreenPoint(part.Position()));
    };
    for (const Ref<MeshRenderer>& part : avatarScript->GetComponentsInChildren<MeshRenderer>()) {
        add(*part->transform);
        if (const Ref<SkinnedMeshRenderer> skinned = part.As<SkinnedMeshRenderer>())
            for (const Ref<Transform>& bone : skinned->Bones())
                if (bone) add(*bone);
        for (int shape = 0; shape < part->BlendShapeCount(); shape++)
            look.shapes.push_back(part->BlendShapeWeight(shape));
    }
    return look;
}

void RenderSummaryAvatar::ShowIn(Ref<RawImage> shownIn) {
    view = std::move(shownIn);
    view->texture = avatarCamera->targetTexture;
}

int RenderSummaryAvatar::SizeForView() const {
    // In the canvas's own units, and they in pixels.
    const std::array<Vec3, 4> corners = view->rectTransform->WorldCorners();
    const Canvas& root = view->sceneObject->GetComponentInParent<Canvas>()->RootCanvas();
    const Vec2 size =
        glm::abs(Vec2(root.transform->InverseTransformVector(corners[2] - corners[0]))) * root.ScaleFactor();
    const int pixels = static_cast<int>(std::ceil(std::max(size.x, size.y) / PICTURE_STEP)) * PICTURE_STEP;
    return Math::Clamp(pixels, LEAST_PICTURE, MOST_PICTURE);
}

void RenderSummaryAvatar::TakePictureWhenDue() {
    // A picture as large in pixels as the view shows it: a larger one costs its pixels for detail that the view does
    // not show, a smaller one is blurred.
    if (view && view->sceneObject->GetComponentInParent<Canvas>()) {
        const int size = SizeForView();
        if (size != avatarCamera->targetTexture->Width()) {
            avatarCamera->targetTexture = RenderTexture::Create(size, size);
            view->texture = avatarCamera->targetTexture;
            picturedAt.reset();
        }
    }
    const double now = Engine::PresentationTime();
    const double lookedBefore = std::exchange(lookedAt, now);
    Look look = LookNow();
    if (picturedAt && look.points.size() == pictured.points.size() && look.shapes.size() == pictured.shapes.size()) {
        float moved = 0;
        for (size_t i = 0; i < look.points.size(); i++)
            moved = std::max(moved, glm::distance(look.points[i], pictured.points[i]));
        // A face that changes its shape by degrees (an expression fading over seconds) is shown once it has gone a
        // step that could be seen, or come to rest at either end.
        bool faceStepped = false;
        for (size_t i = 0; i < look.shapes.size(); i++) {
            const float shape = look.shapes[i];
            const float was = pictured.shapes[i];
            faceStepped =
                faceStepped || std::abs(shape - was) >= FACE_STEP || (shape != was && (shape <= 0 || shape >= 100));
        }
        if (moved < PictureProbe::SHOWN_STEP && !faceStepped) return;
        // As the frame pacer shows what moves, and on its beats, so that the picture changes in the frames that the
        // rest of what moves is drawn in: a calm motion, as slow as breathing, on the first frame of a calm beat, a
        // steady one on the first frame of a steady beat, a faster one on every frame.
        const double speed = moved / std::max(now - *picturedAt, FRAME_SECONDS);
        const bool due = speed < PictureProbe::CALM_SPEED
                             ? PictureProbe::BeatAt(now) != PictureProbe::BeatAt(lookedBefore)
                         : speed < PictureProbe::STEADY_SPEED
                             ? PictureProbe::SteadyBeatAt(now) != PictureProbe::SteadyBeatAt(lookedBefore)
                             : true;
        if (!due) return;
    }
    pictured = std::move(look);
    picturedAt = now;
    avatarCamera->Render();
    // Beyond that part the picture is clear: drawn, it would only cost each step of the rays behind it its pixels.
    if (view && view->texture == avatarCamera->targetTexture) view->shownPart = FigurePart();
}

Rect RenderSummaryAvatar::FigurePart() const {
    const Rect whole{0, 0, 1, 1};
    Vec2 low(Math::INFINITE), high(-Math::INFINITE);
    for (const Ref<MeshRenderer>& part : avatarScript->GetComponentsInChildren<MeshRenderer>()) {
        const Bounds bounds = part->OuterWorldBounds();
        for (int corner = 0; corner < 8; corner++) {
            const Vec3 at = bounds.Min() + Vec3(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1) * bounds.size;
            const Vec3 seen = avatarCamera->WorldToViewportPoint(at);
            // A part beside or behind the camera is seen nowhere in particular.
            if (!(seen.z > 0)) return whole;
            low = glm::min(low, Vec2(seen));
            high = glm::max(high, Vec2(seen));
        }
    }
    if (!(low.x <= high.x && low.y <= high.y)) return whole;
    // Out to whole pixels, and a pixel more on each side for the smoothing of the figure's edges.
    const float pixels = static_cast<float>(avatarCamera->targetTexture->Width());
    const Vec2 first = glm::floor(low * pixels) - 1.0f, end = glm::ceil(high * pixels) + 1.0f;
    return Rect::FromMinMax(first / pixels, end / pixels).Intersection(whole);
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
