#pragma once

#include "content/choosers/LevelChooser.h"
#include "engine/scene/Event.h"
#include "levelselector/map/MapPawnFactories.h"

namespace WendraGame {

class GridPathFinder;
class MapLevelCreator;
namespace levelselector {
class MapPath;
}
class PathCreator;
class StepPath;

/// Ten columns of the map that hold the levels offered at one time, with the shop, sticker-book and chest pawns,
/// decorations and paths that came with them.
class MapLevelBatch : public Component {
public:
    static void Describe(Description<MapLevelBatch>& d);

    void Initialize(int32_t index, MapLevelCreator& creator);
    void CreateFrom(const MapLevelProgress& record, MapLevelCreator& creator);

    /// One entry for each identifier, empty where no factory made a pawn.
    std::vector<Ref<MapPawn>> AddLevels(const std::vector<std::shared_ptr<GameLevel>>& levels);
    std::vector<Ref<MapPawn>> AddLevels(const std::vector<std::string>& ids);
    std::vector<Ref<MapPawn>> AddMiscPawns(const std::vector<std::string>& ids);
    std::vector<Ref<MapPawn>> AddDecorators(int count);
    MapLevelProgress GetProgress() const;
    bool ContainsTreasure() const;

    /// The cells of a walkable way from one cell to another, or none.
    std::optional<std::vector<MapScreenGrid::Coordinate>> FindPathPoints(const MapScreenGrid::Coordinate& from,
                                                                         const MapScreenGrid::Coordinate& to) const;
    Ref<levelselector::MapPath> AddFootstepPath(const std::vector<MapScreenGrid::Coordinate>& cells);
    Ref<levelselector::MapPath> AddFootstepPath(const MapScreenGrid::Coordinate& from,
                                                const MapScreenGrid::Coordinate& to) {
        return AddFootstepPath(std::vector{from, to});
    }
    std::vector<Ref<StepPath>> GetPathsLeadingToLevel(MapPawn& levelPawn) const;
    void HandleMapPawnSelected(Ref<MapPawn> pawn);
    static Ref<GridPathFinder> PathSeeker();

    Ref<MapPawnContainer> levelPawnContainerPrefab;
    Ref<MapPawnContainer> decoratorPawnContainerPrefab;
    Ref<MapPawnContainer> miscPawnContainerPrefab;
    Ref<PathCreator> pathCreatorPrefab;

    int32_t index = 0;
    int32_t firstColumn = 0;
    int32_t lastColumn = 0;
    bool isFinished = false;
    Ref<MapPawn> selectedLevel;
    Ref<MapLevelCreator> creator;
    Ref<MapPawnContainer> decorators;
    Ref<MapPawnContainer> levels;
    Ref<MapPawnContainer> misc;
    Ref<PathCreator> pathCreator;
    Event<Ref<MapPawn>, Ref<MapLevelBatch>> LevelSelectedListeners;

private:
    template <class Id>
    std::vector<Ref<MapPawn>> AddTo(MapPawnContainer& container, const std::vector<Id>& ids, float leftShare);

    static inline Ref<GridPathFinder> pathSeeker;
};

/// Makes the map's batches, rebuilds the saved ones, gives their records back for saving and passes on the child's
/// choice of a pawn.
class MapLevelCreator : public Component {
public:
    static constexpr int32_t COLUMNS_TO_FIRST_LEVEL = 2;
    static constexpr int32_t COLUMNS_PER_LEVEL_BATCH = 10;
    static constexpr std::string_view STICKER_BOOK_PAWN = "StickerBook Pawn";
    static constexpr std::string_view SHOE_SHOP_PAWN = "Shop Pawn - Shoes";

    static void Describe(Description<MapLevelCreator>& d);

    Ref<MapLevelBatch> LastLevel() const;
    std::vector<Ref<MapPawn>> AllLevelPawns() const;
    std::vector<Ref<MapPawn>> AllDecoratorPawns() const;
    std::vector<Ref<MapPawn>> GetAllPawns() const;
    void HandleLevelSelected(Ref<MapPawn> levelPawn, Ref<MapLevelBatch> levelBatch);
    void LoadLevels(const std::vector<MapLevelProgress>& history);
    Ref<MapLevelBatch> AddNewLevel(LevelList gameLevels);
    std::string GetNextShop();
    static void ResetShopQueue() { shopPawnQueue.reset(); }
    std::vector<MapLevelProgress> GetProgress() const;

    std::vector<Ref<MapLevelBatch>> levelBatches;
    Ref<MapLevelBatch> mapLevelBatchPrefab;
    Ref<MapScreenGrid> grid;
    Ref<MapPositionRandomizer> positionRandomizer;
    Event<Ref<MapPawn>, Ref<MapLevelBatch>> LevelSelectedListeners;
    Ref<MapPawnFactory> shopPawnFactory;

private:
    Ref<MapLevelBatch> MakeBatch(int32_t index);
    void AddExtraPawns(MapLevelBatch& batch);

    static inline std::optional<std::vector<std::string>> shopPawnQueue;
    static inline int32_t shopsLeft = 0;
};

}
