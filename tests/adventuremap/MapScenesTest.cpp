#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapDecoration.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/spawns/RandomSpawns.h"
#include "engine/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/resources/DataNode.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/SceneObject.h"
#include "shell/watchers/QualityMonitor.h"
#include "support/game/GameFixture.h"

#include <functional>
#include <map>
#include <numeric>
#include <regex>

namespace WendraGame {
namespace {

struct Shot {
    const char* map;
    int width;
    int height;
};

class MapScenesTest : public testing::WithParamInterface<Shot>, public GameFixture {
protected:
    MapScenesTest() : GameFixture(GameID::Pimora, GetParam().width, GetParam().height) {}

    void StartMap() {
        harness.StartSceneText(fmt::format(R"(
- {{name: Module, tag: GameController, AdventureMapLevelSelector: {{questAssets: adventuremap/QuestAssets, mapScenes: {{defaultSceneAssets: [{}]}}}}}}
)",
                                           GetParam().map));
        WaitUntil([] { return AdventureMap::HasInstance() && AvatarNavigator::HasInstance(); }, "the map");
        harness.Run(3);
    }
};

TEST_P(MapScenesTest, EveryMapIsLaidOutWithItsWayOnOpenAndTheFigureOnIt) {
    StartMap();
    EXPECT_FALSE(FindComponents<MapLevelNode>().empty());
    AvatarNavigator& avatar = *AvatarNavigator::Instance();
    EXPECT_TRUE(Navigation::SamplePosition(avatar.transform->Position(), 0.5f, AvatarNavigator::WalkableMask()));
    harness.SaveScreenshot(fmt::format("AdventureMap_{}_{}x{}", GetParam().map, GetParam().width, GetParam().height));
    // The ground is light enough for the figure, its way and the trees to stand out from it.
    const Picture picture = Rendering::Screenshot();
    size_t dark = 0, sampled = 0;
    for (int y = 0; y < picture.height; y += 4)
        for (int x = 0; x < picture.width; x += 4, ++sampled) {
            const Color32 pixel = picture.At(x, y);
            dark += 0.2126f * pixel.r + 0.7152f * pixel.g + 0.0722f * pixel.b < 0.3f * 255;
        }
    EXPECT_LT(dark, sampled / 4) << "a dark map";
}

/// Whether the segment from `from`, `length` long along the unit `direction`, passes through the triangle.
bool Crosses(Vec3 from, Vec3 direction, float length, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 ab = b - a, ac = c - a;
    const Vec3 p = glm::cross(direction, ac);
    const float det = glm::dot(ab, p);
    if (std::abs(det) < 1e-7f) return false;
    const Vec3 t = from - a;
    const float u = glm::dot(t, p) / det;
    if (u < 0 || u > 1) return false;
    const Vec3 q = glm::cross(t, ab);
    const float v = glm::dot(direction, q) / det;
    if (v < 0 || u + v > 1) return false;
    const float along = glm::dot(ac, q) / det;
    return along > 0 && along < length;
}

// Chests, stalls and the marks over the places the child is yet to find stand on the random nodes; seen from the
// map camera, no tree of the decoration stands in front of one.
TEST_P(MapScenesTest, NoTreeStandsBetweenTheCameraAndAPlaceOnTheWay) {
    if (GetParam().width != 1280) GTEST_SKIP() << "the camera's angle is the same at every size";
    StartMap();
    const Vec3 towardsCamera = -Camera::Main()->transform->Forward();
    const float distance = Camera::Main()->GetComponent<MapCamera>()->orbitDistance;
    std::vector<Vec3> triangles;
    if (const Ref<SceneObject> decoration = harness.Find("Decoration"))
        for (const Ref<MeshRenderer>& patch : decoration->transform->GetComponentsInChildren<MeshRenderer>()) {
            const Mesh& mesh = *patch->PosedMesh();
            for (std::uint32_t index : mesh.triangles)
                triangles.push_back(patch->transform->TransformPoint(mesh.vertices[index]));
        }
    const auto places = FindComponents<MapRandomNode>(Inactive::Include);
    ASSERT_FALSE(places.empty());
    for (const Ref<MapRandomNode>& place : places) {
        const Vec3 foot = place->transform->Position();
        for (const Vec3& offset : {Vec3(0, 0.4f, 0), Vec3(-1, 0.4f, 0), Vec3(1, 0.4f, 0), Vec3(0, 1.3f, 0)}) {
            const Vec3 from = foot + offset;
            bool hidden = false;
            for (size_t i = 0; i + 2 < triangles.size() && !hidden; i += 3)
                hidden = Crosses(from, towardsCamera, distance, triangles[i], triangles[i + 1], triangles[i + 2]);
            EXPECT_FALSE(hidden) << place->sceneObject->name
                                 << fmt::format(" at {}, seen from {} above it", foot, offset);
        }
    }
}

// Where decoration stands sunk in a hill, what lies under the ground is left out of its meshes, and only that: each
// triangle of the shapes as written that is missing lies under the ground at each of its corners and its middle.
TEST_P(MapScenesTest, TheDecorationLeavesOutOnlyWhatLiesUnderTheGround) {
    if (GetParam().width != 1280) GTEST_SKIP() << "the meshes do not depend on the size";
    StartMap();
    const Ref<SceneObject> decoration = harness.Find("Decoration");
    ASSERT_TRUE(decoration);
    const std::string written = Resources::Find(fmt::format("scenes/{}", GetParam().map), "yaml")->ReadAll();
    const DataNode whole = DataNode::Parse(
        std::regex_replace(written, std::regex("\\n *ground(Level: [-0-9.]+|Slope: \\[[^\\]]*\\])"), ""), "whole.yaml");
    using Corners = std::array<Vec3, 3>;
    const auto trianglesOf = [](const Mesh& mesh) {
        std::map<Corners, int, decltype([](const Corners& a, const Corners& b) {
                     return std::lexicographical_compare(&a[0].x, &a[0].x + 9, &b[0].x, &b[0].x + 9);
                 })>
            counts;
        for (size_t first = 0; first < mesh.triangles.size(); first += 3)
            counts[{mesh.vertices[mesh.triangles[first]], mesh.vertices[mesh.triangles[first + 1]],
                    mesh.vertices[mesh.triangles[first + 2]]}]++;
        return counts;
    };
    const LayerMask ground = LayerMask::Only(Layers::Index("Terrain"));
    const auto groundAt = [&](Vec3 point) {
        const std::optional<RaycastHit> hit = Physics::Raycast({Vec3(point.x, 60, point.z), Math::DOWN}, 120, ground);
        return hit ? hit->point.y : -1000.0f;
    };
    size_t left = 0, all = 0;
    for (const DataNode& object : whole.AsList()) {
        if (const DataNode* name = object.Find("name"); !name || name->AsString() != "Decoration") continue;
        for (const DataNode& patch : object["children"].AsList()) {
            const Ref<SceneObject> drawn = decoration->FindChild(patch["name"].AsString());
            decltype(trianglesOf(Mesh{})) kept;
            if (drawn) kept = trianglesOf(*drawn->GetComponent<MeshRenderer>()->mesh);
            for (const auto& [corners, count] : trianglesOf(Mesh::FromData(patch["MeshRenderer"]["mesh"], {}))) {
                all += count;
                const int missing = count - std::exchange(kept[corners], 0);
                if (missing <= 0) continue;
                left += missing;
                for (const Vec3& point :
                     {corners[0], corners[1], corners[2], (corners[0] + corners[1] + corners[2]) / 3.0f})
                    EXPECT_GT(groundAt(point), point.y)
                        << fmt::format("{} left out {}, above the ground", patch["name"].AsString(), point);
            }
            for (const auto& [corners, count] : kept)
                EXPECT_EQ(count, 0) << "a triangle that was not written, in " << patch["name"].AsString();
        }
    }
    if (std::string_view(GetParam().map) != "MapCabin")
        EXPECT_GT(left, all / 20) << "on the hills, much of the decoration is sunk in the ground";
    else
        EXPECT_EQ(left, 0u) << "the cabin's floor is flat";
}

// Every piece of the decoration stands on the ground or on another piece: a mushroom's spots stay on its cap, wherever
// in the map the mushroom is placed.
TEST_P(MapScenesTest, NoPieceOfTheDecorationHangsInTheAir) {
    if (GetParam().width != 1280) GTEST_SKIP() << "the meshes do not depend on the size";
    StartMap();
    const Ref<SceneObject> decoration = harness.Find("Decoration");
    ASSERT_TRUE(decoration);
    const LayerMask ground = LayerMask::Only(Layers::Index("Terrain"));
    for (const Ref<MeshRenderer>& patch : decoration->transform->GetComponentsInChildren<MeshRenderer>()) {
        const Mesh& mesh = *patch->mesh;
        // Pieces are the triangles joined by their corners; each with its box in the world.
        std::vector<std::uint32_t> pieceOf(mesh.vertices.size());
        std::iota(pieceOf.begin(), pieceOf.end(), 0);
        const auto find = [&](std::uint32_t at) {
            while (pieceOf[at] != at)
                at = pieceOf[at] = pieceOf[pieceOf[at]];
            return at;
        };
        for (size_t i = 0; i < mesh.triangles.size(); i += 3)
            for (size_t corner = 1; corner < 3; corner++)
                pieceOf[find(mesh.triangles[i + corner])] = find(mesh.triangles[i]);
        std::map<std::uint32_t, Bounds> boxes;
        for (const std::uint32_t index : mesh.triangles) {
            const Vec3 at = patch->transform->TransformPoint(mesh.vertices[index]);
            const auto [box, fresh] = boxes.try_emplace(find(index), Bounds{at, Vec3(0)});
            if (!fresh) box->second.Encapsulate(at);
        }
        for (const auto& [piece, box] : boxes) {
            const std::optional<RaycastHit> under =
                Physics::Raycast({Vec3(box.center.x, 60, box.center.z), Math::DOWN}, 120, ground);
            if (under && box.Min().y <= under->point.y + 0.05f) continue;
            Bounds touching = box;
            touching.size += Vec3(0.02f);
            const bool held = std::ranges::any_of(
                boxes, [&](const auto& other) { return other.first != piece && touching.Intersects(other.second); });
            EXPECT_TRUE(held) << fmt::format("a piece of {} hangs at {}, {} above the ground", patch->sceneObject->name,
                                             box.center, under ? box.Min().y - under->point.y : 0.0f);
        }
    }
}

// A path's line lies on the ground, under whatever stands there: it comes before every other see-through thing of its
// sorting layer that the camera draws, however near the camera its end lies.
TEST_P(MapScenesTest, ThePathLinesAreDrawnUnderThePinsAndShadowsOnTheGround) {
    if (GetParam().width != 1280) GTEST_SKIP() << "the order does not depend on the size";
    StartMap();
    const std::vector<Renderer*> drawn = DrawList(*Camera::Main()).Renderers();
    const auto isLine = [](const Renderer* renderer) { return dynamic_cast<const LineRenderer*>(renderer) != nullptr; };
    const auto firstLine = std::ranges::find_if(drawn, isLine);
    ASSERT_NE(firstLine, drawn.end()) << "no path line in view";
    const SortingLayer layer = (*firstLine)->sortingLayer;
    int lines = 0, others = 0;
    std::string before;
    for (const Renderer* renderer : drawn) {
        if (renderer->Queue() <= RenderQueue::LAST_OPAQUE || renderer->sortingLayer != layer) continue;
        if (isLine(renderer)) {
            lines++;
            EXPECT_EQ(before, "") << "a path line is drawn over " << before;
        } else {
            others++;
            before = renderer->sceneObject->name;
        }
    }
    EXPECT_GT(lines, 0);
    EXPECT_GT(others, 0) << "nothing see-through stands on the ground in view";
}

// Where the ground covers the whole view, the frame is drawn without clearing it to the sky first: a frame that the
// ground did not wholly cover would then show what the screen held before. Over a screen left magenta, no pixel
// shows it, and the frame is the one drawn with the clear. Looking at the horizon, the sky is cleared in again.
TEST_P(MapScenesTest, WhereTheGroundCoversTheViewTheFrameIsTheSameWithoutTheSkyClearedUnderIt) {
    StartMap();
    const Ref<Camera> camera = Camera::Main();
    const Ref<SceneObject> terrain = SceneObject::Find("Terrain");
    ASSERT_TRUE(camera && terrain && terrain->GetComponent<TerrainChunks>());
    const TerrainChunks& ground = *terrain->GetComponent<TerrainChunks>();
    const std::vector<Ref<MapLevelNode>> nodes = FindComponents<MapLevelNode>();
    ASSERT_FALSE(nodes.empty());
    int covered = 0;
    for (const Ref<MapLevelNode>& node : {nodes.front(), nodes[nodes.size() / 2], nodes.back()}) {
        AvatarNavigator::Instance()->Warp(node->transform->Position(), true, true);
        harness.Run(90);
        if (!camera->coveredView) continue;
        covered++;
        // The ground hidden, and the sky magenta: that is what the screen holds where nothing is drawn over it.
        const Color sky = std::exchange(camera->backgroundColor, Color::MAGENTA);
        const std::optional<Mat4> kept = std::exchange(camera->coveredView, std::nullopt);
        terrain->SetActive(false);
        Rendering::DrawFrame();
        terrain->SetActive(true);
        camera->backgroundColor = sky;
        camera->coveredView = kept;
        ASSERT_TRUE(ground.CoversView());
        const Picture uncleared = Rendering::Screenshot();
        EXPECT_EQ(std::ranges::count(uncleared.pixels, Color32::From(Color::MAGENTA)), 0) << node->sceneObject->name;
        camera->coveredView.reset();
        const Picture cleared = Rendering::Screenshot();
        EXPECT_TRUE(uncleared.pixels == cleared.pixels) << node->sceneObject->name;
    }
    // From where the figure starts on the first map, the ground fills the view.
    if (std::string_view(GetParam().map) == "MapMeadow") EXPECT_GT(covered, 0);
    // The view raised to the horizon shows the sky beyond the ground.
    camera->transform->SetEulerAngles({4, camera->transform->EulerAngles().y, 0});
    EXPECT_FALSE(ground.CoversView());
}

class TerrainCulling : public GameFixture {
protected:
    TerrainCulling() : GameFixture(GameID::Pimora, 1280, 720) {}
};

TEST_F(TerrainCulling, OnlyTheGroundOutOfSightIsHiddenAndItStaysSolid) {
    harness.StartSceneText(R"(
- {name: Module, tag: GameController, AdventureMapLevelSelector: {questAssets: adventuremap/QuestAssets, mapScenes: {defaultSceneAssets: [MapMeadow]}}}
)");
    WaitUntil([] { return AdventureMap::HasInstance() && AvatarNavigator::HasInstance(); }, "the map");
    const Ref<SceneObject> terrain = SceneObject::Find("Terrain");
    ASSERT_TRUE(terrain);
    const auto check = [&] {
        harness.Run(3);
        const Frustum view = Camera::Main()->ViewFrustum();
        int hidden = 0;
        for (const Ref<SceneObject>& piece : terrain->Children()) {
            const Ref<Renderer> renderer = piece->GetComponent<Renderer>();
            if (!renderer) continue;
            if (piece->ActiveSelf()) continue;
            hidden++;
            EXPECT_FALSE(view.Touches(renderer->WorldBounds())) << piece->name << " is in sight but hidden";
            const Vec3 centre = renderer->WorldBounds().center;
            EXPECT_TRUE(Physics::Raycast({Vec3(centre.x, 50, centre.z), Math::DOWN}, 100,
                                         LayerMask::Only(Layers::Index("Terrain"))))
                << "no ground under " << piece->name;
        }
        return hidden;
    };
    EXPECT_GT(check(), 32) << "most of the ground lies out of sight";
    // Walk away, and the ground comes along.
    const std::vector<Ref<MapLevelNode>> nodes = FindComponents<MapLevelNode>();
    ASSERT_FALSE(nodes.empty());
    AvatarNavigator::Instance()->Warp(nodes.back()->transform->Position(), true, true);
    harness.Run(60);
    EXPECT_GT(check(), 32);
    harness.SaveScreenshot("AdventureMap_TerrainCulling");
}

class MapWalkableArea : public testing::WithParamInterface<const char*>, public GameFixture {};

TEST_P(MapWalkableArea, EveryPathIsWalkableEndToEndWhereverTheAreaIsBakedAroundTheFigure) {
    harness.StartSceneText(fmt::format(R"(
- {{name: Module, tag: GameController, AdventureMapLevelSelector: {{questAssets: adventuremap/QuestAssets, mapScenes: {{defaultSceneAssets: [{}]}}}}}}
)",
                                       GetParam()));
    WaitUntil([] { return AdventureMap::HasInstance() && AvatarNavigator::HasInstance(); }, "the map");
    harness.Run(3);
    MapPathManager& paths = *AdventureMap::Instance()->GetComponent<MapPathManager>();
    // Every way open, and nothing standing on it: what is left is the ground the strips give.
    for (const MapPath& path : paths.paths)
        path.SetNavMeshWalkable();
    for (const Ref<NavMeshObstacle>& obstacle : FindComponents<NavMeshObstacle>())
        obstacle->SetEnabled(false);
    LocalizedNavMesh& local = *LocalizedNavMesh::Instance();
    const int mask = AvatarNavigator::WalkableMask();
    const auto flat = [](Vec3 v) { return glm::length(Vec2(v.x, v.z)); };
    int holes = 0, cuts = 0, bakes = 0;
    for (const MapPath& around : paths.paths) {
        const float length = around.ApproximateLength();
        for (float d = 0; d <= length; d += 6) {
            const Vec3 centre = around.GetPathPoint(d / length);
            // The figure stands there and the camera looks at it, so the ground it culls is as in play.
            AvatarNavigator::Instance()->Warp(centre, true, false);
            harness.Run(0.3);
            local.UpdateNavMeshWithPosition(centre);
            ++bakes;
            for (const MapPath& path : paths.paths) {
                const float pathLength = path.ApproximateLength();
                std::optional<Vec3> previous;
                for (float e = 0; e <= pathLength; e += 0.5f) {
                    const Vec3 point = path.GetPathPoint(e / pathLength);
                    const Vec3 offset = point - centre;
                    if (std::abs(offset.x) > 34 || std::abs(offset.z) > 34) {
                        previous.reset();
                        continue;
                    }
                    const std::optional<NavHit> hit =
                        Navigation::SamplePosition(point + Vec3(0, 0.25f, 0), 0.65f, mask);
                    if (!hit || flat(hit->position - point) > 0.6f) {
                        if (holes++ < 12)
                            ADD_FAILURE()
                                << "no ground at (" << point.x << ", " << point.z << ") on " << path.ToString()
                                << ", baked around (" << centre.x << ", " << centre.z << ")";
                        previous.reset();
                        continue;
                    }
                    if (previous && flat(point - *previous) >= 3) {
                        const NavPath way = Navigation::CalculatePath(*previous, hit->position, mask);
                        if (way.status != NavPathStatus::Complete && cuts++ < 12)
                            ADD_FAILURE() << "the way from (" << previous->x << ", " << previous->z << ") to ("
                                          << point.x << ", " << point.z << ") on " << path.ToString()
                                          << " is cut, baked around (" << centre.x << ", " << centre.z << ")";
                        previous = hit->position;
                    } else if (!previous) {
                        previous = hit->position;
                    }
                }
            }
        }
    }
    EXPECT_EQ(holes, 0) << "of " << bakes << " bakes";
    EXPECT_EQ(cuts, 0) << "of " << bakes << " bakes";
}

