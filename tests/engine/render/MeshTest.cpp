/*
 * Checks how meshes are built from short YAML descriptions, cut up, posed by bones, thinned with
 * distance and lit. Many cases build a mesh with Read and compare it with something worked out
 * apart: a volume, a distance to the true surface, or the same mesh without an option. Others load
 * a scene into a Harness, change transforms, weights or materials, and then read world bounds,
 * revisions, triangle counts or screenshots. Where coarser forms are compared with a whole mesh,
 * the order counts, because Changed takes a mesh's coarser forms away.
 */
#include "engine/base/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/mesh/DetailLevels.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Codec.h"
#include "engine/scene/Transform.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <tuple>

namespace WendraGame {
namespace {

Mesh Read(const std::string& yaml) {
    return Mesh::FromData(DataNode::Parse(yaml, "test.mesh"), {});
}

/// Right only for a closed mesh whose triangles all face outwards.
float Volume(const Mesh& mesh) {
    // Each triangle spans a tetrahedron with the origin, of signed volume a · (b × c) / 6.
    // Triangles facing away from the origin add and those facing it subtract, so what lies outside
    // the mesh cancels wherever the origin is.
    float volume = 0;
    for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const auto corner = [&](int index) { return mesh.vertices[mesh.triangles[i + index]]; };
        volume += glm::dot(corner(0), glm::cross(corner(1), corner(2))) / 6;
    }
    return volume;
}

// Counts triangles whose winding disagrees with the stored normals, going by the normal at the
// first corner alone.
int TrianglesAgainstTheirNormals(const Mesh& mesh) {
    int count = 0;
    for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const auto corner = [&](int index) { return mesh.vertices[mesh.triangles[i + index]]; };
        const Vec3 face = glm::cross(corner(1) - corner(0), corner(2) - corner(0));
        // The cross product is as long as twice the triangle's area; slivers of 1e-5 or less have
        // no dependable direction and are passed over. A cosine of 0.5 allows 60 degrees between
        // face and normal. Written as a negated greater-than, the test also counts a normal of
        // NaN.
        count += glm::length(face) > 1e-5f && !(glm::dot(glm::normalize(face), mesh.normals[mesh.triangles[i]]) > 0.5f);
    }
    return count;
}

TEST(Shapes, AreClosedAndFaceOutwards) {
    constexpr float PI = Math::PI;
    // The volumes come from formulas. The ellipsoid has half axes 1, 2 and 1, so half of it is 4 *
    // PI / 3; a box of size 2 rounded by 1 is a unit sphere; the notched outline is a 3 by 3
    // square less a triangle of 3 * 2 / 2, leaving 6; the tube's round ends add a ball of radius
    // 0.5, PI / 6. The two extruded outlines run in opposite directions, and a negative scale
    // turns a box inside out, yet they must still face outwards.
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

TEST(Shapes, ATubeLitAtItsCornersHasCornersOnEachSideWhereLightPerPixelHasTurnedATenthAndNineTenthsOfTheWay) {
    // Squashed as a path on the ground is, so that some of its sides turn their normals from up to down.
    const std::string tube =
        "shape: tube, path: [[0, 0, 0], [2, 0, 1], [4, 0, 0]], radius: 1, scale: [1, 0.02, 1], segments: 8";
    const Mesh plain = Read("{" + tube + "}");
    const Mesh lit = Read("{" + tube + ", cornerLit: true}");
    // Five vertices across a row bound four sides. Lit at its corners, each side keeps its first
    // vertex and gains two, and one more ends the row: 4 * 3 + 1 = 13. So side 2 of row 1 runs
    // from vertex 13 + 6 = 19 to vertex 22.
    constexpr size_t PLAIN_COLUMNS = 5, LIT_COLUMNS = 13;
    const size_t rows = plain.vertices.size() / PLAIN_COLUMNS;
    ASSERT_EQ(lit.vertices.size(), rows * LIT_COLUMNS);
    EXPECT_NEAR(Volume(lit), Volume(plain), 1e-4f);
    int turnedOver = 0;
    for (size_t row = 0; row < rows; row++) {
        for (size_t side = 0; side < 4; side++) {
            const size_t first = row * LIT_COLUMNS + side * 3, next = first + 3;
            EXPECT_LT(glm::distance(lit.vertices[first], plain.vertices[row * PLAIN_COLUMNS + side]), 1e-5f);
            const Vec3 from = lit.normals[first], to = lit.normals[next];
            // Rounding can carry the dot product of two unit normals just past 1, where acos gives
            // NaN.
            const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
            const Vec3 a = lit.vertices[first], b = lit.vertices[next];
            // The bound is in radians, about 57 degrees. A side below it still has its two extra
            // vertices, lying on its ends, which keeps thirteen to a row and the index arithmetic
            // above valid.
            if (angle < 1) {
                // A side whose light turns little is lit at its own corners alone.
                EXPECT_EQ(lit.vertices[first + 1], a);
                EXPECT_EQ(lit.vertices[first + 2], b);
                continue;
            }
            turnedOver++;
            for (const auto& [at, turned] : {std::pair{first + 1, 0.1f}, std::pair{first + 2, 0.9f}}) {
                // The way along the side is not the share of the turn, because a blended normal
                // turns unevenly: between normals 90 degrees apart, a tenth of the turn is reached
                // at 0.137 of the way, and between normals 170 degrees apart at 0.39. So the place
                // is measured first, then tested by position, blended normal and angle.
                const float along = glm::dot(lit.vertices[at] - a, b - a) / glm::dot(b - a, b - a);
                EXPECT_LT(glm::distance(lit.vertices[at], glm::mix(a, b, along)), 1e-5f) << "on the side";
                EXPECT_LT(glm::distance(lit.normals[at], glm::normalize(glm::mix(from, to, along))), 1e-3f)
                    << "as a pixel there is lit";
                EXPECT_NEAR(std::acos(std::clamp(glm::dot(from, lit.normals[at]), -1.0f, 1.0f)), angle * turned, 1e-3f);
            }
        }
    }
    // A tube whose sides all turned little would otherwise pass without the checks for the wide
    // turns having run.
    EXPECT_GT(turnedOver, 0);
}

TEST(Shapes, AStraightLatheRoundsItsCornersInAsManyStepsAsItsCurvesWithinItsRoundAndASquareTopIsTwoTriangles) {
    // A stone with a rounded rim: its heights are the bottom's and those of the rim's steps; a square one's flat top
    // is two triangles across it, a round one's a ring of them around its middle.
    for (const auto& [segments, steps, topTriangles] :
         {std::tuple{4, 2, 2}, std::tuple{12, 2, 12}, std::tuple{24, 4, 24}}) {
        const Mesh mesh =
            Read(fmt::format("{{shape: lathe, points: [[0.672, -0.6], [0.672, 0], [0, 0]], smooth: false, "
                             "round: 0.1, segments: {}}}",
                             segments));
        std::vector<float> heights;
        for (const Vec3& vertex : mesh.vertices) {
            EXPECT_LE(glm::length(Vec2(vertex.x, vertex.z)), 0.672f + 1e-4f) << segments;
            if (std::ranges::none_of(heights, [&](float y) { return std::abs(y - vertex.y) < 1e-4f; }))
                heights.push_back(vertex.y);
        }
        std::ranges::sort(heights);
        // A rim of n steps has n + 1 heights, from 0.1 below the top up to the top, and the bottom
        // adds one: 4 steps make 6 heights.
        ASSERT_EQ(heights.size(), static_cast<size_t>(steps + 2)) << segments;
        EXPECT_NEAR(heights[0], -0.6f, 1e-4f);
        EXPECT_NEAR(heights[1], -0.1f, 1e-4f) << "the rim begins a round below the top";
        EXPECT_NEAR(heights.back(), 0, 1e-4f);
        EXPECT_EQ(TrianglesAgainstTheirNormals(mesh), 0) << segments;
        int top = 0;
        for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
            const auto y = [&](size_t corner) { return mesh.vertices[mesh.triangles[i + corner]].y; };
            // A triangle belongs to the flat top only if all three corners lie at height 0; the
            // rim's last step reaches that height with an edge or a corner at most.
            top += std::abs(y(0)) < 1e-4f && std::abs(y(1)) < 1e-4f && std::abs(y(2)) < 1e-4f;
        }
        EXPECT_EQ(top, topTriangles) << segments;
    }
}

