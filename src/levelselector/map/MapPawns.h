#pragma once

#include "engine/physics/PhysicsListener.h"
#include "levelselector/map/MapLevelProgress.h"

namespace WendraGame {

class GridPositioner;
class Renderer;
class ShopInventory;
class SpriteRenderer;
struct MouseClickedEvent;
struct Sprite;

/// A box in its object's own frame around what a pawn covers on the map.
class MapPawnBounds : public Component {
public:
    static void Describe(Description<MapPawnBounds>& d);

    Bounds LocalBounds() const { return {center, size}; }
    /// The same size, centred at the object's world position plus the local centre.
    Bounds WorldBounds() const;

    Vec3 center{0};
    Vec3 size{1};
};

/// Whatever stands on a cell of the map screen: it knows its cell and its bounds, fades, is saved as a pawn entry,
/// and does what the child chose it for once the avatar has reached it.
class MapPawn : public Component {
public:
    static void Describe(Description<MapPawn>& d);

    Ref<GridPositioner> Positioner();
    void SetPositioner(Ref<GridPositioner> value) { positioner = std::move(value); }
    /// Where the avatar stands to reach the pawn: by default the cell on its left.
    MapScreenGrid::Coordinate PlayersPosition();
    virtual Ref<MapPawnBounds> PawnBounds();
    Bounds GetPawnBoundsOnGrid(const MapScreenGrid& grid);
    Bounds GetPawnBoundsOnGrid(const MapScreenGrid& grid, const MapScreenGrid::Coordinate& cell);

    virtual float Alpha() const = 0;
    virtual void SetAlpha(float value) = 0;
    virtual bool ShouldSave() const { return true; }
    virtual MapLevelProgress::Pawn GetProgressData();
    /// False when what it opens could not start, and the map must give the child back the choice.
    virtual bool Activate() { return true; }
    virtual void CreateJoint() {}

    MapScreenGrid::Coordinate playersOffset{0, -1};
    bool Weakened = false;

protected:
    Ref<GridPositioner> positioner;
    Ref<MapPawnBounds> pawnBounds;
};

/// A flat pawn: a picture, and every sprite under it fading with it.
class MapSpritePawn : public MapPawn {
public:
    static void Describe(Description<MapSpritePawn>& d);

    Ref<SpriteRenderer> PictureRenderer();
    std::shared_ptr<Sprite> Picture();
    void SetPicture(std::shared_ptr<Sprite> picture);
    float Alpha() const override;
    void SetAlpha(float value) override;

    Ref<SpriteRenderer> targetSprite;

private:
    std::vector<Ref<SpriteRenderer>> spriteRendererChildren;
    bool childrenGathered = false;
};

class MapLevelPawn : public MapSpritePawn {
public:
    static void Describe(Description<MapLevelPawn>& d);

    MapLevelProgress::Pawn GetProgressData() override;
    bool Activate() override;

    std::shared_ptr<GameLevel> gameLevel;
};

class MapShopPawn : public MapSpritePawn {
public:
    static void Describe(Description<MapShopPawn>& d);

    bool Activate() override;

    Ref<ShopInventory> shopInventoryPrefab;
};

class StickerBookPawn : public MapSpritePawn {
public:
    bool Activate() override;
};

/// A solid pawn: an object held upright on its cell by a springy joint, which a giant's step may break. It cannot
/// fade, so below full opacity it hides.
class Map3DPawn : public MapPawn {
public:
    static void Describe(Description<Map3DPawn>& d);

    Ref<SceneObject> Content() const { return contentObject; }
    virtual void SetContent(Ref<SceneObject> content);
    void UpdatePawnBounds();
    Ref<MapPawnBounds> PawnBounds() override;
    float Alpha() const override { return fakeAlpha; }
    void SetAlpha(float value) override;
    /// Only while its joint holds.
    bool ShouldSave() const override;
    void CreateJoint() override;

    bool randomRotation = true;

private:
    Ref<Renderer> contentObjectRenderer;
    Ref<SceneObject> contentObject;
    Ref<SpriteRenderer> contentShadow;
    Ref<MapPawnBounds> contentBounds;
    float fakeAlpha = 1;
};

/// A chest on the map, opened through the map rather than by its own tap.
class TreasureChestPawn : public Map3DPawn {
public:
    void SetContent(Ref<SceneObject> content) override;
    void ForwardClickEvent(const MouseClickedEvent& event);
};

/// When its joint breaks, the decoration falls free, and is pushed away from a near avatar.
class BreakableMapPawn : public Component, public PhysicsListener {
public:
    static constexpr float BREAKABLE_EFFECT_DISTANCE_SQR = 7.5625f;

    static void Describe(Description<BreakableMapPawn>& d);

    void OnJointBreak(float force) override;

    Ref<SceneObject> particleEffect;
};

/// Bound in a scene to hide the shops and the sticker book.
class RemoveExtraPawns : public Component {
public:
    static void Describe(Description<RemoveExtraPawns>& d);

    void HideExtraPawns();
};

/// For developers, while cheats are on: a button for each of the map's shops, which opens that shop at once.
class ShopDebugList : public Component {
public:
    static constexpr std::string_view SHOP_PAWN_IDS[] = {"Shop Pawn - Accessories", "Shop Pawn - Barber",
                                                         "Shop Pawn - Clothes", "Shop Pawn - Gameplay",
                                                         "Shop Pawn - Shoes"};

    static void Describe(Description<ShopDebugList>& d);

    void AddButton(const MapShopPawn& shopPawn);

    Ref<SceneObject> buttonPrefab;

private:
    void OnEnable() override;

    bool setUp = false;
};

/// The screen shown once, when a player has played every level the map can offer: it praises the child and offers
/// the adventure map.
class GameEndScreen : public Component {
public:
    static void Describe(Description<GameEndScreen>& d);

    void PlayOnNewMap();
    void Close();

private:
    void OnStart() override;
};

}