/// Opens one map by itself, with a figure on it.
class OneMap : public GameFixture {
protected:
    void Open(std::string_view map) {
        harness.StartSceneText(fmt::format(R"(
- {{name: Module, tag: GameController, AdventureMapLevelSelector: {{questAssets: adventuremap/QuestAssets, mapScenes: {{defaultSceneAssets: [{}]}}}}}}
)",
                                           map));
        WaitUntil([] { return AdventureMap::HasInstance() && AvatarNavigator::HasInstance(); }, "the map");
        harness.Run(3);
    }
};

class SlowMap : public testing::WithParamInterface<const char*>, public OneMap {};

// Shadows cost a map about a fifth of its frame where there is no graphics card. Each map's sun keeps them while the
// map runs smoothly, and drops them at its first look at the frame rate once that is under 25 frames a second.
TEST_P(SlowMap, TheSunDropsItsShadowsOnceTheMapRunsUnderTwentyFiveFramesASecond) {
    Open(GetParam());
    ASSERT_TRUE(QualityMonitor::HasInstance());
    const auto sun = std::ranges::find_if(Light::All(), [](const Ref<Light>& light) { return light->shadows; });
    ASSERT_NE(sun, Light::All().end());
    const Ref<Light> light = *sun;
    const auto runAt = [](int framesPerSecond, int seconds) {
        for (int frame = 0; frame < framesPerSecond * seconds; frame++)
            Engine::Step(1.0 / framesPerSecond);
    };
    runAt(60, 12);
    EXPECT_TRUE(light->shadows);
    // The monitor's mean is of the last ten seconds, and the sun looks at it every five.
    runAt(20, 16);
    EXPECT_FALSE(light->shadows);
}