TEST(Shapes, SeenFromAboveOrSunkInTheGroundLeaveOutTheTrianglesNobodySeesAndTheCornersOnlyTheyHad) {
    using Corners = std::array<Vec3, 3>;
    // A triangle standing upright or without area has a y of 0 here and counts as seen, so the
    // option must keep it as well.
    const auto facesUp = [](const Corners& c) { return glm::cross(c[1] - c[0], c[2] - c[0]).y >= 0; };
    const auto aboveGround = [](float level) {
        // One corner at or above the level is enough, so triangles that cross the ground stay
        // whole instead of being cut at it.
        return [level](const Corners& c) { return std::ranges::any_of(c, [&](Vec3 at) { return at.y >= level; }); };
    };
    const std::tuple<std::string, std::string, std::function<bool(const Corners&)>> cases[] = {
        {"shape: tube, path: [[0, 0, 0], [2, 0, 1], [4, 0, 0]], radius: 1, scale: [1, 0.02, 1], segments: 8, "
         "cornerLit: true",
         "seenFromAbove: true", facesUp},
        {"shape: sphere, rotation: [30, 0, 0]", "seenFromAbove: true", facesUp},
        {"shape: sphere, position: [0, 0.2, 0]", "groundLevel: 0.1", aboveGround(0.1f)},
        {"shape: cylinder, radius: 0.3, position: [0, 0.4, 0], rotation: [0, 0, 40]", "groundLevel: 0.25",
         aboveGround(0.25f)},
        {"shape: sphere, position: [0.5, 0.2, 0.5]", "groundLevel: 0.1, groundSlope: [0.4, -0.2]",
         [](const Corners& c) {
             // The slope is measured from the shape's own position, at x and z of 0.5: there the
             // ground is at 0.1, and 0.4 farther along x it has risen by 0.4 * 0.4 to 0.26.
             return std::ranges::any_of(
                 c, [](Vec3 at) { return at.y >= 0.1f + 0.4f * (at.x - 0.5f) - 0.2f * (at.z - 0.5f); });
         }},
    };
    for (const auto& [shape, option, kept] : cases) {
        const Mesh whole = Read("{" + shape + "}"), pruned = Read("{" + shape + ", " + option + "}");
        std::vector<Corners> shown;
        for (size_t first = 0; first < whole.triangles.size(); first += 3) {
            const Corners corners{whole.vertices[whole.triangles[first]], whole.vertices[whole.triangles[first + 1]],
                                  whole.vertices[whole.triangles[first + 2]]};
            if (kept(corners)) shown.push_back(corners);
        }
        // More than a fifth of the triangles must go, or a case would pass with an option that
        // does next to nothing.
        ASSERT_LT(shown.size() * 3, whole.triangles.size() * 0.8) << shape;
        ASSERT_EQ(pruned.triangles.size(), shown.size() * 3) << shape;
        for (size_t first = 0; first < pruned.triangles.size(); first += 3) {
            for (size_t corner = 0; corner < 3; corner++) {
                // Compared through the indices, because leaving out vertices renumbers them, while
                // the order of the triangles and of the corners in each stays as it was.
                EXPECT_EQ(pruned.vertices[pruned.triangles[first + corner]], shown[first / 3][corner]) << shape;
            }
        }
        std::vector<bool> used(pruned.vertices.size());
        for (const std::uint32_t index : pruned.triangles)
            used[index] = true;
        EXPECT_EQ(std::ranges::count(used, false), 0) << shape;
        EXPECT_EQ(pruned.normals.size(), pruned.vertices.size());
        EXPECT_EQ(pruned.colors.size(), pruned.vertices.size());
        EXPECT_LT(pruned.vertices.size(), whole.vertices.size() * 0.9) << shape;
    }
    // Without a given radius the sphere reaches up to 0.5, so a level of 0.6 buries all of it. The
    // result is an empty mesh and not an exception.
    const Mesh buried = Read("{shape: sphere, groundLevel: 0.6}");
    EXPECT_TRUE(buried.triangles.empty());
    EXPECT_TRUE(buried.vertices.empty());
}

