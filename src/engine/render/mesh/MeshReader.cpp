/*
 * Reads mesh descriptions from data trees and builds them, keeping recent results for reuse.
 * FromData writes the tree out as a key and returns a copy of the kept mesh if there is one;
 * otherwise ReadPart turns each map into a part, BuildMesh makes the mesh, and the same parts go
 * on to its coarser forms. The lock is held for a lookup or a store but not while building, so two
 * threads may build the same mesh, and the first to store it keeps its entry.
 */
#include "engine/base/Exceptions.h"
#include "engine/render/mesh/DetailLevels.h"
#include "engine/scene/Description.h"

#include <mutex>
#include <unordered_map>

namespace WendraGame {

namespace {

/// Scenes are loaded again and again, and each writes its meshes' shapes in place: building them took a tenth of a
/// robot's hour. A built mesh is kept by what its source says, word for word, so a source that differs in anything
/// builds anew; the caller gets a copy, which it may edit. The least recently used go once the whole passes the limit.
class BuiltMeshes {
public:
    static constexpr size_t LIMIT_BYTES = 24 << 20;

    static std::string KeyOf(const DataNode& node) {
        std::string key;
        AppendKey(key, node);
        return key;
    }

    std::optional<Mesh> Find(const std::string& key) {
        const std::scoped_lock lock(mutex);
        const auto found = meshes.find(key);
        if (found == meshes.end()) return std::nullopt;
        found->second.lastUse = ++uses;
        // Copied while the lock is held, so another thread cannot drop the entry meanwhile.
        return found->second.mesh;
    }

    void Keep(std::string key, const Mesh& mesh) {
        const std::scoped_lock lock(mutex);
        const size_t bytes = BytesOf(mesh) + key.size();
        // Such a mesh would not fit even alone, and storing it would empty the whole cache.
        if (bytes > LIMIT_BYTES) return;
        const auto [entry, added] = meshes.try_emplace(std::move(key), Entry{mesh, bytes, ++uses});
        if (!added) return;
        total += bytes;
        // The new entry has the latest use and fits within the limit alone, so the loop ends
        // before it reaches it.
        while (total > LIMIT_BYTES)
            DropLeastRecentlyUsed();
    }

private:
    struct Entry {
        Mesh mesh;
        size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };

    /// Lengths go before texts, so no two trees give the same key.
    static void AppendKey(std::string& key, const DataNode& node) {
        const auto append = [&](std::string_view text) {
            // The texts "ab" and "c" give 2:ab1:c, while "a" and "bc" give 1:a2:bc; without the
            // lengths both would read abc.
            key += std::to_string(text.size());
            key += ':';
            key += text;
        };
        key += static_cast<char>('0' + static_cast<int>(node.kind));
        append(node.key);
        append(node.text);
        key += '[';
        for (const DataNode& item : node.items)
            AppendKey(key, item);
        key += ']';
    }

    /// About what the mesh and its coarser forms hold.
    static size_t BytesOf(const Mesh& mesh) {
        size_t bytes = mesh.vertices.size() * sizeof(Vec3) + mesh.normals.size() * sizeof(Vec3) +
                       mesh.uvs.size() * sizeof(Vec2) + mesh.colors.size() * sizeof(Color32) +
                       mesh.tangents.size() * sizeof(Vec4) + mesh.triangles.size() * sizeof(std::uint32_t);
        for (const BlendShape& blendShape : mesh.blendShapes) {
            bytes += (blendShape.vertexOffsets.size() + blendShape.normalOffsets.size()) * sizeof(Vec3);
        }
        // Doubled as an allowance for the coarser forms, which are built on demand after this
        // count is taken.
        return bytes * 2;
    }

    // Needs the lock held and at least one entry, which Keep ensures by calling it only while
    // `total` is above the limit.
    void DropLeastRecentlyUsed() {
        const auto oldest =
            std::ranges::min_element(meshes, {}, [](const auto& entry) { return entry.second.lastUse; });
        total -= oldest->second.bytes;
        meshes.erase(oldest);
    }