INSTANTIATE_TEST_SUITE_P(Maps, SlowMap, testing::Values("MapMeadow", "MapForest", "MapShore", "MapCabin"));

class MapHop : public OneMap {};

// The quest region at the far side of the forest is reached only past the levels on the path from its junction and its
// first gate. A tap on its end gate from the start portal lies beyond the walkable area baked around the figure;
// hopping there would set the figure down behind them, where it could never walk back to the portal that leads on.
TEST_F(MapHop, TheFigureHopsToAFarTapOnlyAlongOpenWaysNeverPastALevelStillToPlay) {
    Open("MapForest");
    AdventureMap& map = *AdventureMap::Instance();
    MapPathManager& paths = *map.GetComponent<MapPathManager>();
    AvatarNavigator& avatar = *AvatarNavigator::Instance();
    const Ref<IdentifiableMapObject> gate = map.FindMapObjectByID(2017);
    ASSERT_TRUE(gate);
    const Ref<MapObjectClickable> tap = gate->GetComponent<MapObjectClickable>();
    ASSERT_TRUE(tap);
    const Vec3 start = avatar.transform->Position();
    const Vec3 at = gate->transform->Position();
    ASSERT_TRUE(LocalizedNavMesh::Instance()->IsBeyondTheBakedArea(at));
    EXPECT_FALSE(paths.OpenWaysJoin(start, at));
    const auto distance = [&] {
        return glm::length(Vec2(at.x, at.z) - Vec2(avatar.transform->Position().x, avatar.transform->Position().z));
    };
    avatar.NavigateTo(at, tap);
    harness.Run(2);
    EXPECT_GT(distance(), 30) << "the figure hopped past the levels still to play";

    // Once every way there is open and nothing stands on it, the same tap carries the figure across.
    for (const MapPath& path : paths.paths)
        path.SetNavMeshWalkable();
    for (const Ref<NavMeshObstacle>& obstacle : FindComponents<NavMeshObstacle>())
        obstacle->SetEnabled(false);
    EXPECT_TRUE(paths.OpenWaysJoin(avatar.transform->Position(), at));
    LocalizedNavMesh::Instance()->UpdateNavMeshWithPosition(avatar.transform->Position());
    avatar.NavigateTo(at, tap);
    harness.Run(1);
    EXPECT_LT(distance(), 4);
}