TEST(Shapes, FaultsNameTheFileAndTheCause) {
    // The last case fails because a blend shape holds one offset for each vertex: rounding the box
    // gives it vertices that have no counterpart to be offset from.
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
    // Keyed by exact coordinates, so a piece must copy its vertices unchanged: a position off by
    // one bit is not found, and at() throws. Where several vertices share a place, the last one's
    // normal is kept.
    std::map<std::tuple<float, float, float>, Vec3> normalAt;
    for (size_t i = 0; i < whole.vertices.size(); i++) {
        normalAt[{whole.vertices[i].x, whole.vertices[i].y, whole.vertices[i].z}] = whole.normals[i];
    }
    // Counts indices, three to a triangle, as does triangles.size(), with which it is compared at
    // the end.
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
        // Pieces are numbered along x first, then z. Piece 4 is in column 1 and row 1: its x must
        // stay between -6.67 and 6.67 and its z above 0, each with 2 to spare.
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

TEST(Meshes, ReadAgainAreTheSameAsBuiltAndAnEditOfEitherTheSourceOrTheMeshIsNotServedAgain) {
    const std::string source = R"([{shape: sphere, radius: 1, segments: 12, color: coral},
        {shape: box, material: 1, follows: [Arm], blendShapes: {wide: {size: [2, 1, 1]}}}])";
    // Compares only the first blend shape and the first skin range, and reads them even where both
    // meshes have none, so the two ASSERT_EQ below must hold before it is called.
    const auto same = [](const Mesh& a, const Mesh& b) {
        return a.vertices == b.vertices && a.normals == b.normals && a.colors == b.colors &&
               a.triangles == b.triangles && a.subMeshStarts == b.subMeshStarts &&
               a.blendShapes.size() == b.blendShapes.size() &&
               a.blendShapes[0].vertexOffsets == b.blendShapes[0].vertexOffsets &&
               a.skinRanges.size() == b.skinRanges.size() && a.skinRanges[0].follows == b.skinRanges[0].follows;
    };
    Mesh built = Read(source);
    const Mesh asBuilt = built;
    ASSERT_EQ(built.blendShapes.size(), 1u);
    ASSERT_EQ(built.skinRanges.size(), 1u);
    // What a scene's component does to its own mesh stays with it.
    built.vertices[0] += Vec3(5, 0, 0);
    built.Changed();
    // The same text must give the mesh as first built. If the two readings shared one mesh, the
    // moved vertex and its larger bounds would turn up here.
    const Mesh again = Read(source);
    EXPECT_TRUE(same(again, asBuilt));
    EXPECT_FALSE(same(again, built));
    EXPECT_EQ(again.LocalBounds().Max(), asBuilt.LocalBounds().Max());
    EXPECT_NE(again.Details(), nullptr);

    // A source that differs in one number, deep in a blend shape or only in its spelling of a key, is built anew.
    const Mesh wider = Read(R"([{shape: sphere, radius: 1, segments: 12, color: coral},
        {shape: box, material: 1, follows: [Arm], blendShapes: {wide: {size: [3, 1, 1]}}}])");
    // The wider box changes only its blend shape's offsets, so the plain vertices match: a corner
    // that moved 0.5 along x for a size of 2 moves 1 for a size of 3.
    EXPECT_EQ(wider.vertices, asBuilt.vertices);
    EXPECT_NE(wider.blendShapes[0].vertexOffsets, asBuilt.blendShapes[0].vertexOffsets);
    EXPECT_NE(Read("{shape: sphere, radius: 2, segments: 12}").LocalBounds().size,
              Read("{shape: sphere, radius: 1, segments: 12}").LocalBounds().size);
    EXPECT_THROW(Read("{shape: sphere, radiuss: 1, segments: 12}"), FormatException);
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
    // At weight 50 the Tall box is halfway from height 1 to height 3. Halves are exact in floating
    // point, so the sizes can be compared without a tolerance.
    EXPECT_EQ(body->WorldBounds().size, Vec3(1, 2, 1));
    body->SetBlendShapeWeight(body->BlendShapeIndex("Wide"), 100);
    EXPECT_EQ(body->WorldBounds().size, Vec3(5, 2, 1));

    // The box reaches from -0.5 to 0.5 in z, so one vertex at -3.5 makes the depth 4. A plain
    // write to the vector gives no sign of itself, so Changed has to follow it.
    body->OwnMesh()->vertices[0].z = -3.5f;
    body->OwnMesh()->Changed();
    EXPECT_EQ(body->WorldBounds().size, Vec3(5, 2, 4));
    // The twin was cloned before the edits and has kept weights of 0 and an unedited mesh.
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
    // The arm stands from y 0 to 2 with the Lower bone at its middle. Turned by -90 degrees about
    // z, the upper half lies along x and ends at 1, and its top is the elbow's height of 1 plus
    // the radius of 0.1.
    EXPECT_PRED2(isNear, arm->WorldBounds().Max(), Vec3(1, 1.1f, 0.1f));

    const auto bentCopy = Clone(arm);
    bentCopy->Bones()[1]->SetLocalEulerAngles({0, 0, 0});
    EXPECT_PRED2(isNear, bentCopy->WorldBounds().Max(), Vec3(0.1f, 2, 0.1f));

    arm->SetBones({harness.Find("Other")->transform, harness.Find("OtherLower")->transform});
    // The mesh appears where its new bones stand, at x 5, although the Arm object itself has not
    // moved.
    EXPECT_PRED2(isNear, arm->WorldBounds().Max(), Vec3(5.1f, 2, 0.1f));
}

