/*
 * Each frame, after the ordinary updates, fits a sprite between its object and endPoint by setting
 * the transform's rotation and scale. Stretch reports whether there is a line to show, and the
 * result, compared with the last frame's, decides when the renderer is switched.
 */
#include "ui/visuals/geometry/SpriteLineRenderer.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(SpriteLineRenderer);

void SpriteLineRenderer::Describe(Description<SpriteLineRenderer>& d) {
    d.Requires<SpriteRenderer>();
    d.Field("lineWidth", &SpriteLineRenderer::lineWidth);
    d.Field("endPoint", &SpriteLineRenderer::endPoint);
    d.Field("relativeTo", &SpriteLineRenderer::relativeTo);
}

void SpriteLineRenderer::OnCreate() {
    renderer = sceneObject->GetOrAddComponent<SpriteRenderer>();
    if (!renderer->sprite) return;
    // Measured at unit scale, so that a scale set in the scene is not counted in spriteSize.
    transform->SetLocalScale(Math::ONE);
    spriteSize = renderer->ShownSize();
}

void SpriteLineRenderer::OnLateUpdate() {
    const bool isZero = !Stretch(relativeTo == Space::Self ? endPoint : endPoint - transform->Position());
    if (isZero) Collapse();
    // While the line keeps a length, the renderer's enabled state is left to others.
    if (isZero || wasZero) renderer->SetEnabled(!isZero);
    wasZero = isZero;
}

bool SpriteLineRenderer::Stretch(Vec3 line) {
    const float length = glm::length(line);
    if (length == 0) return false;
    const Quat turn = Math::FromToRotation(Math::RIGHT, line);
    if (relativeTo == Space::Self)
        transform->SetLocalRotation(turn);
    else
        transform->SetRotation(turn);

    // Reset first, so that the world scale read next holds only what the parents add, not the last
    // frame's stretch.
    transform->SetLocalScale(Math::ONE);
    const Vec2 inherited = transform->WorldScale();
    if (inherited.x == 0 || inherited.y == 0) return false;
    transform->SetLocalScale({Vec2(length, lineWidth) / spriteSize / inherited, 1});
    return true;
}

void SpriteLineRenderer::Collapse() {
    transform->SetRotation(Math::NO_ROTATION);
    transform->SetLocalScale({lineWidth / spriteSize, 1});
}

}