// The ground is baked only around the figure, and never while a frame waits for it. Once the figure has walked off
// from where the ground was baked, a tap that the ground in place leads nowhere near is planned again on ground baked
// around the figure in the background, and the figure gets there.
TEST_F(MapHop, AFarTapIsPlannedAgainOnGroundBakedAroundTheFigureInTheBackground) {
    Open("MapForest");
    AdventureMap& map = *AdventureMap::Instance();
    MapPathManager& paths = *map.GetComponent<MapPathManager>();
    AvatarNavigator& avatar = *AvatarNavigator::Instance();
    LocalizedNavMesh& local = *LocalizedNavMesh::Instance();
    for (const MapPath& path : paths.paths)
        path.SetNavMeshWalkable();
    for (const Ref<NavMeshObstacle>& obstacle : FindComponents<NavMeshObstacle>())
        obstacle->SetEnabled(false);
    const Ref<IdentifiableMapObject> gate = map.FindMapObjectByID(2017);
    ASSERT_TRUE(gate);
    const Vec3 at = gate->transform->Position();
    const Vec3 start = avatar.transform->Position();
    local.UpdateNavMeshWithPosition(start);
    // Off along the way, not so far that the ground is baked anew by itself.
    avatar.Warp(start + 12.0f * Math::Normalized(Vec3(at.x - start.x, 0, at.z - start.z)), true, true);
    harness.Run(0.5);
    ASSERT_FALSE(local.IsBaking());
    ASSERT_TRUE(local.IsBeyondTheBakedArea(at));
    const auto distance = [&] {
        return glm::length(Vec2(at.x, at.z) - Vec2(avatar.transform->Position().x, avatar.transform->Position().z));
    };
    const int gathers = paths.navMeshSurf->Gathers();
    ASSERT_TRUE(avatar.NavigateTo(at, gate->GetComponent<MapObjectClickable>()));
    // Twelve units on, the tiles around the figure are those in place, so the bake asked for keeps them.
    EXPECT_EQ(paths.navMeshSurf->Gathers(), gathers + 1) << "the tap asked for a bake around the figure";
    EXPECT_FALSE(local.IsBaking());
    EXPECT_TRUE(harness.RunUntil([&] { return distance() < 4; }, 40)) << "stopped " << distance() << " units short";
}

