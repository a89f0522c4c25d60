#pragma once

#include "engine/render/gpu/Handle.h"
#include "engine/render/mesh/Mesh.h"

#include <unordered_map>

namespace WendraGame::gpu {

/// The meshes in graphics memory. Each is sent there when it is bound and has changed, and is dropped after a while
/// without use, so meshes need not know of the store.
class MeshStore {
public:
    /// Returns how many of the mesh's triangle indices are there to draw.
    int Bind(const Mesh& mesh);
    void EndFrame();
    void Clear() { entries.clear(); }

private:
    struct Entry {
        VertexArray layout;
        Buffer vertices;
        Buffer indices;
        int indexCount = 0;
        std::uint64_t revision = 0;
        int idleFrames = 0;
    };

    static void Upload(const Mesh& mesh, Entry& entry);

    /// The keys are never followed; a new mesh at an old address has another revision.
    std::unordered_map<const Mesh*, Entry> entries;
};

}
