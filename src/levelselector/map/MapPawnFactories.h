#pragma once

#include "engine/scene/Event.h"
#include "levelselector/map/MapObjectContainer.h"
#include "levelselector/map/MapPawns.h"

namespace WendraGame {

class MapLevelCreator;
class MapPositionRandomizer;
struct Sprite;

class MapPawnContainer;
/// Hears the clicks on the pawns it is given to; may be null.
using PawnClickHandler = MapPawnContainer*;

/// Makes pawns of one kind for identifiers: a level, or a name.
class MapPawnFactory : public Component {
public:
    static void Describe(Description<MapPawnFactory>& d);

    virtual std::vector<std::string> GetIds() = 0;
    /// The pawns of a saved batch that this factory knows; entries it does not know are left out or empty.
    virtual std::vector<Ref<MapPawn>> CreatePawns(const MapLevelProgress& level, Ref<MapScreenGrid> grid,
                                                  const PawnClickHandler& clickHandler) = 0;
    /// Named and not yet placed; none for an identifier this kind does not make.
    virtual Ref<MapPawn> CreatePawn(const std::string&) { return {}; }
    virtual Ref<MapPawn> CreatePawn(const std::shared_ptr<GameLevel>&) { return {}; }

    /// Placed on a free cell of the randomizer's window, or none (and destroyed) when there is none.
    template <class Id>
    Ref<MapPawn> CreatePawn(const Id& id, MapPositionRandomizer& randomizer, const PawnClickHandler& clickHandler);
    template <class Id>
    Ref<MapPawn> CreatePawn(const Id& id, Ref<MapScreenGrid> grid, const MapScreenGrid::Coordinate& cell,
                            const PawnClickHandler& clickHandler);

    Ref<MapPawn> pawnPrefab;

protected:
    Ref<MapPawn> Place(Ref<MapPawn> pawn, MapPositionRandomizer& randomizer, const PawnClickHandler& clickHandler);
    Ref<MapPawn> Place(Ref<MapPawn> pawn, Ref<MapScreenGrid> grid, const MapScreenGrid::Coordinate& cell,
                       const PawnClickHandler& clickHandler);
};

/// A level pawn for each level, showing the level's picture.
class MapLevelPawnFactory : public MapPawnFactory {
public:
    static void Describe(Description<MapLevelPawnFactory>& d);

    /// A level factory has no list of identifiers: this throws.
    std::vector<std::string> GetIds() override;
    std::vector<Ref<MapPawn>> CreatePawns(const MapLevelProgress& level, Ref<MapScreenGrid> grid,
                                          const PawnClickHandler& clickHandler) override;
    Ref<MapPawn> CreatePawn(const std::string& levelName) override;
    Ref<MapPawn> CreatePawn(const std::shared_ptr<GameLevel>& level) override;

    std::shared_ptr<Sprite> defaultLevelIcon;
};

/// Pawns copied from named templates: the sticker book and the shops.
class MapCustomPawnFactory : public MapPawnFactory {
public:
    struct CustomPawn {
        static void Describe(Description<CustomPawn>& d);

        std::string id;
        Ref<MapPawn> prefab;
    };

    static void Describe(Description<MapCustomPawnFactory>& d);

    std::vector<std::string> GetIds() override;
    std::vector<Ref<MapPawn>> CreatePawns(const MapLevelProgress& level, Ref<MapScreenGrid> grid,
                                          const PawnClickHandler& clickHandler) override;
    Ref<MapPawn> CreatePawn(const std::string& id) override;

    std::vector<CustomPawn> customPawns;
    /// A folder of pawn templates, whose names are their identifiers; empty for none.
    std::string customPawnResoucePath;

private:
    Ref<MapPawn> TemplateOf(const std::string& id);
    void LoadResourcePawns();

    std::vector<Ref<MapPawn>> resourcePawns;
};

/// Decorations: a flat picture, or a copy of a solid template held by a joint.
class MapDecoratorPawnFactory : public MapPawnFactory {
public:
    /// One of the two is set.
    struct DecoratorObject {
        static void Describe(Description<DecoratorObject>& d);

