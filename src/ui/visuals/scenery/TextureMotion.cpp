/*
 * Slides textures either by shifting a mesh's own coordinates or by moving the offset of a
 * renderer's own material. Two components advance by speed times frame time; the third waits for a
 * request, then works out its offset from the time passed since.
 */
#include "ui/visuals/scenery/TextureMotion.h"

#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(MovingWater);

void MovingWater::Describe(Description<MovingWater>& d) {
    d.Field("waterSpeed", &MovingWater::waterSpeed);
}

void MovingWater::OnCreate() {
    mesh = GetComponent<MeshRenderer>()->OwnMesh();
}

void MovingWater::OnUpdate() {
    if (!mesh) return;
    for (Vec2& uv : mesh->uvs)
        uv += waterSpeed * Time::deltaTime;
    // Tells the mesh that its coordinates were edited in place.
    mesh->Changed();
}

WENDRA_COMPONENT(ScrollingOffset);

void ScrollingOffset::Describe(Description<ScrollingOffset>& d) {
    d.Field("meshRenderer", &ScrollingOffset::meshRenderer);
    d.Field("speed", &ScrollingOffset::speed);
}

void ScrollingOffset::OnCreate() {
    if (!meshRenderer) meshRenderer = GetComponent<MeshRenderer>();
}

void ScrollingOffset::OnUpdate() {
    if (!meshRenderer) return;
    // Takes one whole texture off once past 1 either way, keeping the fraction: 1.02 becomes 0.02,
    // -1.01 becomes -0.01.
    const auto wrapped = [](float value) { return std::abs(value) > 1 ? value - Math::Sign(value) : value; };
    Vec2& offset = meshRenderer->OwnMaterial()->textureOffset;
    offset += speed * Time::deltaTime;
    offset = {wrapped(offset.x), wrapped(offset.y)};
}

WENDRA_COMPONENT(ScriptBGBlocks);

void ScriptBGBlocks::Describe(Description<ScriptBGBlocks>& d) {
    d.Operation("MoveTextureUp", &ScriptBGBlocks::MoveTextureUp);
}

// A new request during a slide starts it over from offset 1.
void ScriptBGBlocks::MoveTextureUp(float time) {
    moved = true;
    movementStarted = Time::time;
    movementDuration = time;
}

void ScriptBGBlocks::OnUpdate() {
    if (!moved) return;
    // Half a second into a two-second slide this is 0.25; a duration of zero or less gives 1 at
    // once, without dividing.
    const float progress = movementDuration > 0 ? (Time::time - movementStarted) / movementDuration : 1;
    GetComponent<Renderer>()->OwnMaterial()->textureOffset.y = Math::SmoothStep(1, 0, progress);
}

WENDRA_COMPONENT(ShoreLineGenerator);

}
