/*
 * Runs the map screen from creation to exit: it hooks up events, locks and frees the controls,
 * keeps the path graph in step with the grid, and stores the layout. OnCreate finds the buttons
 * and publishes the instance; OnStart attaches the listeners and only then starts the
 * InitializeGame routine. A change in the grid arrives through Notify and sets first the cell
 * size, then the path graph. The layout goes from the level creator through SaveLevels into the
 * player's progress, and comes back through LoadLevels.
 */
#include "levelselector/map/MapScreen.h"

#include "avatar/TimedAvatarScaler.h"
#include "avatar/motion/AvatarAnimationAudio.h"
#include "content/GameLevel.h"
#include "core/run/ErrorLog.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "economy/cards/Card.h"
#include "economy/coins/CoinCounterNew.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryContents.h"
#include "economy/inventory/InventoryHandler.h"
#include "engine/base/Log.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/navigation/GridGraph.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "engine/tween/Tween.h"
#include "ingame/GameHandler.h"
#include "levelselector/map/MapAvatar.h"
#include "levelselector/map/MapCard.h"
#include "levelselector/map/MapLevelCreator.h"
#include "levelselector/map/MapPaths.h"
#include "levelselector/map/Scroll.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "ui/controls/ClickHelpers.h"
#include "ui/input/EventDispatcher.h"
#include "ui/input/GInput.h"
#include "ui/layout/ZoomFill.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/PauseMenu.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(MapScreen);

namespace {

// Needs a current player with a progress record, since both pointers are followed unchecked.
PlayerProgress& Progress() {
    return *PlayerHandler::CurrentPlayer()->progress();
}

// A button may be null or carry just one of the two components; whichever is there gets the value.
void SetCanvasGroupInteractable(const Ref<SceneObject>& button, bool value) {
    if (!button) return;
    if (const Ref<CanvasGroup> group = button->GetComponent<CanvasGroup>()) group->interactable = value;
    if (const Ref<Button> widget = button->GetComponent<Button>()) widget->SetInteractable(value);
}

}

// treasureChestName is not listed here: OnStart fills it from the reward settings for a new
// player.
void MapScreen::Describe(Description<MapScreen>& d) {
    d.Base<BaseLevelSelector>();
    d.Field("inventoryActivator", &MapScreen::inventoryActivator);
    d.Field("inventory", &MapScreen::inventory);
    d.Field("playerPawn", &MapScreen::playerPawn);
    d.Field("scrollCamera", &MapScreen::scrollCamera);
    d.Field("zoom", &MapScreen::zoom);
    d.Field("scroll", &MapScreen::scroll);
    d.Field("grid", &MapScreen::grid);
    d.Field("levelShowAudioClip", &MapScreen::levelShowAudioClip);
    d.Field("spinningMapCard", &MapScreen::spinningMapCard);
    d.Field("levelCreator", &MapScreen::levelCreator);
    d.Field("coinCounter", &MapScreen::coinCounter);
    d.Field("coinCountChangeIndicator", &MapScreen::coinCountChangeIndicator);
    d.Field("coinCounterPosition", &MapScreen::coinCounterPosition);
    d.Field("cardUseAudio", &MapScreen::cardUseAudio);
    d.Field("footstepParticlePrefab", &MapScreen::footstepParticlePrefab);
    d.Field("clickEffectEmitter", &MapScreen::clickEffectEmitter);
    d.Field("appearEffect", &MapScreen::appearEffect);
    d.Field("walkableEffectColor", &MapScreen::walkableEffectColor);
    d.Field("nonWalkableEffectColor", &MapScreen::nonWalkableEffectColor);
    d.Field("revertAvatarScaleButton", &MapScreen::revertAvatarScaleButton);
    d.Operation("OpenMenu", &MapScreen::OpenMenu);
    d.Operation("PlayOnNewMapClicked", &MapScreen::PlayOnNewMapClicked);
}

void MapScreen::OnCreate() {
    AnimatingCard = false;
    // This static flag outlives the screen, while giantMode starts false in each new one. Left
    // true, it would stay so, because SetGiantMode(false) returns early when giantMode is already
    // false.
    AvatarAnimationAudio::GiantMode = false;
    menuButton = FindButton("MenuButton");
    inventoryButton = FindButton("InventoryButton");
    avatarButton = FindButton("AvatarButton");
    // The counter is held still until the coin marker has flown to it; UpdateReceivedCoinCount
    // then lets it animate.
    if (coinCounter) coinCounter->CanAnimate = false;
    if (instance) Log::Warning("Two MapScreen instances alive!");
    instance = Ref<MapScreen>(this);
    GInput::OnEscapePressedEvent.Add(this, &MapScreen::OnEscPressed);
    // The handler is static and OnDestroy leaves it attached, so it is removed before being added,
    // or each visit to the map would add it once more.
    PlayerHandler::PlayerChangedEvent.Remove(&MapScreen::PlayerChanged);
    PlayerHandler::PlayerChangedEvent.Add(&MapScreen::PlayerChanged);
}

