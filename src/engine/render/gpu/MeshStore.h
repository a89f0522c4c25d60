#pragma once

#include "engine/render/gpu/Handle.h"
#include "engine/render/mesh/Mesh.h"

#include <optional>
#include <span>
#include <unordered_map>

namespace WendraGame::gpu {

/// The meshes in graphics memory. Each is sent there when it is bound and has changed, and is dropped after a while
/// without use, so meshes need not know of the store.
class MeshStore {
public:
    /// How many triangles each box of `PiecesOf` holds.
    static constexpr int TRIANGLES_PER_PIECE = 256;
    /// How many each box of `SmallPiecesOf` holds: a ring or two of a tube, a strip of a sheet.
    static constexpr int TRIANGLES_PER_SMALL_PIECE = 8;

    /// Returns how many of the mesh's triangle indices are there to draw.
    int Bind(const Mesh& mesh);
    /// The local box of each run of `TRIANGLES_PER_PIECE` triangles in the order of the mesh's indices, the last run
    /// perhaps shorter: what a part of the screen needs of a large mesh. As of the last `Bind`.
    std::span<const Bounds> PiecesOf(const Mesh& mesh) const;
    /// The same for runs of `TRIANGLES_PER_SMALL_PIECE`, of a mesh of more than one such run: boxes that follow a
    /// long, thin or curved shape closely, where its edges may be. Found when first asked for.
    std::span<const Bounds> SmallPiecesOf(const Mesh& mesh);
    /// Whether all the mesh's normals are the same: a flat surface, which the sun and the sky light alike all over. As
    /// of the last `Bind`.
    bool IsFlat(const Mesh& mesh) const;
    /// Draws the bound mesh's triangles of those indices, in their order, and keeps its own bound for what follows.
    void DrawChosen(const Mesh& mesh, std::span<const std::uint32_t> indices);
    void EndFrame();
    void Clear() { entries.clear(); }

private:
    struct Entry {
        VertexArray layout;
        Buffer vertices;
        Buffer indices;
        int indexCount = 0;
        std::vector<Bounds> pieces;
        std::optional<std::vector<Bounds>> smallPieces;
        bool flat = false;
        std::uint64_t revision = 0;
        int idleFrames = 0;
    };

    static void Upload(const Mesh& mesh, Entry& entry);
    /// The local box of each run of `triangles` triangles, if the mesh has more than one.
    static std::vector<Bounds> BoxesOfRuns(const Mesh& mesh, int triangles);

    /// The keys are never followed; a new mesh at an old address has another revision.
    std::unordered_map<const Mesh*, Entry> entries;
    Buffer chosen;
    GLsizeiptr chosenBytes = 0;
};

}
