#pragma once

#include "engine/base/Color.h"
#include "engine/scene/ObjectPool.h"
#include "ingame/games/digging/BlockGrid.h"

#include <map>

namespace WendraGame {
class SpriteMask;
class SpriteRenderer;
struct Sprite;
}

namespace WendraGame::digging {

class BackgroundBlock;
class Blocks;
class DiggingGameAvatar;
class ForegroundBlock;
class ItemBlock;
class RockBlock;

/// One thing in a cell of the earth. Its parent is the cell's block group.
class Block : public Component {
public:
    static void Describe(Description<Block>& d);

    /// The cell of its group; throws when its parent is no registered group.
    virtual Coordinate GetCoordinate() const;
    virtual Bounds GetBounds() const = 0;
    /// Back to the look of a fresh block, when it is spawned and when the theme changes.
    virtual void ResetBlock() = 0;

    /// The world that owns it.
    Ref<Blocks> Ground;
    /// The template of the pool it came from.
    const SceneObject* pooledFrom = nullptr;
};

/// A block drawn by the sprite renderer on its own object.
class SpriteBlock : public Block {
public:
    static void Describe(Description<SpriteBlock>& d);

    Bounds GetBounds() const override;
    void ResetBlock() override {}
    Ref<SpriteRenderer> CurrentRenderer() const;

private:
    mutable Ref<SpriteRenderer> renderer;
};

/// The earth of a cell, plain or dug; every cell has one.
class BackgroundBlock : public SpriteBlock {
public:
    static void Describe(Description<BackgroundBlock>& d);

    void ResetBlock() override;
    bool IsDigged() const { return isDigged; }
    void SetIsDigged(bool value);

private:
    void OnStart() override;
    void UpdateColor();

    bool isDigged = false;
};

/// Something in front of the earth that the digger wipes away, through a mask whose threshold follows the progress in
/// the direction of the dig.
class DiggableBlock : public SpriteBlock {
public:
    static void Describe(Description<DiggableBlock>& d);

    void ResetBlock() override;
    float DiggingProgress() const { return progress; }
    /// Clamped to 0..1; from 1 on the block and its mask are hidden.
    virtual void SetDiggingProgress(float value);
    DigStep Direction() const { return direction; }
    /// Turns the mask, so that the wipe runs the way the digger goes.
    void SetDirection(DigStep value);

    Ref<SpriteMask> mask;

private:
    void ApplyDirection();
    void UseMask();

    float progress = 0;
    DigStep direction = DigStep::Left;
};

/// Plain earth to dig through, looking like the earth of its cell.
class ForegroundBlock : public DiggableBlock {
public:
    static void Describe(Description<ForegroundBlock>& d);

    void ResetBlock() override;
    virtual Color ForegroundColor() const;

protected:
    void OnStart() override;
    void UpdateColor();
};

/// An answer's block: lit while the answer is open, plain earth once it is taken.
class ItemBlock : public ForegroundBlock {
public:
    static void Describe(Description<ItemBlock>& d);

    void ResetBlock() override;
    Color ForegroundColor() const override;
    bool IsActive() const { return isActive; }
    void SetIsActive(bool value);

private:
    bool isActive = true;
};

/// A rock that a wrong answer puts in the way. Dug away, it goes back to its pool.
class RockBlock : public DiggableBlock {
public:
    static void Describe(Description<RockBlock>& d);

    void SetDiggingProgress(float value) override;
    bool IsVisible() const;
    void SetIsVisible(bool value);
};

/// The earth of the digging game: the window of cells around the avatar, the pools its blocks come from, and the
/// colours of the chosen theme. Only cells near the avatar exist; moving `Center` builds what comes into the window
/// and takes away what leaves it.
class Blocks : public Component {
public:
    /// A look of the earth: the surface strip, and the colours of plain, dug and answer earth.
    struct Theme {
        static void Describe(Description<Theme>& d);

        Ref<SceneObject> ground;
        std::vector<Color> colors;
    };

    static void Describe(Description<Blocks>& d);

    Coordinate Center() const { return center; }
    void SetCenter(Coordinate value);
    int SelectedThemeIndex() const { return selectedThemeIndex; }
    /// Taken modulo the number of themes.
    void SetSelectedThemeIndex(int value);
    const std::vector<std::shared_ptr<Sprite>>& BlockSprites() const { return blockSprites; }

    /// Builds the inner window around `Center` and removes what lies outside the outer one.
    void UpdateBlocks();
    void ResetBlocks();
    void ApplyTheme(const Theme& theme);

    /// The first child of the group with a component of class T, in child order.
    template <class T>
    static Ref<T> GetBlock(const Ref<Transform>& blockGroup);
    template <class T>
    Ref<T> GetBlock(int row, int column) const {
        return GetBlock<T>(grid->GetBlockGroup(row, column));
    }
    template <class T>
    Ref<T> GetBlock(Coordinate at) const {
        return GetBlock<T>(at.row, at.column);
    }

    Ref<BackgroundBlock> CreateBackgroundBlock(const Ref<Transform>& blockGroup);
    Ref<Block> CreateGroundBlock(const Ref<Transform>& blockGroup);
    Ref<ForegroundBlock> CreateForegroundBlock(const Ref<Transform>& blockGroup);
    Ref<RockBlock> CreateRock(const Ref<Transform>& blockGroup);
    Ref<ItemBlock> CreateItemBlock(const Ref<Transform>& blockGroup);
    /// Gives a block back to the pool of its template.
    void ReturnBlock(const Ref<SceneObject>& block);
    void InitializeObjectPool(const Ref<SceneObject>& blockTemplate, int poolSize);

    static Coordinate TopLeft(Coordinate center, int rowCount, int columnCount);
    static Coordinate BottomRight(Coordinate center, int rowCount, int columnCount);

    /// The blocks taken from the pools and not given back.
    int BlocksInUse() const;

    int minVerticalBlockCount = 10;
    int minHorizontalBlockCount = 10;
    int maxVerticalBlockCount = 10;
    int maxHorizontalBlockCount = 20;
    Ref<BlockGrid> grid;
    Ref<SceneObject> backgroundTemplate;
    Ref<SceneObject> foregroundTemplate;
    Ref<SceneObject> rockTemplate;
    Ref<SceneObject> itemTemplate;
    std::vector<Theme> themes;
    std::vector<std::shared_ptr<Sprite>> blockSprites;
    Color BlockColor;
    Color DiggedBlockColor;
    Color ItemBlockColor;
    Ref<DiggingGameAvatar> Avatar;

private:
    struct Pool {
        ObjectPool objects;
        Vec3 size{1};
    };

    void OnCreate() override;
    void OnStart() override;

    template <class T>
    Ref<T> CreateBlock(const Ref<Transform>& blockGroup, const Ref<SceneObject>& blockTemplate);
    void BuildCell(int row, int column);
    void RemoveCell(Coordinate at);
    static bool Within(Coordinate at, Coordinate topLeft, Coordinate bottomRight);

    Coordinate center = Coordinate::zero;
    int selectedThemeIndex = 0;
    Ref<SceneObject> groundTemplate;
    /// Keyed by the template.
    std::map<const SceneObject*, Pool> pools;
    Ref<SceneObject> spares;
};

template <class T>
Ref<T> Blocks::GetBlock(const Ref<Transform>& blockGroup) {
    if (!blockGroup) return nullptr;
    for (const Ref<SceneObject>& child : blockGroup->sceneObject->Children())
        if (Ref<T> block = child->GetComponent<T>()) return block;
    return nullptr;
}

}
