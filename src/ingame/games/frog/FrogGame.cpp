/*
 * Builds each trial's patch of flowers out of sight to the right, glides it into view while the
 * frog hops, and plays the answer animations. StartGame caches scene parts and measures the view,
 * GenerateTrial creates and places the flowers, and MoveInPlace runs the glide and then opens the
 * patch for taps. Routines handle the timed steps and mostly just set shared state, such as
 * frogHopping, frogFrame and beesBeingEaten, which UpdateGame turns into movement, sprites and the
 * tongue on each update. Positions are worked out where flowers will land, then shifted back by
 * frontGroundMove, so Resized has to run before any flower is placed.
 */
#include "ingame/games/frog/FrogGame.h"

#include "adaptation/Trial.h"
#include "avatar/face/EyeFollower.h"
#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/RectTransform.h"
#include "engine/charactermover/CharacterMover.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ingame/games/frog/FlowerPlacement.h"
#include "ingame/games/frog/FrogProps.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/factories/ItemFactory.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/layout/ResolutionChange.h"

namespace WendraGame::froggame {
namespace {

// Seconds that MoveInPlace waits before the glide; GenerateTrial passes it for every trial, not
// just the first.
constexpr float FIRST_MOVE_DELAY = 0.25f;
// Seconds per sprite; Croak shows eight of them, so a full croak lasts 0.8 seconds.
constexpr float CROAK_FRAME = 0.1f;
// Seconds between the petals bursting and the bee being swallowed, which leaves the tongue time to
// pull the bee in.
constexpr float EATEN_DELAY = 0.3f;
constexpr float STRUGGLE_SECONDS = 1;
constexpr float MIN_TONGUE_WIDTH = 0.0125f;
constexpr float BURST_SECONDS = 1;
// Distance handed to the background grass for one move; the front ground travels much further, by
// frontSpeed view widths.
constexpr float HALF_TILE = 0.5f;
/// Room kept between a flower or the child and the edge of the view, in world units.
constexpr float VIEW_MARGIN = 0.04f;
/// How far the child rises above its standing height and spreads its arms when it cheers, in world units.
constexpr float CHEER_HEIGHT = 0.17f;
constexpr float CHEER_WIDTH = 0.04f;

/// The box that a thing and its parts cover, seen from the front; empty when nothing of it is drawn.
Rect FrontBox(const Ref<SceneObject>& thing) {
    // Starts unset rather than as an empty box, so that the origin is not drawn into the result
    // when the thing stands elsewhere.
    std::optional<Bounds> all;
    for (const Ref<Renderer>& renderer : thing->GetComponentsInChildren<Renderer>()) {
        if (!renderer->Enabled()) continue;
        const Bounds bounds = renderer->WorldBounds();
        if (all)
            all->Encapsulate(bounds);
        else
            all = bounds;
    }
    // A width of zero tells callers that nothing was drawn; FitWalkInView relies on it to leave an
    // unseen child where it is.
    return all ? Rect::FromMinMax(Vec2(all->Min()), Vec2(all->Max())) : Rect{};
}

/// Where a control of the interface lies over the world that the camera shows.
Rect OnWorld(const RectTransform& control, const Camera& camera) {
    const Rect local = control.LocalRect();
    const Vec3 low = camera.ScreenToWorldPoint(Vec3(control.LocalToScreen(local.Min()), 0));
    const Vec3 high = camera.ScreenToWorldPoint(Vec3(control.LocalToScreen(local.Max()), 0));
    // The corners are sorted again after the conversion, because a Rect needs its minimum first
    // even if an axis runs the other way on screen.
    return Rect::FromMinMax(glm::min(Vec2(low), Vec2(high)), glm::max(Vec2(low), Vec2(high)));
}

Rect Moved(Rect box, Vec2 by) {
    box.x += by.x;
    box.y += by.y;
    return box;
}

// An empty box counts as a point at its position, not as nothing, which is why MeasureFlowers
// checks the width of a running box before joining to it.
Rect Around(const Rect& a, const Rect& b) {
    return Rect::FromMinMax(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

void SetColliderEnabled(const Ref<SceneObject>& flower, bool enabled) {
    if (!flower) return;
    if (const Ref<Collider2D> collider = flower->GetComponent<Collider2D>()) collider->SetEnabled(enabled);
}

}

WENDRA_COMPONENT(FrogGame);

// Working values such as characterStartX, walkEndX and flowerSpawnArea are not registered, since
// StartGame and Resized compute them at run time.
void FrogGame::Describe(Description<FrogGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("flowerTemplate", &FrogGame::flowerTemplate);
    d.Field("cinematic", &FrogGame::cinematic);
    d.Field("frog", &FrogGame::frog);
    d.Field("frogSprites", &FrogGame::frogSprites);
    d.Field("character", &FrogGame::character);
    d.Field("flowerExplosionTemplate", &FrogGame::flowerExplosionTemplate);
    d.Field("tongueSpeed", &FrogGame::tongueSpeed);
    d.Field("frogHoppingTime", &FrogGame::frogHoppingTime);
    d.Field("jumpSpeed", &FrogGame::jumpSpeed);
    d.Field("hoppingGravity", &FrogGame::hoppingGravity);
    d.Field("beeStruggleSpeed", &FrogGame::beeStruggleSpeed);
    d.Field("characterEndX", &FrogGame::characterEndX);
    d.Field("frontSpeed", &FrogGame::frontSpeed);
    d.Field("frontGround", &FrogGame::frontGround);
    d.Field("bgGrass", &FrogGame::bgGrass);
    d.Field("characterYInGame", &FrogGame::characterYInGame);
    d.Field("frogYInGame", &FrogGame::frogYInGame);
    d.Field("frontGroundY", &FrogGame::frontGroundY);
    d.Field("bgGrassY", &FrogGame::bgGrassY);
    d.Field("characterRotationInGame", &FrogGame::characterRotationInGame);
    d.Field("characterScaleInGame", &FrogGame::characterScaleInGame);
    d.Field("boingSound", &FrogGame::boingSound);
    d.Field("croakSound", &FrogGame::croakSound);
    d.Field("burb", &FrogGame::burb);
    d.Field("munch", &FrogGame::munch);
}

// The order matters. Resized needs mainCam, and FitWalkInView may shift the child, so
// characterStartX is read only after it; read earlier, the walk would be measured from a spot the
// child no longer stands on.
void FrogGame::StartGame() {
    if (!cinematic) cinematic = sceneObject->GetComponent<FrogGameCinematic>();
    mainCam = Camera::Main();
    Resized();
    FitWalkInView();
    characterStartX = character ? character->transform->Position().x : 0;
    flowers.clear();
    previousFlowers.clear();
    beesBeingEaten.clear();
    if (frog) {
        // The frog's resting height: UpdateHop treats this y as the ground, and
        // ApplyNextFrogPosition never asks for a step below it.
        frogPosition = frog->transform->Position();
        frogController = frog->GetComponent<CharacterMover>();
        frogSpriteRenderer = frog->GetComponent<SpriteRenderer>();
        tongue = frog->GetComponentInChildren<LineRenderer>(Inactive::Include);
    }
    frogMoveDirection = Vec3(0);
    tongueOffset = {0.03f, 0.06f, 0.2f};
    // Taken once, before the first trial, as the divisor for the child's walk; MoveGrounds
    // compares the trials still left with it.
    totalAmountOfTrials = TrialsLeft();
    ResolutionChange::Instance().AttachListener(this, &FrogGame::Resized, true);
    StartRoutine(StartFirstTrial());
}

/// The scene places the child for a wide screen; on a narrower one the child and its walk move left until the
/// child is wholly in sight.
void FrogGame::FitWalkInView() {
    // Reset first, so that the early returns below leave the walk ending at the scene's own value.
    walkEndX = characterEndX;
    if (!character || !mainCam) return;
    const float viewRight = mainCam->transform->Position().x + mainCam->orthographicSize * mainCam->Aspect();
    const Rect seen = FrontBox(character);
    // How far the child's right edge passes the margin. With the view ending at 1.33 and the child
    // at 1.5, it is 1.5 - (1.33 - 0.04) = 0.21, and both the child and the end of its walk move
    // left by 0.21, which keeps the length of the walk.
    const float over = seen.x + seen.width - (viewRight - VIEW_MARGIN);
    if (seen.width <= 0 || over <= 0) return;
    const Vec3 at = character->transform->Position();
    character->transform->SetPosition({at.x - over, at.y, at.z});
    walkEndX -= over;
}

// Pairs with the listener attached in StartGame, so that a change of resolution no longer calls
// into a game that has been torn down.
void FrogGame::TearDownGame() {
    ResolutionChange::DetachListener(this, &FrogGame::Resized);
}

float FrogGame::TrialsLeft() const {
    return trialCountBehaviour() ? static_cast<float>(trialCountBehaviour()->GetTrialsLeft(true)) : 0;
}

// Every distance here is derived from the camera's half height h and half width w. With h = 1, w =
// 1.6 and frontSpeed = 2.5, one move is 2.5 * 3.2 = 8 units to the left; flowers spawn between x =
// 7.2 and 8.8 and land between -0.8 and 0.8. StartGame calls this directly, and later changes of
// resolution call it again, without placing flowers that already exist anew.
void FrogGame::Resized() {
    if (!mainCam) return;
    const float h = mainCam->orthographicSize;
    const float w = h * mainCam->Aspect();
    groundMoveAmount = 2 * w;
    frontGroundMove = Vec3(-1, 0, 0) * frontSpeed * groundMoveAmount;
    // The offset equals the length of frontGroundMove, so after the glide the area is centred on x
    // = 0, half as wide as the view, and reaches from a quarter of h below zero to three quarters
    // above it.
    flowerSpawnArea = Rect{frontSpeed * groundMoveAmount - w / 2, -h / 4, w, h};
    const Vec2 centre = flowerSpawnArea.Center();
    const Ref<SceneObject> left = SceneObject::Find("LeftWall");
    const Ref<SceneObject> right = SceneObject::Find("RightWall");
    if (left) left->transform->SetPosition({-w, left->transform->Position().y, left->transform->Position().z});
    if (right) right->transform->SetPosition({w, right->transform->Position().y, right->transform->Position().z});
    // The spawn walls enclose the spawn area as the view's walls enclose the view: the same
    // distance w to either side, around the area's centre. They copy the y and z of the view's
    // walls, so those are moved first.
    if (const Ref<SceneObject> spawnLeft = SceneObject::Find("LeftSpawnWall"); spawnLeft && left)
        spawnLeft->transform->SetPosition(
            {centre.x - w, centre.y + left->transform->Position().y, left->transform->Position().z});
    if (const Ref<SceneObject> spawnRight = SceneObject::Find("RightSpawnWall"); spawnRight && right)
        spawnRight->transform->SetPosition(
            {centre.x + w, centre.y + right->transform->Position().y, right->transform->Position().z});
}

Routine FrogGame::StartFirstTrial() {
    // Started without waiting for it: the croak takes 0.8 seconds and so is over within the
    // one-second pause below.
    StartRoutine(Croak(0, true));
    co_await Seconds(1);
    PlayLevelInstructionsAndStartTrial(0.2f);
}

// Needs an active trial, which it dereferences unchecked. It returns the items in play, targets
// first, and starts the glide itself, so the patch is still out of view when the caller gets the
// list.
std::optional<TrialItems> FrogGame::GenerateTrial() {
    // Each answer routine raises this count and lowers it at its end. A count left over would keep
    // the next trial's animations from ever bringing it back to zero, so it is reset here.
    if (flowerAnimationsRunning != 0) {
        Log::Error("There were {} animations running when tried to start a new trial!", flowerAnimationsRunning);
        flowerAnimationsRunning = 0;
    }
    const Trial& trial = *activeTrial();
    TrialItems items = trial.GetTargets();
    TrialItems distractors = trial.GetDistractors();
    const int limit = levelSettings().moduleSettings.maxItemsOnScreen;
    if (limit > 0 && static_cast<int>(items.size() + distractors.size()) > limit) {
        // Targets are never dropped. With a limit of 6, 2 targets and 5 distractors, room is 4 and
        // the last distractor goes; with 7 targets room is -1, which is clamped to 0 below and
        // removes all distractors. A limit of zero or less means no cap.
        const int room = limit - static_cast<int>(items.size());
        Log::Warning("FrogGame can only show {} items, reducing distactor count from {} to {}", limit,
                     distractors.size(), room);
        distractors.resize(static_cast<std::size_t>(std::max(0, room)));
    }
    items.insert(items.end(), distractors.begin(), distractors.end());

    // Flowers of the last trial that should still glide out must already be in previousFlowers,
    // because MoveGrounds moves and destroys just those.
    flowers.clear();
    std::vector<Ref<BaseTrialObject>> shown;
    for (const TrialItemPtr& item : items) {
        const Ref<BaseTrialObject> flower = trialItemFactory()->CreateItem(item);
        if (!flower) continue;
        // A provisional spot; PlaceFlowers measures each flower relative to its position and then
        // spreads the patch out.
        flower->transform->SetPosition(Vec3(flowerSpawnArea.Center(), 0));
        flower->sceneObject->name = item->name;
        if (const Ref<Label> label = flower->sceneObject->GetComponentInChildren<Label>(Inactive::Include)) {
            ItemFactory::SetOverrideFont(label, trial.overrideFont);
            label->text = item->RichText();
        }
        SetFlowerTextVisible(flower->sceneObject, false);
        // Removing before adding keeps a single registration even if the object already carries
        // one; otherwise one tap could be handled twice.
        EventDispatcher::RemoveEventListener<MouseClickedEvent>(flower->sceneObject, this, &FrogGame::FlowerClicked);
        EventDispatcher::AddEventListener<MouseClickedEvent>(flower->sceneObject, this, &FrogGame::FlowerClicked);
        flowers.push_back(flower->sceneObject);
        shown.push_back(flower);
    }
    // Must come before PlaceFlowers, which measures the words at their final size.
    ItemTextResizer::NormalizeTextSize(shown);
    PlaceFlowers();
    SetTrialInstruction();
    StartRoutine(MoveInPlace(FIRST_MOVE_DELAY));
    return items;
}

/// Spreads the new flowers over the spawn area so that, once they have glided into view, no word touches another
/// and no flower stands on the frog or the child, where the view has room for that.
void FrogGame::PlaceFlowers() {
    if (flowers.empty() || !mainCam) return;
    const Vec2 move(frontGroundMove);
    FlowerPlacement placement;
    // Measuring comes first because FitLandingArea reads the flower box to keep petals inside the
    // view.
    MeasureFlowers(placement);
    FitLandingArea(placement, Moved(flowerSpawnArea, move));
    AddKeepOffs(placement);
    const std::vector<Vec2> landing = placement.Place(static_cast<int>(flowers.size()));
    // The layout was solved for the end of the glide, so each point is moved back by one move.
    // Place has to return a point for every flower, since landing is indexed by flower.
    for (std::size_t i = 0; i < flowers.size(); ++i)
        flowers[i]->transform->SetPosition(Vec3(landing[i] - move, 0));
}

/// The word, the tap area and the whole of the largest flower of the patch, around its middle.
void FrogGame::MeasureFlowers(FlowerPlacement& placement) const {
    for (const Ref<SceneObject>& flower : flowers) {
        const Vec2 middle(flower->transform->Position());
        // Subtracting the middle makes the boxes relative, so flowers at different positions can
        // be joined into one size that stands for any flower of the patch.
        const Rect whole = Moved(FrontBox(flower), -middle);
        Rect word = whole;
        if (const Ref<SceneObject> center = flower->FindDescendant("Center")) {
            word = Moved(FrontBox(center), -middle);
            // GenerateTrial has already hidden the first child of Center, so the label is looked
            // up among inactive objects too and its text measured apart from the drawn parts.
            if (const Ref<Label> label = center->GetComponentInChildren<Label>(Inactive::Include)) {
                const Bounds ink = label->WorldTextBounds();
                word = Around(word, Moved(Rect::FromMinMax(Vec2(ink.Min()), Vec2(ink.Max())), -middle));
            }
        }
        // Without a collider the word's box serves as the tap area, and without a Center the whole
        // flower serves as the word.
        Rect hit = word;
        if (const Ref<Collider2D> collider = flower->GetComponent<Collider2D>()) {
            const Bounds area = collider->WorldBounds();
            hit = Moved(Rect::FromMinMax(Vec2(area.Min()), Vec2(area.Max())), -middle);
        }
        placement.hit = placement.hit.width > 0 ? Around(placement.hit, hit) : hit;
        placement.flower = placement.flower.width > 0 ? Around(placement.flower, whole) : whole;
        placement.word = placement.word.width > 0 ? Around(placement.word, word) : word;
    }
}

/// A flower stays wholly in sight below the top of the view. Where the middle of the view is too narrow for the
/// patch, as at 4:3, the sky above the frog is free as well.
void FrogGame::FitLandingArea(FlowerPlacement& placement, const Rect& landing) const {
    placement.area = landing;
    const Vec2 eye(mainCam->transform->Position());
    const float halfWidth = mainCam->orthographicSize * mainCam->Aspect();
    // The highest y for a flower's middle, not its top. With the view's top at 1 and petals
    // reaching 0.3 above the middle, it is 1 - 0.04 - 0.3 = 0.66; an area starting at -0.25 with
    // height 1 is then cut to 0.91.
    const float highest =
        eye.y + mainCam->orthographicSize - VIEW_MARGIN - (placement.flower.y + placement.flower.height);
    placement.area.height = std::max(0.0f, std::min(placement.area.height, highest - placement.area.y));
    // flower.x is negative, the reach of the petals to the left of the middle, so subtracting it
    // moves the limit to the right.
    const float leftmost = eye.x - halfWidth + VIEW_MARGIN - placement.flower.x;
    // Keeps the right, top and bottom of the main area and stretches only its left edge; the
    // minimum makes sure it never becomes narrower than that area.
    placement.spareArea =
        Rect::FromMinMax({std::min(leftmost, placement.area.x), placement.area.y}, placement.area.Max());
}

/// The level's pause button, the frog as high as it hops, and the child as far as it walks and as high as it cheers.
void FrogGame::AddKeepOffs(FlowerPlacement& placement) const {
    if (const Ref<SceneObject> pause = SceneObject::Find("LevelExitButton"); pause && pause->ActiveInHierarchy())
        if (const Ref<RectTransform> control = pause->GetComponent<RectTransform>())
            placement.keepOff.push_back(OnWorld(*control, *mainCam));
    if (frog) {
        Rect hop = FrontBox(frog);
        // The peak of a jump is v² / (2g): a speed of 5 and a gravity of 2 give 25 / 4 = 6.25
        // units. The lower bound on gravity avoids a division by zero.
        hop.height += jumpSpeed * jumpSpeed / (2 * std::max(hoppingGravity, 0.01f));
        placement.keepOff.push_back(hop);
    }
    if (character) {
        Rect child = FrontBox(character);
        child = {child.x - CHEER_WIDTH, child.y, child.width + 2 * CHEER_WIDTH, child.height + CHEER_HEIGHT};
        // Measured from where the child stands now, so the stretch it has already walked is free
        // for flowers again.
        const float stepToEnd = walkEndX - character->transform->Position().x;
        placement.keepOff.push_back(Around(child, Moved(child, {stepToEnd, 0})));
    }
}

void FrogGame::FlowerClicked(const BaseEvent& e) {
    itemBehaviour()->ItemClicked(e);
}

// Holds the level's animation flag from before the delay until the flowers have arrived. Flowers,
// ground, child and hopping all run for frogHoppingTime, so they stop together; a change to one
// duration has to be made to the others as well.
Routine FrogGame::MoveInPlace(float timeBeforeStart) {
    SetLevelAnimPlaying(true);
    co_await Seconds(timeBeforeStart);
    MoveFlowersInPlace();
    StartRoutine(StartFrogHopping());
    MoveGrounds();
    co_await Seconds(frogHoppingTime);
    for (const Ref<SceneObject>& flower : flowers) {
        if (!flower) break;
        SetFlowerTextVisible(flower, true);
        SetColliderEnabled(flower, true);
    }
    // If the level ended or the trial went away during the glide, the flag stays raised.
    if (!levelEnded() && activeTrial()) SetLevelAnimPlaying(false);
}

// Colliders are off during the glide and words stay hidden; MoveInPlace turns both on once the
// flowers have landed.
void FrogGame::MoveFlowersInPlace() {
    for (const Ref<SceneObject>& flower : flowers) {
        if (!flower) break;
        const Vec3 to = flower->transform->Position() + frontGroundMove;
        if (const Ref<ScriptFlower> script = flower->GetComponent<ScriptFlower>())
            script->MoveFlower(to.x, to.y, to.z, frogHoppingTime);
        SetColliderEnabled(flower, false);
    }
}

void FrogGame::MoveGrounds() {
    if (bgGrass)
        if (const Ref<MovingBackgroundMesh> grass = bgGrass->GetComponent<MovingBackgroundMesh>())
            grass->MoveGround(HALF_TILE, frogHoppingTime);
    if (frontGround)
        if (const Ref<GroundAnimScript> ground = frontGround->GetComponent<GroundAnimScript>())
            ground->MoveGround(frontSpeed * groundMoveAmount, frogHoppingTime);
    // A level that began with no trials left has no steps to share out.
    if (character && totalAmountOfTrials > 0) {
        const Vec3 at = character->transform->Position();
        // Interpolates from the start, with all trials left, to walkEndX, with none left. With 7
        // of 10 left, a start of -2 and an end of 1, x is 1 + 0.7 * -3 = -1.1. Being worked out
        // from the count rather than added up, it cannot drift.
        const float x = walkEndX + TrialsLeft() / totalAmountOfTrials * (characterStartX - walkEndX);
        TweenPosition(character->transform, {x, at.y, at.z}, frogHoppingTime).Ease(Ease::Linear);
    }
    for (const Ref<SceneObject>& flower : previousFlowers) {
        if (!flower) break;
        const Vec3 to = flower->transform->Position() + frontGroundMove;
        if (const Ref<ScriptFlower> script = flower->GetComponent<ScriptFlower>())
            script->MoveFlower(to.x, to.y, to.z, frogHoppingTime);
        SetColliderEnabled(flower, false);
        // Delayed by the length of the glide, so that a flower is not removed while still on its
        // way out.
        Destroy(flower, frogHoppingTime);
    }
}

// Only raises and lowers the flag; UpdateHop does the moving and lets the frog finish its last arc
// after the flag has dropped.
Routine FrogGame::StartFrogHopping() {
    frogHopping = true;
    co_await Seconds(frogHoppingTime);
    frogHopping = false;
}

void FrogGame::SetFlowerTextVisible(const Ref<SceneObject>& flower, bool visible) {
    const Ref<SceneObject> center = flower ? flower->FindDescendant("Center") : nullptr;
    // Switches only the first child of Center, so the text has to be that child; a flower without
    // one is left alone.
    if (center && center->ChildCount() > 0) center->Children().front()->SetActive(visible);
}

Vec3 FrogGame::MouthPoint() const {
    return frog ? frog->transform->Position() + tongueOffset : Vec3(0);
}

// Does nothing while time stands still. The sprite is set before the steps below choose a new
// frogFrame, so a change shows one update later. The hop runs last, and its frame wins over the
// tongue's EAT while the frog is in the air.
void FrogGame::UpdateGame() {
    if (Time::timeScale <= 0 || !frog) return;
    // frogSprites is indexed by FrogFrames and must keep its order; a frame without a sprite
    // leaves the former one showing.
    if (frogSpriteRenderer && static_cast<std::size_t>(frogFrame) < frogSprites.size())
        frogSpriteRenderer->sprite = frogSprites[static_cast<std::size_t>(frogFrame)];
    UpdateBees();
    UpdateTongue();
    UpdateHop();
}

void FrogGame::UpdateBees() {
    const Vec3 mouth = MouthPoint();
    // The share of the remaining way covered in this update: a tongueSpeed of 8 at 60 updates a
    // second gives about 0.13. The clamp stops a bee from overshooting the goal when an update
    // takes longer than an eighth of a second.
    const float blend = std::clamp(tongueSpeed * Time::deltaTime, 0.0f, 1.0f);
    for (const Ref<Transform>& bee : beesBeingEaten) {
        if (!bee || !bee->Parent()) continue;
        const Ref<ItemHolder> holder = bee->sceneObject->Parent()->GetComponent<ItemHolder>();
        const bool target = holder && holder->item && holder->item->IsTarget();
        Vec3 goal = mouth;
        if (!target) {
            const float s = std::sin(static_cast<float>(Time::timeSinceSceneLoad) * beeStruggleSpeed);
            // The divisor swings between 2.5 and 5.5, so the goal sways between 0.4 and about 0.18
            // of the way from the mouth to the flower: a wrong bee is tugged back and forth but
            // never reaches the mouth.
            goal = mouth + (bee->Parent()->Position() - mouth) / (1.5f * s + 4);
        }
        bee->SetPosition(glm::mix(bee->Position(), goal, blend));
    }
}

void FrogGame::UpdateTongue() {
    if (!tongue) return;
    if (beesBeingEaten.empty()) {
        tongue->SetEnabled(false);
        return;
    }
    // There is one tongue, so with several bees in the list it reaches for the one added last,
    // while UpdateBees still pulls them all.
    const Ref<Transform>& last = beesBeingEaten.back();
    if (!last) {
        tongue->SetEnabled(false);
        return;
    }
    tongue->SetEnabled(true);
    // Set on every update while a bee is held, so it also covers frames that a croak still running
    // sets.
    frogFrame = FrogFrames::EAT;
    // The tongue thins as it stretches: 0.04 at a distance of 0.5, down to the minimum from a
    // distance of 1.875 onwards.
    const float width =
        std::max(MIN_TONGUE_WIDTH, (2.5f - glm::distance(frog->transform->Position(), last->Position())) * 0.02f);
    tongue->positions = {MouthPoint(), last->Position() + Vec3(0, 0, 0.1f)};
    tongue->startWidth = tongue->endWidth = width;
}

void FrogGame::UpdateHop() {
    const float y = frog->transform->Position().y;
    if (frogHopping) {
        if (y <= frogPosition.y) {
            // soundPlaying marks a take-off already heard, so a frog that stays on the ground for
            // several updates sounds once; it is cleared in the air, ready for the next landing.
            if (!soundPlaying && boingSound) SoundEngine::Instance()->Play(boingSound, 1, 1);
            soundPlaying = true;
            frogMoveDirection.y = jumpSpeed;
        } else {
            soundPlaying = false;
        }
        frogFrame = frogMoveDirection.y > frog->transform->Position().y ? FrogFrames::JUMP : FrogFrames::IDLE;
        ApplyNextFrogPosition();
    } else if (y > frogPosition.y) {
        ApplyNextFrogPosition();
        frogFrame = frogMoveDirection.y > frog->transform->Position().y ? FrogFrames::JUMP : FrogFrames::IDLE;
    }
}

void FrogGame::ApplyNextFrogPosition() {
    frogMoveDirection.y -= hoppingGravity * Time::deltaTime;
    Vec3 step = frogMoveDirection * Time::deltaTime;
    // Shortens the last fall to end at the resting height: 0.02 above it, a step of -0.05 becomes
    // -0.02. UpdateHop takes off again only at or below that height.
    step.y = std::max(step.y, frogPosition.y - frog->transform->Position().y);
    if (frogController)
        frogController->Move(step);
    else
        frog->transform->SetPosition(frog->transform->Position() + step);
}

// Also awaited by WrongFlowerAnimRoutine, which needs its full length. It sets only frogFrame, so
// the tongue or a hop can cover its frames, and it always ends on IDLE.
Routine FrogGame::Croak(float delay, bool playSound) {
    if (delay > 0) co_await Seconds(delay);
    if (playSound && croakSound) SoundEngine::Instance()->Play(croakSound, 1, 1);
    for (int round = 0; round < 2; ++round) {
        for (const FrogFrames frame :
             {FrogFrames::HAPPY, FrogFrames::CROAK_1, FrogFrames::CROAK_2, FrogFrames::CROAK_1}) {
            frogFrame = frame;
            co_await Seconds(CROAK_FRAME);
        }
    }
    frogFrame = FrogFrames::IDLE;
}

void FrogGame::LookAt(Ref<SceneObject> target) {
    const Ref<EyeFollower> eyes = character ? character->GetComponentInChildren<EyeFollower>() : nullptr;
    // Without a target the eyes get null and follow nothing.
    if (eyes) eyes->lookAt = target ? target->transform : nullptr;
}

Routine FrogGame::CorrectFlowerAnimRoutine(Ref<SceneObject> flower) {
    trialBehaviour()->trialAnimPlaying = true;
    // Answer animations can overlap, so the flag is tied to a count: with two running, the first
    // to end lowers it to 1 and leaves trialAnimPlaying set, and the second brings it to 0 and
    // clears it.
    ++flowerAnimationsRunning;
    if (flower) {
        if (const Ref<Renderer> renderer = flower->GetComponent<Renderer>()) renderer->SetEnabled(false);
        if (flowerExplosionTemplate) {
            const Ref<SceneObject> burst = Clone(flowerExplosionTemplate);
            burst->transform->SetPosition(flower->transform->Position() + Vec3(0, 0, 0.01f));
            burst->SetActive(true);
            Destroy(burst, BURST_SECONDS);
        }
    }
    LookAt(flower);
    co_await Seconds(EATEN_DELAY);
    // Checked again because the flower may have been destroyed during the wait.
    if (flower) {
        if (munch) SoundEngine::Instance()->Play(munch, 1, 1);
        if (const Ref<SceneObject> bee = flower->FindDescendant("Bee")) {
            bee->SetActive(false);
            // Taking the bee off the list is what lets UpdateTongue hide the tongue; a bee left
            // there would keep it stretched out.
            std::erase(beesBeingEaten, bee->transform);
        }
        // The petals went with the burst; the word goes with the bee, so that nothing of the flower floats on.
        if (const Ref<SceneObject> center = flower->FindDescendant("Center")) center->SetActive(false);
    }
    frogFrame = FrogFrames::HAPPY;
    // Not awaited: the croak takes 0.8 seconds against the 0.5 waited below, so the trial may go
    // on while the frog is still croaking.
    StartRoutine(Croak(0, false));
    co_await Seconds(0.5);
    if (--flowerAnimationsRunning <= 0) trialBehaviour()->trialAnimPlaying = false;
    LookAt(frog);
}

Routine FrogGame::WrongFlowerAnimRoutine(Ref<SceneObject> flower) {
    trialBehaviour()->trialAnimPlaying = true;
    ++flowerAnimationsRunning;
    LookAt(flower);
    co_await Seconds(STRUGGLE_SECONDS);
    if (flower) {
        // Off the list before BeeEscape, as UpdateBees would otherwise go on dragging the bee
        // towards the mouth.
        if (const Ref<SceneObject> bee = flower->FindDescendant("Bee")) std::erase(beesBeingEaten, bee->transform);
        if (const Ref<ScriptFlower> script = flower->GetComponent<ScriptFlower>()) script->BeeEscape();
    }
    LookAt(frog);
    frogFrame = FrogFrames::SAD;
    co_await Seconds(0.5);
    co_await Croak(0.25f, true);
    // The count is lowered in every mode, but with EndShowCorrect the flag stays raised here, and
    // lowering it is left to whatever shows the correct answer.
    if (--flowerAnimationsRunning <= 0 && trialBehaviour()->feedback.wrong != TrialWrongFeedback::EndShowCorrect)
        trialBehaviour()->trialAnimPlaying = false;
}

// Without a cinematic the ending is just the one-second pause.
Routine FrogGame::PlayEndingAnimationRoutine() {
    if (cinematic) co_await cinematic->LevelEndCinematic();
    co_await Seconds(1);
}

std::shared_ptr<GameLevel> FrogGame::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("FrogGame");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->adaptationSettings().adaptation = AdaptationType::PseudoRandomAdaptation;
    // itemOccurs is a parameter of the pseudo-random adaptation chosen just above, so the two
    // lines belong together.
    level->adaptationSettings().AddAdaptationParam(PseudoRandomAdaptationParams::itemOccurs, 2);
    AddTestLetters(*level, 5);
    ApplyFeedbackTestSettings(*level);
    return level;
}

}