TEST(MeshRenderers, TheBoxFromTheBonesHoldsTheSkinnedBoundsInEveryPose) {
    Harness harness;
    harness.StartSceneText(R"(
- name: Figure
  position: [2, -1, 3]
  rotation: [0, 30, 10]
  scale: [1, 2, 0.5]
  children:
    - name: Arm
      SkinnedMeshRenderer:
        mesh: {shape: capsule, radius: 0.1, height: 2, position: [0, 1, 0], blendShapes: {Thick: {radius: 0.4}}}
        bones: [Upper, Lower]
      children: [{name: Upper, children: [{name: Lower, position: [0, 1, 0]}]}]
)");
    const auto arm = harness.Find("Arm")->GetComponent<SkinnedMeshRenderer>();
    const Ref<Transform> upper = harness.Find("Upper")->transform, lower = harness.Find("Lower")->transform;
    struct Pose {
        Vec3 upper, lower;
        float thick;
    };
    // The weights go below 0 and above 100, so the box must hold outside the usual range too. The
    // figure's uneven scale above turned bones adds shear, which must not make the box too small
    // either.
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, 0},       {{0, 0, 0}, {0, 0, -90}, 0},
                          {{40, 0, 20}, {0, 70, -120}, 0}, {{0, 0, 180}, {30, 0, 0}, 100},
                          {{-20, 90, 0}, {0, 0, 45}, -60}, {{0, 0, 0}, {0, 0, 0}, 250}};
    for (const Pose& pose : poses) {
        upper->SetLocalEulerAngles(pose.upper);
        lower->SetLocalEulerAngles(pose.lower);
        arm->SetBlendShapeWeight(0, pose.thick);
        const Bounds outer = arm->OuterWorldBounds(), exact = arm->WorldBounds();
        const std::string name = fmt::format("{} {} {}", pose.upper.x, pose.lower.z, pose.thick);
        EXPECT_TRUE(glm::all(glm::lessThanEqual(outer.Min(), exact.Min()))) << name;
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(outer.Max(), exact.Max()))) << name;
        // Not much larger than what it holds: each bone's part of the arm in its own box.
        const Vec3 larger = outer.size - exact.size;
        EXPECT_LT(std::max({larger.x, larger.y, larger.z}), 1.5f) << name;
    }
    // The boxes kept for a pose follow the figure as it moves.
    harness.Find("Figure")->transform->SetPosition({-4, 6, 1});
    const Bounds outer = arm->OuterWorldBounds(), exact = arm->WorldBounds();
    EXPECT_TRUE(glm::all(glm::lessThanEqual(outer.Min(), exact.Min())));
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(outer.Max(), exact.Max())));
}

TEST(MeshRenderers, AFigureCarriedAlongKeepsItsSkinAndIsPosedAnewWhenAnythingBetweenItsBonesAndItselfMoves) {
    Harness harness;
    harness.StartSceneText(R"(
- name: Balloon
  children:
    - name: Figure
      children:
        - name: Body
          SkinnedMeshRenderer: {mesh: {shape: capsule, radius: 0.1, height: 2, position: [0, 1, 0]}, bones: [Upper, Lower]}
        - {name: Rig, children: [{name: Upper, children: [{name: Lower, position: [0, 1, 0]}]}]}
- {name: Dock, position: [0, 0, 5]}
)");
    const auto body = harness.Find("Body")->GetComponent<SkinnedMeshRenderer>();
    harness.Find("Lower")->transform->SetLocalEulerAngles({0, 0, -90});
    // The revision changes when the mesh is posed anew, as the moves below show, so an unchanged
    // number means that the old skin was used again.
    const std::uint64_t bent = body->PosedMesh()->Revision();
    const Bounds own = body->PosedMesh()->LocalBounds();
    const auto isNear = [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-4f; };
    // Carried by what it stands on or rides, it keeps its skin and its bones' box, both where it is now.
    harness.Find("Balloon")->transform->Translate({1, 0.5f, 0});
    harness.Find("Figure")->transform->SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(body->PosedMesh()->Revision(), bent);
    // Balloon and Figure stand above both the mesh and its bones, so moving them leaves the bones
    // in place relative to the body. The world box is then the old local box taken through the
    // body's new matrix.
    const Bounds moved = own.Transformed(body->transform->LocalToWorld());
    EXPECT_PRED2(isNear, body->WorldBounds().Min(), moved.Min());
    EXPECT_PRED2(isNear, body->WorldBounds().Max(), moved.Max());
    EXPECT_TRUE(glm::all(glm::lessThanEqual(body->OuterWorldBounds().Min(), moved.Min())));
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(body->OuterWorldBounds().Max(), moved.Max())));

    // Anything that moves the bones within the figure poses it anew: a bone, what holds the bones, the mesh's own
    // object, and the bones taken elsewhere.
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"a bone", [&] { harness.Find("Upper")->transform->SetLocalEulerAngles({0, 0, 10}); }},
        {"the rig", [&] { harness.Find("Rig")->transform->SetLocalPosition({0, 1, 0}); }},
        {"the body", [&] { harness.Find("Body")->transform->SetLocalPosition({0, -1, 0}); }},
        {"the rig's parent", [&] { harness.Find("Rig")->SetParent(harness.Find("Dock"), Keep::LocalPose); }},
    };
    // The moves add up, each starting from the pose the one before left, so revision and bounds
    // are read afresh before each. The last takes the rig under Dock with its local pose kept, and
    // so away from the figure.
    for (const auto& [what, move] : moves) {
        const std::uint64_t before = body->PosedMesh()->Revision();
        const Bounds ownBefore = body->PosedMesh()->LocalBounds();
        move();
        EXPECT_NE(body->PosedMesh()->Revision(), before) << what;
        // A new revision alone could come from computing the same pose twice, so the box in the
        // body's own space must differ at one of its corners too.
        EXPECT_FALSE(isNear(body->PosedMesh()->LocalBounds().Max(), ownBefore.Max()) &&
                     isNear(body->PosedMesh()->LocalBounds().Min(), ownBefore.Min()))
            << what;
        const Bounds outer = body->OuterWorldBounds(), exact = body->WorldBounds();
        EXPECT_TRUE(glm::all(glm::lessThanEqual(outer.Min(), exact.Min()))) << what;
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(outer.Max(), exact.Max()))) << what;
    }
}

