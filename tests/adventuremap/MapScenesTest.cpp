#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "support/game/GameFixture.h"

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
};

TEST_P(MapScenesTest, EveryMapIsLaidOutWithItsWayOnOpenAndTheFigureOnIt) {
    harness.StartSceneText(fmt::format(R"(
- {{name: Module, tag: GameController, AdventureMapLevelSelector: {{questAssets: adventuremap/QuestAssets, mapScenes: {{defaultSceneAssets: [{}]}}}}}}
)",
                                       GetParam().map));
    WaitUntil([] { return AdventureMap::HasInstance() && AvatarNavigator::HasInstance(); }, "the map");
    harness.Run(3);
    EXPECT_FALSE(FindComponents<MapLevelNode>().empty());
    AvatarNavigator& avatar = *AvatarNavigator::Instance();
    EXPECT_TRUE(Navigation::SamplePosition(avatar.transform->Position(), 0.5f, AvatarNavigator::WalkableMask()));
    harness.SaveScreenshot(fmt::format("AdventureMap_{}_{}x{}", GetParam().map, GetParam().width, GetParam().height));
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

INSTANTIATE_TEST_SUITE_P(
    Maps, MapScenesTest,
    testing::Values(Shot{"MapMeadow", 1024, 768}, Shot{"MapMeadow", 1280, 720}, Shot{"MapMeadow", 1600, 720},
                    Shot{"MapForest", 1024, 768}, Shot{"MapForest", 1280, 720}, Shot{"MapForest", 1600, 720},
                    Shot{"MapShore", 1024, 768}, Shot{"MapShore", 1280, 720}, Shot{"MapShore", 1600, 720},
                    Shot{"MapCabin", 1024, 768}, Shot{"MapCabin", 1280, 720}, Shot{"MapCabin", 1600, 720}),
    [](const auto& info) { return fmt::format("{}_{}x{}", info.param.map, info.param.width, info.param.height); });

}
}
