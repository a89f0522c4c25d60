#include "engine/base/Exceptions.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Codec.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

#include <map>

namespace WendraGame {
namespace {

Mesh Read(const std::string& yaml) {
    return Mesh::FromData(DataNode::Parse(yaml, "test.mesh"), {});
}

/// Right only for a closed mesh whose triangles all face outwards.
float Volume(const Mesh& mesh) {
    float volume = 0;
    for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const auto corner = [&](int index) { return mesh.vertices[mesh.triangles[i + index]]; };
        volume += glm::dot(corner(0), glm::cross(corner(1), corner(2))) / 6;
    }
    return volume;
}

int TrianglesAgainstTheirNormals(const Mesh& mesh) {
    int count = 0;
    for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const auto corner = [&](int index) { return mesh.vertices[mesh.triangles[i + index]]; };
        const Vec3 face = glm::cross(corner(1) - corner(0), corner(2) - corner(0));
        count += glm::length(face) > 1e-5f && !(glm::dot(glm::normalize(face), mesh.normals[mesh.triangles[i]]) > 0.5f);
    }
    return count;
}

TEST(Shapes, AreClosedAndFaceOutwards) {
    constexpr float PI = Math::PI;
    const std::pair<std::string, float> cases[] = {
        {"shape: sphere, radius: 1", 4 * PI / 3},
        {"shape: sphere, size: [2, 4, 2], slice: [0.5, 1]", 4 * PI / 3},
        {"shape: capsule, radius: 1, height: 4", 4 * PI / 3 + 2 * PI},
        {"shape: box, size: [1, 2, 3]", 6},
        {"shape: box, size: 2, round: 1", 4 * PI / 3},
        {"shape: box, scale: [-1, 1, 1], position: [2, 0, 0], mirror: true", 2},
        {"shape: cylinder, radius: 1, height: 6, bend: 90", 6 * PI},
        {"shape: cylinder, radius: 1, height: 2, round: 0.1", 2 * PI},
        {"shape: cone, radius: 1, height: 3", PI},
        {"shape: torus, radius: 2, thickness: 0.5", PI * PI},
        {"shape: lathe, smooth: false, points: [[0, 1], [1, 1], [1, 0], [0, 0]]", PI},
        {"shape: extrude, depth: 1, points: [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 0]]", 3},
        {"shape: extrude, depth: 1, round: 0.1, corner: 0.2, points: [[0, 0], [3, 0], [3, 3], [1.5, 1], [0, 3]]", 6},
        {"shape: tube, radius: 0.5, path: [[0, 0, 0], [0, -4, 0]]", PI + PI / 6},
    };
    for (const auto& [fields, volume] : cases) {
        const Mesh mesh = Read("{segments: 48, " + fields + "}");
        EXPECT_NEAR(Volume(mesh), volume, volume * 0.08f) << fields;
        EXPECT_EQ(TrianglesAgainstTheirNormals(mesh), 0) << fields;
    }
}

TEST(Shapes, FaultsNameTheFileAndTheCause) {
    const std::pair<std::string, std::string> cases[] = {
        {"{shape: sphere, radios: 1}", "no 'radios'"},
        {"{radius: 1}", "expected a 'shape'"},
        {"{shape: lathe}", "at least 2 points"},
        {"{shape: heightField, heights: [[0, 0], [0]]}", "differ in length"},
        {"{shape: box, blendShapes: {Soft: {round: 0.1}}}", "'Soft' changes the number of vertices"},
    };
    for (const auto& [yaml, cause] : cases) {
        EXPECT_THAT([&] { Read(yaml); }, testing::ThrowsMessage<FormatException>(testing::AllOf(
                                             testing::HasSubstr("test.mesh"), testing::HasSubstr(cause))));
    }
}