class MapBakes : public OneMap {};

// A bake asked for within a delay is one bake for all the requests within it, and none when another bake takes its
// sources after the last request: that bake has what they asked for.
TEST_F(MapBakes, ABakeWithinADelayIsDroppedWhenAnotherTakesItsSourcesAfterTheRequest) {
    Open("MapMeadow");
    MapPathManager& paths = *AdventureMap::Instance()->GetComponent<MapPathManager>();
    NavMeshSurface& surface = *paths.navMeshSurf;
    // The delays run out, and the bakes they start end.
    const auto settle = [&] {
        harness.Run(1);
        return harness.RunUntil([&] { return !surface.IsBaking(); });
    };
    ASSERT_TRUE(settle());
    const int before = surface.Gathers();
    paths.BakeNavMesh(0.5f);
    paths.BakeNavMesh(0.3f);
    ASSERT_TRUE(settle());
    EXPECT_EQ(surface.Gathers(), before + 1) << "two requests within the delay";

    paths.BakeNavMesh(0.5f);
    surface.UpdateNavMeshAsync();
    ASSERT_TRUE(settle());
    EXPECT_EQ(surface.Gathers(), before + 2) << "a bake that took its sources after the request";

    surface.UpdateNavMeshAsync();
    paths.BakeNavMesh(0.5f);
    ASSERT_TRUE(settle());
    EXPECT_EQ(surface.Gathers(), before + 4) << "a bake that took its sources before the request";
}