void MapScreen::OnStart() {
    PlayerProgress& progress = Progress();
    // A player without the hasPlayed setting gets the starting coins, if there are any. The chest
    // is just remembered by its prefab name here, not created.
    if (!progress.GetSetting(ProgressID::hasPlayed, false)) {
        if (GameSettings::newPlayerReward.initialCoins > 0)
            progress.ChangeCoinCount(GameSettings::newPlayerReward.initialCoins);
        treasureChestName = GameSettings::newPlayerReward.initialTreasureChestPrefab;
    }
    Game::SetPaused(false, PauseCause::game);
    BaseLevelSelector::OnStart();
    grid->Register(*this);
    UpdateGridCellSize();
    levelCreator->LevelSelectedListeners.Add(this, &MapScreen::HandlePawnSelected);
    if (inventory) {
        inventory->CardChangedListeners.Add(this, &MapScreen::HandleCardChanged);
        inventory->CardActivatedListeners.Add(this, &MapScreen::HandleCardActivated);
    }
    if (!inventoryActivator && inventoryButton)
        inventoryActivator = inventoryButton->GetComponent<InventoryActivator>();
    EventDispatcher::AddEventListener<MouseClickedEvent>(scroll->sceneObject, this, &MapScreen::HandleScrollClicked);
    StartRoutine(InitializeGame());
}

void MapScreen::OnDestroy() {
    if (grid) grid->Unregister(*this);
    StopAllTweens();
    Game::SetPaused(false, PauseCause::game);
    // A newer screen may already have put itself here, so the pointer is cleared only if it still
    // names this one.
    if (instance.Get() == this) instance = nullptr;
    GInput::OnEscapePressedEvent.Remove(this);
}

// Returns an empty reference when there is no "Buttons" object, so callers must check the result
// before use.
Ref<SceneObject> MapScreen::FindButton(std::string_view name) const {
    const Ref<SceneObject> buttons = SceneObject::Find("Buttons");
    if (!buttons) {
        Log::Error("Expecting to find Buttons-game object containing the Exit etc. buttons!");
        return {};
    }
    return buttons->FindDescendant(name);
}

// Calls do not nest: the last value wins, however many callers asked for a lock before. Of the
// pawns, just those of the newest batch are switched, and a batch created later does not take over
// a lock set earlier.
void MapScreen::SetEnableInputs(bool value) {
    GameObjectExtensions::SetClickable(scroll->sceneObject, value);
    enableInputs = value;
    if (menuButton) {
        if (const Ref<Button> button = menuButton->GetComponent<Button>()) button->SetInteractable(value);
        // The namespace is spelled out because the plain name would find the OpenMenu method of
        // this class.
        if (const Ref<WendraGame::OpenMenu> opener = menuButton->GetComponent<WendraGame::OpenMenu>())
            opener->SetEnabled(value);
        if (const Ref<ClickOnEsc> escape = menuButton->GetComponent<ClickOnEsc>()) escape->SetEnabled(value);
    }
    SetCanvasGroupInteractable(inventoryButton, value);
    SetCanvasGroupInteractable(avatarButton, value);
    if (revertAvatarScaleButton)
        if (const Ref<Button> button = revertAvatarScaleButton->GetComponent<Button>()) button->SetInteractable(value);
    if (const Ref<MapLevelBatch> last = levelCreator ? levelCreator->LastLevel() : nullptr) {
        last->levels->SetPawnsClickable(value);
        last->misc->SetPawnsClickable(value);
    }
}

// Locks the map's controls and pauses under the manual cause. MenusClosed is the counterpart that
// undoes both and detaches itself, so each opening adds its listener anew.
void MapScreen::OpenMenu() {
    MenuManager::Instance()->SwitchMenu("Pause Menu", [](Ref<SceneObject> menu) {
        if (const Ref<PauseMenu> pause = menu->GetComponent<PauseMenu>())
            pause->menuType = PauseMenu::MenuType::MinimalPauseMenu;
    });
    MenuManager::Instance()->OnLeavingMenusListener.Add(this, &MapScreen::MenusClosed);
    SetEnableInputs(false);
    Game::SetPaused(true, PauseCause::manual);
}

