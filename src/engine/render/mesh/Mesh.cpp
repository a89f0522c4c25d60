/*
 * Keeps a mesh's bounds and revision in step with its editable lists, and joins, cuts and
 * transforms meshes. Edits to the lists count once Changed or Moved has run: both end in
 * Remeasure, which checks the vertex count, takes a new revision and measures the box. Append and
 * RecalculateNormals call neither, so that is left to their caller. SplitIntoPieces sorts
 * triangles by the bounds of the last such call and finishes each piece with Changed.
 */
#include "engine/render/mesh/Mesh.h"

#include "engine/base/Exceptions.h"

#include <atomic>
#include <span>
#include <unordered_map>

#include <fmt/format.h>

namespace WendraGame {

namespace {

/// Joins two optional per-vertex lists, padding whichever is empty.
template <class T>
void AppendAttribute(std::vector<T>& own, size_t ownCount, const std::vector<T>& other, size_t otherCount, T blank) {
    if (own.empty() && other.empty()) return;
    // With 3 own vertices and 2 others, a list that only the other mesh has becomes 3 blanks and 2
    // values; one that only this mesh has becomes 3 values and 2 blanks.
    own.resize(ownCount, blank);
    own.insert(own.end(), other.begin(), other.end());
    own.resize(ownCount + otherCount, blank);
}

}

void Mesh::Changed() {
    verticesNamed = triangles.empty() ? 0 : size_t{*std::ranges::max_element(triangles)} + 1;
    Remeasure();
}

void Mesh::Moved() {
    Remeasure();
}

void Mesh::Remeasure() {
    // Thrown before the revision and bounds are touched, so both stay as they were.
    if (verticesNamed > vertices.size()) {
        throw OutOfRangeException(fmt::format("A triangle of mesh '{}' names a vertex that it does not have", name));
    }
    // One counter serves all meshes, atomic so that two threads cannot draw the same number. It
    // starts at 1, which leaves 0 to mean a mesh not yet measured.
    static std::atomic<std::uint64_t> lastRevision = 0;
    revision = ++lastRevision;

    Vec3 min = vertices.empty() ? Math::ZERO : vertices.front();
    Vec3 max = min;
    for (const Vec3& vertex : vertices) {
        min = glm::min(min, vertex);
        max = glm::max(max, vertex);
    }
    bounds = Bounds::FromMinMax(min, max);
}

void Mesh::SetDetails(std::shared_ptr<DetailLevels> levels) {
    details = std::move(levels);
    // Ties the levels to this revision, so they are set after Changed: a later Changed or Moved
    // makes Details return null.
    detailsRevision = revision;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Math::ZERO);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec3 first = vertices.at(triangles[i]);
        // Left unnormalized: its length is twice the triangle's area, so large faces sway a shared
        // corner more than slivers do.
        const Vec3 weighted = glm::cross(vertices.at(triangles[i + 1]) - first, vertices.at(triangles[i + 2]) - first);
        for (size_t corner = 0; corner < 3; corner++) {
            normals[triangles[i + corner]] += weighted;
        }
    }
    for (Vec3& normal : normals) {
        // The sum is zero for a vertex in no triangle, or where faces cancel out; normalizing it
        // would divide by zero.
        normal = glm::dot(normal, normal) > 0 ? glm::normalize(normal) : Math::BACK;
    }
}

void Mesh::Append(const Mesh& other, const Mat4& matrix) {
    const size_t ownCount = vertices.size();
    const size_t otherCount = other.vertices.size();
    AppendAttribute(normals, ownCount, other.normals, otherCount, Math::BACK);
    AppendAttribute(uvs, ownCount, other.uvs, otherCount, Vec2(0));
    AppendAttribute(colors, ownCount, other.colors, otherCount, Color32{});
    // Tangents would have to be solved again for the joined triangles.
    tangents.clear();
    for (const Vec3& vertex : other.vertices) {
        vertices.push_back(Math::MultiplyPoint(matrix, vertex));
    }

    const glm::mat3 normalMatrix = NormalMatrix(matrix);
    for (size_t i = ownCount; i < normals.size(); i++) {
        normals[i] = Math::Normalized(normalMatrix * normals[i]);
    }

    const bool mirrored = IsMirrored(matrix);
    for (size_t i = 0; i + 2 < other.triangles.size(); i += 3) {
        for (size_t corner = 0; corner < 3; corner++) {
            // After 4 own vertices the corners 0 1 2 become 4 5 6, or 6 5 4 when mirrored:
            // mirroring reverses the winding, which would turn the front away.
            triangles.push_back(ownCount + other.triangles[i + (mirrored ? 2 - corner : corner)]);
        }
    }
}

