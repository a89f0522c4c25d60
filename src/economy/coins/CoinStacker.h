#pragma once

#include "engine/scene/SceneObject.h"

namespace WendraGame {

/// Shows a number of coins as one to three slightly untidy stacks, which are its children.
class CoinStacker : public Component {
public:
    static constexpr float DEFAULT_COIN_FADE_OUT_TIME = 0.1f;

    static void Describe(Description<CoinStacker>& d);

    int CoinCount() const { return coinCount; }
    void SetCoinCount(int count);
    /// The step from one coin of a stack to the next.
    float CoinRimHeight() const { return coinRimHeight; }
    void SetCoinRimHeight(float height);

    /// Takes coins away one after the other, each from the highest stack.
    Routine FadeCoins(int count, float fadeTime = DEFAULT_COIN_FADE_OUT_TIME);

    /// An object with a SpriteRenderer.
    Ref<SceneObject> coinPrefab;

private:
    void UpdateCoins();
    void AddStack(Vec3 position, int count, int firstSortingOrder);
    float CoinWidth() const;

    /// Each stack from the bottom up.
    std::vector<std::vector<Ref<SceneObject>>> coins;
    int coinCount = 0;
    float coinRimHeight = 1;
};

}