void MapScreen::MenusClosed(Ref<SceneObject>) {
    MenuManager::Instance()->OnLeavingMenusListener.Remove(this, &MapScreen::MenusClosed);
    SetEnableInputs(true);
    Game::SetPaused(false, PauseCause::manual);
}

// Outside a walk the key is not taken and false is returned. During one, the request is just noted
// in isEscapePressed; nothing is cancelled here.
bool MapScreen::OnEscPressed() {
    if (!avatarIsMoving) return false;
    isEscapePressed = true;
    return true;
}

void MapScreen::Notify(const Component& sender) {
    if (&sender != grid.Get()) return;
    // The cell size must come first, because the path graph is built from it.
    UpdateGridCellSize();
    UpdatePathFinder();
}

void MapScreen::UpdateGridCellSize() {
    grid->cellSize = grid->CellSizeForHeight(scroll->BarBounds().size.y, 1.0f);
}

// Lays the path graph over the rightmost columns of the grid, 50 at most, so its size stays
// bounded while the map grows. Does nothing when there is no path finder.
void MapScreen::UpdatePathFinder() {
    const Ref<GridPathFinder> finder = MapLevelBatch::PathSeeker();
    if (!finder) return;
    const Bounds b = grid->GetBoundsWithoutMargins();
    GridGraph& graph = finder->graph;
    const int width = std::min(grid->columns, 50);
    graph.plane = grid->plane == MapScreenGrid::GridPlane::XZ ? GridGraph::Plane::XZ : GridGraph::Plane::XY;
    // Half the graph's width is taken back from the right edge. With 80 columns of size 1 and
    // bounds centred at 40, the edge is at 80 and the centre at 80 - 25 = 55, so the graph covers
    // 30 to 80.
    graph.center = Vec3(b.center.x + b.Extents().x - grid->cellSize.x * width * 0.5f, b.center.y, b.center.z);
    graph.SetDimensions(width, grid->rows, grid->cellSize.x);
    // The scan comes last, after plane, centre and dimensions are all set.
    graph.Scan();
}

bool MapScreen::OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) {
    if (Game::IsDebugBuild)
        ErrorLog::LogInfo(fmt::format("OnAvatarScale: ({}, {}, {}), body part: {}", scaleMul.x, scaleMul.y, scaleMul.z,
                                      EnumName(bodyPart)));
    // A giant is the whole avatar grown on all three axes: (2, 2, 2) counts, (2, 2, 1) does not.
    // Scaling a single body part also gives false here, and so ends a giant mode that was on.
    SetGiantMode(bodyPart == AvatarBodyPart::Avatar && scaleMul.x > 1 && scaleMul.y > 1 && scaleMul.z > 1);
    if (revertAvatarScaleButton) {
        if (const Ref<RevertAvatarScale> revert = revertAvatarScaleButton->GetComponent<RevertAvatarScale>())
            revert->SelectScalerSprite(bodyPart, scaleMul);
        revertAvatarScaleButton->SetActive(true);
    }
    return true;
}

void MapScreen::OnAvatarScaleFinished() {
    if (Game::IsDebugBuild) ErrorLog::LogInfo("OnAvatarScaleFinished");
    SetGiantMode(false);
    if (revertAvatarScaleButton) revertAvatarScaleButton->SetActive(false);
}

// The one place that changes the mode after creation, so that the footstep audio flag and the
// decorators follow it. An unchanged value returns before the walk over all decorators.
void MapScreen::SetGiantMode(bool value) {
    if (value == giantMode) return;
    giantMode = value;
    AvatarAnimationAudio::GiantMode = value;
    UpdateDecoratorColliders();
}

void MapScreen::UpdateDecoratorColliders() {
    for (const Ref<MapPawn>& pawn : levelCreator->AllDecoratorPawns()) {
        // A solid pawn whose joint has broken is no longer saved, and is passed over here too;
        // otherwise leaving giant mode would freeze it wherever it had fallen.
        if (!pawn || !pawn->ShouldSave()) continue;
        const Ref<RigidBody> body = pawn->GetComponentInChildren<RigidBody>(Inactive::Include);
        // Heavy decorators are kinematic, so pushes do not move them, except while the avatar is a
        // giant. A mass exactly at the limit counts as light and is left alone.
        if (body && body->mass > MASS_LIMIT_OF_HEAVY_DECORATOR) body->isKinematic = !giantMode;
    }
}

