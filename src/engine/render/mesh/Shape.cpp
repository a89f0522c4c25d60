/*
 * Turns shape descriptions into meshes, first one shape at a time and then as parts joined into
 * one mesh. A single shape is painted, deformed, placed, mirrored and wrapped, in that order,
 * since each step works on the result of the one before. Joining parts groups them by material,
 * records blend shapes as offsets from each part's base form, and drops triangles that show in no
 * form. Vertex numbers tie offsets, skin ranges and triangles together, so the order in which
 * parts are measured, pruned and appended matters.
 */
#include "engine/render/mesh/Shape.h"

#include "engine/base/Exceptions.h"
#include "engine/render/mesh/Surfaces.h"

namespace WendraGame {

namespace {

/// Where taper and bend take a point of a surface with the given bounds.
Vec3 Deformed(Vec3 point, const Shape& shape, const Bounds& bounds) {
    // Height is measured from the middle, so a taper of 0.25 leaves the top 0.75 as wide and makes
    // the bottom 1.25 as wide.
    const float up = point.y - bounds.center.y;
    const float width = 1 - shape.taper * up / bounds.Extents().y;
    point *= Vec3(width, 1, width);
    if (shape.bend == 0) return point;

    // The centre line keeps its length as an arc: height 2 bent by 180 degrees has radius 0.64,
    // and its top turns by 90 degrees one way, its bottom by 90 the other. A bend of 0 has
    // returned already, as it would divide by zero.
    const float radius = bounds.size.y / (shape.bend * Math::DEG_TO_RAD);
    const float arm = radius - point.x;
    return {radius - arm * std::cos(up / radius), bounds.center.y + arm * std::sin(up / radius), point.z};
}

/// Where a point goes when the xy plane is wrapped around an ellipsoid of those radii.
Vec3 Wrapped(Vec3 point, Vec3 radii) {
    // Distances along x and y become angles. The origin lands at the middle of the front, and a
    // negative z adds to the radii, which lifts the point off the surface.
    const float longitude = point.x / radii.x, latitude = point.y / radii.y;
    const Vec3 outward(std::sin(longitude) * std::cos(latitude), std::sin(latitude),
                       -std::cos(longitude) * std::cos(latitude));
    return outward * (radii - point.z);
}

/// Moves every vertex, and turns its normal as `move` turns the surface within `step` of it.
template <class Move>
void Warp(Mesh& mesh, float step, Move move) {
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        const Vec3 moved = move(mesh.vertices[i]);
        // Three small steps along the axes measure how `move` stretches space here; the columns
        // must stay in x, y, z order. The slopes start from the old vertex, so it is overwritten
        // last.
        const auto slope = [&](Vec3 axis) { return move(mesh.vertices[i] + axis * step) - moved; };
        const glm::mat3 slopes(slope(Math::RIGHT), slope(Math::UP), slope(Math::FORWARD));
        mesh.normals[i] = Math::Normalized(NormalMatrix(slopes / step) * mesh.normals[i]);
        mesh.vertices[i] = moved;
    }
}

void Deform(Mesh& mesh, const Shape& shape) {
    // Taken once before anything moves, so that all vertices are deformed against the same box. A
    // flat shape is left alone, because its height divides.
    const Bounds bounds = mesh.LocalBounds();
    if ((shape.taper == 0 && shape.bend == 0) || bounds.size.y <= 0) return;
    Warp(mesh, bounds.size.y * 0.01f, [&](Vec3 point) { return Deformed(point, shape, bounds); });
}

void Paint(Mesh& mesh, const Shape& shape) {
    const Bounds bounds = mesh.LocalBounds();
    for (const Vec3& vertex : mesh.vertices) {
        const float height = Math::InverseLerp(bounds.Min().y, bounds.Max().y, vertex.y);
        mesh.colors.push_back(Color32::From(shape.color * shape.gradient.Evaluate(height)));
    }
}

/// Fills in one part's stretch of a blend shape, which starts at vertex `first`.
void AddOffsets(BlendShape& blendShape, size_t first, const Mesh& base, const Mesh& form) {
    if (form.vertices.size() != base.vertices.size()) {
        throw ArgumentException(
            fmt::format("Blend shape '{}' changes the number of vertices: keep the segments and the "
                        "number of points, and do not start round, corner, bend or slice at none",
                        blendShape.name));
    }
    // Vertices of earlier parts without this blend shape get zero offsets. If a part names the
    // same blend shape twice, this cuts off the earlier offsets and the last form counts.
    blendShape.vertexOffsets.resize(first);
    blendShape.normalOffsets.resize(first);
    for (size_t i = 0; i < base.vertices.size(); i++) {
        blendShape.vertexOffsets.push_back(form.vertices[i] - base.vertices[i]);
        blendShape.normalOffsets.push_back(form.normals[i] - base.normals[i]);
    }
}

/// Whether the triangle has no area, as at a pole or a sharp edge, lies inside the sphere its shape is wrapped onto or
/// under the ground it stands in, or looks down on a shape only ever seen from above.
bool IsUnseen(const Mesh& form, const Shape& shape, size_t firstCorner) {
    const auto corner = [&](size_t offset) { return form.vertices[form.triangles[firstCorner + offset]]; };
    const Vec3 a = corner(0), b = corner(1), c = corner(2);
    // On the ellipsoid's surface this length is 1; the small margin keeps triangles that lie on
    // it.
    const auto sunk = [&](Vec3 point) { return shape.onto && glm::length(point * 2.0f / *shape.onto) < 0.993f; };
    const auto buried = [&](Vec3 point) {
        // With a level of 0.1 and a slope of 0.5 along x, the ground 2 units to the right of
        // `position` is at 1.1.
        const Vec2 along = Vec2(point.x, point.z) - Vec2(shape.position.x, shape.position.z);
        return shape.groundLevel && point.y < *shape.groundLevel + glm::dot(shape.groundSlope, along);
    };
    // Grows with the square of the size, as areas do, so the test works alike at any scale.
    const float flatness = Math::SqrMagnitude(form.LocalBounds().size) * 1e-7f;
    const Vec3 facing = glm::cross(b - a, c - a);
    // All three corners must be hidden, so a triangle that cuts through the surface stays. Upright
    // sides have a `facing.y` of 0 and stay too.
    return glm::length(facing) <= flatness || (sunk(a) && sunk(b) && sunk(c)) ||
           (buried(a) && buried(b) && buried(c)) || (shape.seenFromAbove && facing.y < 0);
}

/// Leaves out the vertices that no triangle has.
void DropUnusedVertices(Mesh& mesh) {
    // Holds -1 for an unused vertex and 0 for a used one, until the loop below writes its new
    // number. Order is kept, but blend shapes and skin ranges are not renumbered here.
    std::vector<std::int64_t> moved(mesh.vertices.size(), -1);
    for (const std::uint32_t index : mesh.triangles)
        moved[index] = 0;
    Mesh kept;
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        if (moved[i] < 0) continue;
        moved[i] = static_cast<std::int64_t>(kept.vertices.size());
        kept.vertices.push_back(mesh.vertices[i]);
        if (i < mesh.normals.size()) kept.normals.push_back(mesh.normals[i]);
        if (i < mesh.uvs.size()) kept.uvs.push_back(mesh.uvs[i]);
        if (i < mesh.colors.size()) kept.colors.push_back(mesh.colors[i]);
        if (i < mesh.tangents.size()) kept.tangents.push_back(mesh.tangents[i]);
    }
    for (std::uint32_t& index : mesh.triangles)
        index = static_cast<std::uint32_t>(moved[index]);
    mesh.vertices = std::move(kept.vertices);
    mesh.normals = std::move(kept.normals);
    mesh.uvs = std::move(kept.uvs);
    mesh.colors = std::move(kept.colors);
    mesh.tangents = std::move(kept.tangents);
    mesh.Changed();
}

