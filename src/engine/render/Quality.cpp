/*
 * Holds the table of levels and two separate values, the level a run starts at and the one that
 * was set. The set one wins whichever of SetLevel and PreferThrift is called first.
 */
#include "engine/render/Quality.h"

namespace WendraGame {

namespace {

// A level is an index into this table, so the order must stay from cheapest to best.
constexpr QualityLevel LEVELS[] = {
    {.name = "Low", .smoothing = Smoothing::None, .shadowMapSize = 0},
    {.name = "Medium", .smoothing = Smoothing::Filter, .shadowMapSize = 0},
    {.name = "High", .smoothing = Smoothing::Filter, .shadowMapSize = 1024},
    {.name = "Best", .smoothing = Smoothing::Multisample, .shadowMapSize = 1024},
};
constexpr int BEST = std::size(LEVELS) - 1;

int startingLevel = BEST;
std::optional<int> chosenLevel;

}

std::span<const QualityLevel> Quality::Levels() {
    return LEVELS;
}

int Quality::Level() {
    return chosenLevel.value_or(startingLevel);
}

void Quality::SetLevel(int level) {
    // Keeps the index that Current uses inside the table: 9 becomes 3 and -1 becomes 0.
    chosenLevel = std::clamp(level, 0, BEST);
}

const QualityLevel& Quality::Current() {
    return LEVELS[Level()];
}

void Quality::PreferThrift() {
    startingLevel = BEST - 1;
}

}
