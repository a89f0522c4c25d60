/*
 * Finds, makes and forgets the block groups of cells. The map answers lookups by cell, and the
 * list beside it remembers the order of creation; AddOrGetBlockGroup and RemoveBlockGroup change
 * both together, and they must stay in step.
 */
#include "ingame/games/digging/BlockGrid.h"

#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame::digging {

WENDRA_COMPONENT(BlockGrid);

const Coordinate Coordinate::zero{0, 0};

std::string Coordinate::ToString() const {
    return fmt::format("[r: {0}, c: {1}]", row, column);
}

void BlockGrid::Describe(Description<BlockGrid>& d) {
    d.Field("blockSize", &BlockGrid::blockSize);
}

// Uses find and not the index operator, which would insert an empty entry for each cell asked
// about.
Ref<Transform> BlockGrid::GetBlockGroup(int row, int column) const {
    const auto found = blockGroups.find({row, column});
    return found == blockGroups.end() ? Ref<Transform>() : found->second;
}

Ref<Transform> BlockGrid::AddOrGetBlockGroup(int row, int column) {
    if (Ref<Transform> existing = GetBlockGroup(row, column)) return existing;
    const Ref<SceneObject> group =
        SceneObject::Create(fmt::format("Block group (row {0}, column {1})", row, column), sceneObject);
    group->transform->SetLocalPosition(Vec3(GetCoordinatePosition(row, column), 0));
    blockGroups[{row, column}] = group->transform;
    order.push_back({row, column});
    return group->transform;
}

bool BlockGrid::RemoveBlockGroup(const Ref<Transform>& blockGroup) {
    const std::optional<Coordinate> at = TryGetCoordinate(blockGroup);
    if (!at) return false;
    blockGroups.erase(*at);
    std::erase(order, *at);
    return true;
}

// Searches the map by object identity, so the cost grows with the number of cells.
std::optional<Coordinate> BlockGrid::TryGetCoordinate(const Ref<Transform>& blockGroup) const {
    if (!blockGroup) return std::nullopt;
    for (const auto& [at, group] : blockGroups)
        if (group.Get() == blockGroup.Get()) return at;
    return std::nullopt;
}

// Returns a copy, so a caller can remove cells while walking through it.
std::vector<Coordinate> BlockGrid::UsedCoordinates() const {
    return order;
}

// With cells 2 wide and 1.5 high, row 2 and column -1 give (-2, -3).
Vec2 BlockGrid::GetCoordinatePosition(int row, int column) const {
    return {float(column) * blockSize.x, -float(row) * blockSize.y};
}

}
