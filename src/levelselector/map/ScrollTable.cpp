/*
 * Cuts a rectangular hole in a flat mesh where the paper of a Scroll covers it. After each frame's
 * updates Hole works out the covered box in the table's own space, and only a changed box leads to
 * Cut, which fills a second mesh and hands it to the renderer. The original mesh is kept untouched
 * as the source for each cut and is put back when the component is disabled or no hole is left.
 */
#include "levelselector/map/ScrollTable.h"

#include "engine/render/mesh/Mesh.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "levelselector/map/Scroll.h"

#include <array>

namespace WendraGame {

WENDRA_COMPONENT(ScrollTable);

namespace {

/// A flat mesh's picture coordinates at a place on it, in x and z, as its first triangle lays them.
struct PictureOnFlat {
    // Finds the one linear map that takes the triangle's two edges to their steps in the picture.
    // If 10 units along x cover the picture's width and 10 along z its height, perPlace scales by
    // 0.1 and a place (5, 2) from the origin gives (0.5, 0.2). The first triangle must have an
    // area, and the rest of the mesh must follow the same map.
    explicit PictureOnFlat(const Mesh& mesh) {
        const auto corner = [&](size_t entry) { return mesh.triangles.at(entry); };
        const auto [a, b, c] = std::array{corner(0), corner(1), corner(2)};
        origin = Vec2(mesh.vertices.at(a).x, mesh.vertices.at(a).z);
        at = mesh.uvs.at(a);
        const glm::mat2 across(Vec2(mesh.vertices.at(b).x, mesh.vertices.at(b).z) - origin,
                               Vec2(mesh.vertices.at(c).x, mesh.vertices.at(c).z) - origin);
        perPlace = glm::mat2(mesh.uvs.at(b) - at, mesh.uvs.at(c) - at) * glm::inverse(across);
        upwards =
            glm::cross(mesh.vertices.at(b) - mesh.vertices.at(a), mesh.vertices.at(c) - mesh.vertices.at(a)).y > 0;
    }

    Vec2 operator()(Vec2 place) const { return at + perPlace * (place - origin); }

    Vec2 origin{0}, at{0};
    glm::mat2 perPlace{1};
    /// Whether the triangles turn so that their cross product points up: the side they show.
    bool upwards = true;
};

}

void ScrollTable::Describe(Description<ScrollTable>& d) {
    d.Field("scroll", &ScrollTable::scroll);
    d.Field("inset", &ScrollTable::inset);
}

void ScrollTable::OnCreate() {
    meshRenderer = GetComponent<MeshRenderer>();
    if (meshRenderer) whole = meshRenderer->mesh;
}

void ScrollTable::OnDisable() {
    if (meshRenderer && whole) meshRenderer->mesh = whole;
    // Forgetting the last hole makes the next late update after enabling cut again instead of
    // taking the hole as unchanged.
    cutAround = {};
}

void ScrollTable::OnLateUpdate() {
    if (!meshRenderer || !whole || whole->triangles.size() < 3 || whole->uvs.size() != whole->vertices.size()) return;
    const Rect hole = Hole();
    if (hole == cutAround) return;
    cutAround = hole;
    if (hole.width <= 0 || hole.height <= 0) {
        meshRenderer->mesh = whole;
        return;
    }
    Cut(hole);
}

// Takes the paper's four corners through world space into the table's and boxes them in x and z.
// The box matches the paper where their sides are parallel. Paper from 0 to 20 with an inset of
// 0.2 leaves 0.2 to 19.8, and the result is then clamped to the table.
Rect ScrollTable::Hole() const {
    if (!scroll) return {};
    const Vec2 span = scroll->PaperSpan();
    const float half = scroll->paperHeight / 2;
    const Bounds table = whole->LocalBounds();
    Vec2 low(Math::INFINITE), high(-Math::INFINITE);
    for (const Vec2& corner : {Vec2(span.x, -half), Vec2(span.x, half), Vec2(span.y, -half), Vec2(span.y, half)}) {
        const Vec3 world = scroll->transform->TransformPoint(Vec3(corner, 0));
        const Vec3 place = transform->InverseTransformPoint(world);
        low = glm::min(low, Vec2(place.x, place.z));
        high = glm::max(high, Vec2(place.x, place.z));
    }
    low = glm::max(low + inset, Vec2(table.Min().x, table.Min().z));
    high = glm::min(high - inset, Vec2(table.Max().x, table.Max().z));
    if (!(low.x < high.x && low.y < high.y)) return {};
    return Rect::FromMinMax(low, high);
}

// Reuses one mesh for all cuts and lays it flat at the table's middle height. Normal and colour
// come from the first vertex of the whole mesh, so the table has to be uniform in both.
void ScrollTable::Cut(const Rect& hole) {
    if (!cut) {
        cut = std::make_shared<Mesh>();
        cut->name = whole->name;
    }
    const Bounds table = whole->LocalBounds();
    const PictureOnFlat picture(*whole);
    // A grid of three by three around the hole, less its middle: its corners are shared, so that no edge of one
    // square meets another in the middle, where the rasteriser might leave a pixel between them.
    const std::array<float, 4> xs{table.Min().x, hole.x, hole.Max().x, table.Max().x};
    const std::array<float, 4> zs{table.Min().z, hole.y, hole.Max().y, table.Max().z};
    cut->vertices.clear();
    cut->uvs.clear();
    for (const float z : zs) {
        for (const float x : xs) {
            cut->vertices.emplace_back(x, table.center.y, z);
            cut->uvs.push_back(picture(Vec2(x, z)));
        }
    }
    cut->normals.assign(cut->vertices.size(), whole->normals.empty() ? Math::UP : whole->normals.front());
    if (whole->colors.empty()) {
        cut->colors.clear();
    } else {
        cut->colors.assign(cut->vertices.size(), whole->colors.front());
    }
    cut->triangles.clear();
    for (std::uint32_t row = 0; row < 3; row++) {
        for (std::uint32_t column = 0; column < 3; column++) {
            // Where the hole reaches the table's rim, two grid lines coincide and the squares
            // between them have no area.
            const bool empty = xs[column] == xs[column + 1] || zs[row] == zs[row + 1];
            if ((row == 1 && column == 1) || empty) continue;
            // Vertices lie four to a row, so adding 4 moves to the same column at the next z.
            const std::uint32_t low = row * 4 + column, high = low + 4;
            if (picture.upwards) {
                // Going from low to high along z and then along x makes the cross product point
                // up. The other branch turns the other way, so the cut mesh shows the same side as
                // the whole one.
                cut->triangles.insert(cut->triangles.end(), {low, high, high + 1, low, high + 1, low + 1});
            } else {
                cut->triangles.insert(cut->triangles.end(), {low, high + 1, high, low, low + 1, high + 1});
            }
        }
    }
    cut->Changed();
    meshRenderer->mesh = cut;
}

}