TEST(Meshes, MovedVerticesAreMeasuredAgainAndTheTrianglesStillNeedTheirVertices) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.triangles = {0, 1, 2};
    mesh.Changed();
    const std::uint64_t first = mesh.Revision();
    mesh.vertices[1] = {4, 0, -2};
    // The new bounds run from 0 to 4 in x, 0 to 1 in y and -2 to 0 in z.
    mesh.Moved();
    EXPECT_NE(mesh.Revision(), first);
    EXPECT_EQ(mesh.LocalBounds().size, Vec3(4, 1, 2));
    mesh.vertices.pop_back();
    // Two vertices are left while the triangle still names index 2.
    EXPECT_THROW(mesh.Moved(), OutOfRangeException);
}

/// How far each point lies from a shape's true surface.
using Distance = std::function<float(Vec3)>;

TEST(MeshDetails, ASmallShapeHasFewerSegmentsAndKeepsWithinHalfAPixelOfItsTrueSurface) {
    // Distance to an upright core line from -half to half. A capsule of height 1 and radius 0.2
    // has a core 1 - 2 * 0.2 = 0.6 long, so its half is 0.3; points beyond are measured to the
    // line's end, which makes the round caps.
    const auto toSegment = [](Vec3 p, float half) {
        return glm::distance(p, Vec3(0, Math::Clamp(p.y, -half, half), 0));
    };
    const auto toRod = [](Vec3 p) { return glm::distance(p, Vec3(Math::Clamp(p.x, -1.0f, 1.0f), 0, 0)); };
    const std::pair<std::string, Distance> shapes[] = {
        {"{shape: sphere, segments: 32}", [](Vec3 p) { return glm::length(p) - 0.5f; }},
        // As small as a figure's pupil, which at a few pixels across may be a handful of triangles.
        {"{shape: sphere, radius: 0.12, segments: 10}", [](Vec3 p) { return glm::length(p) - 0.12f; }},
        {"{shape: capsule, radius: 0.2, height: 1, segments: 24}", [&](Vec3 p) { return toSegment(p, 0.3f) - 0.2f; }},
        {"{shape: torus, radius: 0.5, thickness: 0.1, segments: 40}",
         [](Vec3 p) { return glm::length(Vec2(glm::length(Vec2(p.x, p.z)) - 0.5f, p.y)) - 0.1f; }},
        {"{shape: tube, radius: 0.05, path: [[-1, 0, 0], [1, 0, 0]], smooth: false, segments: 48}",
         [&](Vec3 p) { return toRod(p) - 0.05f; }},
        {"{shape: box, size: [1, 0.6, 0.8], round: 0.06}",
         [](Vec3 p) {
             // The core box is half the size less the round: 0.5 - 0.06 = 0.44 in x. Outside it
             // the first term below is the distance to the core, inside it the second is a
             // negative depth. The point (0.5, 0, 0) gives 0.06 + 0 - 0.06 = 0, on the face; (0.4,
             // 0, 0) gives 0 - 0.04 - 0.06 = -0.1, beneath it.
             const Vec3 beyond = glm::abs(p) - Vec3(0.44f, 0.24f, 0.34f);
             return glm::length(glm::max(beyond, Vec3(0))) + std::min(std::max({beyond.x, beyond.y, beyond.z}), 0.0f) -
                    0.06f;
         }},
    };
    for (const auto& [yaml, distance] : shapes) {
        SCOPED_TRACE(yaml);
        const Mesh whole = Read(yaml);
        ASSERT_NE(whole.Details(), nullptr);
        // Null stands for the mesh itself: at 2000 pixels a unit no coarser form is offered.
        EXPECT_EQ(whole.Details()->At(2000), nullptr);
        size_t lastTriangles = whole.triangles.size();
        for (const float pixelsPerUnit : {400.0f, 100.0f, 30.0f, 8.0f}) {
            SCOPED_TRACE(pixelsPerUnit);
            const Mesh* form = whole.Details()->At(pixelsPerUnit);
            if (!form) continue;
            const Mesh& shown = *form;
            EXPECT_LE(shown.triangles.size(), lastTriangles);
            lastTriangles = shown.triangles.size();
            float farthest = 0;
            for (size_t i = 0; i < shown.triangles.size(); i += 3) {
                const auto corner = [&](size_t index) { return shown.vertices[shown.triangles[i + index]]; };
                // A flat triangle strays most from a curved surface between its corners, so the
                // middles of its edges and its own middle are measured.
                for (const Vec3& point : {(corner(0) + corner(1)) / 2.0f, (corner(1) + corner(2)) / 2.0f,
                                          (corner(2) + corner(0)) / 2.0f, (corner(0) + corner(1) + corner(2)) / 3.0f})
                    farthest = std::max(farthest, std::abs(distance(point)));
            }
            // A triangle's middle may lie a third further in than the middles of its edges.
            EXPECT_LE(farthest * pixelsPerUnit, DetailLevels::TOLERANCE * 4 / 3);
        }
        EXPECT_LT(lastTriangles, whole.triangles.size());
        // A copy shares the very same levels, by pointer. An edit drops them, as they would still
        // show the shape before it.
        EXPECT_EQ(Mesh(whole).Details(), whole.Details());
        Mesh edited = whole;
        edited.Changed();
        EXPECT_EQ(edited.Details(), nullptr);
    }
}

