/*
 * Turns a gradient into a strip of coloured quads and hands it to the object's MeshRenderer.
 * RowsOf first completes the list of keys, then GenerateMesh lays one pair of vertices per key
 * from top to bottom and joins neighbouring pairs, and SetupGradient installs the result with its
 * material. Colours between rows come from blending the vertex colours.
 */
#include "ui/visuals/geometry/GradientMesh.h"

#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

/// The keys, with the end colours stretched to the edges.
std::vector<GradientKey> RowsOf(const Gradient& gradient) {
    // Works on a copy, so the component's own gradient keeps its keys. A single key at 0.5 ends as
    // four rows at 0, 0.5, 0.5 and 1, all of one colour.
    std::vector<GradientKey> rows = gradient.keys;
    if (rows.empty()) rows.emplace_back();
    if (rows.size() == 1) rows.push_back(rows.front());
    if (rows.front().time > 0) rows.insert(rows.begin(), {0, rows.front().color});
    if (rows.back().time < 1) rows.push_back({1, rows.back().color});
    return rows;
}

}

WENDRA_COMPONENT(GradientMesh);

void GradientMesh::Describe(Description<GradientMesh>& d) {
    d.Field("gradient", &GradientMesh::gradient);
    d.Field("meshWidth", &GradientMesh::meshWidth);
    d.Field("meshHeight", &GradientMesh::meshHeight);
    d.Field("meshName", &GradientMesh::meshName);
    d.Field("customMaterial", &GradientMesh::customMaterial);
    d.Field("generateUVs", &GradientMesh::generateUVs);
}

std::shared_ptr<Mesh> GradientMesh::GenerateMesh(float halfWidth, float halfHeight, std::shared_ptr<Mesh> mesh) const {
    // A mesh passed in is emptied and refilled in place, so its other holders see the new shape.
    if (!mesh) mesh = std::make_shared<Mesh>();
    *mesh = Mesh();
    mesh->name = meshName;
    for (const GradientKey& row : RowsOf(gradient)) {
        // Time 0 gives halfHeight, 0.25 gives half of that, and 1 gives -halfHeight.
        const float y = halfHeight - 2 * halfHeight * row.time;
        mesh->vertices.insert(mesh->vertices.end(), {Vec3(-halfWidth, y, 0), Vec3(halfWidth, y, 0)});
        mesh->colors.insert(mesh->colors.end(), 2, Color32::From(row.color));
        if (generateUVs) mesh->uvs.insert(mesh->uvs.end(), {Vec2(0, 1 - row.time), Vec2(1, 1 - row.time)});
    }
    // Each step joins a row to the next, both triangles wound the same way. Three rows make six
    // vertices, so first takes 0 and 2, giving four triangles.
    for (uint32_t first = 0; first + 3 < mesh->vertices.size(); first += 2)
        mesh->triangles.insert(mesh->triangles.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
    mesh->RecalculateNormals();
    mesh->Changed();
    return mesh;
}

void GradientMesh::SetupGradient() {
    MeshRenderer& renderer = *sceneObject->GetOrAddComponent<MeshRenderer>();
    renderer.mesh = GenerateMesh(meshWidth / 2, meshHeight / 2);
    renderer.castShadows = renderer.receiveShadows = false;
    if (customMaterial) {
        renderer.SetSharedMaterial(customMaterial);
        return;
    }
    Material& plain = *renderer.OwnMaterial();
    plain.shading = Shading::Unlit;
    plain.fog = false;
}

}
