#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/mesh/Mesh.h"

#include <array>
#include <optional>

namespace WendraGame {

class Camera;
class DetailLevels;

/// Draws a mesh, each sub-mesh with the material of the same number, and blends its blend shapes. With `color` less
/// than opaque, an opaque mesh fades.
class MeshRenderer : public Renderer {
public:
    static void Describe(Description<MeshRenderer>& d);

    Bounds LocalBounds() const override;
    int Queue() const override;

    /// Replaces `mesh`, on first use, with a copy that may be edited without changing other renderers.
    std::shared_ptr<Mesh> OwnMesh();
    /// The mesh in the form it has now, in the object's space; null when there is no mesh.
    const Mesh* PosedMesh() const;

    int BlendShapeCount() const;
    /// -1 when the mesh has none of that name.
    int BlendShapeIndex(std::string_view name) const;
    /// Weights run from 0 to 100. A shape that the mesh lacks has weight 0 and cannot be set.
    float BlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    /// May be shared with other renderers.
    std::shared_ptr<Mesh> mesh;

protected:
    void Draw(Painter& painter) override;

    /// 0 when there is nothing to skin; else a number that changes whenever Skin would give another result.
    virtual std::uint64_t SkinKey() const { return 0; }
    /// `posed` starts as a copy of `source`, which is the mesh or one of its coarser forms.
    virtual void Skin(const Mesh& source, Mesh& posed) const {}
    /// For a mesh that bends with bones: adds to `own` the corners of the box of each bone's vertices where the bone
    /// moves them now, in the object's space, and to `whole` (when given) those of the whole mesh moved by each bone.
    /// Returns how much of a vertex's weight, at most, comes from bones whose box does not hold it. Adds nothing for
    /// a mesh that does not bend, or that was never marked changed.
    virtual float BoneCorners(std::vector<Vec3>& own, std::vector<Vec3>* whole) const { return 0; }

private:
    /// A form of the mesh with the weights and the skin of some moment.
    struct Pose {
        const Mesh* source = nullptr;
        std::uint64_t revision = 0;
        std::uint64_t skinKey = 0;
        std::vector<float> weights;
        Mesh mesh;
    };

    const Material& MaterialOf(int subMesh) const;
    /// One sub-mesh of `shown`, a form of the mesh, as this renderer draws it.
    MeshDrawing Drawing(const Mesh& shown, int subMesh) const;
    bool IsPosed() const;
    /// `source` in the pose of now, kept in `pose` until that changes.
    const Mesh& Posed(const Mesh& source, Pose& pose) const;
    /// The form of the mesh to draw into the painter's view: a coarser one where it is small there.
    const Mesh* DrawnMesh(const Painter& painter) const;
    float PixelsPerUnit(const Painter& painter, const Bounds& bounds) const;
    /// How high the figure that the mesh belongs to shows, where a unit of the mesh is that many pixels long; null when
    /// it belongs to none.
    std::optional<float> FigurePixels(float pixelsPerUnit) const;

    std::vector<float> weights;
    std::weak_ptr<Mesh> ownMesh;

    /// The coarser form last chosen to draw, with what it was chosen from: the mesh's forms, the painter's camera and
    /// its view, and where the mesh lies; and the step of scales and the tolerance it was chosen for, which the next
    /// choice starts from.
    struct DetailChoice {
        struct From {
            const DetailLevels* details = nullptr;
            const Camera* camera = nullptr;
            Mat4 cameraPose{1};
            std::array<float, 5> view{};
            std::uint32_t version = 0;
            Bounds bounds;
            bool operator==(const From&) const = default;
        } from;
        std::optional<int> step;
        /// In pixels; 0 before the first choice.
        float tolerance = 0;
        const Mesh* coarser = nullptr;
    };

    mutable Pose wholePose;
    mutable Pose coarserPose;
    mutable DetailChoice detailChoice;
    /// What the last draw gave of BoneCorners.
    std::vector<Vec3> boneCorners;
};

/// On the top of a figure, such as a child's: the meshes on and below it take the coarser forms of a small figure
/// while the whole figure is small on the screen (DetailLevels).
class FigureDetail final : public Component {
public:
    static void Describe(Description<FigureDetail>& d);

    /// The innermost enabled one on or above the object, or null.
    static const FigureDetail* Around(const SceneObject* object);

    /// How high the figure stands, in the units of this object.
    float height = 1;
    /// The figure takes the forms of one this many times as high on the screen: less than 1 while it is seen only from
    /// the side and in motion, as a runner in a race is, where no eye follows its finest rims and corners.
    float shownAs = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// A mesh that bends with bones. It is bound to them in the pose they have when it is loaded or first given bones,
/// each vertex to the bones nearest it; a bone reaches to its children among the bones.
class SkinnedMeshRenderer final : public MeshRenderer {
public:
    static void Describe(Description<SkinnedMeshRenderer>& d);

    const std::vector<Ref<Transform>>& Bones() const { return bones; }
    /// The same number of bones as before take over the old ones' binding; any other number binds anew.
    void SetBones(std::vector<Ref<Transform>> newBones);

    /// The top of its armature; drawing does not depend on it.
    Ref<Transform> rootBone;

    /// From the box of what each bone moves, and of the blend shapes' offsets there, as the bones are now.
    Bounds OuterWorldBounds() const override;

protected:
    void OnWired() override;
    std::uint64_t SkinKey() const override;
    void Skin(const Mesh& source, Mesh& posed) const override;
    float BoneCorners(std::vector<Vec3>& own, std::vector<Vec3>* whole) const override;

private:
    struct Binding;
    /// The corners of the bones' boxes for one pose, kept until the pose changes.
    struct Corners {
        const Mesh* mesh = nullptr;
        std::uint64_t revision = 0;
        std::uint64_t skinKey = 0;
        std::vector<float> weights;
        std::vector<Vec3> own;
        std::vector<Vec3> whole;
        float traces = 0;
        /// The box, in the object's space, that holds every vertex posed so; empty when no bone moves any.
        std::optional<Bounds> outer;
    };

    /// What the pose in the object's own space depends on: the local pose of each bone and of every object between
    /// the bones and this one, up to the lowest that holds them all. Whatever moves that one, or anything above it,
    /// carries the whole figure along and leaves its pose in its own space as it was: a figure that rides a drifting
    /// balloon keeps its skin and its bones' boxes.
    struct OwnPose {
        struct Link {
            Ref<Transform> transform;
            const Transform* parent = nullptr;
            std::array<float, 10> local{};
        };
        /// The objects' versions when the pose was last found to be this one, and the key given to it.
        std::uint64_t versions = 0;
        std::uint64_t key = 0;
        const Binding* binding = nullptr;
        std::vector<const Transform*> bones;
        std::vector<Link> links;
    };

    void Bind();
    /// Null when the mesh is not bent by bones.
    const Corners* CornersOfPose() const;
    static std::optional<Bounds> OuterBox(const Corners& pose);
    /// A key that changes whenever the pose in the world may have changed.
    std::uint64_t VersionsKey() const;
    bool KeepsOwnPose() const;
    void NoteOwnPose() const;

    std::vector<Ref<Transform>> bones;
    std::shared_ptr<Binding> binding;
    mutable OwnPose ownPose;
    mutable Corners corners;
    /// Room for what each bone does to the mesh, reused by every pose.
    mutable std::vector<Mat4> moves;
};

}
