/*
 * Unrolls a strip of paper by a distance: Scroll turns that distance into a row of ScrollSegment
 * pieces, a collider and the pose of the roll, and each piece fits a flat quad and its texture
 * coordinates to its size. SetTargetDistance reaches SetCurrentDistance at once or through a
 * tween, and HandleRolling then rebuilds the row from lastDistance. OnCreate has to come first,
 * since it sets the strip width, the parent object and the roll's size that HandleRolling reads.
 * The two quad meshes are static and so shared between segments.
 */
#include "levelselector/map/Scroll.h"

#include "engine/base/Exceptions.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(ScrollSegment);
WENDRA_COMPONENT(Scroll);

void ScrollSegment::Describe(Description<ScrollSegment>& d) {
    d.Field("leftEndMaterial", &ScrollSegment::leftEndMaterial);
    d.Field("centerMaterial", &ScrollSegment::centerMaterial);
}

// Ends by setting the type to Center, so LeftEnd has to be chosen after this has run, as
// Scroll::OnCreate does once it has cloned the end piece.
void ScrollSegment::OnCreate() {
    meshRenderer = GetComponent<MeshRenderer>();
    for (const std::shared_ptr<Material>& material : {leftEndMaterial, centerMaterial})
        if (material) material->renderQueue = 2500;
    SetType(SegmentType::Center);
}

void ScrollSegment::SetType(SegmentType value) {
    type = value;
    if (meshRenderer)
        meshRenderer->SetSharedMaterial(value == SegmentType::LeftEnd  ? leftEndMaterial
                                        : value == SegmentType::Center ? centerMaterial
                                                                       : nullptr);
    UpdateMesh();
}

void ScrollSegment::SetWidth(float value) {
    if (value == width) return;
    width = value;
    UpdateMesh();
}

void ScrollSegment::SetHeight(float value) {
    if (value == height) return;
    height = value;
    UpdateMesh();
}

// Stores both sides before the one update, so that no mesh is fitted to a new width with the old
// height.
void ScrollSegment::SetSize(float newWidth, float newHeight) {
    width = newWidth, height = newHeight;
    UpdateMesh();
}

// The division drops the fraction: 1024 by 512 gives 2, and 300 by 200 gives 1. It reads nothing
// but the materials, which is why Scroll can ask the prefab before a segment exists.
float ScrollSegment::GetTextureAspect(SegmentType segmentType) const {
    const std::shared_ptr<Material>& material = segmentType == SegmentType::LeftEnd  ? leftEndMaterial
                                                : segmentType == SegmentType::Center ? centerMaterial
                                                                                     : nullptr;
    if (!material || !material->texture || material->texture->Height() == 0) return 1;
    return static_cast<float>(material->texture->Width() / material->texture->Height());
}

void ScrollSegment::UpdateMesh() {
    if (!meshRenderer || width == 0 || height == 0) return;
    const float aspect = GetTextureAspect(SegmentType::Center);
    if (type == SegmentType::Center && std::abs(width / height - aspect) >= 0.01f) {
        if (!partialSegmentMesh) partialSegmentMesh = CreatePaperMesh(width, height, aspect);
        // The partial mesh is one object for all segments, so it is refitted at each update, and
        // this changes what another partial piece draws. Within one scroll only the last strip can
        // be cut.
        UpdatePaperMeshSize(*partialSegmentMesh, width, height, aspect);
        meshRenderer->mesh = partialSegmentMesh;
        return;
    }
    // Built once, with the size of the piece that first needs it; later pieces take it unchanged.
    if (!fullSegmentMesh) fullSegmentMesh = CreatePaperMesh(width, height, aspect);
    meshRenderer->mesh = fullSegmentMesh;
}

std::shared_ptr<Mesh> ScrollSegment::CreatePaperMesh(float w, float h, float aspect) {
    if (w == 0 || h == 0) return nullptr;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Paper Mesh";
    mesh->vertices.resize(4);
    mesh->uvs.resize(4);
    mesh->triangles = {2, 1, 0, 3, 2, 0};
    UpdatePaperMeshSize(*mesh, w, h, aspect);
    return mesh;
}

