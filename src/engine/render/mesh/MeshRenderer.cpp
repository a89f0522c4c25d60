#include "engine/render/mesh/MeshRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/mesh/DetailLevels.h"
#include "engine/scene/Description.h"
#include "engine/scene/Transform.h"

#include <unordered_map>

namespace WendraGame {

WENDRA_COMPONENT(MeshRenderer);
WENDRA_COMPONENT(FigureDetail);

namespace {

/// The enabled ones, by their objects.
auto& enabledFigures = *new std::unordered_map<const SceneObject*, const FigureDetail*>;

/// The most by which the transform lengthens anything.
float StretchOf(const Mat4& matrix) {
    return std::max({glm::length(Vec3(matrix[0])), glm::length(Vec3(matrix[1])), glm::length(Vec3(matrix[2]))});
}

}

void FigureDetail::Describe(Description<FigureDetail>& d) {
    d.Field("height", &FigureDetail::height);
}

const FigureDetail* FigureDetail::Around(const SceneObject* object) {
    if (enabledFigures.empty()) return nullptr;
    for (; object; object = object->Parent().Get()) {
        if (const auto found = enabledFigures.find(object); found != enabledFigures.end()) return found->second;
    }
    return nullptr;
}

void FigureDetail::OnEnable() {
    enabledFigures[sceneObject.Get()] = this;
}

void FigureDetail::OnDisable() {
    if (const auto found = enabledFigures.find(sceneObject.Get());
        found != enabledFigures.end() && found->second == this)
        enabledFigures.erase(found);
}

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
    return IsPosed() ? &Posed(*mesh, wholePose) : mesh.get();
}

bool MeshRenderer::IsPosed() const {
    return SkinKey() != 0 || std::ranges::any_of(weights, [](float weight) { return weight != 0; });
}

const Mesh* MeshRenderer::DrawnMesh(const Painter& painter) const {
    DetailLevels* details = mesh ? mesh->Details() : nullptr;
    if (!details) return PosedMesh();
    // Light taken at the corners would be spread over larger triangles, which the eye would see.
    for (int subMesh = 0; subMesh < mesh->SubMeshCount(); subMesh++) {
        if (MaterialOf(subMesh).lightPerVertex) return PosedMesh();
    }
    // A mesh that bends with bones lies within its bones' boxes, which tell well enough how near it is: the whole of
    // it is then skinned only where it is drawn whole, not for its bounds each time a coarser form is drawn.
    Bounds bounds;
    if (boneCorners.empty()) {
        bounds = PosedMesh()->LocalBounds();
    } else {
        Vec3 low(Math::INFINITE), high(-Math::INFINITE);
        for (const Vec3& corner : boneCorners) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
        bounds = Bounds::FromMinMax(low, high);
    }
    // Kept while what it is chosen from stays the same, as it does for a still room seen from frame to frame.
    const Camera* camera = painter.CurrentCamera();
    const DetailChoice::From from{.details = details,
                                  .camera = camera,
                                  .cameraPose = camera ? camera->transform->LocalToWorld() : Mat4(1),
                                  .view = {painter.Size().y, camera && camera->orthographic ? 1.0f : 0.0f,
                                           camera ? camera->orthographicSize : 0, camera ? camera->fieldOfView : 0,
                                           camera ? camera->nearClip : 0},
                                  .version = transform->Version(),
                                  .bounds = bounds};
    if (detailChoice.from != from) {
        const bool sameForms = detailChoice.from.details == details;
        const float pixelsPerUnit = PixelsPerUnit(painter, from.bounds);
        const std::optional<float> figurePixels = FigurePixels(pixelsPerUnit);
        const float tolerance =
            figurePixels ? DetailLevels::FigureTolerance(*figurePixels, sameForms ? detailChoice.tolerance : 0)
                         : DetailLevels::TOLERANCE;
        const int step = DetailLevels::StepFor(pixelsPerUnit, sameForms ? detailChoice.step : std::nullopt, tolerance);
        detailChoice = {from, step, tolerance, details->AtStep(step)};
    }
    const Mesh* coarser = detailChoice.coarser;
    if (!coarser) return PosedMesh();
    return IsPosed() ? &Posed(*coarser, coarserPose) : coarser;
}

namespace {

/// How far along the view the nearest corner of the box lies, `toView` being a rigid move and scale (its last row
/// 0, 0, 0, 1): its depth row alone, summed as a whole product would sum it, gives the same number.
float NearestDepth(const Mat4& toView, const Bounds& box) {
    const Vec4 depth(toView[0].z, toView[1].z, toView[2].z, toView[3].z);
    const Vec3 low = box.Min();
    float nearest = Math::INFINITE;
    for (int corner = 0; corner < 8; corner++) {
        const Vec3 point = low + box.size * Vec3(corner & 1, corner >> 1 & 1, corner >> 2 & 1);
        nearest = std::min(nearest, (depth.x * point.x + depth.y * point.y) + (depth.z * point.z + depth.w));
    }
    return nearest;
}

}