    std::mutex mutex;
    std::unordered_map<std::string, Entry> meshes;
    size_t total = 0;
    std::uint64_t uses = 0;
};

BuiltMeshes builtMeshes;

/// Sets the shape's fields that the map names. The keys of a part itself are left to the caller.
void ReadShape(Shape& shape, const DataNode& map) {
    for (const DataNode& entry : map.AsMap()) {
        // ReadPart reads these three for a part; in a blend shape's entry they are passed over.
        if (entry.key == "material" || entry.key == "follows" || entry.key == "blendShapes") continue;
        const FieldInfo* field = Codec::RecordInfo<Shape>().FindField(entry.key);
        if (!field) entry.Fail("a shape has no '" + entry.key + "'");
        field->Read(&shape, entry, {});
    }
}

MeshPart ReadPart(const DataNode& node) {
    if (!node.Find("shape")) node.Fail("expected a 'shape'");
    MeshPart part;
    ReadShape(part.shape, node);
    if (const DataNode* material = node.Find("material")) Codec::Read(part.material, *material);
    if (const DataNode* follows = node.Find("follows")) Codec::Read(part.follows, *follows);
    if (const DataNode* blendShapes = node.Find("blendShapes")) {
        for (const DataNode& entry : blendShapes->AsMap()) {
            // Starts from a copy of the part's shape, so an entry names only what differs: radius
            // 1 and height 2 with an entry of height 3 give radius 1 and height 3. The part's own
            // shape must therefore be read first.
            ReadShape(part.blendShapes.emplace_back(entry.key, part.shape).second, entry);
        }
    }
    return part;
}

}

// The names are the keys that ReadShape accepts, so renaming one makes data that uses the old key
// fail.
void Shape::Describe(Description<Shape>& d) {
    d.Field("shape", &Shape::kind);
    d.Field("size", &Shape::size);
    d.Field("radius", &Shape::radius);
    d.Field("topRadius", &Shape::topRadius);
    d.Field("height", &Shape::height);
    d.Field("depth", &Shape::depth);
    d.Field("thickness", &Shape::thickness);
    d.Field("round", &Shape::round);
    d.Field("corner", &Shape::corner);
    d.Field("arc", &Shape::arc);
    d.Field("slice", &Shape::slice);
    d.Field("points", &Shape::points);
    d.Field("path", &Shape::path);
    d.Field("radii", &Shape::radii);
    d.Field("heights", &Shape::heights);
    d.Field("smooth", &Shape::smooth);
    d.Field("segments", &Shape::segments);
    d.Field("cornerLit", &Shape::cornerLit);
    d.Field("seenFromAbove", &Shape::seenFromAbove);
    d.Field("groundLevel", &Shape::groundLevel);
    d.Field("groundSlope", &Shape::groundSlope);
    d.Field("taper", &Shape::taper);
    d.Field("bend", &Shape::bend);
    d.Field("position", &Shape::position);
    d.Field("rotation", &Shape::rotation);
    d.Field("scale", &Shape::scale);
    d.Field("mirror", &Shape::mirror);
    d.Field("onto", &Shape::onto);
    d.Field("color", &Shape::color);
    d.Field("gradient", &Shape::gradient);
}

std::shared_ptr<Mesh> Mesh::LoadResource(const ResourceFile& file) {
    const auto mesh = std::make_shared<Mesh>(FromData(file.ReadData(), {}));
    // Set on the caller's copy: two files with the same content can share a kept mesh and still
    // carry their own names.
    mesh->name = file.Name();
    return mesh;
}

// The context is ignored, which is what lets the key be made from the node alone.
Mesh Mesh::FromData(const DataNode& node, const ReadContext&) {
    std::string key = BuiltMeshes::KeyOf(node);
    if (std::optional<Mesh> kept = builtMeshes.Find(key)) return std::move(*kept);
    std::vector<MeshPart> parts;
    for (const DataNode& part : node.IsList() ? std::span(node.items) : std::span(&node, 1)) {
        parts.push_back(ReadPart(part));
    }
    try {
        Mesh mesh = BuildMesh(parts);
        // The levels hold for the mesh's present revision, so no Changed or Moved may follow. Keep
        // comes after, so that the kept copy shares them.
        mesh.SetDetails(std::make_shared<DetailLevels>(std::move(parts)));
        builtMeshes.Keep(std::move(key), mesh);
        return mesh;
    } catch (const ArgumentException& problem) {
        // Reports the builder's complaint against the whole node, not against a single part.
        node.Fail(problem.what());
    }
}

}