// The quad starts at x 0, so a piece's position is its left edge. u is the share of the picture
// that fits: 5 wide and 10 high with an aspect of 2 gives 0.25, so a cut strip shows the left
// quarter instead of squeezing in the whole picture.
void ScrollSegment::UpdatePaperMeshSize(Mesh& mesh, float w, float h, float aspect) {
    const float u = w / h / aspect;
    mesh.vertices = {{0, -h / 2, 0}, {w, -h / 2, 0}, {w, h / 2, 0}, {0, h / 2, 0}};
    mesh.uvs = {{0, 0}, {u, 0}, {u, 1}, {0, 1}};
    mesh.normals.assign(4, Math::BACK);
    // Makes one tangent per normal, so the normals have to be assigned first.
    TangentSolver::SolveSimple(mesh);
    mesh.Changed();
}

namespace TangentSolver {

namespace {

// Takes from `along` its part in the normal's direction, which leaves the tangent at right angles
// to the normal. The fourth component is -1 where the texture is mirrored, that is, where normal
// cross along points against `handedness`.
Vec4 TangentFor(Vec3 normal, Vec3 along, Vec3 handedness) {
    const Vec3 tangent = Math::Normalized(along - glm::dot(normal, along) * normal);
    return {tangent, glm::dot(glm::cross(normal, along), handedness) < 0 ? -1.0f : 1.0f};
}

}

void SolveSimple(Mesh& mesh) {
    mesh.tangents.clear();
    // With the same vector for both directions the cross product is at right angles to it, so the
    // sign comes out as 1.
    for (const Vec3& normal : mesh.normals)
        mesh.tangents.push_back(TangentFor(normal, Math::RIGHT, Math::RIGHT));
}

// Solves for the directions in which u and v grow over each triangle and sums them at its corners,
// so a vertex shared by several triangles gets a blend. With edges along x and y and texture steps
// (1, 0) and (0, 1), r is 1, u is the first edge and v the second. Normals must exist for each
// vertex, or at() throws.
void Solve(Mesh& mesh) {
    std::vector<Vec3> first(mesh.vertices.size(), Vec3(0)), second(mesh.vertices.size(), Vec3(0));
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        const Vec3 e1 = mesh.vertices[b] - mesh.vertices[a], e2 = mesh.vertices[c] - mesh.vertices[a];
        const Vec2 d1 = mesh.uvs[b] - mesh.uvs[a], d2 = mesh.uvs[c] - mesh.uvs[a];
        const float r = 1 / (d1.x * d2.y - d2.x * d1.y);
        const Vec3 u = r * (d2.y * e1 - d1.y * e2), v = r * (d1.x * e2 - d2.x * e1);
        for (const uint32_t corner : {a, b, c})
            first[corner] += u, second[corner] += v;
    }
    mesh.tangents.clear();
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        mesh.tangents.push_back(TangentFor(mesh.normals.at(i), first[i], second[i]));
}

}

void Scroll::Describe(Description<Scroll>& d) {
    d.Field("paperHeight", &Scroll::paperHeight);
    d.Field("rollingSpeed", &Scroll::rollingSpeed);
    d.Field("animateRolling", &Scroll::animateRolling);
    d.Field("scrollBarObject", &Scroll::scrollBarObject);
    d.Field("scrollSegmentPrefab", &Scroll::scrollSegmentPrefab);
    d.Field("scrollBarRadius", &Scroll::scrollBarRadius);
    // Registered with its setter rather than as a field, so that a new value also rebuilds the
    // paper.
    d.Property("CurrentDistance", &Scroll::CurrentDistance, &Scroll::SetCurrentDistance);
}

void Scroll::OnCreate() {
    boxCollider = sceneObject->GetOrAddComponent<BoxCollider>();
    maxScrollSegmentWidth = scrollSegmentPrefab->GetTextureAspect(ScrollSegment::SegmentType::Center) * paperHeight;
    barTube = scrollBarObject->FindChild("Scroll Tube");
    const Ref<MeshRenderer> tube = barTube->GetComponent<MeshRenderer>();
    const Bounds meshBounds = tube && tube->mesh ? tube->mesh->LocalBounds() : Bounds{};
    barBounds = {meshBounds.center, Vec3(2 * scrollBarRadius, meshBounds.size.y * barTube->transform->WorldScale().y,
                                         2 * scrollBarRadius)};
    scrollObjectGroup = SceneObject::Create("Segments", sceneObject);
    scrollObjectGroup->transform->SetLocalPosition(Vec3(0));
    scrollEndSegment = MakeSegment();
    scrollEndSegment->SetType(ScrollSegment::SegmentType::LeftEnd);
    const float endWidth = paperHeight * scrollEndSegment->GetTextureAspect(ScrollSegment::SegmentType::LeftEnd);
    scrollEndSegment->SetSize(endWidth, paperHeight);
    // The end piece grows rightwards from its own origin, so placed at -endWidth it stops at x 0,
    // where the first strip begins.
    scrollEndSegment->transform->SetLocalPosition(Vec3(-endWidth, 0, 0));
    HandleRolling();
}