// The terrain is drawn in pieces, and only those in view are there; a bake takes them all, so that where the figure can
// walk does not change with where the camera looks, and a bake of the same ground bakes no tile again.
TEST_F(MapBakes, WhereTheFigureCanWalkDoesNotDependOnWhereTheCameraLooks) {
    Open("MapMeadow");
    MapPathManager& paths = *AdventureMap::Instance()->GetComponent<MapPathManager>();
    const Ref<TerrainChunks> terrain = FindComponent<TerrainChunks>();
    ASSERT_TRUE(terrain);
    paths.BakeNavMesh(false);
    const auto shown = [&] {
        return std::ranges::count_if(terrain->terrainChunks,
                                     [](const Ref<SceneObject>& piece) { return piece && piece->ActiveInHierarchy(); });
    };
    const auto inView = shown();
    ASSERT_LT(inView, std::ssize(terrain->terrainChunks)) << "every piece is in view";
    // As culling would leave them when the camera looks elsewhere.
    for (const Ref<SceneObject>& piece : terrain->terrainChunks)
        piece->SetActive(false);
    paths.BakeNavMesh(false);
    EXPECT_EQ(paths.navMeshSurf->LastTilesBaked(), 0);
    EXPECT_GT(paths.navMeshSurf->LastTilesReused(), 0);
    EXPECT_EQ(shown(), inView) << "the pieces in view are shown again after the bake";
}

