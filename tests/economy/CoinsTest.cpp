/*
 * Runs the coin counter and the coin stacker in one small scene and checks the count at set
 * moments, the listener left behind, and the spread of coins over stacks.
 */
#include "economy/coins/CoinCounterNew.h"
#include "economy/coins/CoinStacker.h"
#include "engine/text/Label.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

class Coins : public PlayerFixture {
protected:
    Coins() {
        // The stacker refers to Disc by name as the template for its coins.
        harness.StartSceneText(R"(
- {name: Canvas, Canvas: {}, children: [{template: GUI/CoinCounter}]}
- {name: Disc, SpriteRenderer: {sprite: builtin/disc}}
- {name: Stacker, CoinStacker: {coinPrefab: Disc, coinRimHeight: 0.1}})");
        counter = FindComponent<CoinCounterNew>();
    }

    Ref<CoinCounterNew> counter;
};

TEST_F(Coins, TheCounterCountsItsWayToThePlayersTotal) {
    // Each change with the seconds it takes to count: 0.02 a coin for 40 and 60, longer than that
    // for -30, much less a coin for large ones.
    for (const auto& [change, seconds] : {std::pair{40, 0.8}, {60, 1.2}, {332, 2.0}, {1000, 3.0}, {-30, 0.8}}) {
        progress().ChangeCoinCount(change);
        harness.Run(0.4);
        EXPECT_EQ(harness.Find("CoinIndicator")->GetComponent<Label>()->text, fmt::format("{:+}", change));
        // For 40 coins the checks fall at 0.4, 0.7, 0.85 and 1.15 s.
        harness.Run(seconds - 0.5);
        EXPECT_NE(counter->CoinCount(), progress().CoinCount());
        harness.Run(0.15);
        EXPECT_EQ(counter->coinCounter->text, std::to_string(progress().CoinCount()));
        harness.Run(0.3);
    }
    EXPECT_FALSE(SceneObject::Find("CoinIndicator"));
}

TEST_F(Coins, TheCounterStopsListeningWhateverItsTypeHasBecome) {
    // Changed after subscribing, so unsubscribing must not depend on the current type.
    counter->counterType = CoinCounterNew::CounterType::Static;
    counter->sceneObject->SetActive(false);
    EXPECT_FALSE(progress().CoinCountChangeListener.HasListeners());
}

TEST_F(Coins, StacksAreEvenedOutAsCoinsFade) {
    const Ref<CoinStacker> stacker = FindComponent<CoinStacker>();
    // The pair 15 stays last, as the fade starts from it: 15 - 6 = 9, three on each stack.
    for (const auto& [coins, stacks] : {std::pair{0, 0}, {6, 1}, {7, 2}, {100, 3}, {15, 3}}) {
        stacker->SetCoinCount(coins);
        EXPECT_EQ(stacker->sceneObject->ChildCount(), stacks);
    }
    stacker->StartRoutine(stacker->FadeCoins(6, 0.1f));
    harness.Run(1.2);
    EXPECT_EQ(stacker->CoinCount(), 9);
    for (const Ref<SceneObject>& stack : stacker->sceneObject->Children())
        EXPECT_EQ(stack->ChildCount(), 3);
}

}
}
