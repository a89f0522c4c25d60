/*
 * Tests an adaptive estimate of a listener's threshold and slope, first with a simulated listener
 * and then on a grid too small to learn from. The model proposes a level, is told the answer and
 * refines its estimate, over and over.
 */
#include "adaptation/PsiModel.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <numeric>

namespace WendraGame {

TEST(PsiModel, HomesInOnAListenersThreshold) {
    std::vector<double> levels(101);
    std::iota(levels.begin(), levels.end(), 0);
    PsiModel model(levels, 1, 100, 50, 1, 100, 10, 0.5, 0.05);

    // The fixed seed makes the run repeatable.
    RandomSource random(7);
    for (int trial = 0; trial < 400; trial++) {
        const double level = model.getBestX();
        // Answers are drawn from a curve with threshold 30, which the model has to find.
        model.update(level, random.NextDouble() < PsiModel::psi(level, 30, 8, 0.5, 0.05));
    }

    EXPECT_NEAR(model.mean(PsiModel::THRESHOLD), 30, 4);
    const auto [low, high] = *model.confInterval(PsiModel::THRESHOLD, 0.95);
    EXPECT_LT(low, 30);
    EXPECT_GT(high, 30);
    EXPECT_LT(high - low, 15);
    const auto slopes = *model.marginal(PsiModel::SLOPE);
    EXPECT_NEAR(std::accumulate(slopes.begin(), slopes.end(), 0.0), 1, 1e-9);
}

TEST(PsiModel, HasNothingToLearnOnAGridOfOnePoint) {
    const PsiModel model({5, 10}, 7, 9, 1, 2, 3, 1, 0.5, 0.05);
    EXPECT_EQ(model.getBestX(), 0);
    EXPECT_EQ(model.confInterval(PsiModel::THRESHOLD, 0.95), (std::array{7.0, 7.0}));
    // 6 is not one of the levels 5 and 10.
    EXPECT_EQ(model.infogain(6), -1);
    EXPECT_EQ(model.mean(2), -1);
    EXPECT_FALSE(model.confInterval(2, 0.95));
}

}
