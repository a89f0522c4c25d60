/*
 * Handles taps on the map: walking the avatar to a cell, and choosing a level, shop, sticker book
 * or treasure chest. A tap on the paper becomes a grid cell and then a footstep path, along which
 * the pawn is moved in fixed steps. A chosen pawn is walked to first; a level or shop is then
 * zoomed in on and opened, while a chest gives its cards and makes way for the next batch. The
 * walk takes over the avatar's positioner and the input flag and hands both back at the end, and
 * Escape is honoured between the steps of a selection.
 */
#include "avatar/BaseAvatar.h"
#include "avatar/face/EyeFollower.h"
#include "core/run/ErrorLog.h"
#include "economy/cards/TreasureChest.h"
#include "economy/coins/CoinCounterNew.h"
#include "engine/base/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "levelselector/map/BezierCurve.h"
#include "levelselector/map/MapAvatar.h"
#include "levelselector/map/MapLevelCreator.h"
#include "levelselector/map/MapPaths.h"
#include "levelselector/map/MapScreen.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "ui/input/EventDispatcher.h"
#include "ui/layout/ZoomFill.h"
#include "ui/limits/ExtraActivityLimits.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/cameras/CameraMotion.h"
#include "ui/visuals/motion/Pulses.h"

#include <fmt/format.h>

