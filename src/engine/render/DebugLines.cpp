/*
 * Collects timed world lines and draws them as flat quads over the main camera's picture. Show
 * registers DrawAll as an overlay, and the id it gets doubles as the on/off switch that Draw
 * checks before it stores a line. Each DrawAll first drops lapsed lines, then projects the rest to
 * screen pixels and hands them to DrawSegment.
 */
#include "engine/render/DebugLines.h"

#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Rendering.h"
#include "engine/routine/Time.h"

#include <array>

namespace WendraGame::DebugLines {
namespace {

constexpr float LINE_WIDTH = 2;

std::vector<Line> lines;
/// 0 while the view is off.
int overlay = 0;

void Forget() {
    // Strictly less, so a line for 0 seconds remains until realTime advances.
    std::erase_if(lines, [](const Line& line) { return line.until < Time::realTime; });
}

void DrawAll(Painter& painter) {
    Forget();
    const Ref<Camera> camera = Camera::Main();
    // With a target texture, the camera's pixels would be the texture's, not the screen's.
    if (!camera || camera->targetTexture || lines.empty()) return;
    painter.PushClip(camera->PixelRect(), Mat4(1));
    for (const Line& line : lines) {
        const Vec3 from = camera->WorldToScreenPoint(line.from);
        const Vec3 to = camera->WorldToScreenPoint(line.to);
        // A line that reaches behind the camera has no place on the screen.
        if (from.z < camera->nearClip || to.z < camera->nearClip) continue;
        DrawSegment(painter, Vec2(from), Vec2(to), line.color, LINE_WIDTH);
    }
    painter.PopClip();
}

}

void Draw(Vec3 from, Vec3 to, Color color, float seconds) {
    if (overlay == 0) return;
    lines.push_back({from, to, color, Time::realTime + seconds});
}

void Show(bool shown) {
    // Showing twice would otherwise add a second overlay and lose the first one's id.
    if (shown == (overlay != 0)) return;
    if (shown) {
        overlay = Rendering::AddOverlay(DrawAll);
        return;
    }
    Rendering::RemoveOverlay(std::exchange(overlay, 0));
    lines.clear();
}

bool Shown() {
    return overlay != 0;
}

const std::vector<Line>& Lines() {
    Forget();
    return lines;
}

void DrawSegment(Painter& painter, Vec2 from, Vec2 to, Color color, float width) {
    const Vec2 along = to - from;
    // Too short to have a direction; dividing by its length could give NaN.
    if (glm::length(along) < 0.01f) return;
    // For a step of (10, 0) and width 2 this is (0, 1): one pixel to each side.
    const Vec2 side = Vec2(-along.y, along.x) / glm::length(along) * (width / 2);
    const Color32 shade = Color32::From(color);
    const std::array<Vertex, 4> corners{{{Vec3(from - side, 0), {0, 0}, shade},
                                         {Vec3(to - side, 0), {1, 0}, shade},
                                         {Vec3(to + side, 0), {1, 1}, shade},
                                         {Vec3(from + side, 0), {0, 1}, shade}}};
    painter.DrawQuads({.depthTest = false}, Mat4(1), corners);
}

}
