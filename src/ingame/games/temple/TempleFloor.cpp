/*
 * Lays out the square grid of stones the temple game is played on and moves each stone up or down
 * as it becomes usable or not. GenerateTileMap fills the tile list row by row, and the lookups
 * between cells and world positions rely on that order and on stones standing one unit apart.
 * SetUsable only chooses a resting height; UpdateTile brings the stone there frame by frame, so a
 * stone already counts as unusable while it is still sinking. FindNearTiles gathers stones around
 * the avatar for the symbols, and MakeSomeTilesUnusable redraws which stones are up. The map must
 * exist before a theme is applied or stones are searched.
 */
#include "ingame/games/temple/TempleFloor.h"

#include "avatar/motion/AvatarAnimationAdjuster.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ingame/games/temple/TempleGame.h"
#include "ingame/games/temple/TempleSymbols.h"

#include <cmath>

namespace WendraGame::templegame {

namespace {

constexpr float GOAL_DISTANCE_SHARE = 0.4f;
/// In world units, a fifth of a pixel where the camera looks down on the floor at 1280x720. The damping nears its
/// goal ever more slowly, and moves a stone that sinks three units by less than this in its last half second, while a
/// stone that still moves is drawn anew on every frame.
constexpr float SETTLED_DISTANCE = 1.5e-3f;
constexpr int GOAL_DRAWS = 100;
// A stone sinks when its random draw is at or below this, so about one in five goes down.
constexpr float ALWAYS_USABLE_CHANCE = 0.2f;
constexpr float NEAR_THRESHOLD = 0.1f;
constexpr float WAVE_DELAY_PER_UNIT = 0.1f;
constexpr float WAVE_JITTER = 0.05f;
constexpr float SYMBOL_HEIGHT = 0.6f;
constexpr float VIEW_MARGIN = 0.1f;
constexpr float HORIZONTAL_PENALTY = 1.5f;

/// A smooth gradient noise in 0 to 1, the same for the same point on every machine.
float GradientNoise(float x, float y) {
    // The arithmetic is unsigned because it is meant to overflow: unsigned products wrap around by
    // definition, where signed ones would be undefined. Negative cells hash just as well.
    const auto hash = [](int ix, int iy) {
        uint32_t h = uint32_t(ix) * 374761393u + uint32_t(iy) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return h ^ (h >> 16);
    };
    // The low 16 bits of the hash pick an angle within one full turn. The result is the dot
    // product of that unit direction with the offset from the corner, so it is zero at the corner
    // itself.
    const auto gradient = [&](int ix, int iy, float dx, float dy) {
        const float angle = float(hash(ix, iy) & 0xFFFF) / 65536.0f * 2 * Math::PI;
        return std::cos(angle) * dx + std::sin(angle) * dy;
    };
    // Its slope is zero at 0 and at 1, so neighbouring cells join without a visible crease.
    const auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    const float u = fade(fx), v = fade(fy);
    const float a = gradient(x0, y0, fx, fy), b = gradient(x0 + 1, y0, fx - 1, fy);
    const float c = gradient(x0, y0 + 1, fx, fy - 1), d = gradient(x0 + 1, y0 + 1, fx - 1, fy - 1);
    // Blends the lower pair of corners along x, then the upper pair, and then the two results
    // along y.
    const float value = (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
    // With unit directions the blend stays within about 0.7071 either side of zero. Scaling by the
    // same number gives half a unit either way, which the added 0.5 moves to 0 to 1; the clamp
    // catches rounding.
    return std::clamp(value * 0.7071f + 0.5f, 0.0f, 1.0f);
}

}

WENDRA_COMPONENT(TempleTile);

void TempleTile::Describe(Description<TempleTile>& d) {
    d.Field("tileMesh", &TempleTile::tileMesh);
    d.Field("meshVariants", &TempleTile::meshVariants);
    d.Field("movementSmoothing", &TempleTile::movementSmoothing);
    d.Field("maxVelocity", &TempleTile::maxVelocity);
}

// A tile without a tileMesh gets no renderer here. UpdateTile still moves such a tile, but leaves
// its drawing alone.
void TempleTile::OnCreate() {
    if (!tileMesh) return;
    meshRenderer = tileMesh->GetComponent<MeshRenderer>();
    if (meshRenderer && !meshVariants.empty())
        meshRenderer->mesh = meshVariants[Random::Range(0, int(meshVariants.size()))];
}

void TempleTile::SetUsable(bool value) {
    usable = value;
    // The upper bound is not drawn, so the depth is 3 or 4. A stone resting at -0.2 heads for -3.2
    // or -4.2, and only the second passes the height at which it stops being drawn.
    targetY = value ? TileHeight : TileHeight - float(Random::Range(3, 5));
}

// Takes the height from TileHeight and not from the transform, so the answer is the same while the
// stone is sinking or rising.
Vec3 TempleTile::OriginalPos() const {
    const Vec3 at = transform->Position();
    return {at.x, TileHeight, at.z};
}

void TempleTile::UpdateTile() {
    if (AnimationDelay > 0) {
        // A waiting stone keeps its place even though its target and its usable flag have already
        // changed.
        AnimationDelay -= Time::deltaTime;
        return;
    }
    const Vec3 at = transform->Position();
    float y = Math::SmoothDamp(at.y, targetY, currentVelocity, movementSmoothing, Time::deltaTime, maxVelocity);
    // The damping only nears its goal; once the rest is below a fifth of a pixel the stone stands still on it.
    if (std::abs(y - targetY) < SETTLED_DISTANCE) {
        y = targetY;
        // The velocity is carried from frame to frame by the damping. It is cleared here so that
        // the next move starts from rest.
        currentVelocity = 0;
    }
    // A stone at rest leaves its transform untouched, which spares the redraw that a moving stone
    // costs.
    if (y != at.y) transform->SetPosition({at.x, y, at.z});
    if (meshRenderer) meshRenderer->SetEnabled(y >= HIDE_MESH_BELOW_Y);
}

void TempleGameTheme::Describe(Description<TempleGameTheme>& d) {
    d.Field("tileAtlasMaterial", &TempleGameTheme::tileAtlasMaterial);
    d.Field("roomWallMaterial", &TempleGameTheme::roomWallMaterial);
    d.Field("ambientLightColor", &TempleGameTheme::ambientLightColor);
}

void TempleGameTheme::ApplyWallTheme(const std::vector<Ref<MeshRenderer>>& walls) const {
    for (const Ref<MeshRenderer>& wall : walls)
        if (wall && roomWallMaterial) wall->SetSharedMaterial(roomWallMaterial);
}

void TempleGameTheme::ApplyTheme(TempleTile& tile) const {
    // Reaches one renderer below the tile, and leaves its material as it is when the theme has
    // none.
    if (const Ref<MeshRenderer> renderer = tile.GetComponentInChildren<MeshRenderer>(); renderer && tileAtlasMaterial)
        renderer->SetSharedMaterial(tileAtlasMaterial);
}

void TempleGame::GenerateTileMap() {
    // The list is emptied before the stones are destroyed, and stays empty when the map has no
    // size or no templates. GetTile then answers null for every cell.
    tiles.clear();
    const std::vector<Ref<SceneObject>> old = tileHolder->sceneObject->Children();
    for (auto child = old.rbegin(); child != old.rend(); ++child)
        DestroyNow(*child);

    // Whole-number offsets from -10 to 9 move the map to another part of the noise, so the relief
    // differs from one level to the next.
    const int a = Random::Range(-10, 10), b = Random::Range(-10, 10);
    if (mapSizeInTiles < 1 || tileTemplates.empty()) return;
    // Rows outside, columns inside: this puts cell x, y at index x + y * mapSizeInTiles, where
    // GetTile looks for it.
    for (int y = 0; y < mapSizeInTiles; ++y) {
        for (int x = 0; x < mapSizeInTiles; ++x) {
            const Ref<SceneObject> made = Clone(GetTileTemplate());
            made->name = fmt::format("Tile_{},{}", x, y);
            const Ref<TempleTile> tile = made->GetComponent<TempleTile>();
            const Vec3 flat = GetWorldPosForTile(x, y, 0);
            const float noise =
                GradientNoise(flat.x * heightNoiseScale + float(a), flat.z * heightNoiseScale + float(b));
            // Noise from 0 to 1 becomes a height from 0 down to -heightVariation, so with a
            // positive variation no stone stands above the zero level.
            const float height = -(noise * heightVariation);
            made->transform->SetPosition({flat.x, height, flat.z});
            made->SetParent(tileHolder->sceneObject);
            made->SetActive(true);
            // A turn of 0, 90, 180 or 270 degrees, so that equal meshes look less alike.
            if (tile->tileMesh) tile->tileMesh->SetLocalEulerAngles({0, float(Random::Range(0, 4)) * 90, 0});
            if (rotationVariation > 0)
                made->transform->SetEulerAngles({0, Random::Range(-rotationVariation, rotationVariation), 0});
            tile->TileHeight = height;
            // TileHeight has to be set first, because SetUsable takes the target height from it.
            tile->SetUsable(true);
            tiles.push_back(tile);
        }
    }
}

Ref<SceneObject> TempleGame::GetTileTemplate() const {
    return tileTemplates.empty() ? nullptr : tileTemplates[Random::Range(0, int(tileTemplates.size()))];
}

void TempleGame::ApplyTheme(const TempleGameTheme& chosen) {
    // Both ambient colours get the same value, so surfaces facing up and down are lit alike.
    Environment::Current().ambient = chosen.ambientLightColor;
    Environment::Current().groundAmbient = chosen.ambientLightColor;
    chosen.ApplyWallTheme(wallRenderers);
    for (const Ref<TempleTile>& tile : tiles)
        chosen.ApplyTheme(*tile);
}

Vec3 TempleGame::GetWorldPosForTile(int x, int y, float height) const {
    // The halving drops the remainder. With 11 tiles, cells 0 to 10 stand at -5 to 5; with 10
    // tiles, cells 0 to 9 stand at -5 to 4.
    return {float(x - mapSizeInTiles / 2), height, float(y - mapSizeInTiles / 2)};
}

// The reverse of GetWorldPosForTile, rounding to the nearest stone: with 11 tiles, a position of
// 2.4 gives cell 7. Both results are written even when the cell lies off the map, so the return
// value has to be checked where that can happen.
bool TempleGame::GetTileForWorldPos(Vec3 position, int& x, int& y) const {
    x = mapSizeInTiles / 2 + int(std::lround(position.x));
    y = mapSizeInTiles / 2 + int(std::lround(position.z));
    return x >= 0 && x < mapSizeInTiles && y >= 0 && y < mapSizeInTiles;
}

Ref<TempleTile> TempleGame::GetTile(int x, int y) const {
    if (x < 0 || y < 0 || x >= mapSizeInTiles || y >= mapSizeInTiles) return nullptr;
    if (tiles.size() < size_t(mapSizeInTiles) * size_t(mapSizeInTiles)) return nullptr;
    return tiles[size_t(x + y * mapSizeInTiles)];
}

void TempleGame::RandomPlayerPosition() {
    // The previous cell starts out equal to the current one, so FindNearTiles has no extra stone
    // to leave out before the first move.
    currentPlayerX = lastPlayerX = Random::Range(0, mapSizeInTiles);
    currentPlayerY = lastPlayerY = Random::Range(0, mapSizeInTiles);
    const Vec3 at = GetWorldPosForTile(currentPlayerX, currentPlayerY, playerWrapper->Position().y);
    playerWrapper->SetPosition(at);
    if (avatarAdjuster) avatarAdjuster->targetPosition = at;
    cameraTargetPos = at;
    // The camera jumps straight to the avatar's new place instead of gliding there.
    UpdateCamera(false);
}

void TempleGame::RandomGoalPosition() {
    // On a map of 20 tiles this is 8. The comparison below uses squares: 5 and 6 cells away gives
    // 61 and is refused, 5 and 7 gives 74 and passes 64.
    const int minimum = int(std::lround(float(mapSizeInTiles) * GOAL_DISTANCE_SHARE));
    // The draws are limited so that the loop ends on any map; if none is far enough, the last one
    // stands.
    for (int draw = 1; draw <= GOAL_DRAWS; ++draw) {
        goalTileX = Random::Range(0, mapSizeInTiles);
        goalTileY = Random::Range(0, mapSizeInTiles);
        const int dx = goalTileX - currentPlayerX, dy = goalTileY - currentPlayerY;
        if (dx * dx + dy * dy >= minimum * minimum) break;
    }
    newGoalTimer = Random::Range(NEW_GOAL_BETWEEN_TRIALS_MIN, NEW_GOAL_BETWEEN_TRIALS_MAX + 1);
}

// Walks outwards from the given cell and collects the stones that can carry a symbol. The list is
// cleared first, so it comes back empty for a cell off the map.
void TempleGame::FindNearTiles(int x0, int y0, std::vector<Ref<TempleTile>>& found, int searchRadius,
                               bool sortByDistance, bool includeOnlyUsableTiles, bool preferHorizontalLayout) const {
    found.clear();
    if (x0 < 0 || y0 < 0 || x0 >= mapSizeInTiles || y0 >= mapSizeInTiles) return;

    const auto offered = [&](int x, int y) {
        // Leaves out the starting stone, the one the avatar came from, and those in the same
        // column with a higher y.
        if ((x == x0 && y == y0) || (x == lastPlayerX && y == lastPlayerY) || (x == x0 && y > y0)) return false;
        const Ref<TempleTile> tile = GetTile(x, y);
        if (!tile || (includeOnlyUsableTiles && !tile->Usable())) return false;
        if (!movingCamera) return true;
        // Tests the point where a symbol would hang, a little above the stone, and keeps a tenth
        // of the view free along each edge.
        const Vec3 view = movingCamera->WorldToViewportPoint(tile->transform->Position() + Vec3(0, SYMBOL_HEIGHT, 0));
        return view.x >= VIEW_MARGIN && view.x <= 1 - VIEW_MARGIN && view.y >= VIEW_MARGIN && view.y <= 1 - VIEW_MARGIN;
    };

    // A square spiral outwards: right, up, left, down, each pair of legs one step longer.
    int x = x0, y = y0, dx = 1, dy = 0, length = 1;
    auto borders = uint8_t(MapBorders::NONE);
    for (bool searching = true; searching;) {
        for (int step = 0; step < length && searching; ++step) {
            x += dx;
            y += dy;
            // The spiral first steps out of the square on the leg after its last full ring, so
            // every cell within the radius has been visited by then.
            if (std::abs(x - x0) > searchRadius || std::abs(y - y0) > searchRadius) {
                searching = false;
                break;
            }
            if (x < 0) borders |= uint8_t(MapBorders::LEFT);
            if (x >= mapSizeInTiles) borders |= uint8_t(MapBorders::RIGHT);
            if (y < 0) borders |= uint8_t(MapBorders::DOWN);
            if (y >= mapSizeInTiles) borders |= uint8_t(MapBorders::UP);
            if (offered(x, y)) found.push_back(GetTile(x, y));
            // Once the spiral has passed all four sides of the map, no cell of it lies ahead,
            // however large the radius is.
            if (borders == uint8_t(MapBorders::ALL)) searching = false;
        }
        const bool vertical = dy != 0;
        // A quarter turn: right (1,0) becomes up (0,1), then left (-1,0), then down (0,-1).
        std::tie(dx, dy) = std::pair(-dy, dx);
        if (vertical) ++length;
    }
    if (!sortByDistance) return;

    // Shuffling before the sort leaves stones at equal distance in random order, so symbols do not
    // favour one side.
    Random::Shuffle(found);
    const float penalty = preferHorizontalLayout ? HORIZONTAL_PENALTY : 1;
    const auto key = [&](const Ref<TempleTile>& tile) {
        int tx = 0, ty = 0;
        GetTileForWorldPos(tile->OriginalPos(), tx, ty);
        // With the penalty of 1.5, a stone two across and one up counts 2, while one across and
        // two up counts 3. Stones to the side therefore come first.
        return std::max(float(std::abs(tx - x0)), penalty * float(std::abs(ty - y0)));
    };
    std::ranges::sort(found, [&](const Ref<TempleTile>& p, const Ref<TempleTile>& q) { return key(p) < key(q); });
}

void TempleGame::MakeSomeTilesUnusable(bool avoidNearPlayer, bool usableOnlyNearPlayer) {
    const Vec3 centre = GetWorldPosForTile(currentPlayerX, currentPlayerY, 0);
    for (const Ref<TempleTile>& tile : tiles) {
        if (!avoidNearPlayer) {
            tile->SetUsable(Random::Value() > ALWAYS_USABLE_CHANCE);
            tile->AnimationDelay = 0;
            continue;
        }
        Vec3 d = tile->transform->Position() - centre;
        d.y = 0;
        // The squared distance is set against the map size: on 20 tiles, a stone 3 units away
        // gives 0.45, and one 5 units away is already at the end of the curve.
        const float t = std::clamp(Math::SqrMagnitude(d) / float(mapSizeInTiles), 0.0f, 1.0f);
        const float f = unusableTilesSpread.Evaluate(t);
        // The curve's value is the chance of sinking. With usableOnlyNearPlayer nothing is drawn
        // by lot, and a stone stays up only where the curve is below the threshold.
        tile->SetUsable(usableOnlyNearPlayer ? f < NEAR_THRESHOLD : Random::Value() >= f);
        // The change spreads outwards like a wave: a stone 5 units away waits 0.5 to 0.55 seconds.
        tile->AnimationDelay = glm::length(d) * WAVE_DELAY_PER_UNIT + Random::Value() * WAVE_JITTER;
    }
    // Whatever was drawn, the stone under the avatar stays up, and it does so without waiting.
    if (const Ref<TempleTile> own = GetTile(currentPlayerX, currentPlayerY)) {
        own->SetUsable(true);
        own->AnimationDelay = 0;
    }
}

Routine TempleGame::AnimateFloorTiles(float delay) {
    SetLevelAnimPlaying(true);
    if (delay > 0) co_await Seconds(delay);
    // The level may have ended during the delay, and the floor is then left as it is.
    if (levelEnded()) co_return;
    MakeSomeTilesUnusable(true, false);
    co_await Seconds(floorTileAnimDuration);
    SetLevelAnimPlaying(false);
}

}
