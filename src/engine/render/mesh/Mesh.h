#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

struct DataNode;
class DetailLevels;
struct ReadContext;
struct ResourceFile;

/// Another form of a mesh, as offsets from its vertices and normals.
struct BlendShape {
    std::string name;
    std::vector<Vec3> vertexOffsets;
    std::vector<Vec3> normalOffsets;
};

/// Vertices that, when the mesh is skinned, follow only the bones whose names end in one of `follows`.
struct SkinRange {
    size_t first = 0;
    size_t count = 0;
    std::vector<std::string> follows;
};

/// Triangles, clockwise when seen from the front. Edit the lists freely, then call Changed.
class Mesh {
public:
    static constexpr std::string_view EXTENSIONS[] = {"mesh"};
    static std::shared_ptr<Mesh> LoadResource(const ResourceFile& file);
    /// From one shape or a list of them (Shape.h).
    static Mesh FromData(const DataNode& node, const ReadContext& context);

    /// Makes edits show, and measures the bounds again. Throws OutOfRangeException when a triangle names a vertex
    /// that is not there.
    void Changed();
    /// As Changed, for a mesh whose vertices and normals alone were edited since its last call of Changed: the
    /// triangles are not read again, only whether there are still as many vertices as they name.
    void Moved();
    /// Smooth normals from the triangles; vertices at one place keep their own.
    void RecalculateNormals();

    /// Adds the triangles of another mesh, moved by `matrix`, to the last sub-mesh. Blend shapes and tangents are
    /// left behind.
    void Append(const Mesh& other, const Mat4& matrix = Mat4(1));

    int SubMeshCount() const { return static_cast<int>(subMeshStarts.size()) + 1; }
    /// The first entry of `triangles` that belongs to a sub-mesh, and the one after its last.
    std::pair<int, int> SubMeshRange(int subMesh) const;

    /// -1 when there is none of that name.
    int BlendShapeIndex(std::string_view shapeName) const;

    /// As of the last call of Changed.
    const Bounds& LocalBounds() const { return bounds; }
    /// Differs after every call of Changed, and between meshes unless one is an unedited copy of the other.
    std::uint64_t Revision() const { return revision; }

    /// The coarser forms of a mesh made of shapes; none once the mesh has been edited.
    DetailLevels* Details() const { return detailsRevision == revision ? details.get() : nullptr; }
    /// For the mesh as it is now.
    void SetDetails(std::shared_ptr<DetailLevels> levels);

    std::string name;
    std::vector<Vec3> vertices;
    /// Each of these three is empty, or has an entry for every vertex.
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color32> colors;
    /// Empty, or one for every vertex: the direction in which the texture's u grows, and in w the handedness of the
    /// texture's v against it (1 or -1). Kept for lighting with detail maps; drawing does not read them.
    std::vector<Vec4> tangents;
    /// Three vertex indices to a triangle.
    std::vector<std::uint32_t> triangles;
    /// Where in `triangles` the second and later sub-meshes begin. Each sub-mesh has a material of its own.
    std::vector<int> subMeshStarts;
    std::vector<BlendShape> blendShapes;
    std::vector<SkinRange> skinRanges;

private:
    void Remeasure();

    Bounds bounds;
    std::uint64_t revision = 0;
    /// One more than the largest vertex index in `triangles` at the last call of Changed.
    size_t verticesNamed = 0;
    /// Shared by the unedited copies of the mesh.
    std::shared_ptr<DetailLevels> details;
    std::uint64_t detailsRevision = 0;
};

/// Cuts a mesh into a grid of pieces over its bounds in x and z, each triangle going to the piece that holds its
/// middle. Shared vertices are copied with their normals, so the pieces meet without a seam. Sub-meshes are kept;
/// blend shapes and skin ranges are left behind. Pieces that get no triangle are empty.
std::vector<Mesh> SplitIntoPieces(const Mesh& mesh, int columns, int rows);

/// Whether the transform turns things inside out, as a negative scale does.
bool IsMirrored(const Mat4& matrix);
/// What the transform does to normals, apart from their length.
glm::mat3 NormalMatrix(const Mat4& matrix);

}
