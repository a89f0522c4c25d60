#include "engine/render/mesh/MeshRenderer.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(MeshRenderer);

void MeshRenderer::Describe(Description<MeshRenderer>& d) {
    d.Base<Renderer>();
    d.Field("mesh", &MeshRenderer::mesh);
    d.Field("blendShapeWeights", &MeshRenderer::weights);
}

Bounds MeshRenderer::LocalBounds() const {
    const Mesh* posed = PosedMesh();
    return posed ? posed->LocalBounds() : Bounds();
}

int MeshRenderer::Queue() const {
    int queue = 0;
    for (int subMesh = 0; subMesh < (mesh ? mesh->SubMeshCount() : 1); subMesh++) {
        const Material& material = MaterialOf(subMesh);
        const bool fading = material.renderQueue < 0 && color.a * material.ShownColor().a < 1;
        queue = std::max(queue, fading ? RenderQueue::TRANSPARENT : material.Queue());
    }
    return queue;
}

std::shared_ptr<Mesh> MeshRenderer::OwnMesh() {
    if (!mesh || ownMesh.lock() != mesh) {
        mesh = std::make_shared<Mesh>(mesh ? *mesh : Mesh());
        ownMesh = mesh;
    }
    return mesh;
}

const Mesh* MeshRenderer::PosedMesh() const {
    if (!mesh) return nullptr;
    if (mesh->Revision() == 0) mesh->Changed();
    const std::uint64_t skinKey = SkinKey();
    if (skinKey == 0 && std::ranges::all_of(weights, [](float weight) { return weight == 0; })) return mesh.get();

    if (posedRevision != mesh->Revision() || posedSkinKey != skinKey || posedWeights != weights) {
        posedSkinKey = skinKey;
        posedWeights = weights;
        Pose();
    }
    return &posedMesh;
}

int MeshRenderer::BlendShapeCount() const {
    return mesh ? static_cast<int>(mesh->blendShapes.size()) : 0;
}

int MeshRenderer::BlendShapeIndex(std::string_view name) const {
    return mesh ? mesh->BlendShapeIndex(name) : -1;
}

float MeshRenderer::BlendShapeWeight(int index) const {
    return index >= 0 && index < std::ssize(weights) ? weights[index] : 0;
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) return;
    weights.resize(BlendShapeCount());
    weights[index] = weight;
}

void MeshRenderer::Draw(Painter& painter) {
    const Mesh* posed = PosedMesh();
    if (!posed || color.a <= 0) return;
    for (int subMesh = 0; subMesh < posed->SubMeshCount(); subMesh++) {
        painter.DrawMesh({.mesh = *posed,
                          .subMesh = subMesh,
                          .material = MaterialOf(subMesh),
                          .toWorld = transform->LocalToWorld(),
                          .tint = color,
                          .layer = sceneObject->layer,
                          .receiveShadows = receiveShadows,
                          .castShadows = castShadows});
    }
}

const Material& MeshRenderer::MaterialOf(int subMesh) const {
    static const Material standard;
    const Material* material = SharedMaterial(subMesh).get();
    return material ? *material : standard;
}

void MeshRenderer::Pose() const {
    if (posedRevision != mesh->Revision()) {
        posedRevision = mesh->Revision();
        posedMesh = *mesh;
        posedMesh.blendShapes = {};
    }
    posedMesh.vertices = mesh->vertices;
    posedMesh.normals = mesh->normals;

    const auto add = [](std::vector<Vec3>& values, const std::vector<Vec3>& offsets, float amount) {
        for (size_t i = 0; i < std::min(values.size(), offsets.size()); i++) {
            values[i] += offsets[i] * amount;
        }
    };
    for (size_t shape = 0; shape < std::min(weights.size(), mesh->blendShapes.size()); shape++) {
        if (weights[shape] == 0) continue;
        add(posedMesh.vertices, mesh->blendShapes[shape].vertexOffsets, weights[shape] / 100);
        add(posedMesh.normals, mesh->blendShapes[shape].normalOffsets, weights[shape] / 100);
    }
    if (posedSkinKey != 0) Skin(posedMesh);
    posedMesh.Changed();
}

}