/// Leaves out the triangles that show in none of the part's forms: without a graphics card, each one costs.
void Prune(Mesh& base, const std::vector<Mesh>& forms, const MeshPart& part) {
    std::vector<std::uint32_t> kept;
    for (size_t first = 0; first < base.triangles.size(); first += 3) {
        bool unseen = IsUnseen(base, part.shape, first);
        for (const Mesh& form : forms) {
            // One form that shows the triangle is enough to keep it, and so is a form with too few
            // triangles to compare. Ground and sphere are those of the base shape for every form.
            unseen = unseen && first < form.triangles.size() && IsUnseen(form, part.shape, first);
        }
        if (!unseen) kept.insert(kept.end(), base.triangles.begin() + first, base.triangles.begin() + first + 3);
    }
    base.triangles = std::move(kept);
}

void AddPart(Mesh& mesh, const MeshPart& part) {
    Mesh base = BuildMesh(part.shape);
    std::vector<Mesh> forms;
    for (const auto& [name, form] : part.blendShapes) {
        forms.push_back(BuildMesh(form));
        // The mesh's vertex count is where this part will begin, so offsets must be added before
        // the part is appended.
        AddOffsets(mesh.blendShapes[mesh.BlendShapeIndex(name)], mesh.vertices.size(), base, forms.back());
    }
    Prune(base, forms, part);
    // Dropping vertices renumbers them, which would part them from their offsets, so a part with
    // blend shapes keeps them all.
    if ((part.shape.seenFromAbove || part.shape.groundLevel) && forms.empty()) DropUnusedVertices(base);
    // Counted after the drop and before the append: a part of 24 vertices joining 100 gets the
    // range from 100, 24 long.
    if (!part.follows.empty()) mesh.skinRanges.push_back({mesh.vertices.size(), base.vertices.size(), part.follows});
    mesh.Append(base);
}

}