// A hop sets the figure down beside the far level node that was tapped, in the hole that the node's obstacle cuts
// in the walkable area. From there a tap on the bush off the next junction must still carry it to the bush, and the
// walk must end, or the figure would stand walking on the spot.
TEST_F(MapHop, AfterAHopOntoAFarLevelNodeATapOnABushWalksThereAndEnds) {
    Open("MapForest");
    AdventureMap& map = *AdventureMap::Instance();
    MapPathManager& paths = *map.GetComponent<MapPathManager>();
    AvatarNavigator& avatar = *AvatarNavigator::Instance();
    for (const MapPath& path : paths.paths)
        path.SetNavMeshWalkable();
    for (const Ref<MapLevelNode>& level : FindComponents<MapLevelNode>())
        level->GetComponent<NavMeshObstacle>()->SetEnabled(false);
    MapPath& onward = *paths.GetPathBetween(2003, 2005);
    const Ref<SceneObject> node = DynamicMapObject::InstantiateTemplate(map.levelNodeTemplate, &map);
    node->SetParent(map.levelNodesHolder->sceneObject, Keep::LocalPose);
    node->GetComponent<MapLevelNode>()->SetOwnerPath(onward);
    LocalizedNavMesh::Instance()->UpdateNavMeshWithPosition(avatar.transform->Position());
    // The node stands on the way on from the junction, at its first place beyond the ground baked around the figure
    // and out of reach of it.
    for (float along = 0.1f; along < 1; along += 0.1f) {
        const Vec3 point = onward.GetPathPoint(onward.fromID == 2003 ? along : 1 - along);
        node->transform->SetPosition(point);
        if (LocalizedNavMesh::Instance()->IsBeyondTheBakedArea(point) &&
            !Navigation::SamplePosition(point, 4, AvatarNavigator::WalkableMask()))
            break;
    }
    harness.Run(1);
    const auto flatDistance = [&](Vec3 at) {
        const Vec3 here = avatar.transform->Position();
        return glm::length(Vec2(at.x - here.x, at.z - here.z));
    };
    ASSERT_TRUE(LocalizedNavMesh::Instance()->IsBeyondTheBakedArea(node->transform->Position()));
    ASSERT_TRUE(paths.OpenWaysJoin(avatar.transform->Position(), node->transform->Position()));
    // Where a tap on the node sends the figure: a step short of it, on the side it comes from.
    const Vec3 at = node->transform->Position();
    const Vec3 toFigure = avatar.transform->Position() - at;
    avatar.NavigateTo(at + Math::Normalized(Vec3(toFigure.x, 0, toFigure.z)), node->GetComponent<MapObjectClickable>());
    // It hops there, or walks as far as the ground baked around it leads and on over ground baked afresh, until the
    // node stops it in front of its hole.
    ASSERT_TRUE(harness.RunUntil([&] { return flatDistance(at) < 5.5f && !avatar.IsMoving(); }, 30))
        << "the figure stands " << flatDistance(at) << " from the node";

    const Ref<IdentifiableMapObject> bush = map.FindMapObjectByID(2008);
    ASSERT_TRUE(bush);
    EventSystem::Click(bush->sceneObject);
    const bool arrived = harness.RunUntil([&] { return flatDistance(bush->transform->Position()) < 4.5f; }, 30);
    EXPECT_TRUE(arrived) << "the figure stands " << flatDistance(bush->transform->Position()) << " from the bush";
    EXPECT_TRUE(harness.RunUntil([&] { return !avatar.IsMoving(); }, 10)) << "the walk ends";
}

