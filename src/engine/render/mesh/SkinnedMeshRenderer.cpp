#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"

#include <unordered_set>

namespace WendraGame {

WENDRA_COMPONENT(SkinnedMeshRenderer);

namespace {

constexpr int BONES_PER_VERTEX = 3;

/// A stretch of a bone, in the mesh's space at the time of binding.
struct BoneSegment {
    int bone;
    Vec3 from;
    Vec3 to;

    float SquaredDistanceTo(Vec3 point) const {
        const Vec3 span = to - from;
        const float along = Math::Clamp01(glm::dot(point - from, span) / std::max(glm::dot(span, span), 1e-12f));
        return Math::SqrMagnitude(from + span * along - point);
    }
};

struct Influence {
    int bone = 0;
    float weight = 0;
};

using Influences = std::array<Influence, BONES_PER_VERTEX>;

/// The nearest ancestor that is itself among the bones, or -1.
int ParentBone(const std::vector<Ref<Transform>>& bones, int bone) {
    for (Ref<Transform> above = bones[bone] ? bones[bone]->Parent() : nullptr; above; above = above->Parent()) {
        if (const auto found = std::ranges::find(bones, above); found != bones.end()) return found - bones.begin();
    }
    return -1;
}

std::vector<BoneSegment> Segments(const std::vector<Ref<Transform>>& bones, const std::vector<Vec3>& joints) {
    std::vector<BoneSegment> segments;
    for (int bone = 0; bone < std::ssize(bones); bone++) {
        const int parent = ParentBone(bones, bone);
        if (parent >= 0) segments.push_back({parent, joints[parent], joints[bone]});
    }
    // A bone with no children goes on in its parent's direction.
    for (int bone = 0; bone < std::ssize(bones); bone++) {
        if (std::ranges::count(segments, bone, &BoneSegment::bone) > 0) continue;
        const int parent = ParentBone(bones, bone);
        segments.push_back({bone, joints[bone], parent < 0 ? joints[bone] : joints[bone] * 2.0f - joints[parent]});
    }
    return segments;
}

/// The segments of the bones that the range follows; all of them when it names none that is there.
std::vector<BoneSegment> SegmentsOf(const SkinRange& range, const std::vector<BoneSegment>& segments,
                                    const std::vector<Ref<Transform>>& bones) {
    std::vector<BoneSegment> followed = segments;
    std::erase_if(followed, [&](const BoneSegment& segment) {
        const std::string name = bones[segment.bone] ? bones[segment.bone]->sceneObject->name : "";
        return std::ranges::none_of(range.follows, [&](const std::string& ending) { return name.ends_with(ending); });
    });
    return followed.empty() ? segments : followed;
}

/// Weights fall with the sixth power of the distance, so a joint blends over about the thickness of its limb.
Influences InfluencesAt(Vec3 vertex, const std::vector<BoneSegment>& segments, int boneCount) {
    std::vector<float> distances(boneCount, Math::INFINITE);
    for (const BoneSegment& segment : segments) {
        distances[segment.bone] = std::min(distances[segment.bone], segment.SquaredDistanceTo(vertex) + 1e-12f);
    }
    const float nearest = std::ranges::min(distances);
    Influences influences;
    float total = 0;
    for (Influence& influence : influences) {
        const auto next = std::ranges::min_element(distances);
        influence = {static_cast<int>(next - distances.begin()), std::pow(nearest / *next, 3.0f)};
        total += influence.weight;
        *next = Math::INFINITE;
    }
    for (Influence& influence : influences) {
        influence.weight /= total;
    }
    return influences;
}

}

/// Shared with clones, which may be made in any pose.
struct SkinnedMeshRenderer::Binding {
    /// From the mesh's space to each bone's.
    std::vector<Mat4> bindPoses;
    std::vector<BoneSegment> segments;
    /// For each vertex of a form of the mesh, by the form's revision: the mesh itself and the coarser form drawn.
    std::vector<std::pair<std::uint64_t, std::vector<Influences>>> influences;

    const std::vector<Influences>& InfluencesOf(const Mesh& source, const std::vector<Ref<Transform>>& bones);

    /// For each bone, the box of the vertices it moves by more than a trace, and of each blend shape's offsets to
    /// them (shape by shape, bone by bone), all in the mesh's space; the same for the whole mesh, and the most that
    /// the traces come to in a vertex. Of one form of the mesh, by its revision.
    struct Reach {
        static constexpr float TRACE = 0.01f;
        std::uint64_t revision = 0;
        std::vector<Vec3> low, high;
        std::vector<Vec3> shapeLow, shapeHigh;
        float traces = 0;
    };
    Reach reach;

