/*
 * Keeps the earth around a moving centre populated. UpdateBlocks builds the missing cells of an
 * inner window and removes those outside a larger one, so short steps back and forth do not
 * rebuild the same cells. Blocks are taken from pools keyed by their template and go back there
 * when a cell is removed. The order at the start matters: OnCreate makes the pools for the fixed
 * templates, OnStart applies the theme, which adds the pool for the ground template, and only then
 * are cells built.
 */
#include "ingame/games/digging/Blocks.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ingame/games/digging/DiggingAvatar.h"

namespace WendraGame::digging {

WENDRA_COMPONENT(Blocks);

void Blocks::Theme::Describe(Description<Theme>& d) {
    d.Field("ground", &Theme::ground);
    d.Field("colors", &Theme::colors);
}

void Blocks::Describe(Description<Blocks>& d) {
    d.Field("minVerticalBlockCount", &Blocks::minVerticalBlockCount);
    d.Field("minHorizontalBlockCount", &Blocks::minHorizontalBlockCount);
    d.Field("maxVerticalBlockCount", &Blocks::maxVerticalBlockCount);
    d.Field("maxHorizontalBlockCount", &Blocks::maxHorizontalBlockCount);
    d.Field("grid", &Blocks::grid);
    d.Field("backgroundTemplate", &Blocks::backgroundTemplate);
    d.Field("foregroundTemplate", &Blocks::foregroundTemplate);
    d.Field("rockTemplate", &Blocks::rockTemplate);
    d.Field("itemTemplate", &Blocks::itemTemplate);
    d.Field("themes", &Blocks::themes);
    d.Field("blockSprites", &Blocks::blockSprites);
}

void Blocks::OnCreate() {
    // The holder for spare blocks has to exist before the pools, which are handed it on creation.
    spares = SceneObject::Create("Spare blocks", sceneObject);
    // Enough background blocks for the whole inner window, as each of its cells needs one; the
    // other kinds start with a single block.
    InitializeObjectPool(backgroundTemplate, minVerticalBlockCount * minHorizontalBlockCount);
    for (const Ref<SceneObject>& diggable : {foregroundTemplate, rockTemplate, itemTemplate})
        InitializeObjectPool(diggable, 1);
}

void Blocks::OnStart() {
    // The theme comes first because the cells of row 0 need its ground template.
    if (!themes.empty()) ApplyTheme(themes[std::size_t(selectedThemeIndex)]);
    UpdateBlocks();
}

void Blocks::SetCenter(Coordinate value) {
    if (value == center) return;
    center = value;
    UpdateBlocks();
}

// Wraps round in both directions: with 3 themes, 4 becomes 1 and -1 becomes 2. The second addition
// is needed because % keeps the sign of a negative number. Only the index is stored; OnStart reads
// it when it applies the theme.
void Blocks::SetSelectedThemeIndex(int value) {
    const int count = static_cast<int>(themes.size());
    selectedThemeIndex = count > 0 ? (value % count + count) % count : 0;
}

// Rows stop at 0, the top of the earth, while columns may be negative.
Coordinate Blocks::TopLeft(Coordinate center, int rowCount, int columnCount) {
    return {std::max(0, center.row - rowCount / 2), center.column - columnCount / 2};
}

// Both corners are inclusive, so an even count gives up one cell at the far side: centre row 5
// with 6 rows spans 2 to 7. The last term for the row gives back what TopLeft cut off at the top:
// centre row 1 would start at -2, so the span becomes 0 to 5 and still has 6 rows.
Coordinate Blocks::BottomRight(Coordinate center, int rowCount, int columnCount) {
    return {center.row + rowCount / 2 - (rowCount % 2 == 0 ? 1 : 0) - std::min(0, center.row - rowCount / 2),
            center.column + columnCount / 2 - (columnCount % 2 == 0 ? 1 : 0)};
}

bool Blocks::Within(Coordinate at, Coordinate topLeft, Coordinate bottomRight) {
    return at.row >= topLeft.row && at.row <= bottomRight.row && at.column >= topLeft.column &&
           at.column <= bottomRight.column;
}

void Blocks::UpdateBlocks() {
    // Starts as a copy of all the cells in use. Those in the inner window are struck out, and the
    // rest are candidates for removal.
    std::vector<Coordinate> left = grid->UsedCoordinates();
    const Coordinate top = TopLeft(center, minVerticalBlockCount, minHorizontalBlockCount);
    const Coordinate bottom = BottomRight(center, minVerticalBlockCount, minHorizontalBlockCount);
    for (int row = top.row; row <= bottom.row; ++row)
        for (int column = top.column; column <= bottom.column; ++column) {
            BuildCell(row, column);
            std::erase(left, Coordinate{row, column});
        }
    if (left.empty()) return;
    const Coordinate outerTop = TopLeft(center, maxVerticalBlockCount, maxHorizontalBlockCount);
    const Coordinate outerBottom = BottomRight(center, maxVerticalBlockCount, maxHorizontalBlockCount);
    // With 5 columns as minimum and 9 as maximum around column 0, columns -2 to 2 are built, while
    // existing cells from -4 to 4 are kept.
    for (const Coordinate& at : left)
        if (!Within(at, outerTop, outerBottom)) RemoveCell(at);
}

void Blocks::BuildCell(int row, int column) {
    const Ref<Transform> group = grid->AddOrGetBlockGroup(row, column);
    // The test is for the background block, not the group, so a group that was made without one is
    // still filled. A finished cell is left alone and keeps its dug state.
    if (GetBlock<BackgroundBlock>(group)) return;
    CreateBackgroundBlock(group);
    if (row == 0) CreateGroundBlock(group);
}

void Blocks::RemoveCell(Coordinate at) {
    const Ref<Transform> group = grid->GetBlockGroup(at);
    if (!group) return Log::Error("Whaaat!!!");
    // Works on a copy, because returning blocks may change the group's children. They go back
    // before the group is destroyed, or they would be destroyed along with it.
    const std::vector<Ref<SceneObject>> children = group->sceneObject->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        ReturnBlock(*child);
    grid->RemoveBlockGroup(group);
    Destroy(group->sceneObject);
}

void Blocks::ReturnBlock(const Ref<SceneObject>& block) {
    const Ref<Block> pooled = block ? block->GetComponent<Block>() : nullptr;
    const auto pool = pooled ? pools.find(pooled->pooledFrom) : pools.end();
    // A block that came from no known pool is destroyed instead.
    if (pool == pools.end()) return Destroy(block);
    pool->second.objects.Return(block);
}

// Reaches the blocks that sit in cells. Spare ones are reset by CreateBlock when they are taken
// out.
void Blocks::ResetBlocks() {
    for (const Coordinate& at : grid->UsedCoordinates())
        if (const Ref<Transform> group = grid->GetBlockGroup(at))
            for (const Ref<Block>& block : group->GetComponentsInChildren<Block>())
                block->ResetBlock();
}

void Blocks::ApplyTheme(const Theme& theme) {
    if (theme.colors.size() < 3) throw InvalidOperationException("A theme of the earth needs three colours");
    // The colours are stored before ResetBlocks, since the blocks read them while repainting.
    BlockColor = theme.colors[0];
    DiggedBlockColor = theme.colors[1];
    ItemBlockColor = theme.colors[2];
    if (Avatar) Avatar->SetDirtColor(BlockColor);
    ResetBlocks();
    // The old ground blocks go back while groundTemplate still names their pool.
    if (groundTemplate) {
        const auto previous = pools.find(groundTemplate.Get());
        if (previous != pools.end()) previous->second.objects.ReturnAll();
    }
    groundTemplate = theme.ground;
    // One ground block per column is enough, because only row 0 carries them. A theme whose pool
    // already exists reuses it.
    if (groundTemplate) InitializeObjectPool(groundTemplate, minHorizontalBlockCount);
}

// A second call for the same template changes nothing, even with another size. The checks come
// before the map entry is made, so a rejected template leaves no empty pool behind. The template's
// size is measured once here and serves CreateBlock for scaling.
void Blocks::InitializeObjectPool(const Ref<SceneObject>& blockTemplate, int poolSize) {
    if (!blockTemplate) throw InvalidOperationException("A block template of the earth is missing");
    if (pools.contains(blockTemplate.Get())) return;
    const Ref<Block> block = blockTemplate->GetComponent<Block>();
    if (!block) throw InvalidOperationException(blockTemplate->name + " carries no block");
    Pool& pool = pools[blockTemplate.Get()];
    pool.objects = ObjectPool(blockTemplate, spares);
    pool.objects.Preallocate(poolSize);
    pool.size = block->GetBounds().size;
}

// Takes a block out of its template's pool and fits it into the cell. The steps depend on each
// other: GetCoordinate needs both the parent group and Ground, and ResetBlock comes last because
// it reads Ground's colours and, for foreground blocks, the earth already in the cell.
template <class T>
Ref<T> Blocks::CreateBlock(const Ref<Transform>& blockGroup, const Ref<SceneObject>& blockTemplate) {
    const auto pool = blockTemplate ? pools.find(blockTemplate.Get()) : pools.end();
    if (pool == pools.end())
        throw InvalidOperationException(
            fmt::format("No size is known for the template {}", blockTemplate ? blockTemplate->name : "(none)"));
    const Ref<SceneObject> spawned = pool->second.objects.Take(blockGroup->sceneObject);
    spawned->name = blockTemplate->name + " (clone)";
    const Ref<T> block = spawned->GetComponent<T>();
    if (!block) throw InvalidOperationException(blockTemplate->name + " is not the kind of block asked for");
    block->Ground = this;
    // ReturnBlock finds the way back to the right pool through this key.
    block->pooledFrom = blockTemplate.Get();
    const Coordinate at = block->GetCoordinate();
    spawned->name = fmt::format("{2} (r: {0}, c: {1})", at.row, at.column, spawned->name);
    // One factor from the widths serves all axes, so proportions are kept: a cell 2 wide and a
    // template 0.5 wide give a scale of 4. A template without a width counts as 1 wide, which
    // avoids a division by zero.
    const float width = pool->second.size.x > 0 ? pool->second.size.x : 1;
    spawned->transform->SetLocalScale(Vec3(grid->BlockSize().x / width));
    spawned->transform->SetLocalPosition(Vec3(0));
    block->ResetBlock();
    return block;
}

Ref<BackgroundBlock> Blocks::CreateBackgroundBlock(const Ref<Transform>& blockGroup) {
    const Ref<BackgroundBlock> block = CreateBlock<BackgroundBlock>(blockGroup, backgroundTemplate);
    block->sceneObject->name = "Background " + block->sceneObject->name;
    return block;
}

Ref<Block> Blocks::CreateGroundBlock(const Ref<Transform>& blockGroup) {
    const Ref<Block> block = CreateBlock<Block>(blockGroup, groundTemplate);
    // Raised by half a cell from the group's origin: with cells 1 high it sits at y 0.5.
    // CreateBlock has just placed it at the origin, so the offset has to come afterwards.
    block->transform->SetLocalPosition({0, grid->BlockSize().y * 0.5f, -1});
    return block;
}

Ref<ForegroundBlock> Blocks::CreateForegroundBlock(const Ref<Transform>& blockGroup) {
    const Ref<ForegroundBlock> block = CreateBlock<ForegroundBlock>(blockGroup, foregroundTemplate);
    // The background stays at z 0, so this depth sets the covering apart from it.
    block->transform->SetLocalPosition({0, 0, -1});
    block->sceneObject->name = "Foreground " + block->sceneObject->name;
    return block;
}

// The cell needs its background block by now only if the rock is to be walked through later, as
// its reset does not look for one.
Ref<RockBlock> Blocks::CreateRock(const Ref<Transform>& blockGroup) {
    const Ref<RockBlock> block = CreateBlock<RockBlock>(blockGroup, rockTemplate);
    block->transform->SetLocalPosition({0, 0, -1});
    return block;
}

// The reset inside CreateBlock leaves the new block active, so it starts in the item colour.
Ref<ItemBlock> Blocks::CreateItemBlock(const Ref<Transform>& blockGroup) {
    const Ref<ItemBlock> block = CreateBlock<ItemBlock>(blockGroup, itemTemplate);
    block->transform->SetLocalPosition({0, 0, -1});
    return block;
}

// Adds up the blocks handed out by all the pools; the spare ones are not counted.
int Blocks::BlocksInUse() const {
    int count = 0;
    for (const auto& [key, pool] : pools)
        count += static_cast<int>(pool.objects.InUse().size());
    return count;
}

}
