#include "levelselector/map/MapLevelCreator.h"

#include "content/GameLevel.h"
#include "core/math/MersenneTwister.h"
#include "core/util/CollectionExtensions.h"
#include "economy/shop/ShopInventory.h"
#include "engine/navigation/GridGraph.h"
#include "engine/scene/Description.h"
#include "levelselector/map/MapPaths.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/SessionPlayTimes.h"
#include "player/records/PlayedLevels.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

#include <cctype>

namespace WendraGame {

WENDRA_COMPONENT(MapLevelBatch);
WENDRA_COMPONENT(MapLevelCreator);

void MapLevelBatch::Describe(Description<MapLevelBatch>& d) {
    d.Field("levelPawnContainerPrefab", &MapLevelBatch::levelPawnContainerPrefab);
    d.Field("decoratorPawnContainerPrefab", &MapLevelBatch::decoratorPawnContainerPrefab);
    d.Field("miscPawnContainerPrefab", &MapLevelBatch::miscPawnContainerPrefab);
    d.Field("pathCreatorPrefab", &MapLevelBatch::pathCreatorPrefab);
}

void MapLevelBatch::Initialize(int32_t batchIndex, MapLevelCreator& owner) {
    sceneObject->name += " " + std::to_string(batchIndex);
    sceneObject->SetParent(owner.sceneObject);
    index = batchIndex;
    creator = Ref<MapLevelCreator>(&owner);
    const auto make = [this]<class T>(const Ref<T>& prefab) {
        const Ref<T> made = Clone(prefab, sceneObject);
        made->sceneObject->SetActive(true);
        return made;
    };
    decorators = make(decoratorPawnContainerPrefab);
    pathCreator = make(pathCreatorPrefab);
    levels = make(levelPawnContainerPrefab);
    misc = make(miscPawnContainerPrefab);
    levels->MapPawnSelectedListeners.Add(this, &MapLevelBatch::HandleMapPawnSelected);
    misc->MapPawnSelectedListeners.Add(this, &MapLevelBatch::HandleMapPawnSelected);
}

void MapLevelBatch::CreateFrom(const MapLevelProgress& record, MapLevelCreator& owner) {
    Initialize(record.index, owner);
    firstColumn = record.areaFirstColumn;
    lastColumn = record.areaLastColumn;
    isFinished = record.isSelectedLevelFinished;
    decorators->AddPawns(record, owner.grid);
    levels->AddPawns(record, owner.grid);
    misc->AddPawns(record, owner.grid);
    if (const std::optional<MapLevelProgress::Pawn> selected = record.SelectedLevelPawn())
        for (const Ref<MapPawn>& pawn : levels->Pawns())
            if (pawn && pawn->sceneObject->name == selected->id) {
                selectedLevel = pawn;
                break;
            }
}

template <class Id>
std::vector<Ref<MapPawn>> MapLevelBatch::AddTo(MapPawnContainer& container, const std::vector<Id>& ids,
                                               float leftShare) {
    MapPositionRandomizer& randomizer = *creator->positionRandomizer;
    const int span = lastColumn - firstColumn;
    randomizer.firstColumn = firstColumn + static_cast<int>(span * leftShare);
    randomizer.lastColumn = lastColumn - static_cast<int>(span * 0.35f);
    std::vector<Ref<MapPawn>> pawns;
    for (const Id& id : ids)
        pawns.push_back(container.AddPawn(id, randomizer));
    return pawns;
}

std::vector<Ref<MapPawn>> MapLevelBatch::AddLevels(const std::vector<std::shared_ptr<GameLevel>>& gameLevels) {
    return AddTo(*levels, gameLevels, 0.35f);
}

std::vector<Ref<MapPawn>> MapLevelBatch::AddLevels(const std::vector<std::string>& ids) {
    return AddTo(*levels, ids, 0.35f);
}

std::vector<Ref<MapPawn>> MapLevelBatch::AddMiscPawns(const std::vector<std::string>& ids) {
    return AddTo(*misc, ids, 0.15f);
}

std::vector<Ref<MapPawn>> MapLevelBatch::AddDecorators(int count) {
    MapPositionRandomizer& randomizer = *creator->positionRandomizer;
    randomizer.firstColumn = firstColumn;
    randomizer.lastColumn = lastColumn;
    const std::vector<std::string> ids = decorators->GetIds();
    std::vector<Ref<MapPawn>> pawns;
    for (int i = 0; i < count; ++i)
        pawns.push_back(decorators->AddRandomPawn(ids, randomizer));
    return pawns;
}

MapLevelProgress MapLevelBatch::GetProgress() const {
    MapLevelProgress record;
    record.index = index;
    record.isSelectedLevelFinished = isFinished;
    record.areaFirstColumn = firstColumn;
    record.areaLastColumn = lastColumn;
    record.decoratorPawns.emplace();
    for (const Ref<MapPawn>& pawn : misc->Pawns())
        if (pawn) record.decoratorPawns->push_back(pawn->GetProgressData());
    for (const Ref<MapPawn>& pawn : decorators->Pawns())
        if (pawn && pawn->ShouldSave()) record.decoratorPawns->push_back(pawn->GetProgressData());
    record.levelPawns.emplace();
    const std::vector<Ref<MapPawn>>& pawns = levels->Pawns();
    for (size_t i = 0; i < pawns.size(); ++i) {
        if (!pawns[i]) continue;
        if (selectedLevel && pawns[i] == selectedLevel)
            record.selectedLevelPawnIndex = static_cast<int32_t>(record.levelPawns->size());
        record.levelPawns->push_back(pawns[i]->GetProgressData());
    }
    return record;
}

bool MapLevelBatch::ContainsTreasure() const {
    return std::ranges::any_of(misc->Pawns(), [](const Ref<MapPawn>& pawn) {
        if (!pawn) return false;
        std::string name = pawn->sceneObject->name;
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
        return name.find("treasure") != std::string::npos;
    });
}

Ref<GridPathFinder> MapLevelBatch::PathSeeker() {
    if (!pathSeeker) pathSeeker = FindComponent<GridPathFinder>();
    return pathSeeker;
}

std::optional<std::vector<MapScreenGrid::Coordinate>>
MapLevelBatch::FindPathPoints(const MapScreenGrid::Coordinate& from, const MapScreenGrid::Coordinate& to) const {
    const Ref<GridPathFinder> seeker = PathSeeker();
    if (!seeker) return std::nullopt;
    const MapScreenGrid& grid = *creator->grid;
    const Vec3 source = grid.GetWorldPositionOnCoordinates(from);
    const Vec3 target = grid.GetWorldPositionOnCoordinates(to);
    const GridGraph::Node* nearest = seeker->graph.GetNearest(target);
    if (!nearest || !nearest->walkable) return std::nullopt;
    const std::vector<Vec3> points = seeker->graph.FindPath(source, target);
    if (points.empty() || glm::distance(points.back(), target) >= 0.01f) return std::nullopt;
    std::vector<MapScreenGrid::Coordinate> cells;
    for (const Vec3& point : points)
        cells.push_back(grid.GetCoordinatesOnWorldPosition(point));
    return cells;
}

Ref<levelselector::MapPath> MapLevelBatch::AddFootstepPath(const std::vector<MapScreenGrid::Coordinate>& cells) {
    return pathCreator->AddFootstepPath(cells, creator->grid);
}

std::vector<Ref<StepPath>> MapLevelBatch::GetPathsLeadingToLevel(MapPawn& levelPawn) const {
    std::vector<Ref<StepPath>> leading;
    for (const Ref<StepPath>& path : pathCreator->Paths())
        if (path && !path->PathCoordinates().empty() && path->PathCoordinates().back() == levelPawn.PlayersPosition())
            leading.push_back(path);
    return leading;
}

void MapLevelBatch::HandleMapPawnSelected(Ref<MapPawn> pawn) {
    LevelSelectedListeners.Raise(pawn, Ref<MapLevelBatch>(this));
}

void MapLevelCreator::Describe(Description<MapLevelCreator>& d) {
    d.Field("mapLevelBatchPrefab", &MapLevelCreator::mapLevelBatchPrefab);
    d.Field("grid", &MapLevelCreator::grid);
    d.Field("positionRandomizer", &MapLevelCreator::positionRandomizer);
    d.Field("shopPawnFactory", &MapLevelCreator::shopPawnFactory);
}

Ref<MapLevelBatch> MapLevelCreator::LastLevel() const {
    return levelBatches.empty() ? nullptr : levelBatches.back();
}

std::vector<Ref<MapPawn>> MapLevelCreator::AllLevelPawns() const {
    std::vector<Ref<MapPawn>> pawns;
    for (const Ref<MapLevelBatch>& batch : levelBatches)
        if (batch) pawns.insert(pawns.end(), batch->levels->Pawns().begin(), batch->levels->Pawns().end());
    return pawns;
}

std::vector<Ref<MapPawn>> MapLevelCreator::AllDecoratorPawns() const {
    std::vector<Ref<MapPawn>> pawns;
    for (const Ref<MapLevelBatch>& batch : levelBatches)
        if (batch) pawns.insert(pawns.end(), batch->decorators->Pawns().begin(), batch->decorators->Pawns().end());
    return pawns;
}

std::vector<Ref<MapPawn>> MapLevelCreator::GetAllPawns() const {
    std::vector<Ref<MapPawn>> pawns = AllLevelPawns();
    const std::vector<Ref<MapPawn>> decorations = AllDecoratorPawns();
    pawns.insert(pawns.end(), decorations.begin(), decorations.end());
    return pawns;
}

void MapLevelCreator::HandleLevelSelected(Ref<MapPawn> levelPawn, Ref<MapLevelBatch> levelBatch) {
    LevelSelectedListeners.Raise(levelPawn, levelBatch);
}

Ref<MapLevelBatch> MapLevelCreator::MakeBatch(int32_t index) {
    const Ref<MapLevelBatch> batch = Clone(mapLevelBatchPrefab);
    batch->sceneObject->SetActive(true);
    batch->Initialize(index, *this);
    batch->LevelSelectedListeners.Add(this, &MapLevelCreator::HandleLevelSelected);
    return batch;
}

void MapLevelCreator::LoadLevels(const std::vector<MapLevelProgress>& history) {
    levelBatches.clear();
    for (const MapLevelProgress& record : history) {
        const Ref<MapLevelBatch> batch = Clone(mapLevelBatchPrefab);
        batch->sceneObject->SetActive(true);
        batch->CreateFrom(record, *this);
        batch->LevelSelectedListeners.Add(this, &MapLevelCreator::HandleLevelSelected);
        levelBatches.push_back(batch);
    }
}

Ref<MapLevelBatch> MapLevelCreator::AddNewLevel(LevelList gameLevels) {
    const Ref<MapLevelBatch> last = LastLevel();
    const Ref<MapLevelBatch> batch = MakeBatch(last ? last->index + 1 : 0);
    batch->firstColumn = last ? last->lastColumn + 1 : COLUMNS_TO_FIRST_LEVEL;
    batch->lastColumn = batch->firstColumn + COLUMNS_PER_LEVEL_BATCH - 1;
    levelBatches.push_back(batch);
    if (!gameLevels.empty()) {
        CollectionExtensions::Shuffle(gameLevels);
        batch->AddLevels(gameLevels);
        AddExtraPawns(*batch);
    }
    batch->AddDecorators(RandRange::RandInt(8, 13));
    return batch;
}

void MapLevelCreator::AddExtraPawns(MapLevelBatch& batch) {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player) return;
    const int passes = player->playedLevels()->GetTimesPassed();
    const std::vector<std::string> stickerBook{std::string(STICKER_BOOK_PAWN)};
    if (GameSettings::researchSettings.limitExtraActivitySeconds > 0) {
        const auto& session = PlayerHandler::CurrentPlayerSessionTimes();
        if (session && session->extrasAvailable()) {
            batch.AddLevels(stickerBook);
            batch.AddLevels(std::vector{GetNextShop()});
        }
        return;
    }
    if (passes % 3 == 1 && GameSettings::rewardSettings.useStickerBook) batch.AddLevels(stickerBook);
    if (GameSettings::shopSettings.shopSystem == ShopSettings::ShopSystemType::NoShops) return;
    PlayerProgress& progress = *player->progress();
    int32_t nextShopAt = progress.GetSetting<int32_t>(ProgressID::levelsPlayedBeforeShowingNextShopScreen, 0);
    if (nextShopAt >= passes + 4) {
        progress.SetSetting(ProgressID::levelsPlayedBeforeShowingNextShopScreen, 0,
                            DataChangeImportance::DoesNotTriggerSaveToServer);
        nextShopAt = 0;
    }
    if (passes >= nextShopAt) {
        progress.SetSetting(ProgressID::levelsPlayedBeforeShowingNextShopScreen,
                            passes == 0 ? 1 : passes + RandRange::RandInt(2, 4),
                            DataChangeImportance::DoesNotTriggerSaveToServer);
        if (passes >= 1) batch.AddLevels(std::vector{GetNextShop()});
    }
    if (GameSettings::shopSettings.progressType != ShopSettings::ProgressType::Dynamic) return;
    for (const Ref<MapPawn>& pawn : batch.levels->Pawns())
        if (const auto shop = dynamic_cast<MapShopPawn*>(pawn.Get()); shop && shop->shopInventoryPrefab)
            ShopInventory::AdvanceShopProgress(shop->shopInventoryPrefab->sceneObject->name);
}

std::string MapLevelCreator::GetNextShop() {
    if (!shopPawnQueue) {
        shopPawnQueue = shopPawnFactory->GetIds();
        shopsLeft = 0;
        std::erase(*shopPawnQueue, std::string(SHOE_SHOP_PAWN));
    }
    if (shopsLeft < 1) {
        CollectionExtensions::Shuffle(*shopPawnQueue);
        shopsLeft = static_cast<int32_t>(shopPawnQueue->size());
    }
    --shopsLeft;
    return shopPawnQueue->at(shopsLeft);
}

std::vector<MapLevelProgress> MapLevelCreator::GetProgress() const {
    std::vector<MapLevelProgress> records;
    for (const Ref<MapLevelBatch>& batch : levelBatches)
        if (batch) records.push_back(batch->GetProgress());
    return records;
}

}