namespace WendraGame {

namespace {

constexpr float TAP_REACH = 100.0f;
// A squared distance, about 2.88 units, so that no root is needed for each decoration.
constexpr float GIANT_STEP_REACH_SQR = 8.31875f;
constexpr float WEAKENED_BREAK_FORCE = 2.5f;
constexpr float SELECTION_FADE_SECONDS = 1;

// Callers use the result unchecked, so the player's pawn must carry a GridPositioner.
Ref<GridPositioner> AvatarPositioner(const Ref<Transform>& playerPawn) {
    return playerPawn->GetComponent<GridPositioner>();
}

// The object is made active in both cases; switching off stops the particle system, not the
// object.
void SetEmitting(const Ref<SceneObject>& emitter, bool on) {
    if (!emitter) return;
    emitter->SetActive(true);
    if (const Ref<ParticleSystem> system = emitter->GetComponent<ParticleSystem>()) {
        if (on)
            system->Play();
        else
            system->Stop();
    }
}

}

void MapScreen::HandleScrollClicked(const MouseClickedEvent& event) {
    if (EventSystem::IsPointerOverCanvas()) return;
    // The ray is tested against the collider of the tapped object alone, so other things in front
    // of the paper do not matter. A missing collider, camera or hit all end in the error below.
    const Ref<Collider> paper = event.sender ? event.sender->GetComponent<Collider>() : nullptr;
    const Ref<Camera> camera = Camera::Main();
    const std::optional<RaycastHit> hit =
        paper && camera ? paper->Raycast(camera->ScreenPointToRay(event.position), TAP_REACH) : std::nullopt;
    if (!hit) {
        Log::Error("Unable to determine click point ({}, {}) on a grid plane.", event.position.x, event.position.y);
        return;
    }
    const MapScreenGrid::Coordinate cell = grid->GetCoordinatesOnWorldPosition(hit->point);
    if (!cell.IsValid()) return;
    // Done before the test for a walk in progress, so a tap during a walk also counts as activity.
    if (const Ref<MapAvatar> avatar = playerPawn->GetComponentInChildren<MapAvatar>()) avatar->timeIdled = 0;
    if (const Ref<AvatarMovementMonitor> monitor = playerPawn->GetComponentInChildren<AvatarMovementMonitor>())
        monitor->faceTargetWhenIdling = false;
    // One walk at a time: a second would move the same pawn along another path.
    if (avatarIsMoving) return;
    StartRoutine(FadeOutNonFootstepPaths(levelCreator->LastLevel(), 1, true));
    bool walkable = false;
    const Ref<levelselector::MapPath> path =
        GetPathBetween(AvatarPositioner(playerPawn)->GetPosition(), cell, giantMode);
    // A path of length zero means the avatar already stands on the cell. Its object exists all the
    // same and has to be destroyed here, because MovePlayerAlong will not do it.
    if (path && path->Curve()->Length() > 0) {
        StartRoutine(MovePlayerAlong(path));
        walkable = true;
    } else if (path) {
        Destroy(path->sceneObject);
    }
    // The effect appears at the centre of the cell, not under the finger, and its colour tells
    // whether the avatar can go there.
    if (clickEffectEmitter)
        clickEffectEmitter->Emit({.position = grid->GetWorldPositionOnCoordinates(cell),
                                  .velocity = Vec3(0),
                                  .color = walkable ? walkableEffectColor : nonWalkableEffectColor});
}

// Creates the footstep path in the newest batch. The caller must walk it or destroy it; an empty
// result means there is no batch or no route.
Ref<levelselector::MapPath> MapScreen::GetPathBetween(const MapScreenGrid::Coordinate& a,
                                                      const MapScreenGrid::Coordinate& b, bool useStraightLine) {
    const Ref<MapLevelBatch> last = levelCreator->LastLevel();
    if (!last) return {};
    // A straight line skips the path finder, so obstacles do not count.
    if (useStraightLine) return last->AddFootstepPath(a, b);
    const auto cells = last->FindPathPoints(a, b);
    if (!cells || cells->empty()) return {};
    return last->AddFootstepPath(*cells);
}

// Ends quietly when there is no route, so the caller carries on as if the avatar had arrived.
Routine MapScreen::MovePlayerTo(MapScreenGrid::Coordinate targetCoordinate, bool useStraightLine) {
    const Ref<levelselector::MapPath> path =
        GetPathBetween(AvatarPositioner(playerPawn)->GetPosition(), targetCoordinate, useStraightLine);
    if (!path) co_return;
    // Standing on the cell already: there is no way to walk, and no time to walk it in.
    if (path->Curve()->Length() <= 0) {
        Destroy(path->sceneObject);
        co_return;
    }
    co_await MovePlayerAlong(path);
}

// Expects a path with a length above zero, which both callers check, and destroys it at the end.
Routine MapScreen::MovePlayerAlong(Ref<levelselector::MapPath> path) {
    const bool inputWasOn = enableInputs;
    SetEnableInputs(false);
    avatarIsMoving = true;
    const float duration = path->Curve()->Length() / (giantMode ? GIANT_WALKING_SPEED : WALKING_SPEED);
    const Ref<GridPositioner> positioner = AvatarPositioner(playerPawn);
    // While disabled, the positioner ignores notifications from the grid, which would otherwise
    // put the pawn back on its starting cell in mid-walk.
    positioner->SetEnabled(false);
    // The positioner keeps the starting cell until the walk is over; the save at the end records
    // the arrival.
    StopDelayedSaveLevels();
    const Ref<Camera> camera = Camera::Main();
    const Ref<CameraShake> shake = camera ? camera->GetComponent<CameraShake>() : nullptr;
    std::vector<Ref<MapPawn>> weakenable;
    if (giantMode) {
        SetEmitting(leftFootParticles, true);
        SetEmitting(rightFootParticles, true);
        if (shake) shake->Shake(0, true);
        // Stays empty for a normal walk, so the weakening loop below has nothing to do then.
        weakenable = levelCreator->AllDecoratorPawns();
    } else {
        if (leftFootParticles) leftFootParticles->SetActive(false);
        if (rightFootParticles) rightFootParticles->SetActive(false);
    }
    // Terrain collisions count only during the walk and are ignored again after it.
    IgnoreTerrainCollisions(false);
    float elapsed = 0;
    while (elapsed < duration && duration > 0) {
        co_await FixedStep();
        elapsed += Time::fixedDeltaTime;
        // Progress from 0 to 1: after 0.5 of 2 seconds it is 0.25. The last step usually
        // overshoots the duration, and the max then holds the value at exactly 1, the end of the
        // curve.
        const float t = 1 - std::max(0.0f, duration - elapsed) / duration;
        playerPawn->SetPosition(path->Curve()->PointAt(t));
        if (leftFootParticles && leftFoot) leftFootParticles->transform->SetPosition(leftFoot->Position());
        if (rightFootParticles && rightFoot) rightFootParticles->transform->SetPosition(rightFoot->Position());
        if (shake) {
            // The timer is built up over the first fifth of the way, held until 0.7, and not
            // touched after that.
            if (t < 0.2f)
                shake->shakeTimer += 0.05f;
            else if (t < 0.7f)
                shake->shakeTimer = 1.0f;
        }
        for (const Ref<MapPawn>& pawn : weakenable) {
            if (!pawn || pawn->Weakened || !pawn->sceneObject->ActiveInHierarchy()) continue;
            const Ref<MeshRenderer> mesh = pawn->GetComponentInChildren<MeshRenderer>();
            if (!mesh || !mesh->Enabled()) continue;
            Vec3 apart = pawn->transform->Position() - playerPawn->Position();
            // Height is left out, so only the distance over the ground counts. A pawn 2 units away
            // along both x and z gives 8 and is weakened; 2 and 2.1 give 8.41 and it is not.
            apart.y = 0;
            if (Math::SqrMagnitude(apart) >= GIANT_STEP_REACH_SQR) continue;
            // Set even if no joint is found, so the pawn is not examined again.
            pawn->Weakened = true;
            // A lower break force makes the decoration come off more easily when it is struck.
            if (const Ref<Joint> joint = pawn->GetComponentInChildren<Joint>())
                joint->breakForce = WEAKENED_BREAK_FORCE;
        }
    }
    IgnoreTerrainCollisions(true);
    SetEmitting(leftFootParticles, false);
    SetEmitting(rightFootParticles, false);
    // SetPosition moves nothing while the positioner is disabled; it stores the cell, and the
    // UpdatePosition after enabling puts the pawn exactly on it.
    if (!path->PathCoordinates().empty()) positioner->SetPosition(path->PathCoordinates().back());
    positioner->SetEnabled(true);
    positioner->UpdatePosition();
    // Must follow the new cell, or the starting cell would be saved.
    SaveLevels();
    // Left off if the caller had it off: SelectLevelPawn still has the zoom to come.
    if (inputWasOn) SetEnableInputs(true);
    avatarIsMoving = false;
    Destroy(path->sceneObject);
}

// Fades the batch's guiding paths and leaves the footsteps, one of which the avatar may be walking
// on at that moment.
Routine MapScreen::FadeOutNonFootstepPaths(Ref<MapLevelBatch> levelBatch, float duration, bool destroyAfter) {
    if (!levelBatch) co_return;
    std::vector<Ref<StepPath>> guides;
    for (const Ref<StepPath>& path : levelBatch->pathCreator->Paths())
        if (path && !dynamic_cast<FootstepPath*>(path.Get())) guides.push_back(path);
    co_await levelBatch->pathCreator->FadeOutOnly(guides, duration, destroyAfter);
}

void MapScreen::InitializeFootstepEffects() {
    const Ref<SceneObject> player = SceneObject::FindWithTag("Player");
    const Ref<BaseAvatar> avatar = player ? player->GetComponentInChildren<BaseAvatar>() : nullptr;
    // Without an avatar or a prefab the emitters stay unset; the walk tests them before each use.
    if (!avatar || !footstepParticlePrefab) return;
    const auto make = [this](const Ref<SceneObject>& bone, const char* name) -> Ref<SceneObject> {
        if (!bone) return {};
        // Made at the bone's position but not attached to it; MovePlayerAlong carries it along
        // step by step.
        const Ref<SceneObject> emitter = Clone(footstepParticlePrefab, bone->transform->Position(), Math::NO_ROTATION);
        emitter->SetActive(false);
        emitter->name = name;
        return emitter;
    };
    leftFootParticles = make(avatar->GetLeftFootBone(), "Left Foot Particles");
    rightFootParticles = make(avatar->GetRightFootBone(), "Right Foot Particles");
    if (avatar->GetLeftFootBone()) leftFoot = avatar->GetLeftFootBone()->transform;
    if (avatar->GetRightFootBone()) rightFoot = avatar->GetRightFootBone()->transform;
    if (leftFootParticles && rightFootParticles) {
        const Ref<SceneObject> parent = SceneObject::Create("Footstep Particles");
        leftFootParticles->SetParent(parent);
        rightFootParticles->SetParent(parent);
    }
}

// Sorts the tapped pawn into level, extra activity or chest. A pawn that is none of these is
// ignored.
void MapScreen::HandlePawnSelected(Ref<MapPawn> pawn, Ref<MapLevelBatch> levelBatch) {
    ErrorLog::LogInfo(pawn->sceneObject->name + " clicked");
    const bool isLevel = dynamic_cast<MapLevelPawn*>(pawn.Get());
    const bool isExtra = dynamic_cast<MapShopPawn*>(pawn.Get()) || dynamic_cast<StickerBookPawn*>(pawn.Get());
    if (!isLevel && !isExtra) {
        // Inactive children are searched too, since the chest object may be switched off.
        const Ref<TreasureChest> chest = pawn->GetComponentInChildren<TreasureChest>(Inactive::Include);
        if (!chest) return;
        // Prevents a second tap from starting the same chest again during the walk.
        GameObjectExtensions::SetClickable(pawn->sceneObject, false);
        // Attached before the chest is opened, so its closing cannot be missed.
        chest->ClosedListeners.Add(this, &MapScreen::HandleTreasureChestClosing);
        StartRoutine([this, pawn]() -> Routine {
            co_await SelectPawn(pawn);
            ActivateTreasureChest(pawn);
        });
        return;
    }
    // Levels and extras of older batches no longer respond. Chests were dealt with above and work
    // in any batch.
    if (levelBatch != levelCreator->LastLevel()) return;
    if (isExtra && LimitExtraActivitiesHandler::HandleRestriction()) return;
    levelBatch->selectedLevel = pawn;
    // Clicking is switched off before the routine starts, so no second pawn can be chosen.
    SetLevelPawnsActive(*levelBatch, false);
    StartRoutine(SelectLevelPawn(pawn, levelBatch));
}

// Switching off also stops the hover and pulse animations; switching on concerns clicking alone.
void MapScreen::SetLevelPawnsActive(MapLevelBatch& lastLevelBatch, bool active) {
    lastLevelBatch.levels->SetPawnsClickable(active);
    if (active) return;
    for (const Ref<MapPawn>& pawn : lastLevelBatch.levels->Pawns()) {
        if (!pawn) continue;
        if (const Ref<HoverPulse> hover = pawn->GetComponentInChildren<HoverPulse>()) hover->SetEnabled(false);
        if (const Ref<PulseAnimation3D> pulse = pawn->GetComponentInChildren<PulseAnimation3D>())
            pulse->SetEnabled(false);
    }
}

Routine MapScreen::SelectLevelPawn(Ref<MapPawn> pawn, Ref<MapLevelBatch> levelBatch) {
    SetEnableInputs(false);
    const Ref<MapLevelBatch> last = levelCreator->LastLevel();
    // The other pawns are faded but kept, because CancelSelection fades them in again. The guiding
    // paths are destroyed.
    StartRoutine(last->levels->FadeOutExcept({pawn}, SELECTION_FADE_SECONDS, false));
    StartRoutine(FadeOutNonFootstepPaths(last, SELECTION_FADE_SECONDS, true));
    // Clears an earlier press, so that only Escape during this selection cancels it.
    isEscapePressed = false;
    co_await SelectPawn(pawn);
    if (!isEscapePressed) co_await ZoomToTarget(pawn);
    // Covers a press during the walk, which skips the zoom, as well as one during the zoom.
    if (isEscapePressed) {
        CancelSelection(*levelBatch);
        co_return;
    }
    ActivateLevelPawn(pawn);
}

void MapScreen::CancelSelection(MapLevelBatch& levelBatch) {
    if (zoom) {
        // Returns the iris to its open value, so that the next ZoomToTarget does not start from a
        // closed one.
        zoom->zoom = 1;
        zoom->sceneObject->SetActive(false);
    }
    StartRoutine(levelCreator->LastLevel()->levels->FadeInAll(0));
    SetLevelPawnsActive(levelBatch, true);
    SetEnableInputs(true);
}

// Walks the avatar to the place beside the pawn and turns its attention there.
Routine MapScreen::SelectPawn(Ref<MapPawn> pawn) {
    const Ref<EyeFollower> eyes = playerPawn->GetComponentInChildren<EyeFollower>();
    if (eyes) eyes->lookAt = pawn->transform;
    const MapScreenGrid::Coordinate target = pawn->PlayersPosition();
    const Ref<GridPositioner> positioner = AvatarPositioner(playerPawn);
    const MapScreenGrid::Coordinate old = positioner->GetPosition();
    // The save is made as if the avatar had already arrived: the target cell is written, saved and
    // taken back. Being disabled keeps the pawn from jumping meanwhile, and the old cell must
    // return because MovePlayerTo starts its path from it.
    positioner->SetEnabled(false);
    positioner->row = target.Row, positioner->column = target.Column;
    SaveLevels();
    positioner->row = old.Row, positioner->column = old.Column;
    positioner->SetEnabled(true);
    co_await MovePlayerTo(target, giantMode);
    // The pawn is tested again because it may have been destroyed during the walk.
    if (eyes && pawn) eyes->lookAt = pawn->transform;
    if (const Ref<AvatarMovementMonitor> monitor = playerPawn->GetComponentInChildren<AvatarMovementMonitor>()) {
        monitor->faceTargetWhenIdling = true;
        if (pawn) monitor->lookAtTarget = pawn->transform;
    }
}

// Moves the iris over the pawn as seen from the scroll camera, then closes it. Without a zoom
// object it ends at once and the selection goes on.
Routine MapScreen::ZoomToTarget(Ref<MapPawn> targetPawn) {
    if (!zoom) co_return;
    zoom->sceneObject->SetActive(true);
    const Ref<SceneObject> wrapper = zoom->Wrapper();
    if (wrapper) wrapper->SetActive(true);
    const Ref<MapPawnBounds> bounds = targetPawn->PawnBounds();
    const Vec3 target = bounds ? bounds->WorldBounds().center : targetPawn->transform->Position();
    if (wrapper && scrollCamera) {
        const Vec3 origin = scrollCamera->transform->Position();
        const Vec3 direction = Math::Normalized(target - origin);
        const Vec3 normal = wrapper->transform->Forward();
        // The wrapper slides within its own plane to where the line from camera to target crosses
        // it. With the plane 5 units ahead and a facing of 0.5, the crossing is 10 units along the
        // line.
        const float facing = glm::dot(direction, normal);
        // A line parallel to the plane never crosses it, and the division would blow up; the
        // wrapper then stays where it is.
        if (std::abs(facing) > 1e-6f) {
            const float distance = glm::dot(wrapper->transform->Position() - origin, normal) / facing;
            wrapper->transform->SetPosition(origin + direction * distance);
        }
    }
    const Tween closing = TweenField(Ref<Object>(zoom.Get()), zoom->zoom, 0.0f, IRIS_SECONDS);
    co_await closing;
}

void MapScreen::ActivateLevelPawn(Ref<MapPawn> selectedPawn) {
    // This also stops the SelectLevelPawn routine that made the call, which is why the call is its
    // last step.
    StopAllRoutines();
    // The delayed save was stopped with the rest, so its handle must not be kept.
    delayedSaveLevelRoutine = {};
    lastCoinCount = PlayerHandler::CurrentPlayer()->progress()->CoinCount();
    SaveLevels();
    if (!selectedPawn || selectedPawn->Activate()) return;
    // The level or the shop could not open: the child is given the map back, as after Escape.
    if (const Ref<MapLevelBatch> last = levelCreator->LastLevel()) CancelSelection(*last);
}

// The next batch is not made here; it follows when the chest reports that it has closed.
void MapScreen::ActivateTreasureChest(Ref<MapPawn> treasureChestPawn) {
    if (const Ref<TreasureChest> chest = treasureChestPawn->GetComponentInChildren<TreasureChest>(Inactive::Include))
        chest->GiveCards();
}

void MapScreen::HandleTreasureChestClosing(Ref<TreasureChest> chest) {
    StartRoutine(CreateLevelAfterTreasureChest(chest));
}

Routine MapScreen::CreateLevelAfterTreasureChest(Ref<TreasureChest> chest) {
    // A chest may stand in an older batch; it leaves the batch it stands in, or it would be saved and pay again.
    for (const Ref<MapLevelBatch>& batch : levelCreator->levelBatches) {
        const auto& pawns = batch->misc->Pawns();
        const auto found = std::ranges::find_if(pawns, [&](const Ref<MapPawn>& pawn) {
            return pawn && pawn->GetComponentInChildren<TreasureChest>(Inactive::Include) == chest;
        });
        if (found == pawns.end()) continue;
        // Started before the removal, because the smoke takes its position from the pawn.
        StartRoutine(PlaySmokeEffect(*found));
        // Changes the list being searched, so the iterator must not be used afterwards; the loop
        // ends below.
        batch->misc->RemoveObject(*found);
        UpdatePathFinder();
        break;
    }
    const Ref<MapLevelBatch> next = CreateNextLevel();
    // Saved even when no new batch came, so that the chest's removal is kept.
    SaveLevels();
    if (next) co_await PlayLevelCreation(next, true);
}

Routine MapScreen::PlaySmokeEffect(Ref<MapPawn> targetPawn) {
    if (!appearEffect) co_return;
    const Ref<ParticleSystem> smoke = Clone(appearEffect);
    // Inactive while it is moved, so that no smoke shows at the place where it was cloned.
    smoke->sceneObject->SetActive(false);
    smoke->transform->SetPosition(targetPawn->transform->Position());
    smoke->sceneObject->SetActive(true);
    smoke->Play();
    GameObjectExtensions::SetClickable(smoke->sceneObject, enableInputs);
    co_await NextFrame();
    // The effect may be destroyed from elsewhere while waiting, so it is tested on each frame and
    // again before it is destroyed.
    while (smoke && smoke->IsPlaying())
        co_await NextFrame();
    if (smoke) Destroy(smoke->sceneObject);
}

}