// A runner bobbing about the edge of a step would otherwise flip between two forms from frame to frame.
TEST(MeshDetails, AMeshThatShrinksKeepsItsFinerFormUntilAMarginPastTheStepAndGrowsIntoAFinerOneAtOnce) {
    struct Case {
        float pixelsPerUnit;
        std::optional<int> shown;
        int step;
    };
    // The expected steps fit one rule: step n serves scales up to 2^n, so 12 gives 4, 31.5 gives
    // 5, 33 gives 6 and 100 gives 7. Shown at 6, a mesh stays there at 29, though the edge is at
    // 32, and has left by 26; at 12 it goes straight to 4. Upwards there is no margin: at 33 it
    // leaves 5 at once.
    const Case cases[] = {
        {31.5f, std::nullopt, 5},
        {32.5f, std::nullopt, 6},
        {31.5f, 6, 6},
        {29, 6, 6},
        {26, 6, 5},
        {20, 6, 5},
        {12, 6, 4},
        {33, 5, 6},
        {31.5f, 5, 5},
        {100, 5, 7},
    };
    for (const auto& [pixelsPerUnit, shown, step] : cases) {
        SCOPED_TRACE(testing::Message() << pixelsPerUnit << " px a unit, shown at " << shown.value_or(-99));
        EXPECT_EQ(DetailLevels::StepFor(pixelsPerUnit, shown), step);
    }
    // A figure small on the screen takes a larger tolerance, which is the form for a scale as many times smaller.
    for (const auto& [pixelsPerUnit, shown, step] : cases) {
        // The third argument counts halvings of the scale: 65 pixels a unit with 1, or 130 with 2,
        // choose as 32.5 does alone. The margin halves along with it, so the same step shown gives
        // the same answer.
        EXPECT_EQ(DetailLevels::StepFor(pixelsPerUnit * 2, shown, 1), step);
        EXPECT_EQ(DetailLevels::StepFor(pixelsPerUnit * 4, shown, 2), step);
    }
    const Mesh ball = Read("{shape: sphere, segments: 32}");
    EXPECT_EQ(ball.Details()->AtStep(DetailLevels::StepFor(0, 3)), nullptr) << "nothing to measure: the mesh itself";
    EXPECT_EQ(ball.Details()->AtStep(DetailLevels::StepFor(8, std::nullopt)), ball.Details()->At(8));
}

// A near figure that walks away takes a larger tolerance a margin past each edge, and the smaller one again right at
// the edge as it comes back.
TEST(MeshDetails, AFigureTakesALargerToleranceAMarginBelowAnEdgeAndASmallerOneAtIt) {
    // Each entry pairs an edge, in pixels, with the tolerance used below it. The cases are built
    // from the table, so they follow its values as long as the second edge lies well below the
    // first.
    const auto [near, nearTolerance] = DetailLevels::SMALL_FIGURES[0];
    const auto [far, farTolerance] = DetailLevels::SMALL_FIGURES[1];
    constexpr float FINE = DetailLevels::TOLERANCE;
    // The margin ends between 0.99 and 0.8 of an edge: at 0.99 the tolerance shown stays, at 0.8
    // the larger one is taken. A tolerance shown of 0 behaves as the fine one does. An entry may
    // be skipped, as from farTolerance to FINE at twice the near edge, and a size of NaN gives the
    // finest.
    const std::tuple<float, float, float> cases[] = {
        {near * 2, 0, FINE},
        {near * 0.99f, 0, FINE},
        {near * 0.99f, FINE, FINE},
        {near * 0.8f, FINE, nearTolerance},
        {near * 0.99f, nearTolerance, nearTolerance},
        {near * 1.01f, nearTolerance, FINE},
        {far * 0.99f, nearTolerance, nearTolerance},
        {far * 0.8f, nearTolerance, farTolerance},
        {far * 0.8f, 0, farTolerance},
        {far * 0.99f, farTolerance, farTolerance},
        {far * 1.01f, farTolerance, nearTolerance},
        {near * 2, farTolerance, FINE},
        {NAN, farTolerance, FINE},
    };
    for (const auto& [pixels, shown, tolerance] : cases) {
        SCOPED_TRACE(testing::Message() << pixels << " px, shown within " << shown);
        EXPECT_EQ(DetailLevels::FigureTolerance(pixels, shown), tolerance);
    }
}

// Hair pressed flat under a hat: its coarser forms are pressed alike.
TEST(MeshDetails, MovedFormsAreTheFormsWithTheirVerticesMoved) {
    const Mesh ball = Read("{shape: sphere, segments: 32}");
    const auto flatten = [](Vec3 point) { return Vec3(point.x, std::min(point.y, 0.1f), point.z); };
    const std::shared_ptr<DetailLevels> moved = ball.Details()->Moved(flatten);
    const Mesh* form = ball.Details()->At(8);
    ASSERT_TRUE(form);
    const Mesh* movedForm = moved->At(8);
    ASSERT_TRUE(movedForm);
    ASSERT_EQ(movedForm->vertices.size(), form->vertices.size());
    for (size_t i = 0; i < form->vertices.size(); i++)
        EXPECT_EQ(movedForm->vertices[i], flatten(form->vertices[i]));
    EXPECT_EQ(movedForm->triangles, form->triangles);
    EXPECT_FLOAT_EQ(movedForm->LocalBounds().Max().y, 0.1f);
    EXPECT_EQ(moved->At(2000), nullptr) << "where it is large, the moved mesh itself";
    // A second move works on the result of the first: the top stays pressed to 0.1 while
    // everything shifts by 1 along x.
    const std::shared_ptr<DetailLevels> twice = moved->Moved([](Vec3 point) { return point + Vec3(1, 0, 0); });
    EXPECT_FLOAT_EQ(twice->At(8)->LocalBounds().Max().y, 0.1f);
    EXPECT_FLOAT_EQ(twice->At(8)->LocalBounds().Min().x, form->LocalBounds().Min().x + 1);
}

