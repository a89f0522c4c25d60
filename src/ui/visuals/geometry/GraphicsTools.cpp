/*
 * Builds lines, curves and rectangles out of single quads for a painter, and outlines for
 * debugging out of scene objects. A curve is cut into straight lines, each line is widened into a
 * quad, and DrawQuad gives the corners their texture coordinates and colour. The painter functions
 * keep nothing between calls, while the debug outline lives in the scene until its time is up.
 */
#include "ui/visuals/geometry/GraphicsTools.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {
namespace {

// Corners must go round the quad, since each is paired with the texture coordinate at its index.
// For a line, u runs from 1 at pointA to 0 at pointB, and v runs across the width.
void DrawQuad(Painter& painter, const Brush& brush, const std::array<Vec2, 4>& corners, Color color) {
    constexpr Vec2 UVS[] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    std::array<Vertex, 4> quad;
    for (size_t i = 0; i < quad.size(); ++i)
        quad[i] = {Vec3(corners[i], 0), UVS[i], Color32::From(color)};
    painter.DrawQuads(brush, Mat4(1), quad);
}

}

namespace GraphicsTools {

void DrawLine(Painter& painter, Vec2 pointA, Vec2 pointB, Color color, float width) {
    constexpr float MIN_LENGTH = 0.001f;
    const Vec2 along = pointB - pointA;
    const float length = glm::length(along);
    // Also keeps the division by length below away from zero.
    if (length < MIN_LENGTH) return;
    // Perpendicular to the line and half its width long. From (0, 0) to (4, 0) at width 2 it is
    // (0, 1), so the corners are (0, -1), (0, 1), (4, 1) and (4, -1).
    const Vec2 side = Vec2(-along.y, along.x) / length * (width / 2);
    DrawQuad(painter, {}, {pointA - side, pointA + side, pointB + side, pointB - side}, color);
}

void DrawBezierLine(Painter& painter, Vec2 start, Vec2 startTangent, Vec2 end, Vec2 endTangent, Color color,
                    float width, int segments) {
    if (segments < 2) return;
    Vec2 previous = start;
    for (int i = 1; i <= segments; ++i) {
        const Vec2 next = CubeBezier(start, startTangent, end, endTangent, static_cast<float>(i) / segments);
        // The exchange passes the old point and stores the new one, so each line starts where the
        // last ended.
        DrawLine(painter, std::exchange(previous, next), next, color, width);
    }
}

// The four weights add up to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. At 0 and 1 the result
// is exactly start and end.
Vec2 CubeBezier(Vec2 start, Vec2 startTangent, Vec2 end, Vec2 endTangent, float t) {
    const float rest = 1 - t;
    return rest * rest * rest * start + 3 * rest * rest * t * startTangent + 3 * rest * t * t * endTangent +
           t * t * t * end;
}

void DrawRectangle(Painter& painter, const Rect& rect, Color color, const Material* material) {
    if (!material) {
        Log::Error("You have forgot to set a material.");
        return;
    }
    const Vec2 min = rect.Min();
    const Vec2 max = rect.Max();
    DrawQuad(painter, {.texture = material->texture.get(), .blend = material->blend},
             {min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)}, color * material->ShownColor());
}

}

void DebugDraw::DrawRect(const Rect& rect, Color color, float duration, float z) {
    constexpr float LINE_WIDTH = 0.01f;
    if (!Game::IsDebugBuild) return;
    const Vec2 min = rect.Min();
    const Vec2 max = rect.Max();
    LineRenderer& line = *SceneObject::Create("DebugRect")->AddComponent<LineRenderer>();
    // Listed in order round the rectangle; the loop adds the fourth side.
    line.positions = {{min, z}, {min.x, max.y, z}, {max, z}, {max.x, min.y, z}};
    line.loop = true;
    line.color = color;
    line.startWidth = line.endWidth = LINE_WIDTH;
    line.sortingLayer = SortingLayer::Top;
    Destroy(line.sceneObject, duration);
}

}