        std::string name;
        std::shared_ptr<Sprite> picture;
        Ref<SceneObject> solid;
    };

    static void Describe(Description<MapDecoratorPawnFactory>& d);

    std::vector<std::string> GetIds() override;
    std::vector<Ref<MapPawn>> CreatePawns(const MapLevelProgress& level, Ref<MapScreenGrid> grid,
                                          const PawnClickHandler& clickHandler) override;
    /// The empty name draws one at random.
    Ref<MapPawn> CreatePawn(const std::string& id) override;

    std::vector<DecoratorObject> decoratorObjects;
    /// Folders of solid templates, named by their file names.
    std::vector<std::string> decoratorResourcePaths;

private:
    const std::vector<DecoratorObject>& AllDecoratorObjects();

    std::optional<std::vector<DecoratorObject>> allDecoratorObjects;
};

/// The pawns of one kind in a batch: it asks its factories in turn for each identifier, and turns a click on one of
/// its pawns into its pawn-selected event.
class MapPawnContainer : public MapObjectContainer<MapPawn> {
public:
    static void Describe(Description<MapPawnContainer>& d);

    const std::vector<Ref<MapPawn>>& Pawns() const { return containerObjects; }
    void SetPawns(const std::vector<Ref<MapPawn>>& pawns);
    std::vector<Ref<MapPawn>> AddPawns(const MapLevelProgress& level, Ref<MapScreenGrid> grid);
    std::vector<std::string> GetIds();
    Ref<MapPawn> AddRandomPawn(const std::vector<std::string>& ids, MapPositionRandomizer& randomizer);
    template <class Id>
    Ref<MapPawn> AddPawn(const Id& id, MapPositionRandomizer& randomizer);
    void HandlePawnClicked(const MouseClickedEvent& event);
    /// Clickability of every pawn.
    void SetPawnsClickable(bool clickable);

    std::vector<Ref<MapPawnFactory>> factories;
    Event<Ref<MapPawn>> MapPawnSelectedListeners;

protected:
    float GetObjectAlpha(MapPawn& pawn) override { return pawn.Alpha(); }
    void SetObjectAlpha(MapPawn& pawn, float alpha) override { pawn.SetAlpha(alpha); }

private:
    PawnClickHandler ClickHandler() { return this; }
};

/// Draws free cells for new pawns inside a window of columns, keeping their bounds apart from every pawn already on
/// the map.
class MapPositionRandomizer : public Component {
public:
    static void Describe(Description<MapPositionRandomizer>& d);

    Ref<MapScreenGrid> Grid() const;
    void ResetRandomizer();
    /// False, with (0, 0), when no cell of the window is free.
    bool RandomizePosition(MapPawn& pawn, MapScreenGrid::Coordinate& position);

    Ref<MapLevelCreator> levelCreator;
    int32_t firstColumn = 0;
    int32_t lastColumn = 0;

private:
    void OnEnable() override { ResetRandomizer(); }

    std::vector<Ref<MapPawn>> allPawns;
    std::vector<MapScreenGrid::Coordinate> availableCells;
};

template <class Id>
Ref<MapPawn> MapPawnFactory::CreatePawn(const Id& id, MapPositionRandomizer& randomizer,
                                        const PawnClickHandler& clickHandler) {
    return Place(CreatePawn(id), randomizer, clickHandler);
}

template <class Id>
Ref<MapPawn> MapPawnFactory::CreatePawn(const Id& id, Ref<MapScreenGrid> grid, const MapScreenGrid::Coordinate& cell,
                                        const PawnClickHandler& clickHandler) {
    return Place(CreatePawn(id), std::move(grid), cell, clickHandler);
}

template <class Id>
Ref<MapPawn> MapPawnContainer::AddPawn(const Id& id, MapPositionRandomizer& randomizer) {
    for (const Ref<MapPawnFactory>& factory : factories)
        if (const Ref<MapPawn> pawn = factory->CreatePawn(id, randomizer, ClickHandler())) {
            AddObject(pawn);
            return pawn;
        }
    return {};
}

}
