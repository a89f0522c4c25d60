/*
 * Builds the pawns of a map batch, either from saved progress or at random free cells, and holds
 * them in a container that reports clicks. MapPawnContainer::AddPawns hands the same progress to
 * its factories in turn; the level and custom factories pick the entries they know from
 * levelPawns, and the decorator factory reads decoratorPawns. CreatePawn makes a pawn from an id
 * or a level, and Place gives it a grid, a cell, a joint and a click listener. For random
 * placement MapPositionRandomizer tries cells until one is free and leaves the level pawns
 * reachable from one another.
 */
#include "levelselector/map/MapPawnFactories.h"

#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "content/templates/LevelSettingsExtensions.h"
#include "core/math/MersenneTwister.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "levelselector/map/MapLevelCreator.h"
#include "levelselector/map/MapScreen.h"
#include "ui/input/EventDispatcher.h"
#include "ui/visuals/motion/Orientation.h"

#include <unordered_set>

namespace WendraGame {

WENDRA_COMPONENT(MapLevelPawnFactory);
WENDRA_COMPONENT(MapCustomPawnFactory);
WENDRA_COMPONENT(MapDecoratorPawnFactory);
WENDRA_COMPONENT(MapPawnContainer);
WENDRA_COMPONENT(MapPositionRandomizer);

namespace {

void Listen(const Ref<MapPawn>& pawn, PawnClickHandler clickHandler) {
    if (clickHandler)
        EventDispatcher::AddEventListener<MouseClickedEvent>(pawn->sceneObject, clickHandler,
                                                             &MapPawnContainer::HandlePawnClicked);
}

/// Whether the child can still walk between the cells before all level pawns once `pawn` takes `candidate`. Pawns
/// stand in the way; the walk keeps to the grid's rows and to a little beyond the pawns on either side.
bool StandingCellsStayConnected(const std::vector<Ref<MapPawn>>& others, MapPawn& pawn,
                                const MapScreenGrid::Coordinate& candidate, int rows) {
    using Cell = MapScreenGrid::Coordinate;
    // The candidate cell counts as occupied already, so the test describes the map as it would be
    // after the move.
    std::unordered_set<Cell, MapScreenGrid::CoordinateHash> blocked{candidate};
    std::vector<Cell> standing;
    // The pawn isn't on the candidate cell yet, so its standing cell is worked out from the offset
    // and not asked of the pawn.
    if (dynamic_cast<MapLevelPawn*>(&pawn)) standing.push_back(candidate + pawn.playersOffset);
    for (const Ref<MapPawn>& other : others) {
        // The pawn being placed is skipped, since its present cell becomes free once it moves.
        if (!other || other.Get() == &pawn) continue;
        blocked.insert(other->Positioner()->GetPosition());
        if (dynamic_cast<MapLevelPawn*>(other.Get())) standing.push_back(other->PlayersPosition());
    }
    // Without level pawns there is nothing to walk to, so a decoration may go on any cell.
    if (standing.empty()) return true;
    int first = candidate.Column;
    int last = candidate.Column;
    for (const Cell& cell : blocked) {
        first = std::min(first, cell.Column);
        last = std::max(last, cell.Column);
    }
    // The margin leaves room to walk round the outermost pawns, and the limit keeps the search
    // below finite. Pawns in columns 4 to 9 give a search area from column 2 to 11.
    first -= 2;
    last += 2;
    const auto open = [&](const Cell& cell) {
        return cell.Row >= 0 && cell.Row < rows && cell.Column >= first && cell.Column <= last &&
               !blocked.contains(cell);
    };
    // A standing cell that is covered by a pawn or lies outside the rows can't be reached at all.
    // This also refuses a candidate placed on the standing cell of another level.
    if (!std::ranges::all_of(standing, open)) return false;
    // Flood fill from one standing cell over open cells, in four directions without diagonals. If
    // it reaches the others, they are all connected with one another too, as steps work both ways.
    std::unordered_set<Cell, MapScreenGrid::CoordinateHash> reached{standing.front()};
    std::vector<Cell> frontier{standing.front()};
    while (!frontier.empty()) {
        const Cell at = frontier.back();
        frontier.pop_back();
        for (const Cell& step : {Cell(1, 0), Cell(-1, 0), Cell(0, 1), Cell(0, -1)})
            if (const Cell next = at + step; open(next) && reached.insert(next).second) frontier.push_back(next);
    }
    return std::ranges::all_of(standing, [&](const Cell& cell) { return reached.contains(cell); });
}

// Files that give no template are left out, so the result may be shorter than the folder's list.
std::vector<Ref<SceneObject>> TemplatesIn(std::string_view folder) {
    constexpr std::string_view YAML[] = {"yaml"};
    std::vector<Ref<SceneObject>> found;
    for (const ResourceFile* file : Resources::List(folder, YAML))
        if (const Ref<SceneObject> root = Resources::LoadTemplate(file->path)) found.push_back(root);
    return found;
}

template <class Pawn>
Ref<Pawn> CopyOf(const Ref<MapPawn>& prefab, const std::string& name) {
    const Ref<SceneObject> copy = Clone(prefab->sceneObject);
    copy->name = name;
    copy->SetActive(true);
    return copy->GetComponent<Pawn>();
}

}

void MapPawnFactory::Describe(Description<MapPawnFactory>& d) {
    d.Field("pawnPrefab", &MapPawnFactory::pawnPrefab);
}

Ref<MapPawn> MapPawnFactory::Place(Ref<MapPawn> pawn, MapPositionRandomizer& randomizer,
                                   const PawnClickHandler& clickHandler) {
    if (!pawn) return {};
    // The grid goes to the positioner before a cell is sought, and the joint is created after the
    // pawn has been put on its cell.
    pawn->Positioner()->grid = randomizer.Grid();
    Listen(pawn, clickHandler);
    MapScreenGrid::Coordinate cell;
    if (!randomizer.RandomizePosition(*pawn, cell)) {
        Log::Warning("Unable to find position for pawn {}", pawn->sceneObject->name);
        // The pawn already exists at this point, so it is removed at once; otherwise it would stay
        // in the scene without a cell or an owner.
        DestroyNow(pawn->sceneObject);
        return {};
    }
    pawn->Positioner()->SetPosition(cell);
    pawn->CreateJoint();
    return pawn;
}

// Takes the cell as given, without testing whether it is free. That suits saved layouts, which
// must come back in the same places.
Ref<MapPawn> MapPawnFactory::Place(Ref<MapPawn> pawn, Ref<MapScreenGrid> grid, const MapScreenGrid::Coordinate& cell,
                                   const PawnClickHandler& clickHandler) {
    if (!pawn) return {};
    pawn->Positioner()->grid = std::move(grid);
    pawn->Positioner()->SetPosition(cell);
    pawn->CreateJoint();
    Listen(pawn, clickHandler);
    return pawn;
}

void MapLevelPawnFactory::Describe(Description<MapLevelPawnFactory>& d) {
    d.Base<MapPawnFactory>();
    d.Field("defaultLevelIcon", &MapLevelPawnFactory::defaultLevelIcon);
}

std::vector<std::string> MapLevelPawnFactory::GetIds() {
    // MapPawnContainer::GetIds asks all its factories and doesn't catch this, so it throws as well
    // when a level factory is among them.
    throw NotSupportedException("A level pawn factory has no list of identifiers");
}

Ref<MapPawn> MapLevelPawnFactory::CreatePawn(const std::string& levelName) {
    const std::shared_ptr<GameLevel> level = GameLevels::Instance().GetLevel(levelName, false);
    // The pawn works on a deep copy, so changes to its level don't reach the one held by
    // GameLevels.
    return level ? CreatePawn(level->DeepCopy()) : nullptr;
}

Ref<MapPawn> MapLevelPawnFactory::CreatePawn(const std::shared_ptr<GameLevel>& level) {
    const Ref<MapScreen> screen = MapScreen::Instance();
    std::vector<std::shared_ptr<Sprite>> pictures = level->GetLevelPicture(screen ? screen->levelIcons.get() : nullptr);
    // The first picture is the main one and a second is laid over it. If the first is missing, the
    // default icon replaces the whole list, so no overlay is drawn; without a default icon no pawn
    // is made.
    if (pictures.empty() || !pictures.front()) {
        if (!defaultLevelIcon) return {};
        pictures = {defaultLevelIcon};
    }
    const Ref<MapLevelPawn> pawn = CopyOf<MapLevelPawn>(pawnPrefab, level->FullName());
    pawn->gameLevel = level;
    pawn->SetPicture(pictures.front());
    if (pictures.size() > 1 && pictures[1]) {
        const Ref<SceneObject> overlay = SceneObject::Create("OverlayIcon", pawn->PictureRenderer()->sceneObject);
        // The offset along z keeps the overlay out of the plane of the picture it covers, and the
        // same size makes the two match.
        overlay->transform->SetLocalPosition(Vec3(0, 0, -0.45f));
        const Ref<SpriteRenderer> renderer = overlay->AddComponent<SpriteRenderer>();
        renderer->sprite = pictures[1];
        renderer->sortingLayer = SortingLayer::Items;
        renderer->size = pawn->PictureRenderer()->size;
    }
    return pawn;
}

// Restores the level pawns of a batch. In a finished batch the chosen level alone is rebuilt,
// hidden and not clickable; if the saved index doesn't fit, all entries are taken and hidden in
// the same way. Ids that name no level are skipped here, and the custom factory gets its own
// chance at them.
std::vector<Ref<MapPawn>> MapLevelPawnFactory::CreatePawns(const MapLevelProgress& level, Ref<MapScreenGrid> grid,
                                                           const PawnClickHandler& clickHandler) {
    std::vector<MapLevelProgress::Pawn> entries = level.levelPawns.value_or(std::vector<MapLevelProgress::Pawn>{});
    if (level.isSelectedLevelFinished)
        if (const std::optional<MapLevelProgress::Pawn> selected = level.SelectedLevelPawn()) entries = {*selected};
    std::vector<Ref<MapPawn>> pawns;
    for (const MapLevelProgress::Pawn& entry : entries) {
        Ref<MapPawn> pawn;
        if (const std::shared_ptr<GameLevel> found = GameLevels::Instance().GetLevel(entry.id, false)) {
            // Must be copied before SetBaseSettings below, which would otherwise change the level
            // for everyone who gets it from GameLevels.
            const std::shared_ptr<GameLevel> copy = found->DeepCopy();
            if (copy->IsGeneric()) {
                // A generic level was saved with the game it was given; one saved without any has lost it.
                if (entry.module == IngameModule::Generic) {
                    Log::Warning("The map pawn of the generic level {} was saved without a game; leaving it out",
                                 entry.id);
                    continue;
                }
                // Two entries may share one generic level and still differ in game, because the
                // module is saved with the pawn and applied to its own copy.
                LevelSettingsExtensions::SetBaseSettings(*copy->settings, entry.module);
            }
            pawn = MapPawnFactory::CreatePawn(copy, grid, entry.Coordinate(), clickHandler);
        }
        if (!pawn) continue;
        if (level.isSelectedLevelFinished) {
            pawn->sceneObject->SetActive(false);
            if (const Ref<EventDispatcher> dispatcher = pawn->GetComponent<EventDispatcher>())
                dispatcher->SetClickable(false);
        }
        pawns.push_back(pawn);
    }
    return pawns;
}

void MapCustomPawnFactory::CustomPawn::Describe(Description<CustomPawn>& d) {
    d.Field("id", &CustomPawn::id);
    d.Field("prefab", &CustomPawn::prefab);
}

void MapCustomPawnFactory::Describe(Description<MapCustomPawnFactory>& d) {
    d.Base<MapPawnFactory>();
    d.Field("customPawns", &MapCustomPawnFactory::customPawns);
    d.Field("customPawnResoucePath", &MapCustomPawnFactory::customPawnResoucePath);
}

void MapCustomPawnFactory::LoadResourcePawns() {
    // The list is rebuilt on each call, so it is cleared first to keep templates from piling up.
    resourcePawns.clear();
    if (customPawnResoucePath.empty()) return;
    for (const Ref<SceneObject>& found : TemplatesIn(customPawnResoucePath))
        if (const Ref<MapPawn> pawn = found->GetComponent<MapPawn>()) resourcePawns.push_back(pawn);
}

std::vector<std::string> MapCustomPawnFactory::GetIds() {
    std::vector<std::string> ids;
    for (const CustomPawn& custom : customPawns)
        ids.push_back(custom.id);
    LoadResourcePawns();
    // A resource pawn with the name of a configured one is left out, in line with TemplateOf,
    // where the configured pawn wins.
    for (const Ref<MapPawn>& pawn : resourcePawns)
        if (std::ranges::find(ids, pawn->sceneObject->name) == ids.end()) ids.push_back(pawn->sceneObject->name);
    return ids;
}

// Looks through the configured pawns first and loads the resource folder only if none of them
// matches. An unknown id gives an empty reference, which the callers use as a test.
Ref<MapPawn> MapCustomPawnFactory::TemplateOf(const std::string& id) {
    for (const CustomPawn& custom : customPawns)
        if (custom.id == id) return custom.prefab;
    LoadResourcePawns();
    for (const Ref<MapPawn>& pawn : resourcePawns)
        if (pawn->sceneObject->name == id) return pawn;
    return {};
}

Ref<MapPawn> MapCustomPawnFactory::CreatePawn(const std::string& id) {
    const Ref<MapPawn> prefab = TemplateOf(id);
    // The copy is named after the id, which keeps it the same for configured pawns whose prefab
    // has another name.
    return prefab ? CopyOf<MapPawn>(prefab, id) : nullptr;
}

std::vector<Ref<MapPawn>> MapCustomPawnFactory::CreatePawns(const MapLevelProgress& level, Ref<MapScreenGrid> grid,
                                                            const PawnClickHandler& clickHandler) {
    std::vector<Ref<MapPawn>> pawns;
    // A finished batch shows none of its custom pawns, so nothing is built for it.
    if (level.isSelectedLevelFinished || !level.levelPawns) return pawns;
    for (const MapLevelProgress::Pawn& entry : *level.levelPawns)
        if (TemplateOf(entry.id))
            pawns.push_back(MapPawnFactory::CreatePawn(entry.id, grid, entry.Coordinate(), clickHandler));
    return pawns;
}

void MapDecoratorPawnFactory::DecoratorObject::Describe(Description<DecoratorObject>& d) {
    d.Field("name", &DecoratorObject::name);
    d.Field("picture", &DecoratorObject::picture);
    d.Field("solid", &DecoratorObject::solid);
}

void MapDecoratorPawnFactory::Describe(Description<MapDecoratorPawnFactory>& d) {
    d.Base<MapPawnFactory>();
    d.Field("decoratorObjects", &MapDecoratorPawnFactory::decoratorObjects);
    d.Field("decoratorResourcePaths", &MapDecoratorPawnFactory::decoratorResourcePaths);
}

const std::vector<MapDecoratorPawnFactory::DecoratorObject>& MapDecoratorPawnFactory::AllDecoratorObjects() {
    // The list is put together on the first call and kept, so later changes to decoratorObjects or
    // the resource paths have no effect. CreatePawn relies on this when it holds pointers into the
    // list.
    if (allDecoratorObjects) return *allDecoratorObjects;
    allDecoratorObjects = decoratorObjects;
    for (const std::string& folder : decoratorResourcePaths)
        for (const Ref<SceneObject>& found : TemplatesIn(folder))
            allDecoratorObjects->push_back({found->name, nullptr, found});
    return *allDecoratorObjects;
}

std::vector<std::string> MapDecoratorPawnFactory::GetIds() {
    std::vector<std::string> ids;
    for (const DecoratorObject& object : AllDecoratorObjects())
        ids.push_back(object.name);
    return ids;
}

// An empty id means a random decoration, an unknown one gives no pawn. When several objects share
// a name, the first is taken. A picture goes into a MapSpritePawn and a solid object into a
// Map3DPawn, so pawnPrefab must carry the component that fits the chosen object.
Ref<MapPawn> MapDecoratorPawnFactory::CreatePawn(const std::string& id) {
    const std::vector<DecoratorObject>& objects = AllDecoratorObjects();
    if (objects.empty()) return {};
    const DecoratorObject* chosen = nullptr;
    if (id.empty())
        chosen = &objects[RandRange::RandInt(0, static_cast<int32_t>(objects.size()))];
    else
        for (const DecoratorObject& object : objects)
            if (object.name == id) {
                chosen = &object;
                break;
            }
    if (!chosen) return {};
    const Ref<SceneObject> copy = Clone(pawnPrefab->sceneObject);
    copy->name = chosen->name;
    copy->SetActive(true);
    if (chosen->picture) {
        if (const Ref<MapSpritePawn> pawn = copy->GetComponent<MapSpritePawn>()) {
            pawn->SetPicture(chosen->picture);
            return pawn;
        }
    } else if (chosen->solid) {
        if (const Ref<Map3DPawn> pawn = copy->GetComponent<Map3DPawn>()) {
            const Ref<SceneObject> content = Clone(chosen->solid);
            content->SetActive(true);
            pawn->SetContent(content);
            // A solid object has a shape of its own from all sides, so the turning towards the
            // camera is switched off for it.
            if (const Ref<FaceCamera> facing = copy->GetComponent<FaceCamera>()) facing->SetEnabled(false);
            return pawn;
        }
    }
    // Reached when the object has neither picture nor solid, or the prefab lacks the matching
    // component. The half-built copy is removed before the exception leaves.
    DestroyNow(copy);
    throw InvalidOperationException("Unable to create decorator pawn from object: " + chosen->name);
}

std::vector<Ref<MapPawn>> MapDecoratorPawnFactory::CreatePawns(const MapLevelProgress& level, Ref<MapScreenGrid> grid,
                                                               const PawnClickHandler& clickHandler) {
    // Tested before the saved list is looked at, so a missing setup shows up even for a batch
    // without decorations.
    if (AllDecoratorObjects().empty()) {
        Log::Error("No decorator objects set for the map screen.");
        throw InvalidOperationException("No decorator objects set for the map screen.");
    }
    std::vector<Ref<MapPawn>> pawns;
    if (!level.decoratorPawns) return pawns;
    for (const MapLevelProgress::Pawn& entry : *level.decoratorPawns) {
        const bool known = std::ranges::any_of(AllDecoratorObjects(),
                                               [&](const DecoratorObject& object) { return object.name == entry.id; });
        // An unknown name leaves an empty entry, so the result keeps the positions of
        // decoratorPawns and index i means the same in both.
        pawns.push_back(known ? MapPawnFactory::CreatePawn(entry.id, grid, entry.Coordinate(), clickHandler) : nullptr);
    }
    return pawns;
}

void MapPawnContainer::Describe(Description<MapPawnContainer>& d) {
    d.Field("factories", &MapPawnContainer::factories);
}

void MapPawnContainer::SetPawns(const std::vector<Ref<MapPawn>>& pawns) {
    // Clear destroys the scene objects of the present pawns, so the new list must not contain any
    // of them.
    Clear();
    for (const Ref<MapPawn>& pawn : pawns)
        AddObject(pawn);
}

// The result follows the order of the factories and may hold the empty entries of the decorator
// factory. AddObject ignores those, so indices in the result need not match indices in the
// container.
std::vector<Ref<MapPawn>> MapPawnContainer::AddPawns(const MapLevelProgress& level, Ref<MapScreenGrid> grid) {
    std::vector<Ref<MapPawn>> made;
    for (const Ref<MapPawnFactory>& factory : factories) {
        const std::vector<Ref<MapPawn>> more = factory->CreatePawns(level, grid, ClickHandler());
        made.insert(made.end(), more.begin(), more.end());
    }
    for (const Ref<MapPawn>& pawn : made)
        AddObject(pawn);
    return made;
}

std::vector<std::string> MapPawnContainer::GetIds() {
    std::vector<std::string> ids;
    for (const Ref<MapPawnFactory>& factory : factories) {
        const std::vector<std::string> more = factory->GetIds();
        ids.insert(ids.end(), more.begin(), more.end());
    }
    return ids;
}

Ref<MapPawn> MapPawnContainer::AddRandomPawn(const std::vector<std::string>& ids, MapPositionRandomizer& randomizer) {
    // The list must not be empty, as it would offer no valid index. Nothing remembers earlier
    // picks, so repeated calls can give the same id again.
    return AddPawn(ids.at(RandRange::RandInt(0, static_cast<int32_t>(ids.size()))), randomizer);
}

void MapPawnContainer::HandlePawnClicked(const MouseClickedEvent& event) {
    // A click from an object without a MapPawn is dropped, so listeners receive a pawn that
    // exists.
    const Ref<MapPawn> pawn = event.sender ? event.sender->GetComponent<MapPawn>() : nullptr;
    if (pawn) MapPawnSelectedListeners.Raise(pawn);
}

void MapPawnContainer::SetPawnsClickable(bool clickable) {
    for (const Ref<MapPawn>& pawn : containerObjects)
        if (pawn)
            if (const Ref<EventDispatcher> dispatcher = pawn->GetComponent<EventDispatcher>())
                dispatcher->SetClickable(clickable);
}

void MapPositionRandomizer::Describe(Description<MapPositionRandomizer>& d) {
    d.Field("levelCreator", &MapPositionRandomizer::levelCreator);
}

Ref<MapScreenGrid> MapPositionRandomizer::Grid() const {
    // Without a level creator there is no grid, and RandomizePosition can't be used, since it
    // reads both unchecked.
    return levelCreator ? levelCreator->grid : nullptr;
}

void MapPositionRandomizer::ResetRandomizer() {
    allPawns.reserve(30);
    availableCells.reserve(100);
    if (levelCreator) allPawns = levelCreator->GetAllPawns();
}

// Draws cells at random from the columns firstColumn to lastColumn, both included, and takes the
// first that is free and keeps the levels connected. Columns 3 to 5 with 4 rows give 12 cells to
// try. On failure the position is set to 0, 0 as a mere filler, so the result must be checked
// before the position is used.
bool MapPositionRandomizer::RandomizePosition(MapPawn& pawn, MapScreenGrid::Coordinate& position) {
    // Fetched anew for each pawn, so those placed since the last call count as obstacles.
    allPawns = levelCreator->GetAllPawns();
    const MapScreenGrid& grid = *Grid();
    availableCells.clear();
    for (int column = firstColumn; column <= lastColumn; ++column)
        for (int row = 0; row < grid.rows; ++row)
            availableCells.emplace_back(row, column);
    while (true) {
        if (availableCells.empty()) {
            position = {0, 0};
            return false;
        }
        const int index = RandRange::RandInt(0, static_cast<int32_t>(availableCells.size()));
        const MapScreenGrid::Coordinate candidate = availableCells[index];
        const Bounds box = pawn.GetPawnBoundsOnGrid(grid, candidate);
        const bool taken = std::ranges::any_of(allPawns, [&](const Ref<MapPawn>& other) {
            if (!other || other.Get() == &pawn) return false;
            // The same cell is refused outright, whatever size the two boxes have.
            if (other->Positioner()->GetPosition() == candidate) return true;
            const Bounds otherBox = other->GetPawnBoundsOnGrid(grid);
            // Distance of the centres less both half sizes, per axis. Centres 2 apart with half
            // sizes of 0.75 leave a gap of 0.5, and a gap on one axis is enough to keep the boxes
            // apart; touching boxes count as overlapping.
            const Vec3 gap = glm::abs(otherBox.center - box.center) - (otherBox.Extents() + box.Extents());
            return gap.x <= 0 && gap.y <= 0 && gap.z <= 0;
        });
        // The connection test searches the whole area, so it runs only for cells that passed the
        // overlap test.
        if (!taken && StandingCellsStayConnected(allPawns, pawn, candidate, grid.rows)) {
            allPawns.emplace_back(&pawn);
            position = candidate;
            return true;
        }
        // A refused cell is removed and can't be drawn again, so the loop ends after as many
        // rounds as there are cells at the latest.
        availableCells.erase(availableCells.begin() + index);
    }
}

}
