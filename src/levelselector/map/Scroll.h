#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace WendraGame {

class BoxCollider;
class Material;
class Mesh;
class MeshRenderer;

/// One piece of the paper: the left end, or a strip of the middle.
class ScrollSegment : public Component {
public:
    WENDRA_NESTED_ENUM(SegmentType, int32_t, LeftEnd, Center);

    static void Describe(Description<ScrollSegment>& d);

    SegmentType Type() const { return type; }
    void SetType(SegmentType value);
    float Width() const { return width; }
    float Height() const { return height; }
    void SetWidth(float value);
    void SetHeight(float value);
    void SetSize(float newWidth, float newHeight);
    /// The texture's width over its height in whole numbers; 1 without one.
    float GetTextureAspect(SegmentType segmentType) const;

    std::shared_ptr<Material> leftEndMaterial;
    std::shared_ptr<Material> centerMaterial;

private:
    void OnCreate() override;
    void UpdateMesh();
    static std::shared_ptr<Mesh> CreatePaperMesh(float w, float h, float aspect);
    static void UpdatePaperMeshSize(Mesh& mesh, float w, float h, float aspect);

    SegmentType type = SegmentType::Center;
    float width = 0, height = 0;
    Ref<MeshRenderer> meshRenderer;

    /// Every full piece shares the first, every partial piece the second.
    static inline std::shared_ptr<Mesh> fullSegmentMesh, partialSegmentMesh;
};

/// Tangents for meshes that a detail map may light.
namespace TangentSolver {
/// From the normals alone, with the texture's u along x.
void SolveSimple(Mesh& mesh);
/// From the triangles, positions and texture coordinates.
void Solve(Mesh& mesh);
}

/// The paper map that unrolls to the right: a fixed left end, the last three strips of paper (the last one cut to
/// the unrolled length), a collider over the unrolled paper for taps, and the roll, which moves with the paper's edge
/// and turns as if the paper came off it. Distances run along the scroll's own x from where the left end stops.
class Scroll : public Component {
public:
    static constexpr int MAX_VISIBLE_SEGMENTS = 3;

    static void Describe(Description<Scroll>& d);

    float TargetDistance() const { return distanceRolled; }
    /// Tweened at `rollingSpeed` with `animateRolling`, at once without.
    void SetTargetDistance(float value);
    float CurrentDistance() const { return lastDistance; }
    /// Throws for a negative distance.
    void SetCurrentDistance(float value);
    /// The roll's box, where its tube is now.
    Bounds BarBounds() const;
    const std::vector<Ref<ScrollSegment>>& Segments() const { return scrollSegments; }
    float SegmentWidth() const { return maxScrollSegmentWidth; }
    /// Where along the scroll's x the paper that exists now runs without a break: from the left end, or from the
    /// first of the last segments once those before it are gone, to the distance rolled.
    Vec2 PaperSpan() const;

    float paperHeight = 10;
    float rollingSpeed = 4;
    bool animateRolling = true;
    Ref<SceneObject> scrollBarObject;
    Ref<ScrollSegment> scrollSegmentPrefab;
    float scrollBarRadius = 1;

private:
    void OnCreate() override;
    void HandleRolling();
    Ref<ScrollSegment> MakeSegment();

    float distanceRolled = 0;
    Ref<SceneObject> scrollObjectGroup;
    std::vector<Ref<ScrollSegment>> scrollSegments;
    Ref<ScrollSegment> scrollEndSegment;
    float maxScrollSegmentWidth = 1;
    float lastDistance = 0;
    Ref<SceneObject> barTube;
    Bounds barBounds;
    Tween scrollTween;
    Ref<BoxCollider> boxCollider;
};

}