TEST(Meshes, CutIntoPiecesMeetWithoutASeamAndKeepEveryTriangle) {
    const Mesh whole = Read(R"({shape: heightField, size: [40, 4, 40], color: meadow,
        heights: [[0, 1, 0.5, 0], [0.2, 0.8, 1, 0.3], [0, 0.4, 0.9, 0.1], [0.3, 0, 0.2, 0.6]]})");
    const std::vector<Mesh> pieces = SplitIntoPieces(whole, 3, 2);
    ASSERT_EQ(pieces.size(), 6u);
    std::map<std::tuple<float, float, float>, Vec3> normalAt;
    for (size_t i = 0; i < whole.vertices.size(); i++) {
        normalAt[{whole.vertices[i].x, whole.vertices[i].y, whole.vertices[i].z}] = whole.normals[i];
    }
    size_t triangles = 0;
    for (size_t p = 0; p < pieces.size(); p++) {
        const Mesh& piece = pieces[p];
        SCOPED_TRACE(piece.name);
        triangles += piece.triangles.size();
        EXPECT_FALSE(piece.triangles.empty());
        ASSERT_EQ(piece.normals.size(), piece.vertices.size());
        ASSERT_EQ(piece.colors.size(), piece.vertices.size());
        // Each piece covers its own cell of the grid, give or take a triangle at its edge.
        const float cellX = 40.0f / 3, cellZ = 40.0f / 2;
        EXPECT_GT(piece.LocalBounds().Min().x, -20 + cellX * static_cast<float>(p % 3) - 2);
        EXPECT_LT(piece.LocalBounds().Max().x, -20 + cellX * static_cast<float>(p % 3 + 1) + 2);
        EXPECT_GT(piece.LocalBounds().Min().z, -20 + cellZ * static_cast<float>(p / 3) - 2);
        // A vertex on the border between two pieces has the same normal in both, so the light shows no seam.
        for (size_t i = 0; i < piece.vertices.size(); i++) {
            const Vec3& v = piece.vertices[i];
            EXPECT_EQ(piece.normals[i], normalAt.at({v.x, v.y, v.z}));
        }
    }
    EXPECT_EQ(triangles, whole.triangles.size());
    EXPECT_THROW(SplitIntoPieces(whole, 0, 2), ArgumentException);
}

TEST(MeshRenderers, BoundsFollowBlendShapesAndEditsAtOnce) {
    Harness harness;
    harness.StartSceneText(R"(
- name: Body
  MeshRenderer:
    mesh:
      - {shape: box, material: 1, blendShapes: {Tall: {size: [1, 3, 1]}}}
      - {shape: box, blendShapes: {Wide: {size: [5, 1, 1]}}}
)");
    const auto body = harness.Find("Body")->GetComponent<MeshRenderer>();
    const auto twin = Clone(body);
    body->SetBlendShapeWeight(0, 50);
    EXPECT_EQ(body->WorldBounds().size, Vec3(1, 2, 1));
    body->SetBlendShapeWeight(body->BlendShapeIndex("Wide"), 100);
    EXPECT_EQ(body->WorldBounds().size, Vec3(5, 2, 1));

    body->OwnMesh()->vertices[0].z = -3.5f;
    body->OwnMesh()->Changed();
    EXPECT_EQ(body->WorldBounds().size, Vec3(5, 2, 4));
    EXPECT_EQ(twin->WorldBounds().size, Vec3(1));
}

TEST(MeshRenderers, SkinBendsWithItsBonesAndCanBeGivenOthers) {
    Harness harness;
    harness.StartSceneText(R"(
- name: Arm
  SkinnedMeshRenderer: {mesh: {shape: capsule, radius: 0.1, height: 2, position: [0, 1, 0]}, bones: [Upper, Lower]}
  children: [{name: Upper, children: [{name: Lower, position: [0, 1, 0]}]}]
- {name: Other, position: [5, 0, 0], children: [{name: OtherLower, position: [0, 1, 0]}]}
)");
    const auto arm = harness.Find("Arm")->GetComponent<SkinnedMeshRenderer>();
    const auto isNear = [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 0.05f; };
    harness.Find("Lower")->transform->SetLocalEulerAngles({0, 0, -90});
    EXPECT_PRED2(isNear, arm->WorldBounds().Max(), Vec3(1, 1.1f, 0.1f));

    const auto bentCopy = Clone(arm);
    bentCopy->Bones()[1]->SetLocalEulerAngles({0, 0, 0});
    EXPECT_PRED2(isNear, bentCopy->WorldBounds().Max(), Vec3(0.1f, 2, 0.1f));

    arm->SetBones({harness.Find("Other")->transform, harness.Find("OtherLower")->transform});
    EXPECT_PRED2(isNear, arm->WorldBounds().Max(), Vec3(5.1f, 2, 0.1f));
}

}
}
