/*
 * Brings the map screen to a playable state and adds new batches of levels to it. Start-up loads
 * the saved batches, repairs or renews the last one, adds another when none is left to play, then
 * scrolls to it and shows it before input is given back. The steps are coroutines sharing the
 * level creator, the grid and the input flag, so their order matters: path finding is rebuilt
 * after scrolling, and saving comes after the batch is filled. Settings in the player's progress
 * carry decisions from one visit to the next.
 */
#include "content/GameLevel.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "economy/cards/Card.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "levelselector/map/MapCard.h"
#include "levelselector/map/MapLevelCreator.h"
#include "levelselector/map/MapPaths.h"
#include "levelselector/map/MapScreen.h"
#include "levelselector/map/Scroll.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

namespace {

// Needs a current player; the result is dereferenced unchecked.
PlayerProgress& Progress() {
    return *PlayerHandler::CurrentPlayer()->progress();
}

// An empty reference in the list counts as a non-level pawn, since the cast of null yields null.
int CountNonLevelPawns(const MapLevelBatch* batch) {
    if (!batch) return 0;
    return static_cast<int>(std::ranges::count_if(
        batch->levels->Pawns(), [](const Ref<MapPawn>& pawn) { return !dynamic_cast<MapLevelPawn*>(pawn.Get()); }));
}

bool HasLevelPawn(const MapLevelBatch& batch) {
    return std::ranges::any_of(batch.levels->Pawns(),
                               [](const Ref<MapPawn>& pawn) { return dynamic_cast<MapLevelPawn*>(pawn.Get()); });
}

}

Routine MapScreen::InitializeGame() {
    IgnoreTerrainCollisions(true);
    StartRoutine(ScrollTo(SCROLL_EXTRA_COLUMNS, false));
    LoadLevels();
    InitializeFootstepEffects();

    // Read after LoadLevels, and empty if no batch was loaded; the later uses are guarded by
    // noPreviousLevels or by a test.
    Ref<MapLevelBatch> lastLevel = levelCreator->LastLevel();
    bool isSaveLevelsRequired = false;
    const bool isInventoryCardSelected = spinningMapCard && spinningMapCard->Card();
    const bool noPreviousLevels = levelCreator->levelBatches.empty();
    const bool isLastLevelFinished = !noPreviousLevels && lastLevel->isFinished;
    // The appearance is played when a new batch is due, unless a card is waiting to be used.
    const bool useAnimations = (isLastLevelFinished || noPreviousLevels) && !isInventoryCardSelected;
    const bool showTreasureChest = !treasureChestName.empty();
    const int nonLevelPawns = CountNonLevelPawns(lastLevel.Get());

    if (lastLevel) {
        // A batch with neither levels nor treasure would leave the child nothing to choose, so its
        // levels are drawn again.
        if (!HasLevelPawn(*lastLevel) && !lastLevel->ContainsTreasure()) {
            Log::Warning("Broken level batch without level pawns! (non-level pawns: {})", nonLevelPawns);
            RecreateNextPlayLevels(true);
            isSaveLevelsRequired = true;
        } else if (Progress().GetSetting(ProgressID::LevelSelectorShouldResetLevels, false)) {
            Log::Info("<color=orange> Recreating levels as requested.. </color>");
            RecreateNextPlayLevels(true);
            isSaveLevelsRequired = true;
            // Removed once served, or the levels would be redrawn on each start.
            Progress().RemoveSetting(ProgressID::LevelSelectorShouldResetLevels);
        }
    }
    SetEnableInputs(false);
    if (!noPreviousLevels) StartRoutine(ScrollTo(lastLevel, false));
    if (noPreviousLevels || isLastLevelFinished) {
        if (showTreasureChest) {
            // The batch starts without levels; the chest is put into it further down, after the
            // scroll.
            lastLevel = levelCreator->AddNewLevel({});
        } else {
            lastLevel = CreateNextLevel();
            if (!lastLevel) {
                // PlayLevelCreation, which normally rebuilds the path finder, is skipped on this
                // way out, so it is done here.
                UpdatePathFinder();
                UpdateReceivedCoinCount(isLastLevelFinished);
                SaveLevels();
                HandleNoMoreLevels();
                SetEnableInputs(true);
                co_return;
            }
        }
        isSaveLevelsRequired = true;
    }
    co_await PlayLevelCreation(lastLevel, useAnimations);

    // Placed before the save below, so that a newly made batch is saved with its chest. If the
    // last batch was still unfinished, the chest joins that one.
    if (showTreasureChest) CreateTreasureChest(treasureChestName);
    UpdateReceivedCoinCount(isLastLevelFinished);
    if (isSaveLevelsRequired) SaveLevels();
    if (const Ref<Card> card = UseCardQueue) {
        // Cleared before waiting, so the same card cannot be picked up a second time while it is
        // in use.
        UseCardQueue = nullptr;
        co_await UseCard(card);
        Destroy(card->sceneObject);
    }

    const Ref<Renderer> avatarRenderer = playerPawn->GetComponentInChildren<Renderer>();
    // An avatar that is out of view is moved to the first pawn that can be seen.
    if (avatarRenderer && !avatarRenderer->IsVisible()) {
        // The newest levels first, so that the child finds the avatar beside them.
        std::vector<Ref<MapPawn>> pawns = lastLevel->levels->Pawns();
        // This list may repeat the newest pawns, which does no harm because the loop stops at the
        // first visible one.
        const std::vector<Ref<MapPawn>> rest = FindComponents<MapPawn>();
        pawns.insert(pawns.end(), rest.begin(), rest.end());
        for (const Ref<MapPawn>& pawn : pawns) {
            const Ref<Renderer> renderer = pawn->GetComponentInChildren<Renderer>();
            if (renderer && renderer->IsVisible()) {
                CoordinateReader::SetCoordinates(playerPawn->sceneObject.Get(), pawn->PlayersPosition());
                break;
            }
        }
    }
    SetEnableInputs(true);
    UpdateDecoratorColliders();
}