Ref<ScrollSegment> Scroll::MakeSegment() {
    const Ref<ScrollSegment> segment = Clone(scrollSegmentPrefab, scrollObjectGroup);
    segment->sceneObject->SetActive(true);
    segment->transform->SetRotation(transform->Rotation());
    return segment;
}

// Compares with the last target, not with the distance shown, so repeating a target leaves a
// running tween alone. A new target stops the old tween and starts from the distance reached: 8
// units at speed 4 take a time of 2.
void Scroll::SetTargetDistance(float value) {
    if (value == distanceRolled) return;
    distanceRolled = value;
    scrollTween.Stop();
    if (!animateRolling) {
        SetCurrentDistance(value);
        return;
    }
    scrollTween = TweenValue(
                      Ref<Object>(this), [this] { return lastDistance; },
                      [this](float distance) { SetCurrentDistance(distance); }, value,
                      std::abs(value - lastDistance) / rollingSpeed)
                      .Ease(Ease::CubicInOut);
}

void Scroll::SetCurrentDistance(float value) {
    if (value < 0) throw ArgumentException(fmt::format("Trying to set scroll to distance {}", value));
    if (value == lastDistance) return;
    lastDistance = value;
    HandleRolling();
}

// With strips 10 wide, a distance of 25 gives a count of 3 and a last width of 5. At 20 the
// remainder is 0 and stands for a whole last strip, hence the correction to w.
void Scroll::HandleRolling() {
    const float w = maxScrollSegmentWidth, distance = lastDistance;
    const int count = static_cast<int>(std::ceil(distance / w));
    float lastWidth = std::fmod(distance, w);
    if (lastWidth == 0) lastWidth = w;
    std::vector<Ref<ScrollSegment>> segments(count);
    for (int i = 0; i < count; ++i) {
        Ref<ScrollSegment> old = i < static_cast<int>(scrollSegments.size()) ? scrollSegments[i] : nullptr;
        // Strips too far behind the edge are destroyed but keep an empty entry, so an index still
        // gives the place w * i. With a count of 5, entries 0 and 1 are empty; rolling back makes
        // them anew.
        if (count - i > MAX_VISIBLE_SEGMENTS) {
            if (old) Destroy(old->sceneObject);
            continue;
        }
        const Ref<ScrollSegment> segment = old ? old : MakeSegment();
        segment->transform->SetLocalPosition(Vec3(w * i, 0, 0));
        segment->SetSize(i == count - 1 ? lastWidth : w, paperHeight);
        segments[i] = segment;
    }
    boxCollider->size = Vec3(lastWidth + w * std::max(0, count - 1), paperHeight, 0);
    boxCollider->center = Vec3(boxCollider->size.x / 2, 0, 0);
    // Rolling back lowers the count, and strips past it have to go before the list is replaced.
    for (size_t i = count; i < scrollSegments.size(); ++i)
        if (scrollSegments[i]) Destroy(scrollSegments[i]->sceneObject);
    scrollSegments = std::move(segments);

    const float circumference = 2 * Math::PI * barBounds.Extents().z;
    // One circumference of paper is one full turn, so half of it gives -180 degrees. The remainder
    // is taken first to keep the angle within a turn.
    scrollBarObject->transform->SetLocalRotation(
        Math::Euler(0, -360 * std::fmod(distance, circumference) / circumference, 0));
    Vec3 at = scrollBarObject->transform->LocalPosition();
    at.x = distance;
    scrollBarObject->transform->SetLocalPosition(at);
}

// With strips 10 wide and a distance of 45, entries 0 and 1 are empty and the span is 20 to 45.
// While the first strip exists, or none does yet, the span starts at the left end's outer edge.
Vec2 Scroll::PaperSpan() const {
    const auto first =
        std::ranges::find_if(scrollSegments, [](const Ref<ScrollSegment>& segment) { return !!segment; });
    if (first != scrollSegments.end() && first != scrollSegments.begin())
        return {maxScrollSegmentWidth * static_cast<float>(first - scrollSegments.begin()), lastDistance};
    return {scrollEndSegment ? scrollEndSegment->transform->LocalPosition().x : 0, lastDistance};
}

Bounds Scroll::BarBounds() const {
    return {barTube->transform->Position(), barBounds.size};
}

}
