#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "engine/navigation/NavMeshAgent.h"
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
- {{name: Module, tag: GameController, AdventureMapLevelSelector: {{mapScenes: {{defaultSceneAssets: [{}]}}}}}}
)",
                                       GetParam().map));
    WaitUntil([] { return AdventureMap::HasInstance() && AvatarNavigator::HasInstance(); }, "the map");
    harness.Run(3);
    EXPECT_FALSE(FindComponents<MapLevelNode>().empty());
    AvatarNavigator& avatar = *AvatarNavigator::Instance();
    EXPECT_TRUE(Navigation::SamplePosition(avatar.transform->Position(), 0.5f, AvatarNavigator::WalkableMask()));
    harness.SaveScreenshot(fmt::format("AdventureMap_{}_{}x{}", GetParam().map, GetParam().width, GetParam().height));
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
