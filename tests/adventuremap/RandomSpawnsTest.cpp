/*
 * Tests the weighted draw that fills random map nodes, with one small table for each of three
 * kinds. The layout is state shared through static methods: BeginSpawning opens it,
 * ChooseSpawnable draws and records the result in it, and EndSpawning closes it, so earlier draws
 * change later ones. Shares are measured over many fresh layouts, while caps and fallbacks are
 * checked draw by draw within one. The last test covers the byte form of a node's record.
 */
#include "adventuremap/spawns/RandomSpawns.h"
#include "engine/base/Random.h"
#include "engine/scene/SceneObject.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

using enum RandomNodeSpawnType;

class RandomSpawnsTest : public PlayerFixture {
protected:
    RandomSpawnsTest() {
        harness.StartSceneText(R"(
- {name: Stall}
- {name: Chest}
- {name: Book}
)");
        // A fixed seed repeats the same draws on each run, so a measured share cannot leave its
        // tolerance by chance.
        Random::Seed(7);
    }
    // The layout is static and would outlive the fixture. This also runs where none is open, as
    // after Share, so ending twice must do no harm.
    ~RandomSpawnsTest() override { MapRandomSpawns::EndSpawning(); }

    MapRandomSpawns Tables(int shopCap = 0, std::string bookFilter = "") const {
        MapRandomSpawns tables;
        tables.spawnableObjects = {
            {.spawnType = Shop, .spawnables = {harness.Find("Stall")}, .maxSpawnCount = shopCap},
            {.spawnType = Chest, .spawnables = {harness.Find("Chest")}},
            {.spawnType = StickerBook, .filterName = bookFilter, .spawnables = {harness.Find("Book")}},
        };
        return tables;
    }

    /// How often `type` is drawn from a fresh layout in which `prepare` has run, out of 2000.
    double Share(const MapRandomSpawns& tables, const std::vector<SpawnRequirement>& reqs, RandomNodeSpawnType mask,
                 RandomNodeSpawnType type, const std::function<void()>& prepare = {}) const {
        int hits = 0;
        for (int i = 0; i < 2000; ++i) {
            // Each round opens its own layout, so counts and positions from one round cannot weigh
            // on the next.
            MapRandomSpawns::BeginSpawning(&tables, reqs);
            // Runs once the layout is open, because its draws must count in it.
            if (prepare) prepare();
            const Ref<SceneObject> drawn = MapRandomSpawns::ChooseSpawnable(mask, Vec3(0));
            if (drawn && drawn == tables.GetSpawnables(type)->front()) ++hits;
            MapRandomSpawns::EndSpawning();
        }
        // Over 2000 rounds a share of 0.5 has a standard error of about 0.011, so a tolerance of
        // 0.04 is more than three of them.
        return hits / 2000.0;
    }
};

TEST_F(RandomSpawnsTest, AMinimumStillToMeetLeavesOtherKindsAFifthOfATenthOfTheirWeight) {
    const MapRandomSpawns tables = Tables();
    const std::vector<SpawnRequirement> twoChests = {{.spawnType = Chest, .enforceMin = true, .minSpawns = 2}};
    // Chest weighs 1, the shop 0.05: 1 / 1.05.
    EXPECT_NEAR(Share(tables, twoChests, Shop | Chest, Chest), 1 / 1.05, 0.015);
    // Once two chests stand, the minimum is met and both weigh alike again.
    EXPECT_NEAR(Share(tables, twoChests, Shop | Chest, Chest,
                      [] {
                          MapRandomSpawns::ChooseSpawnable(Chest, Vec3(1000, 0, 0));
                          MapRandomSpawns::ChooseSpawnable(Chest, Vec3(-1000, 0, 0));
                      }),
                0.5, 0.04);
}