TEST(MeshDetails, ACoarserFormHasTheBlendShapesAndSkinRangesOfItsParts) {
    const Mesh whole = Read(R"(
- {shape: box, size: [1, 2, 1], follows: [Spine]}
- {shape: sphere, position: [0, 1.5, 0], follows: [Head], material: 1, blendShapes: {Squash: {size: [1, 0.2, 1]}}}
)");
    const Mesh* form = whole.Details()->At(3);
    ASSERT_NE(form, nullptr);
    EXPECT_LT(form->triangles.size(), whole.triangles.size());
    EXPECT_EQ(form->SubMeshCount(), 2);
    ASSERT_EQ(form->blendShapes.size(), 1);
    EXPECT_EQ(form->blendShapes[0].name, "Squash");
    EXPECT_EQ(form->blendShapes[0].vertexOffsets.size(), form->vertices.size());
    ASSERT_EQ(form->skinRanges.size(), 2);
    // The ranges follow the parts in order, so the second ends at the form's last vertex; one
    // carried over from the whole mesh would not fit the smaller form.
    EXPECT_EQ(form->skinRanges[1].first + form->skinRanges[1].count, form->vertices.size());
    float top = 0;
    for (size_t i = 0; i < form->vertices.size(); i++)
        top = std::max(top, (form->vertices[i] + form->blendShapes[0].vertexOffsets[i]).y);
    // The offsets are added in full, as at weight 100. The squashed sphere is 0.2 high around 1.5,
    // so its top is at 1.6; unsquashed it would be at 2, and the box ends at 1.
    EXPECT_NEAR(top, 1.6f, 0.01f);
}

/// Whether a pixel differs strongly from a neighbour: it lies on an outline.
bool IsOnAnEdge(const Picture& picture, int x, int y) {
    const Color32 own = picture.At(x, y);
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            const int nx = std::clamp(x + dx, 0, picture.width - 1), ny = std::clamp(y + dy, 0, picture.height - 1);
            const Color32 other = picture.At(nx, ny);
            // The differences of the three channels are added: (200, 100, 50) beside (180, 80, 30)
            // gives 60 and is no outline, one step more is.
            if (std::abs(own.r - other.r) + std::abs(own.g - other.g) + std::abs(own.b - other.b) > 60) return true;
        }
    }
    return false;
}

TEST(MeshRenderers, AFarFigureIsDrawnWithFewerTrianglesAndLooksTheSame) {
    Harness harness(320, 240);
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 1, -4], rotation: [10, 0, 0], Camera: {fieldOfView: 40, backgroundColor: "#3E2F63"}}
- {name: Sun, rotation: [40, -20, 0], Light: {}}
- name: Figure
  position: [0, 0.2, 9]
  children:
    - name: Body
      MeshRenderer:
        materials: [{gloss: 0.4}]
        mesh:
          - {shape: sphere, radius: 0.5, position: [0, 1.2, 0], color: "#F2C9A0", segments: 32}
          - {shape: sphere, size: [0.12, 0.16, 0.08], position: [0.18, 1.3, -0.44], mirror: true, color: ink, segments: 16,
             blendShapes: {Blink: {size: [0.12, 0.02, 0.08]}}}
          - {shape: torus, radius: 0.45, thickness: 0.06, position: [0, 0.9, 0], color: sun, segments: 40}
        blendShapeWeights: [60]
    - name: Arm
      position: [0.6, 0, 0]
      SkinnedMeshRenderer: {mesh: {shape: capsule, radius: 0.12, height: 1.2, position: [0, 0.6, 0], color: coral, segments: 28}, bones: [Upper, Lower]}
      children: [{name: Upper, children: [{name: Lower, position: [0, 0.6, 0]}]}]
)");
    harness.Find("Figure/Arm/Upper/Lower")->transform->SetLocalEulerAngles({0, 0, -50});
    // This picture has to come first, as the loop below takes the coarser forms from both meshes.
    const Picture coarser = Rendering::Screenshot();
    const int coarserTriangles = Rendering::Statistics().triangles;
    for (const char* name : {"Figure/Body", "Figure/Arm"}) {
        const auto renderer = harness.Find(name)->GetComponent<MeshRenderer>();
        renderer->OwnMesh()->Changed(); // an edited mesh has no coarser forms
    }
    const Picture whole = Rendering::Screenshot();
    EXPECT_LT(coarserTriangles * 2, Rendering::Statistics().triangles);

    int differing = 0, edges = 0;
    for (int y = 0; y < whole.height; y++) {
        for (int x = 0; x < whole.width; x++) {
            // A coarser form can shift an outline a little, so a difference is allowed where
            // either picture has one. Only the whole mesh's outlines are counted, as the measure
            // for the limit at the end.
            const bool onAnEdge = IsOnAnEdge(whole, x, y) || IsOnAnEdge(coarser, x, y);
            edges += IsOnAnEdge(whole, x, y);
            const Color32 a = whole.At(x, y), b = coarser.At(x, y);
            const int difference = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            // Light blended over larger triangles may shift a colour by a step or two inside an outline.
            if (difference <= 16) continue;
            differing++;
            EXPECT_TRUE(onAnEdge) << x << ", " << y << " differs by " << difference << " away from any outline";
        }
    }
    // Two empty pictures would differ nowhere, so the figure must be in view. With 400 outline
    // pixels, fewer than 100 may differ.
    EXPECT_GT(edges, 100);
    EXPECT_LT(differing, edges / 4);
}

// A lamp near a floor of two triangles lights a pool much smaller than the floor, which the floor's corners, all out of
// the lamp's reach, could not carry.
TEST(MeshRenderers, AFloorLitAtItsCornersTakesAPointLightAtEachPixelAndLooksAsLitAtEachPixel) {
    Harness harness(320, 240);
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 4, -3], rotation: [50, 0, 0], Camera: {fieldOfView: 50, backgroundColor: "#3E2F63"}}
- {name: Moon, rotation: [60, -25, 0], Light: {intensity: 0.6}}
- {name: Lamp, position: [0.3, 0.6, 0.2], Light: {type: point, color: "#9BE58A", intensity: 2, range: 2}}
- {name: Floor, MeshRenderer: {mesh: {shape: plane, size: [6, 6], color: "#EBCB94"}, material: {gloss: 0.06, rim: 0.12}}}
)");
    const std::shared_ptr<Material> material = harness.Find("Floor")->GetComponent<MeshRenderer>()->OwnMaterial();
    const Picture atEachPixel = Rendering::Screenshot();
    material->lightPerVertex = true;
    const Picture atCorners = Rendering::Screenshot();
    // The camera looks at the floor near the lamp, so the middle of the 320 by 240 picture is lit
    // by it, while the second pixel, toward the side, is out of its reach. Green is the strongest
    // part of the lamp's colour.
    const Color32 under = atEachPixel.At(160, 120), far = atEachPixel.At(20, 200);
    EXPECT_GT(under.g - far.g, 40) << "the lamp lights a pool";
    int apart = 0;
    for (int y = 0; y < atEachPixel.height; y++) {
        for (int x = 0; x < atEachPixel.width; x++) {
            const Color32 a = atEachPixel.At(x, y), b = atCorners.At(x, y);
            const int difference = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            // Only the faint sheen and the pale rim, which turn with the view across the floor, are blended between
            // its corners.
            EXPECT_LE(difference, 3) << "at " << x << ", " << y;
            apart += difference > 1;
        }
    }
    // Of the 76,800 pixels, 3,840 may be two or three steps apart.
    EXPECT_LE(apart, atEachPixel.width * atEachPixel.height / 20);
}