// The argument governs just decorators against each other; the pair of player and decorators is
// set to collide on either value.
void MapScreen::IgnoreTerrainCollisions(bool ignore) {
    const int decorators = Layers::Index("Map Decorators");
    Physics::layerCollisions.Ignore(Layers::Index("Player"), decorators, false);
    Physics::layerCollisions.Ignore(decorators, decorators, ignore);
}

bool MapScreen::ExitModule() {
    // The layout is read from the live avatar and batches, so it is saved before the base class
    // leaves the module.
    SaveLevels();
    MapLevelCreator::ResetShopQueue();
    BaseLevelSelector::ExitModule();
    return true;
}

// The next coin difference is then counted from 0, not from the previous player's balance.
void MapScreen::PlayerChanged() {
    lastCoinCount = 0;
}

void MapScreen::SaveLevels() {
    MapScreenGrid::Coordinate avatarCell = CoordinateReader::GetCoordinates(playerPawn->sceneObject.Get());
    std::vector<MapLevelProgress> records = levelCreator->GetProgress();
    // Just the two newest batches are kept, so the saved record does not grow with the length of
    // the map.
    if (records.size() > 2) records.erase(records.begin(), records.end() - 2);
    // Once the first kept column passes 999, everything shifts left to start at 0. With a first
    // column of 1004, a pawn in 1010 goes to 6 and an avatar in 1012 to 8, so their distances stay
    // the same.
    if (!records.empty() && records.front().areaFirstColumn > 999) {
        // Copied before the loop, because the first pass sets the front record's own first column
        // to 0.
        const int32_t offset = records.front().areaFirstColumn;
        for (MapLevelProgress& record : records) {
            record.areaFirstColumn -= offset;
            record.areaLastColumn -= offset;
            for (auto* pawns : {&record.levelPawns, &record.decoratorPawns})
                if (*pawns)
                    for (MapLevelProgress::Pawn& pawn : **pawns)
                        pawn.column -= offset;
        }
        avatarCell.Column -= offset;
    }
    PlayerProgress& progress = Progress();
    progress.SetSetting(ProgressID::mapScreenProgress, records, DataChangeImportance::DoesNotTriggerSaveToServer);
    progress.SetSetting(ProgressID::mapScreenPlayerPosition, avatarCell,
                        DataChangeImportance::DoesNotTriggerSaveToServer);
}

void MapScreen::LoadLevels() {
    PlayerProgress& progress = Progress();
    // Without a saved position the avatar starts in the first column, on the middle row rounded
    // down: row 2 of 5.
    const MapScreenGrid::Coordinate start{static_cast<int32_t>(grid->rows * 0.5f), 0};
    const MapScreenGrid::Coordinate avatarCell =
        progress.Contains(ProgressID::mapScreenPlayerPosition)
            ? progress.GetSetting<MapScreenGrid::Coordinate>(ProgressID::mapScreenPlayerPosition)
            : start;
    CoordinateReader::SetCoordinates(playerPawn->sceneObject.Get(), avatarCell);
    if (const Ref<AvatarMovementMonitor> monitor = playerPawn->GetComponentInChildren<AvatarMovementMonitor>())
        monitor->ResetMonitor();
    std::vector<MapLevelProgress> records =
        progress.GetSetting<std::vector<MapLevelProgress>>(ProgressID::mapScreenProgress);
    // The newest batch counts as finished only if the level last finished is the one selected in
    // it. The mark is set before the creator receives the records, so that it builds from the
    // updated state.
    if (!records.empty())
        if (const std::optional<MapLevelProgress::Pawn> selected = records.back().SelectedLevelPawn())
            if (const std::optional<LastFinishedLevelInfo> finished =
                    GameHandler::Instance().UseLastFinishedLevelInfo();
                finished && finished->levelName == selected->id)
                records.back().SetFinished(true);
    levelCreator->LoadLevels(records);
}

// Each call restarts the wait, so a burst of changes ends in one save: calls at 0 and 2 seconds
// with a delay of 3 save once, at 5.
void MapScreen::DelayedSaveLevels(float delay) {
    StopDelayedSaveLevels();
    delayedSaveLevelRoutine = StartRoutine([this, delay]() -> Routine {
        co_await Seconds(delay);
        SaveLevels();
        // The routine is about to end, so its handle is dropped and a later stop has nothing old
        // to act on.
        delayedSaveLevelRoutine = {};
    });
}

void MapScreen::StopDelayedSaveLevels() {
    delayedSaveLevelRoutine.Stop();
    delayedSaveLevelRoutine = {};
}

}