TEST_F(RandomSpawnsTest, AKindSpawnedNearbyLosesWeightByTheCubeOfItsShareOfTheNearbyDistance) {
    const MapRandomSpawns tables = Tables();
    const auto shopAt = [](float x) { return [x] { MapRandomSpawns::ChooseSpawnable(Shop, Vec3(x, 0, 0)); }; };
    // 87.5 units away: the shop weighs (87.5 / 175)^3 = 0.125 against the chest's 1.
    EXPECT_NEAR(Share(tables, {}, Shop | Chest, Shop, shopAt(87.5f)), 0.125 / 1.125, 0.02);
    // At the nearby distance itself the factor is (175 / 175)^3 = 1, so the shop is back to its
    // full weight.
    EXPECT_NEAR(Share(tables, {}, Shop | Chest, Shop, shopAt(175)), 0.5, 0.04);
}

TEST_F(RandomSpawnsTest, ACappedKindIsDrawnNoMoreButANodeThatAllowsOnlyItStillGetsIt) {
    const MapRandomSpawns tables = Tables(1);
    MapRandomSpawns::BeginSpawning(&tables, {});
    EXPECT_EQ(MapRandomSpawns::ChooseSpawnable(Shop, Vec3(0)), harness.Find("Stall"));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(MapRandomSpawns::ChooseSpawnable(Shop | Chest, Vec3(500.0f * i, 0, 0)), harness.Find("Chest"));
    // The cap of 1 was reached by the first draw, and that shop stands on this very spot, yet a
    // node with no other choice still gets one. The count therefore goes past the cap, to 2.
    EXPECT_EQ(MapRandomSpawns::ChooseSpawnable(Shop, Vec3(0)), harness.Find("Stall"));
    EXPECT_EQ(MapRandomSpawns::StateOf(Shop)->spawnedCount, 2);
}

TEST_F(RandomSpawnsTest, AKindWithoutAListOrFilteredOutGivesNothingRatherThanFailing) {
    const MapRandomSpawns tables = Tables(0, "no such edition");
    MapRandomSpawns::BeginSpawning(&tables, {});
    EXPECT_FALSE(MapRandomSpawns::StateOf(StickerBook));
    // A node that allows only kinds without a list draws nothing: the layout places a level node there.
    EXPECT_FALSE(MapRandomSpawns::ChooseSpawnable(StickerBook, Vec3(0)));
    EXPECT_FALSE(MapRandomSpawns::ChooseSpawnable(Jukebox | HideAndSeek, Vec3(0)));
    EXPECT_FALSE(MapRandomSpawns::ChooseSpawnable(Jukebox, Vec3(0)));
    // With every weight at zero the draw falls back to the shop, which has a list here.
    MapRandomSpawns zero = Tables();
    for (RandomSpawnList& list : zero.spawnableObjects)
        list.probability = 0;
    MapRandomSpawns::BeginSpawning(&zero, {});
    EXPECT_EQ(MapRandomSpawns::ChooseSpawnable(Shop | Chest, Vec3(0)), harness.Find("Stall"));
}

TEST_F(RandomSpawnsTest, ARandomNodeRecordWithoutItsDelayReadsWithNoPendingActivation) {
    const Ref<SceneObject> object = harness.Find("Stall");
    const Ref<MapRandomNode> node = object->AddComponent<MapRandomNode>();
    node->Activated = true;
    node->spawnedObjectID = -123456;
    node->delayToActivate = 0.5f;
    const Bytes full = *node->SerializeBytes();
    EXPECT_EQ(ToHex(full), "01c01dfeff0000003f");
    // Cleared so that the values checked below can only come from the bytes. The delay stays at
    // 0.5, which shows that a short record resets it to 0 and does not merely leave it alone.
    node->Activated = false;
    node->spawnedObjectID = 0;
    // The record is one byte for the flag, four for the ID and four for the delay, so the first
    // five hold all but the delay.
    node->DeserializeBytes(ByteSpan(full).first(5));
    EXPECT_TRUE(node->Activated);
    EXPECT_EQ(node->spawnedObjectID, -123456);
    EXPECT_EQ(node->delayToActivate, 0);
    node->DeserializeBytes(full);
    EXPECT_EQ(node->delayToActivate, 0.5f);
}

}
}