/// The cabin is a doll's house whose side toward the camera is open.
class CabinFloor : public MapScenesTest {
protected:
    /// Opens the cabin and calls `look` with the figure standing where it starts and on each level node in turn.
    void FromEveryStand(const std::function<void(Vec3)>& look) {
        StartMap();
        AvatarNavigator& avatar = *AvatarNavigator::Instance();
        std::vector<Vec3> stands{avatar.transform->Position()};
        for (const Ref<MapLevelNode>& node : FindComponents<MapLevelNode>())
            stands.push_back(node->transform->Position());
        for (const Vec3& stand : stands) {
            avatar.Warp(stand, true, true);
            harness.Run(3);
            look(stand);
        }
    }
};

TEST_P(CabinFloor, TheBoardsReachTheScreensBottomWhereverTheFigureStands) {
    FromEveryStand([&](Vec3 stand) {
        const Bounds floor = harness.Find("Floor")->GetComponent<MeshRenderer>()->WorldBounds();
        const Ref<Camera> camera = Camera::Main();
        for (const float x : {0.0f, GetParam().width / 2.0f, GetParam().width - 1.0f}) {
            const Ray ray = camera->ScreenPointToRay({x, 0});
            ASSERT_LT(ray.direction.y, 0);
            const Vec3 ground = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
            EXPECT_GE(ground.z, floor.Min().z) << "past the boards below the figure at " << stand.x << ", " << stand.z;
        }
    });
}

TEST_P(CabinFloor, TheGroundUnderTheBoardsIsNotDrawnAndNoneOfTheSkyShowsThroughThem) {
    FromEveryStand([&](Vec3 stand) {
        const Ref<SceneObject> terrain = harness.Find("Terrain");
        const Ref<Camera> camera = Camera::Main();
        const Frustum view = camera->ViewFrustum();
        int hidden = 0;
        for (const Ref<SceneObject>& piece : terrain->Children()) {
            const Ref<Renderer> renderer = piece->GetComponent<Renderer>();
            if (!renderer || piece->ActiveSelf() || !view.Touches(renderer->WorldBounds())) continue;
            hidden++;
            const Vec3 centre = renderer->WorldBounds().center;
            EXPECT_TRUE(Physics::Raycast({Vec3(centre.x, 50, centre.z), Math::DOWN}, 100,
                                         LayerMask::Only(Layers::Index("Terrain"))))
                << "no ground under " << piece->name;
        }
        EXPECT_GT(hidden, 0) << "the ground drawn under the boards by " << stand.x << ", " << stand.z;
        // The sky magenta, and cleared under everything: whatever of it the frame still shows has a hole over it.
        const Color sky = std::exchange(camera->backgroundColor, Color::MAGENTA);
        const std::optional<Mat4> kept = std::exchange(camera->coveredView, std::nullopt);
        Rendering::DrawFrame();
        camera->backgroundColor = sky;
        camera->coveredView = kept;
        const Picture frame = Rendering::Screenshot();
        EXPECT_EQ(std::ranges::count(frame.pixels, Color32::From(Color::MAGENTA)), 0)
            << "the sky shows by " << stand.x << ", " << stand.z;
    });
}

INSTANTIATE_TEST_SUITE_P(Maps, CabinFloor,
                         testing::Values(Shot{"MapCabin", 1024, 768}, Shot{"MapCabin", 1280, 720},
                                         Shot{"MapCabin", 1600, 720}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.width, info.param.height); });

INSTANTIATE_TEST_SUITE_P(Maps, MapWalkableArea, testing::Values("MapMeadow", "MapForest", "MapShore", "MapCabin"));

INSTANTIATE_TEST_SUITE_P(
    Maps, MapScenesTest,
    testing::Values(Shot{"MapMeadow", 1024, 768}, Shot{"MapMeadow", 1280, 720}, Shot{"MapMeadow", 1600, 720},
                    Shot{"MapForest", 1024, 768}, Shot{"MapForest", 1280, 720}, Shot{"MapForest", 1600, 720},
                    Shot{"MapShore", 1024, 768}, Shot{"MapShore", 1280, 720}, Shot{"MapShore", 1600, 720},
                    Shot{"MapCabin", 1024, 768}, Shot{"MapCabin", 1280, 720}, Shot{"MapCabin", 1600, 720}),
    [](const auto& info) { return fmt::format("{}_{}x{}", info.param.map, info.param.width, info.param.height); });
}
}
