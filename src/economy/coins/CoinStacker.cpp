/*
 * Builds a coin count out of cloned coin objects, in stacks with random heights and offsets. A
 * changed count or rim height throws all stacks away and builds new ones, while FadeCoins removes
 * single coins from the existing stacks and lowers the count itself.
 */
#include "economy/coins/CoinStacker.h"

#include "engine/base/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/tween/Tween.h"

namespace WendraGame {

WENDRA_COMPONENT(CoinStacker);

namespace {

/// Where the stacks stand, in coin widths and rim heights, when there are one, two and three. The last is in front.
constexpr Vec2 STACK_PLACES[3][3] = {
    {{0, 0}},
    {{-0.25f, 1}, {0.25f, 0}},
    {{-0.75f, 1}, {0.75f, 1}, {0, 0}},
};

}

void CoinStacker::Describe(Description<CoinStacker>& d) {
    d.Field("coinPrefab", &CoinStacker::coinPrefab);
    d.Field("coinRimHeight", &CoinStacker::coinRimHeight);
}

void CoinStacker::SetCoinCount(int count) {
    if (std::exchange(coinCount, count) != count) UpdateCoins();
}

void CoinStacker::SetCoinRimHeight(float height) {
    if (std::exchange(coinRimHeight, height) != height) UpdateCoins();
}

void CoinStacker::UpdateCoins() {
    for (const Ref<SceneObject>& stack : sceneObject->Children())
        DestroyNow(stack);
    coins.clear();
    if (coinCount < 1) return;

    // Up to 6 coins make one stack, 7 to 9 make two, and 10 or more make three.
    const int stacks = Math::Clamp((coinCount - 1) / 3, 1, 3);
    int placed = 0;
    for (int stack = 0; stack < stacks; stack++) {
        const bool last = stack == stacks - 1;
        // The last stack takes the remainder, so the sum is exact. With 12 coins and draws of 1
        // and -2, the stacks get 5, 3 (2 raised to the minimum) and 4.
        const int count = last ? coinCount - placed : std::max(coinCount / stacks + Random::Range(-2, 2), 3);
        // The number already placed is the first sorting order, so a later stack draws over the
        // earlier ones.
        AddStack(Vec3(STACK_PLACES[stacks - 1][stack] * Vec2(CoinWidth(), coinRimHeight), 0), count, placed);
        placed += count;
    }
}

void CoinStacker::AddStack(Vec3 position, int count, int firstSortingOrder) {
    const Ref<SceneObject> stack = SceneObject::Create(fmt::format("Coin Stack {}", coins.size()), sceneObject);
    stack->transform->SetLocalPosition(position);
    coins.emplace_back();
    for (int i = 0; i < count; i++) {
        // About half the coins are shifted, by at most a tenth of their width.
        const float shift = Random::Value() > 0.5f ? CoinWidth() * Random::Range(-0.1f, 0.1f) : 0;
        const Ref<SceneObject> coin = Clone(coinPrefab, stack);
        coin->GetComponent<SpriteRenderer>()->sortingOrder = firstSortingOrder + i;
        coin->transform->SetLocalPosition({shift, coinRimHeight * i, 0});
        coins.back().push_back(coin);
    }
}

float CoinStacker::CoinWidth() const {
    return coinPrefab->GetComponent<SpriteRenderer>()->WorldBounds().size.x;
}

Routine CoinStacker::FadeCoins(int count, float fadeTime) {
    // A positive count also means that there is at least one stack, which the search for the
    // highest needs.
    for (int faded = 0; faded < count && coinCount > 0; faded++) {
        auto& highest = *std::ranges::max_element(coins, {}, [](const auto& stack) { return stack.size(); });
        if (highest.empty()) co_return;
        const Ref<SceneObject> coin = highest.back();
        // The coin leaves its stack before the wait, because a rebuild during the fade clears the
        // vector that this reference points into.
        highest.pop_back();
        co_await TweenAlpha(coin->GetComponent<SpriteRenderer>(), 0, fadeTime);
        // The stacks were built anew meanwhile.
        if (!coin) co_return;
        Destroy(coin);
        coinCount--;
    }
}

}
