#include "engine/render/Quality.h"

namespace WendraGame {

namespace {

constexpr QualityLevel LEVELS[] = {
    {.name = "Low", .smoothEdges = false, .shadowMapSize = 0},
    {.name = "Medium", .smoothEdges = false, .shadowMapSize = 512},
    {.name = "High", .smoothEdges = true, .shadowMapSize = 512},
    {.name = "Best", .smoothEdges = true, .shadowMapSize = 1024},
};
constexpr int BEST = std::size(LEVELS) - 1;

int currentLevel = BEST;

}

std::span<const QualityLevel> Quality::Levels() {
    return LEVELS;
}

int Quality::Level() {
    return currentLevel;
}

void Quality::SetLevel(int level) {
    currentLevel = std::clamp(level, 0, BEST);
}

const QualityLevel& Quality::Current() {
    return LEVELS[currentLevel];
}

}