Mesh BuildMesh(const Shape& shape) {
    Mesh surface = BuildSurface(shape);
    surface.Changed();
    // Painting comes before deforming, so the gradient follows the height of the straight shape,
    // not the bent one.
    Paint(surface, shape);
    Deform(surface, shape);

    const Mat4 placement = Math::TRS(shape.position, shape.rotation, shape.scale);
    Mesh mesh;
    mesh.name = EnumName(shape.kind);
    mesh.Append(surface, placement);
    // The flip is applied after the placement, so a shape at x = 2 gets its copy at x = -2.
    if (shape.mirror) mesh.Append(surface, Math::TRS(Math::ZERO, Math::NO_ROTATION, {-1, 1, 1}) * placement);
    // `onto` is a full size, so half of it gives the radii. With a size of 2, a point at x = 1.57
    // lands on the right-hand side.
    if (shape.onto) Warp(mesh, shape.onto->y * 0.002f, [&](Vec3 point) { return Wrapped(point, *shape.onto / 2.0f); });
    mesh.Changed();
    return mesh;
}

Mesh BuildMesh(std::span<const MeshPart> parts) {
    Mesh mesh;
    int lastMaterial = 0;
    for (const MeshPart& part : parts) {
        if (part.material < 0 || part.material > 15) throw ArgumentException("A part's material is from 0 to 15");
        lastMaterial = std::max(lastMaterial, part.material);
        for (const auto& [name, form] : part.blendShapes) {
            // Names are gathered before any part is added, so their numbers follow the order of
            // the parts and not of the materials.
            if (mesh.BlendShapeIndex(name) < 0) mesh.blendShapes.push_back({.name = name});
        }
    }
    for (int material = 0; material <= lastMaterial; material++) {
        // The first sub-mesh has no entry. A material without parts still gets one, which keeps
        // sub-mesh and material numbers equal: with materials 0 and 2, sub-mesh 1 is empty.
        if (material > 0) mesh.subMeshStarts.push_back(static_cast<int>(mesh.triangles.size()));
        for (const MeshPart& part : parts) {
            if (part.material == material) AddPart(mesh, part);
        }
    }
    for (BlendShape& blendShape : mesh.blendShapes) {
        // Parts added after the last one with this blend shape get zero offsets.
        blendShape.vertexOffsets.resize(mesh.vertices.size());
        blendShape.normalOffsets.resize(mesh.vertices.size());
    }
    mesh.Changed();
    return mesh;
}

}
