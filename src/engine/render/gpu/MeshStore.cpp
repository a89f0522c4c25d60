/*
 * Keeps a vertex array and its buffers for each mesh that is drawn, keyed by the mesh's address.
 * Bind comes first: it makes the entry, sends the mesh again when its revision has changed, and
 * leaves the vertex array bound, which DrawChosen relies on. A query about a mesh without an entry
 * finds nothing. EndFrame ages the entries and drops those long unused, so that a later Bind
 * starts afresh.
 */
#include "engine/render/gpu/MeshStore.h"

#include "engine/render/gpu/Device.h"
#include "engine/render/gpu/Shaders.h"

#include <algorithm>

namespace WendraGame::gpu {

namespace {

constexpr int MAX_IDLE_FRAMES = 300;

template <class T>
GLsizeiptr ByteSize(const std::vector<T>& values) {
    return values.size() * sizeof(T);
}

}

// A new entry has revision 0, so its first upload relies on the mesh's revision being another
// number. The vertex array is bound before Upload because it records the index buffer and the
// attribute layout set there.
int MeshStore::Bind(const Mesh& mesh) {
    Entry& entry = entries[&mesh];
    entry.idleFrames = 0;
    glBindVertexArray(entry.layout);
    if (entry.revision != mesh.Revision()) Upload(mesh, entry);
    // What a mesh without colours or normals gets; a draw that reads them from a buffer may spoil these.
    glVertexAttrib4f(COLOR, 1, 1, 1, 1);
    glVertexAttrib3f(NORMAL, 0, 0, -1);
    return entry.indexCount;
}

std::span<const Bounds> MeshStore::PiecesOf(const Mesh& mesh) const {
    const auto found = entries.find(&mesh);
    if (found == entries.end()) return {};
    return found->second.pieces;
}

bool MeshStore::IsFlat(const Mesh& mesh) const {
    const auto found = entries.find(&mesh);
    return found != entries.end() && found->second.flat;
}

std::span<const Bounds> MeshStore::SmallPiecesOf(const Mesh& mesh) {
    const auto found = entries.find(&mesh);
    if (found == entries.end()) return {};
    // An empty list that is present means the mesh has too few triangles, and is not worked out
    // again; Upload resets it.
    std::optional<std::vector<Bounds>>& pieces = found->second.smallPieces;
    if (!pieces) pieces = BoxesOfRuns(mesh, TRIANGLES_PER_SMALL_PIECE);
    return *pieces;
}

void MeshStore::DrawChosen(const Mesh& mesh, std::span<const std::uint32_t> indices) {
    Device& device = Device::Instance();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chosen);
    device.Fill(GL_ELEMENT_ARRAY_BUFFER, chosenBytes, std::as_bytes(indices));
    device.DrawTriangles(0, static_cast<int>(indices.size()));
    // The mesh's vertex array holds which indices it draws.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entries.at(&mesh).indices);
}

void MeshStore::EndFrame() {
    for (auto entry = entries.begin(); entry != entries.end();) {
        // The count rises before it is compared, so an entry goes at the 301st EndFrame after its
        // last Bind.
        entry = ++entry->second.idleFrames > MAX_IDLE_FRAMES ? entries.erase(entry) : std::next(entry);
    }
}

std::vector<Bounds> MeshStore::BoxesOfRuns(const Mesh& mesh, int triangles) {
    const auto indexCount = static_cast<int>(mesh.triangles.size());
    // For example, 600 triangles in runs of 256 are 1800 indices taken in steps of 768, which
    // gives boxes of 256, 256 and 88 triangles.
    const int runIndices = 3 * triangles;
    std::vector<Bounds> boxes;
    if (indexCount <= runIndices) return boxes;
    for (int first = 0; first < indexCount; first += runIndices) {
        Vec3 low(Math::INFINITE), high(-Math::INFINITE);
        for (int i = first; i < std::min(first + runIndices, indexCount); i++) {
            const std::uint32_t index = mesh.triangles[i];
            if (index >= mesh.vertices.size()) continue;
            low = glm::min(low, mesh.vertices[index]);
            high = glm::max(high, mesh.vertices[index]);
        }
        // A run with no usable index still gets a default box, so that box n stays the box of run
        // n.
        boxes.push_back(low.x <= high.x ? Bounds::FromMinMax(low, high) : Bounds{});
    }
    return boxes;
}

void MeshStore::Upload(const Mesh& mesh, Entry& entry) {
    entry.revision = mesh.Revision();
    entry.indexCount = static_cast<int>(mesh.triangles.size());
    entry.pieces = BoxesOfRuns(mesh, TRIANGLES_PER_PIECE);
    entry.smallPieces.reset();
    entry.flat = !mesh.normals.empty() &&
                 std::ranges::all_of(mesh.normals, [&](const Vec3& normal) { return normal == mesh.normals.front(); });
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, ByteSize(mesh.triangles), mesh.triangles.data(), GL_STATIC_DRAW);

    glBindBuffer(GL_ARRAY_BUFFER, entry.vertices);
    const GLsizeiptr size =
        ByteSize(mesh.vertices) + ByteSize(mesh.normals) + ByteSize(mesh.uvs) + ByteSize(mesh.colors);
    // Whole arrays follow one another in one buffer: with four vertices and all arrays present,
    // positions start at byte 0, normals at 48, UVs at 96 and colours at 128, of 144.
    glBufferData(GL_ARRAY_BUFFER, size, nullptr, GL_STATIC_DRAW);
    GLintptr offset = 0;
    const auto add = [&](Attribute attribute, const auto& values, int components, GLenum type) {
        // An array without exactly one value for each vertex is left out, and draws then read the
        // attribute's constant value, which Bind sets for colours and normals.
        if (values.empty() || values.size() != mesh.vertices.size()) return glDisableVertexAttribArray(attribute);
        glBufferSubData(GL_ARRAY_BUFFER, offset, ByteSize(values), values.data());
        glVertexAttribPointer(attribute, components, type, type != GL_FLOAT, 0, reinterpret_cast<void*>(offset));
        glEnableVertexAttribArray(attribute);
        offset += ByteSize(values);
    };
    add(POSITION, mesh.vertices, 3, GL_FLOAT);
    add(NORMAL, mesh.normals, 3, GL_FLOAT);
    add(UV, mesh.uvs, 2, GL_FLOAT);
    add(COLOR, mesh.colors, 4, GL_UNSIGNED_BYTE);
}

}
