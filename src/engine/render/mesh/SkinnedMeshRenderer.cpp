#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"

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
};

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

std::uint64_t SkinnedMeshRenderer::SkinKey() const {
    if (bones.empty() || !binding) return 0;
    constexpr std::uint64_t HASH_FACTOR = 0x100000001B3;
    std::uint64_t key = transform->Version();
    for (const Ref<Transform>& bone : bones) {
        key = (key * HASH_FACTOR + reinterpret_cast<std::uintptr_t>(bone.Get())) * HASH_FACTOR;
        key += bone ? bone->Version() : 0;
    }
    return std::max<std::uint64_t>(key, 1);
}

void SkinnedMeshRenderer::Skin(const Mesh& source, Mesh& posed) const {
    const std::vector<Influences>& influences = binding->InfluencesOf(source, bones);
    const Mat4 worldToLocal = transform->WorldToLocal();
    std::vector<Mat4> moves;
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