float MeshRenderer::PixelsPerUnit(const Painter& painter, const Bounds& bounds) const {
    const Mat4& toWorld = transform->LocalToWorld();
    const float stretch = StretchOf(toWorld);
    const Camera* camera = painter.CurrentCamera();
    // Without a camera the view is in pixels.
    if (!camera) return stretch;
    const float pixelsHigh = painter.Size().y;
    if (camera->orthographic) return stretch * pixelsHigh / (2 * camera->orthographicSize);
    const Mat4 toView = camera->transform->WorldToLocal() * toWorld;
    const float nearest = NearestDepth(toView, bounds);
    return stretch * pixelsHigh / (2 * camera->HalfViewSize(std::max(nearest, camera->nearClip)).y);
}

std::optional<float> MeshRenderer::FigurePixels(float pixelsPerUnit) const {
    const FigureDetail* figure = FigureDetail::Around(sceneObject.Get());
    if (!figure) return std::nullopt;
    const float stretch = StretchOf(transform->LocalToWorld());
    if (!(stretch > 0)) return std::nullopt;
    // The figure lies about as far from the camera as each of its meshes.
    return figure->height * figure->shownAs * StretchOf(figure->transform->LocalToWorld()) * pixelsPerUnit / stretch;
}

MeshDrawing MeshRenderer::Drawing(const Mesh& shown, int subMesh) const {
    return {.mesh = shown,
            .subMesh = subMesh,
            .material = MaterialOf(subMesh),
            .toWorld = transform->LocalToWorld(),
            .tint = color,
            .layer = sceneObject->layer,
            .receiveShadows = receiveShadows,
            .castShadows = castShadows,
            .boneCorners = boneCorners};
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
    if (color.a <= 0 || !mesh) return;
    if (mesh->Revision() == 0) mesh->Changed();
    boneCorners.clear();
    BoneCorners(boneCorners, nullptr);
    // Skinning a figure would be most of the work of a painter that follows it by its bones alone, as the frame
    // pacer's probe does on every frame that may be drawn: it is given the mesh unposed.
    const auto followedByBones = [&] {
        for (int subMesh = 0; subMesh < mesh->SubMeshCount(); subMesh++)
            if (!painter.FollowsByBones(Drawing(*mesh, subMesh))) return false;
        return true;
    };
    const Mesh* shown = !boneCorners.empty() && followedByBones() ? mesh.get() : DrawnMesh(painter);
    if (!shown) return;
    for (int subMesh = 0; subMesh < shown->SubMeshCount(); subMesh++)
        painter.DrawMesh(Drawing(*shown, subMesh));
}

const Material& MeshRenderer::MaterialOf(int subMesh) const {
    static const Material standard;
    const Material* material = SharedMaterial(subMesh).get();
    return material ? *material : standard;
}

const Mesh& MeshRenderer::Posed(const Mesh& source, Pose& pose) const {
    const std::uint64_t skinKey = SkinKey();
    if (pose.source == &source && pose.revision == source.Revision() && pose.skinKey == skinKey &&
        pose.weights == weights)
        return pose.mesh;
    // A pose of the same source keeps the triangles that the first one checked.
    const bool fresh = pose.source != &source || pose.revision != source.Revision();
    if (fresh) {
        pose.source = &source;
        pose.revision = source.Revision();
        pose.mesh = source;
        pose.mesh.blendShapes = {};
    }
    pose.skinKey = skinKey;
    pose.weights = weights;
    pose.mesh.vertices = source.vertices;
    pose.mesh.normals = source.normals;

    const auto add = [](std::vector<Vec3>& values, const std::vector<Vec3>& offsets, float amount) {
        for (size_t i = 0; i < std::min(values.size(), offsets.size()); i++) {
            values[i] += offsets[i] * amount;
        }
    };
    for (size_t shape = 0; shape < std::min(weights.size(), source.blendShapes.size()); shape++) {
        if (weights[shape] == 0) continue;
        add(pose.mesh.vertices, source.blendShapes[shape].vertexOffsets, weights[shape] / 100);
        add(pose.mesh.normals, source.blendShapes[shape].normalOffsets, weights[shape] / 100);
    }
    if (skinKey != 0) Skin(source, pose.mesh);
    if (fresh) {
        pose.mesh.Changed();
    } else {
        pose.mesh.Moved();
    }
    return pose.mesh;
}

}
