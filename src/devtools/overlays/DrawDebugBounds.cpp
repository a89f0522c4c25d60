/*
 * Draws wire boxes over the game's picture for the components that are enabled. Each component
 * enters itself in the static list `shown` on enable and leaves it on disable. ToggleView
 * registers DrawAll as one overlay for them all, and DrawAll goes through every camera and every
 * listed component, passing each box to DrawBox to be projected and drawn edge by edge.
 */
#include "devtools/overlays/DrawDebugBounds.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Painter.h"
#include "engine/render/Rendering.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

#include <array>

namespace WendraGame {

WENDRA_COMPONENT(DrawDebugBounds);

namespace {

/// Pixels across a drawn edge.
constexpr float LINE_WIDTH = 2;

/// The corners of a box, each a choice of minus or plus on x, y and z by the bits of its index.
std::array<Vec3, 8> Corners(Vec3 center, Vec3 halfSize) {
    // Bit 0 chooses the side on x, bit 1 on y and bit 2 on z. Corner 5, binary 101, lies at plus
    // x, minus y and plus z. EDGES relies on this numbering: the two ends of an edge differ in one
    // bit.
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[i] = center + Vec3(i & 1 ? halfSize.x : -halfSize.x, i & 2 ? halfSize.y : -halfSize.y,
                                   i & 4 ? halfSize.z : -halfSize.z);
    return corners;
}

/// The edges join corners that differ on one axis only.
constexpr std::array<std::pair<int, int>, 12> EDGES{
    {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};

}

void DebugBox::Describe(Description<DebugBox>& d) {
    d.Field("center", &DebugBox::center);
    d.Field("halfSize", &DebugBox::halfSize);
}

void DrawDebugBounds::Describe(Description<DrawDebugBounds>& d) {
    d.Field("bounds", &DrawDebugBounds::bounds);
    d.Field("color", &DrawDebugBounds::color);
}

void DrawDebugBounds::ToggleView() {
    if (!Game::IsDebugBuild) return;
    // A handle of 0 stands for a hidden view, so the exchange both removes the overlay and records
    // that it is off.
    if (overlay != 0) {
        Rendering::RemoveOverlay(std::exchange(overlay, 0));
        DebugLines::Show(false);
        Log::Info("Hide debug bounds");
        return;
    }
    overlay = Rendering::AddOverlay(DrawAll);
    DebugLines::Show(true);
    Log::Info("Show debug bounds");
}

void DrawDebugBounds::OnEnable() {
    shown.push_back(this);
}

void DrawDebugBounds::OnDisable() {
    // The list holds plain pointers that DrawAll dereferences, so a component must leave it before
    // it is destroyed.
    std::erase(shown, this);
}

void DrawDebugBounds::DrawAll(Painter& painter) {
    if (!Game::IsDebugBuild) return;
    for (const Ref<Camera>& camera : Camera::All()) {
        // Cameras that render into a texture are skipped, as their picture is not drawn straight
        // to the screen. This comes before PushClip, so that each push keeps its matching pop.
        if (!camera || camera->targetTexture) continue;
        painter.PushClip(camera->PixelRect(), Mat4(1));
        for (const DrawDebugBounds* outline : shown) {
            if (!camera->cullingMask.Contains(outline->sceneObject->layer)) continue;
            if (const Ref<Renderer> renderer = outline->GetComponent<Renderer>(); renderer && renderer->Enabled()) {
                const Bounds box = renderer->WorldBounds();
                const bool sprite = dynamic_cast<const SpriteRenderer*>(renderer.Get()) != nullptr;
                outline->DrawBox(painter, *camera, box.center, box.Extents(), sprite ? outline->color : Color::BLACK);
            }
            for (const DebugBox& box : outline->bounds)
                outline->DrawBox(painter, *camera, box.center, box.halfSize, outline->color);
        }
        painter.PopClip();
    }
}

void DrawDebugBounds::DrawBox(Painter& painter, const Camera& camera, Vec3 center, Vec3 halfSize,
                              Color edgeColor) const {
    // The eight corners are projected once and shared, since each belongs to three edges. Their z
    // keeps the depth from the camera for the test below.
    std::array<Vec3, 8> onScreen = Corners(center, halfSize);
    for (Vec3& corner : onScreen)
        corner = camera.WorldToScreenPoint(corner);
    for (const auto& [from, to] : EDGES) {
        // An edge that reaches behind the camera has no place on the screen.
        if (onScreen[from].z < camera.nearClip || onScreen[to].z < camera.nearClip) continue;
        DebugLines::DrawSegment(painter, Vec2(onScreen[from]), Vec2(onScreen[to]), edgeColor, LINE_WIDTH);
    }
}

}