// Returns an empty reference when there are no levels to offer, and callers must test for it.
Ref<MapLevelBatch> MapScreen::CreateNextLevel() {
    const LevelList levels = FindNextPlayLevels(3);
    if (levels.empty()) return {};
    const Ref<MapLevelBatch> batch = levelCreator->AddNewLevel(levels);
    // Starts transparent; PlayLevelAppearCinematics fades it in.
    batch->levels->SetAlpha(0.0f);
    batch->levels->SetPawnsClickable(enableInputs);
    batch->misc->SetPawnsClickable(enableInputs);
    // The setting marks a batch made from a single queued level, which RecreateNextPlayLevels then
    // leaves alone unless forced.
    if (levels.size() == 1 && levels.front()->IsFromLevelQueue) {
        Progress().SetSetting(ProgressID::MapHasQueuedLevel, true);
        HandleLevelQueue();
    } else {
        Progress().RemoveSetting(ProgressID::MapHasQueuedLevel);
    }
    return batch;
}

void MapScreen::RecreateNextPlayLevels(bool forceRecreate) {
    if (forceRecreate)
        Progress().RemoveSetting(ProgressID::MapHasQueuedLevel);
    else if (Progress().GetSetting(ProgressID::MapHasQueuedLevel, false))
        return;
    const Ref<MapLevelBatch> last = levelCreator->LastLevel();
    if (!last) return;
    // AddLevels would otherwise put the new levels beside the old ones. The batch itself stays,
    // with its place and its other pawns.
    last->levels->Clear();
    last->AddLevels(FindNextPlayLevels(3));
}

Routine MapScreen::ScrollTo(Ref<MapLevelBatch> level, bool animate) {
    if (!level) co_return;
    co_await ScrollTo(level->lastColumn, animate);
}