    const Reach& ReachOf(const Mesh& source, const std::vector<Ref<Transform>>& bones);
};

const SkinnedMeshRenderer::Binding::Reach&
SkinnedMeshRenderer::Binding::ReachOf(const Mesh& source, const std::vector<Ref<Transform>>& bones) {
    if (reach.revision == source.Revision() && reach.revision != 0) return reach;
    const std::vector<Influences>& each = InfluencesOf(source, bones);
    // The whole mesh is the last bone's place.
    const size_t count = bones.size() + 1, shapes = source.blendShapes.size();
    Reach made{.revision = source.Revision(),
               .low = std::vector<Vec3>(count, Vec3(Math::INFINITE)),
               .high = std::vector<Vec3>(count, Vec3(-Math::INFINITE)),
               // A vertex that a shape leaves where it is, is offset by nothing.
               .shapeLow = std::vector<Vec3>(count * shapes, Vec3(0)),
               .shapeHigh = std::vector<Vec3>(count * shapes, Vec3(0))};
    for (size_t i = 0; i < std::min(source.vertices.size(), each.size()); i++) {
        float traces = 0;
        for (const Influence& influence : each[i]) {
            if (influence.weight <= Reach::TRACE) traces += influence.weight;
        }
        made.traces = std::max(made.traces, traces);
        for (const Influence influence :
             {each[i][0], each[i][1], each[i][2], Influence{static_cast<int>(count - 1), 1}}) {
            if (influence.weight <= Reach::TRACE) continue;
            const auto bone = static_cast<size_t>(influence.bone);
            made.low[bone] = glm::min(made.low[bone], source.vertices[i]);
            made.high[bone] = glm::max(made.high[bone], source.vertices[i]);
            for (size_t shape = 0; shape < shapes; shape++) {
                const std::vector<Vec3>& offsets = source.blendShapes[shape].vertexOffsets;
                if (i >= offsets.size()) continue;
                made.shapeLow[shape * count + bone] = glm::min(made.shapeLow[shape * count + bone], offsets[i]);
                made.shapeHigh[shape * count + bone] = glm::max(made.shapeHigh[shape * count + bone], offsets[i]);
            }
        }
    }
    reach = std::move(made);
    return reach;
}

const std::vector<Influences>& SkinnedMeshRenderer::Binding::InfluencesOf(const Mesh& source,
                                                                          const std::vector<Ref<Transform>>& bones) {
    constexpr size_t FORMS_KEPT = 3;
    const auto known = std::ranges::find(influences, source.Revision(), &decltype(influences)::value_type::first);
    if (known != influences.end()) return known->second;
    if (influences.size() == FORMS_KEPT) influences.erase(influences.begin());
    std::vector<Influences>& made = influences.emplace_back(source.Revision(), std::vector<Influences>{}).second;
    for (const Vec3& vertex : source.vertices) {
        made.push_back(InfluencesAt(vertex, segments, bones.size()));
    }
    for (const SkinRange& range : source.skinRanges) {
        const std::vector<BoneSegment> followed = SegmentsOf(range, segments, bones);
        for (size_t i = range.first; i < std::min(range.first + range.count, source.vertices.size()); i++)
            made[i] = InfluencesAt(source.vertices[i], followed, bones.size());
    }
    return made;
}

void SkinnedMeshRenderer::Describe(Description<SkinnedMeshRenderer>& d) {
    d.Base<MeshRenderer>();
    d.Field("bones", &SkinnedMeshRenderer::bones);
    d.Field("rootBone", &SkinnedMeshRenderer::rootBone);
    d.Field("binding", &SkinnedMeshRenderer::binding);
}

void SkinnedMeshRenderer::SetBones(std::vector<Ref<Transform>> newBones) {
    const bool keepsBinding = newBones.size() == bones.size();
    bones = std::move(newBones);
    if (!keepsBinding) Bind();
}

void SkinnedMeshRenderer::OnWired() {
    if (!binding || binding->bindPoses.size() != bones.size()) Bind();
}

void SkinnedMeshRenderer::Bind() {
    binding = std::make_shared<Binding>();
    std::vector<Vec3> joints;
    for (const Ref<Transform>& bone : bones) {
        binding->bindPoses.push_back(bone ? bone->WorldToLocal() * transform->LocalToWorld() : Mat4(1));
        joints.push_back(bone ? transform->InverseTransformPoint(bone->Position()) : Math::ZERO);
    }
    binding->segments = Segments(bones, joints);
}

std::uint64_t SkinnedMeshRenderer::VersionsKey() const {
    constexpr std::uint64_t HASH_FACTOR = 0x100000001B3;
    std::uint64_t key = transform->Version();
    for (const Ref<Transform>& bone : bones) {
        key = (key * HASH_FACTOR + reinterpret_cast<std::uintptr_t>(bone.Get())) * HASH_FACTOR;
        key += bone ? bone->Version() : 0;
    }
    return key;
}

std::uint64_t SkinnedMeshRenderer::SkinKey() const {
    if (bones.empty() || !binding) return 0;
    const std::uint64_t versions = VersionsKey();
    if (ownPose.key != 0 && ownPose.versions == versions) return ownPose.key;
    ownPose.versions = versions;
    if (ownPose.key == 0 || !KeepsOwnPose()) {
        NoteOwnPose();
        ownPose.key++;
    }
    return ownPose.key;
}

namespace {

std::array<float, 10> LocalPoseOf(const Transform& transform) {
    const Vec3 position = transform.LocalPosition();
    const Quat rotation = transform.LocalRotation();
    const Vec3 scale = transform.LocalScale();
    return {position.x, position.y, position.z, rotation.w, rotation.x,
            rotation.y, rotation.z, scale.x,    scale.y,    scale.z};
}

}

bool SkinnedMeshRenderer::KeepsOwnPose() const {
    if (ownPose.binding != binding.get() || ownPose.bones.size() != bones.size()) return false;
    for (size_t bone = 0; bone < bones.size(); bone++) {
        if (ownPose.bones[bone] != bones[bone].Get()) return false;
    }
    return std::ranges::all_of(ownPose.links, [](const OwnPose::Link& link) {
        return link.transform && link.transform->Parent().Get() == link.parent &&
               LocalPoseOf(*link.transform) == link.local;
    });
}

void SkinnedMeshRenderer::NoteOwnPose() const {
    ownPose.binding = binding.get();
    ownPose.bones.clear();
    ownPose.links.clear();
    const auto link = [&](Transform& object) {
        ownPose.links.push_back({.transform = &object, .parent = object.Parent().Get(), .local = LocalPoseOf(object)});
    };
    // The object itself and its ancestors, and how many of them, from itself up, lie below the lowest that holds
    // every bone: all of them where some bone has no ancestor in common with it.
    std::vector<Transform*> above;
    for (Transform* object = transform.Get(); object; object = object->Parent().Get())
        above.push_back(object);
    size_t below = 0;
    std::unordered_set<const Transform*> walked;
    for (const Ref<Transform>& bone : bones) {
        ownPose.bones.push_back(bone.Get());
        Transform* object = bone.Get();
        for (; object && !walked.contains(object); object = object->Parent().Get()) {
            if (const auto meets = std::ranges::find(above, object); meets != above.end()) {
                below = std::max(below, static_cast<size_t>(meets - above.begin()));
                break;
            }
            walked.insert(object);
            link(*object);
        }
        if (!object && bone) below = above.size();
    }
    for (size_t i = 0; i < below; i++)
        link(*above[i]);
}

const SkinnedMeshRenderer::Corners* SkinnedMeshRenderer::CornersOfPose() const {
    // The boxes are kept by the mesh's revision, which one never marked changed has not.
    const std::uint64_t skinKey = SkinKey();
    if (!mesh || skinKey == 0 || mesh->Revision() == 0) return nullptr;
    const auto sameWeights = [&] {
        for (int shape = 0; shape < BlendShapeCount(); shape++) {
            if (corners.weights[shape] != BlendShapeWeight(shape)) return false;
        }
        return true;
    };
    if (corners.mesh == mesh.get() && corners.revision == mesh->Revision() && corners.skinKey == skinKey &&
        std::ssize(corners.weights) == BlendShapeCount() && sameWeights())
        return &corners;
    corners.mesh = mesh.get();
    corners.revision = mesh->Revision();
    corners.skinKey = skinKey;
    corners.weights.resize(BlendShapeCount());
    for (int shape = 0; shape < BlendShapeCount(); shape++) {
        corners.weights[shape] = BlendShapeWeight(shape);
    }
    corners.own.clear();
    corners.whole.clear();
    const Binding::Reach& reach = binding->ReachOf(*mesh, bones);
    corners.traces = reach.traces;
    const size_t count = bones.size() + 1;
    const Mat4 worldToLocal = transform->WorldToLocal();
    // The corners, in the object's space, that a bone moves a box of the mesh's (with the blend shapes' offsets) to.
    const auto move = [&](size_t place, size_t bone, std::vector<Vec3>& into) {
        Vec3 from = reach.low[place], to = reach.high[place];
        for (int shape = 0; shape < BlendShapeCount(); shape++) {
            const float amount = BlendShapeWeight(shape) / 100;
            if (amount == 0) continue;
            const Vec3 a = reach.shapeLow[static_cast<size_t>(shape) * count + place] * amount;
            const Vec3 b = reach.shapeHigh[static_cast<size_t>(shape) * count + place] * amount;
            from += glm::min(a, b);
            to += glm::max(a, b);
        }
        const Mat4 moved =
            bones[bone] ? worldToLocal * bones[bone]->LocalToWorld() * binding->bindPoses[bone] : Mat4(1);
        for (int corner = 0; corner < 8; corner++) {
            const Vec3 point(corner & 1 ? to.x : from.x, corner & 2 ? to.y : from.y, corner & 4 ? to.z : from.z);
            into.push_back(Math::MultiplyPoint(moved, point));
        }
    };
    for (size_t bone = 0; bone + 1 < count; bone++) {
        if (reach.low[bone].x <= reach.high[bone].x) move(bone, bone, corners.own);
        if (reach.traces > 0) move(count - 1, bone, corners.whole);
    }
    corners.outer = OuterBox(corners);
    return &corners;
}

float SkinnedMeshRenderer::BoneCorners(std::vector<Vec3>& own, std::vector<Vec3>* whole) const {
    const Corners* pose = CornersOfPose();
    if (!pose) return 0;
    own.insert(own.end(), pose->own.begin(), pose->own.end());
    if (whole) whole->insert(whole->end(), pose->whole.begin(), pose->whole.end());
    return pose->traces;
}

Bounds SkinnedMeshRenderer::OuterWorldBounds() const {
    if (mesh && mesh->Revision() == 0) mesh->Changed();
    const Corners* pose = CornersOfPose();
    if (!pose || !pose->outer) return WorldBounds();
    return pose->outer->Transformed(transform->LocalToWorld());
}

std::optional<Bounds> SkinnedMeshRenderer::OuterBox(const Corners& pose) {
    if (pose.own.empty()) return std::nullopt;
    const std::vector<Vec3>& own = pose.own;
    const std::vector<Vec3>& whole = pose.whole;
    const float traces = pose.traces;
    // Each posed vertex is a weighted mean of where its bones move it: within the box around the boxes that its
    // bones move their vertices' box to, but for the traces of the others, which reach no further than the whole
    // mesh moved by any bone.
    Vec3 low(Math::INFINITE), high(-Math::INFINITE), wholeLow(Math::INFINITE), wholeHigh(-Math::INFINITE);
    for (const Vec3& corner : own) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    for (const Vec3& corner : whole) {
        wholeLow = glm::min(wholeLow, corner);
        wholeHigh = glm::max(wholeHigh, corner);
    }
    const Vec3 margin = traces > 0 ? (wholeHigh - wholeLow) * traces : Vec3(0);
    low -= margin;
    high += margin;
    Bounds outer = Bounds::FromMinMax(low, high);
    // Room for the rounding of the pose's own sums.
    const Vec3 reachOut = glm::max(glm::abs(low), glm::abs(high));
    outer.Expand(1e-4f * std::max({reachOut.x, reachOut.y, reachOut.z}) + 1e-6f);
    return outer;
}

void SkinnedMeshRenderer::Skin(const Mesh& source, Mesh& posed) const {
    const std::vector<Influences>& influences = binding->InfluencesOf(source, bones);
    const Mat4 worldToLocal = transform->WorldToLocal();
    moves.clear();
    for (size_t bone = 0; bone < bones.size(); bone++) {
        moves.push_back(bones[bone] ? worldToLocal * bones[bone]->LocalToWorld() * binding->bindPoses[bone] : Mat4(1));
    }
    for (size_t i = 0; i < std::min(posed.vertices.size(), influences.size()); i++) {
        Mat4 move(0);
        for (const Influence& influence : influences[i]) {
            move += moves[influence.bone] * influence.weight;
        }
        posed.vertices[i] = move * Vec4(posed.vertices[i], 1);
        if (i < posed.normals.size()) posed.normals[i] = move * Vec4(posed.normals[i], 0);
    }
}

}