std::pair<int, int> Mesh::SubMeshRange(int subMesh) const {
    const int count = static_cast<int>(triangles.size());
    // With 18 entries and starts at 6 and 12, sub-mesh 1 is 6 to 12 and sub-mesh 2 is 12 to 18. A
    // number outside the sub-meshes throws from `at`.
    const int first = subMesh == 0 ? 0 : subMeshStarts.at(subMesh - 1);
    const int end = subMesh + 1 < SubMeshCount() ? subMeshStarts[subMesh] : count;
    return {Math::Clamp(first, 0, count), Math::Clamp(end, 0, count)};
}

int Mesh::BlendShapeIndex(std::string_view shapeName) const {
    const auto found = std::ranges::find(blendShapes, shapeName, &BlendShape::name);
    return found == blendShapes.end() ? -1 : static_cast<int>(found - blendShapes.begin());
}

namespace {

/// Gathers the triangles of one piece, numbering the vertices it takes anew.
struct PieceBuilder {
    const Mesh& whole;
    Mesh piece;
    std::unordered_map<std::uint32_t, std::uint32_t> renumbered;

    void AddTriangle(std::span<const std::uint32_t, 3> corners) {
        for (const std::uint32_t corner : corners) {
            // The count of vertices so far is the index that CopyVertex then fills: corners 7 8 9
            // become 0 1 2, and 9 8 10 after them become 2 1 3.
            const auto [entry, isNew] = renumbered.try_emplace(corner, piece.vertices.size());
            if (isNew) CopyVertex(corner);
            piece.triangles.push_back(entry->second);
        }
    }

    void CopyVertex(std::uint32_t index) {
        piece.vertices.push_back(whole.vertices[index]);
        if (!whole.normals.empty()) piece.normals.push_back(whole.normals[index]);
        if (!whole.uvs.empty()) piece.uvs.push_back(whole.uvs[index]);
        if (!whole.colors.empty()) piece.colors.push_back(whole.colors[index]);
    }
};

}

std::vector<Mesh> SplitIntoPieces(const Mesh& mesh, int columns, int rows) {
    if (columns < 1 || rows < 1) throw ArgumentException("A mesh is cut into at least one piece each way");
    std::vector<PieceBuilder> builders;
    builders.reserve(columns * rows);
    for (int i = 0; i < columns * rows; i++) {
        builders.push_back({mesh, {}, {}});
        builders.back().piece.name = fmt::format("{} {} {}", mesh.name, i % columns, i / columns);
    }
    const Bounds& bounds = mesh.LocalBounds();
    const auto cell = [&](float value, float min, float size, int count) {
        // A middle on the far edge comes out as `count` and is clamped into the last cell. An axis
        // without extent puts everything in cell 0.
        return size > 0 ? Math::Clamp(static_cast<int>((value - min) / size * count), 0, count - 1) : 0;
    };
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); subMesh++) {
        for (PieceBuilder& builder : builders) {
            // Written to every piece, even one that gets none of these triangles, so that sub-mesh
            // numbers still match their materials.
            if (subMesh > 0) builder.piece.subMeshStarts.push_back(static_cast<int>(builder.piece.triangles.size()));
        }
        const auto [first, end] = mesh.SubMeshRange(subMesh);
        for (int i = first; i + 2 < end; i += 3) {
            const std::span<const std::uint32_t, 3> corners(&mesh.triangles[i], 3);
            const Vec3 middle =
                (mesh.vertices.at(corners[0]) + mesh.vertices.at(corners[1]) + mesh.vertices.at(corners[2])) / 3.0f;
            const int column = cell(middle.x, bounds.Min().x, bounds.size.x, columns);
            const int row = cell(middle.z, bounds.Min().z, bounds.size.z, rows);
            builders[row * columns + column].AddTriangle(corners);
        }
    }
    std::vector<Mesh> pieces;
    for (PieceBuilder& builder : builders) {
        builder.piece.Changed();
        pieces.push_back(std::move(builder.piece));
    }
    return pieces;
}

// Two flipped axes make a turn, not a mirroring: the scale (-1, -1, 1) has determinant 1.
bool IsMirrored(const Mat4& matrix) {
    return glm::determinant(glm::mat3(matrix)) < 0;
}

glm::mat3 NormalMatrix(const Mat4& matrix) {
    // The cofactors, unlike the inverse, exist also for a shape that is squashed flat.
    const Vec3 x(matrix[0]), y(matrix[1]), z(matrix[2]);
    const glm::mat3 cofactors(glm::cross(y, z), glm::cross(z, x), glm::cross(x, y));
    const float longest = std::max({glm::length(cofactors[0]), glm::length(cofactors[1]), glm::length(cofactors[2])});
    // The scale (2, 1, 1) has cofactors 1, 2, 2 and gives 0.5, 1, 1. The sign undoes the flip that
    // a negative determinant puts into the cofactors. They are all zero for a shape squashed to a
    // line, which gets the identity.
    return longest > 0 ? cofactors * ((IsMirrored(matrix) ? -1 : 1) / longest) : glm::mat3(1);
}

}