// Rolls the map until the given column is reached, fading decorations in as the bar passes them,
// then sets the grid's column count to match.
Routine MapScreen::ScrollTo(int column, bool animate) {
    // Remembered so that a caller which had switched input off, as InitializeGame does, gets it
    // back still off.
    const bool inputWasOn = enableInputs;
    SetEnableInputs(false);
    scroll->animateRolling = animate;
    // Aims at the middle of the column: column 4 with cells of 0.2 gives 0.9.
    scroll->SetTargetDistance((column + 0.5f) * grid->cellSize.x);
    const std::vector<Ref<MapPawn>> decorations = levelCreator->AllDecoratorPawns();
    // Ten seconds at most, so a scroll that never settles cannot keep the input locked.
    const double limit = Time::time + 10;
    while (true) {
        const Bounds bar = scroll->BarBounds();
        const float edge = bar.center.x - bar.Extents().x;
        // Opacity follows the distance behind the bar's edge: 0.25 units behind gives 0.25, one
        // unit or more gives 1, and ahead of the edge gives 0. The list was taken before the wait,
        // so pawns may be gone by now.
        for (const Ref<MapPawn>& pawn : decorations)
            if (pawn) pawn->SetAlpha(Math::Clamp01(edge - pawn->transform->Position().x));
        // Tested after the fading, so decorations are set once even if the map is already in
        // place.
        if (std::abs(scroll->CurrentDistance() - scroll->TargetDistance()) <= 0.0001f || Time::time > limit) break;
        co_await NextFrame();
    }
    if (Time::time > limit) Log::Error("MapScreen.ScrollTo timed out!");
    // Changes the layout, which the grid's next update passes on to its observers.
    grid->columns = column;
    SetEnableInputs(inputWasOn);
}

Routine MapScreen::PlayLevelCreation(Ref<MapLevelBatch> level, bool useAnimations) {
    co_await ScrollTo(level, useAnimations);
    // Lets a frame pass after the column count changed, before paths are worked out on the grid.
    co_await NextFrame();
    UpdatePathFinder();
    if (useAnimations) {
        co_await PlayLevelAppearCinematics(level);
    } else {
        // Without the cinematic the batch's paths are still brought to 1, in a routine that is not
        // waited for.
        StartRoutine(level->pathCreator->ProgressTo(1, level->pathCreator->Paths(), 0));
    }
}

Routine MapScreen::PlayLevelAppearCinematics(Ref<MapLevelBatch> level) {
    // A batch made for a treasure chest has no levels yet, so there is nothing to fade or to wait
    // for.
    if (level->levels->Count() == 0) co_return;
    if (levelShowAudioClip) SoundEngine::Instance()->Play(levelShowAudioClip, 1, 1);
    // Runs beside the one-second wait below, which lasts as long as the fade.
    StartRoutine(level->levels->FadeInAll(1));
    co_await Seconds(1);
}

void MapScreen::CreateTreasureChest(const std::string& prefabName) {
    // The chest goes among the misc pawns, not the levels, which is where
    // CreateLevelAfterTreasureChest looks for it.
    if (const Ref<MapLevelBatch> last = levelCreator->LastLevel()) last->AddMiscPawns({prefabName});
}

void MapScreen::HandleNoMoreLevels() {
    if (Progress().GetSetting<int32_t>(ProgressID::gameFinished, 0) > 0) return;
    Log::Info("Game finished for the first time!");
    // Stored before the ending is created, so it is shown once; later calls return at the top.
    Progress().SetSetting(ProgressID::gameFinished, 1);
    if (const Ref<SceneObject> gameEnd = Resources::LoadTemplate("GameEnd")) Clone(gameEnd);
}

void MapScreen::PlayOnNewMapClicked() {
    // Set before the selector starts, so that it is already in force there.
    Progress().SetSetting(ProgressID::adventureMapEnabledSetting, true);
    StartLevelSelector();
}

}
