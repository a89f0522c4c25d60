// The rock wall: built once, recycled as the camera climbs, and asked where the nearest rock of a quarter lies.
#include "core/math/MersenneTwister.h"
#include "core/util/CollectionExtensions.h"
#include "engine/base/Random.h"
#include "engine/scene/SceneObject.h"
#include "ingame/games/climbing/ClimbItems.h"
#include "ingame/games/climbing/ClimbingGame.h"

#include <limits>
#include <set>

namespace WendraGame::climbinggame {

namespace {

// CELL is the world distance between neighbouring cells, so cell (3, 4) stands for the point (6,
// 8).
constexpr float FIRST_OBSTACLE_Y = 10, CELL = 2;
constexpr int MOST_DRAWS = 100;
/// Below the camera by this much a rock comes up again; an obstacle a little lower.
constexpr float RECYCLE_BELOW = 12, OBSTACLE_MARGIN = 2;
// With the cliff top at y 50, a rock that would come up at 49.667 or higher is hidden instead.
constexpr float CLIFF_CLEARANCE = 0.333f;

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at x 1 and another starting at x 1 leave each other free.
bool Overlap(const Rect& one, const Rect& other) {
    return one.Max().x > other.x && other.Max().x > one.x && one.Max().y > other.y && other.Max().y > one.y;
}

// The unit square is centred on the point: (4, 6) covers 3.5 to 4.5 by 5.5 to 6.5.
Rect CellSquare(Vec2 point) {
    return {point.x - 0.5f, point.y - 0.5f, 1, 1};
}

}

// Takes a point in world units, so BuildWall multiplies its cell numbers by CELL first. An
// obstacle that is gone, inactive or without a ClimbObstacle blocks nothing, which is why
// obstacles have to stand in place and be active before rocks are tested against them.
bool ClimbingGame::Blocked(Vec2 cell) const {
    const Rect square = CellSquare(cell);
    for (const Ref<SceneObject>& obstacle : obstacles) {
        if (!obstacle || !obstacle->ActiveInHierarchy()) continue;
        if (const Ref<ClimbObstacle> area = obstacle->GetComponent<ClimbObstacle>();
            area && Overlap(square, area->GetObstacleArea()))
            return true;
    }
    return false;
}

// Obstacles come first because Blocked reads them for the rocks that follow. Then comes a regular
// grid, then rockAmount extra rocks whose cells and offsets are drawn from rockPatternSeed. The
// obstacles and the template offset come from the general Random instead, so they do not follow
// that seed.
void ClimbingGame::BuildWall() {
    const int w = rockAreaWidth, h = rockAreaHeight;
    std::vector<Ref<SceneObject>> templates = obstacleTemplates;
    // The shuffle works on a copy, so obstacleTemplates keeps its order.
    CollectionExtensions::Shuffle(templates);
    float y = FIRST_OBSTACLE_Y;
    for (size_t i = 0; i < templates.size(); ++i) {
        const Ref<SceneObject> obstacle = Clone(templates[i % templates.size()], obstacleHolder->sceneObject);
        obstacle->SetActive(true);
        const float z = templates[i]->transform->Position().z;
        obstacle->transform->SetPosition({float(Random::Range(-w, w + 1)), y, z});
        obstacles.push_back(obstacle);
        y += OBSTACLE_SPACING;
    }

    MersenneTwister generator(rockPatternSeed);
    const int templateOffset = rockTemplates.empty() ? 0 : Random::Range(0, int(rockTemplates.size()));
    std::set<int> used;
    for (int row = 0; row < h; row += 2) {
        for (int x = -w; x <= w; x += 2) {
            const bool free = !Blocked({CELL * float(x), CELL * float(row)});
            // Keeps the extra rocks below off the grid cells. With w = 2 and h = 4 the grid takes
            // x -2, 0 and 2 in rows 0 and 2, six rocks in all.
            used.insert(CellKey(x, row));
            // A blocked rock is spawned all the same, switched off, because RecycleWall may show
            // it later at a free height.
            SpawnRock(x, row, nullptr, templateOffset)->SetActive(free);
        }
    }
    for (int rock = 0; rock < rockAmount; ++rock) {
        int x = 0, row = 0;
        bool free = true;
        for (int draws = 1;; ++draws) {
            x = RandRange::RandInt(generator, -w, w + 1);
            // The shift by one lets extra rocks land in row -1, just below the first row of the
            // grid.
            row = RandRange::RandInt(generator, 0, h) - 1;
            if (!used.contains(CellKey(x, row))) {
                free = !Blocked({CELL * float(x), CELL * float(row)});
                break;
            }
            // Every cell may be taken: the last draw stands, shown whatever covers it.
            if (draws == MOST_DRAWS) break;
        }
        used.insert(CellKey(x, row));
        SpawnRock(x, row, &generator, templateOffset)->SetActive(free);
    }
}

// Templates are used in turn from templateOffset on, by the number of rocks so far: with five
// templates and offset 2 the first four rocks take 2, 3, 4 and 0. Without `rand` the rock stays on
// its grid point.
Ref<SceneObject> ClimbingGame::SpawnRock(int x, int y, MersenneTwister* rand, int templateOffset) {
    const Ref<SceneObject>& model = rockTemplates[(templateOffset + rocks.size()) % rockTemplates.size()];
    const Ref<SceneObject> rock = Clone(model, rocksHolder->sceneObject);
    rock->SetActive(true);
    Vec2 offset{0};
    if (rand) {
        // Two separate statements fix the order of the draws; as arguments of one call they could
        // be evaluated in either order, and a seed could then give another wall.
        const float ox = RandRange::RandFloat(*rand, -1, 1);
        const float oy = RandRange::RandFloat(*rand, -1, 1);
        // Normalising leaves just the direction, so the rock moves by the full rockPosVariance and
        // not by a random part of it.
        offset = Math::Normalized(Vec2(ox, oy));
    }
    rock->transform->SetLocalPosition(Vec3(CELL * float(x), CELL * float(y), 0) + model->transform->LocalPosition() +
                                      Vec3(offset * rockPosVariance, 0));
    rocks.push_back(rock);
    rock->name = model->name;
    return rock;
}

// Moves what has dropped out of view back above the camera, without creating anything. Obstacles
// go first, so that the rocks are tested against their new places. Once the level has ended the
// obstacles stay where they are.
void ClimbingGame::RecycleWall(float cameraY) {
    const float low = cameraY - RECYCLE_BELOW;
    const int w = rockAreaWidth;
    if (!levelEnded()) {
        for (const Ref<SceneObject>& obstacle : obstacles) {
            // With the camera at y 40, low is 28 and an obstacle moves once it is below 26. One
            // that is switched off is left alone.
            if (!obstacle || !obstacle->ActiveSelf() || obstacle->transform->Position().y >= low - OBSTACLE_MARGIN)
                continue;
            obstacle->SetActive(false);
            float highest = 0;
            for (const Ref<SceneObject>& other : obstacles)
                if (other && other != obstacle) highest = std::max(highest, other->transform->Position().y);
            // Stacking on the highest of the others keeps OBSTACLE_SPACING between them, whichever
            // one is recycled.
            obstacle->transform->SetPosition(
                {float(Random::Range(-w, w + 1)), highest + OBSTACLE_SPACING, obstacle->transform->Position().z});
            if (const Ref<ClimbObstacle> look = obstacle->GetComponent<ClimbObstacle>())
                look->ApplyVariantAndRotation();
            obstacle->SetActive(true);
        }
    }
    // Infinity stands for no limit while the level runs or when there is no cliff top.
    const float cliffLimit = levelEnded() && cliffTop ? cliffTop->transform->Position().y - CLIFF_CLEARANCE
                                                      : std::numeric_limits<float>::infinity();
    for (const Ref<SceneObject>& rock : rocks) {
        if (!rock) continue;
        const Vec3 at = rock->transform->Position();
        if (at.y >= low) continue;
        const float newY = cameraY + float(rockAreaHeight);
        if (levelEnded() && newY >= cliffLimit) {
            rock->SetActive(false);
            continue;
        }
        // The new height depends on the camera and not on the old row: with the camera at 40 and
        // rockAreaHeight 20 the rock comes up at 60. Its x and z stay, and Blocked decides afresh
        // whether it shows.
        rock->transform->SetPosition({at.x, newY, at.z});
        rock->SetActive(!Blocked({at.x, newY}));
    }
    if (floorObj && floorObj->Position().y < low && floorObj->sceneObject->ActiveSelf())
        floorObj->sceneObject->SetActive(false);
}

// Returns null when no active rock at or above minY lies in the quadrant. The current hold can be
// left out through avoidRock.
Ref<SceneObject> ClimbingGame::FindNearestRockInQuadrant(Vec3 monkeyPos, int dirX, int dirY, float minY,
                                                         Ref<Transform> avoidRock) const {
    float best = std::numeric_limits<float>::max();
    Ref<SceneObject> result;
    for (const Ref<SceneObject>& rock : rocks) {
        if (!rock) continue;
        const Vec3 p = rock->transform->Position();
        if (p.y < minY || (avoidRock && rock->transform == avoidRock) || !rock->ActiveInHierarchy()) continue;
        const Vec3 d = p - monkeyPos;
        // A difference of zero counts as positive, so a rock straight above belongs to the right
        // side. FindQuadrantForPos splits the same way, and the two have to agree.
        if ((d.x >= 0 ? 1 : -1) != dirX || (d.y >= 0 ? 1 : -1) != dirY) continue;
        float score = glm::dot(d, d);
        // Rocks above the top of the screen count as farther.
        const float above = p.y - (screenTopLeft.y + 1);
        // With the top of the screen at y 10, a rock at 13 is 2 above the limit of 11 and gets 4
        // added to its squared distance.
        if (above > 0) score += above * above;
        if (score < best) std::tie(best, result) = std::tuple(score, rock);
    }
    return result;
}

// Gives the index into quadrantDirections, or -1 when the pair of signs is not listed there.
int ClimbingGame::FindQuadrantForPos(Vec3 monkeyPos, Vec3 targetPos) {
    const Vec3 d = targetPos - monkeyPos;
    const glm::ivec2 signs{d.x >= 0 ? 1 : -1, d.y >= 0 ? 1 : -1};
    for (size_t i = 0; i < quadrantDirections.size(); ++i)
        if (quadrantDirections[i] == signs) return static_cast<int>(i);
    return -1;
}

}