TEST(MeshRenderers, TheFormDrawnFollowsTheCameraTheFigureAndTheViewFromFrameToFrame) {
    Harness harness(320, 240);
    harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 1, -4], Camera: {fieldOfView: 40}}
- {name: Sun, rotation: [40, -20, 0], Light: {}}
- {name: Ball, position: [0, 1, 12], MeshRenderer: {mesh: {shape: sphere, radius: 0.5, color: sun, segments: 32}}}
)");
    // The statistics tell of the last picture drawn, so each count draws one first.
    const auto triangles = [] {
        Rendering::Screenshot();
        return Rendering::Statistics().triangles;
    };
    const Ref<Transform> camera = harness.Find("Camera")->transform, ball = harness.Find("Ball")->transform;
    const int far = triangles();
    EXPECT_EQ(triangles(), far);
    // The ball was 16 units away and is now 2, eight times nearer. That is three doublings of its
    // scale, far more than the margin kept on the way back.
    camera->SetPosition({0, 1, 10});
    const int near = triangles();
    EXPECT_GT(near, far);
    camera->SetPosition({0, 1, -4});
    EXPECT_EQ(triangles(), far);
    ball->SetPosition({0, 1, -2});
    EXPECT_EQ(triangles(), near);
    ball->SetPosition({0, 1, 12});
    EXPECT_EQ(triangles(), far);
    // Narrowing the view from 40 to 4 degrees magnifies the far ball about tenfold with nothing
    // moved: tan 20° / tan 2° is 10.4.
    harness.Find("Camera")->GetComponent<Camera>()->fieldOfView = 4;
    EXPECT_GT(triangles(), far);
}

TEST(MeshRenderers, ASoftSurfaceOfSmallTrianglesInViewIsLitAtItsCornersAndLooksAsLitAtEachPixel) {
    struct Case {
        const char* what;
        float distance, gloss;
        int segments;
        bool litAtCorners;
        /// How far a pixel inside the outline may be from its light at each pixel, in steps of 255, and of how many
        /// of the pixels shown one in so many may be more than a step apart.
        int mostApart = 4, fewApart = 100;
    };
    const Case cases[] = {
        {"far and matte", 10, 0.03f, 48, true},
        // The highlight's peak, of a few pixels, may fall between corners.
        {"far, of the usual sheen", 10, 0.15f, 48, true, 8, 50},
        {"far and glossy", 10, 0.3f, 48, false},
        {"near, of large triangles", 3, 0.03f, 12, false},
    };
    for (const Case& c : cases) {
        Harness harness(320, 240);
        // The single {} take the distance, the segments and the gloss, in the order of the
        // arguments; the doubled braces come out as YAML's own.
        harness.StartSceneText(fmt::format(R"(
- {{name: Camera, tag: MainCamera, position: [0, 0, -{}], Camera: {{fieldOfView: 40, backgroundColor: "#3E2F63"}}}}
- {{name: Sun, rotation: [40, -20, 0], Light: {{}}}}
- {{name: Ball, MeshRenderer: {{mesh: {{shape: sphere, radius: 0.5, color: coral, segments: {}}}, material: {{gloss: {}}}}}}}
)",
                                           c.distance, c.segments, c.gloss));
        const auto ball = harness.Find("Ball")->GetComponent<MeshRenderer>();
        ball->OwnMesh()->Changed(); // all its segments, however it is lit
        const std::shared_ptr<Material> material = ball->OwnMaterial();
        const Picture asDrawn = Rendering::Screenshot();
        material->lightPerVertex = true;
        // For the first picture the renderer chose, for the second it was told to light at the
        // corners. Equal pixel for pixel means that it chose the corners by itself; where it
        // should not, at least one pixel must differ.
        EXPECT_EQ(asDrawn.pixels == Rendering::Screenshot().pixels, c.litAtCorners) << c.what;
        if (!c.litAtCorners) continue;

        // With both sides shown it is lit at every pixel, with the same triangles.
        material->lightPerVertex = false;
        material->doubleSided = true;
        const Picture atEachPixel = Rendering::Screenshot();
        const Color32 background = asDrawn.At(0, 0);
        int shown = 0, apart = 0;
        for (int y = 0; y < asDrawn.height; y++) {
            for (int x = 0; x < asDrawn.width; x++) {
                const Color32 a = asDrawn.At(x, y), b = atEachPixel.At(x, y);
                shown += a != background;
                // Outlines are left out of the comparison, but only after the pixel has been
                // counted as shown.
                if (IsOnAnEdge(atEachPixel, x, y)) continue;
                const int difference = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                // The faint highlight's peak may fall between corners.
                EXPECT_LE(difference, c.mostApart) << c.what << " at " << x << ", " << y;
                apart += difference > 1;
            }
        }
        EXPECT_GT(shown, 500) << c.what;
        // Whole-number division: with 850 pixels shown, 8 may be more than a step apart in the
        // first case, and 17 in the second, which sets fewApart to 50.
        EXPECT_LE(apart, shown / c.fewApart) << c.what;
    }
}

}
}
