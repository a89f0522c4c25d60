/*
 * Opens the barrier at the end of a quest, draws a sheep into its pen and swaps the models of a
 * lock that works in steps. For the first, OpenAnimation or HealAnimation calls BeginOpening,
 * which starts the subclass's Opening routine; that claims the lock through StartOpening, plays
 * its effects and finishes with ShowOpened and ShowPath. They share the open flag, which is all
 * that is saved of a lock: ApplyState derives models, clicks, collider and obstacle from it, after
 * the animation as well as after loading. An opening that has turned the map's inputs off must
 * reach ShowOpened, which turns them on again.
 */
#include "adventuremap/quests/QuestLocks.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarLocomotion.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapDecoration.h"
#include "adventuremap/NavMeshSpace.h"
#include "adventuremap/quests/Creatures.h"
#include "adventuremap/quests/QuestObjects.h"
#include "avatar/BaseAvatar.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

#include <cmath>

namespace WendraGame {

// OpeningQuestLock is not registered: its Opening is pure virtual, so only its two kinds can exist
// as components.
WENDRA_COMPONENT(GenericQuestLock);
WENDRA_COMPONENT(CrystalQuestLock);
WENDRA_COMPONENT(SheepQuestLock);
WENDRA_COMPONENT(SheepQuestIntro);
WENDRA_COMPONENT(TreeQuestLockEvents);

void OpeningQuestLock::Describe(Description<OpeningQuestLock>& d) {
    // The two kinds name the models and effects after what they show; see their own lists.
    d.Base<SaveableScript>();
    d.Field("finishSound", &OpeningQuestLock::finishSound);
    d.Field("pathAppearSound", &OpeningQuestLock::pathAppearSound);
    d.Field("path", &OpeningQuestLock::path);
}

// Works whether the saved record is read before or after this. A lock already restored as open was
// set up by DeserializeBytes and is left alone; a closed one gets its closed look here, and a
// record read later overrides it.
void OpeningQuestLock::OnStart() {
    if (!open) ApplyState(false);
}

// May be called again on an open lock: the second routine ends at its StartOpening check, before
// any effect plays.
void OpeningQuestLock::BeginOpening() {
    if (const Ref<NavMeshSpace> space = GetComponent<NavMeshSpace>()) space->SetMakeNavMeshSpace(true, false);
    StartRoutine(Opening());
}

bool OpeningQuestLock::StartOpening() {
    if (open) return false;
    if (const Ref<MapObjectClickable> clickable = GetComponent<MapObjectClickable>()) clickable->SetEnabled(false);
    // The flag turns true here, long before the lock looks open. It keeps a second opening out
    // during the waits, and a save made in the middle of the animation restores a lock that is
    // fully open.
    open = true;
    return true;
}

void OpeningQuestLock::LookAtLock() const {
    if (AvatarNavigator* avatar = AvatarNavigator::Instance()) {
        avatar->Locomotion()->OverrideLookAtPosition(transform->Position(), -1);
        avatar->Locomotion()->SetIsLooking(true);
    }
}

void OpeningQuestLock::SwitchMapInputs(bool on) {
    if (AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance()) module->SetEnableInputs(on);
}

// Raises the shake timer to at least 1 and never shortens a shake under way: 0.4 becomes 1, while
// 1.5 stays 1.5. Does nothing without a map, a camera or a MapCamera on it.
void OpeningQuestLock::ShakeCamera() {
    const AdventureMap* map = AdventureMap::Instance();
    const Ref<Camera> camera = map ? map->MapCamera() : nullptr;
    if (const Ref<MapCamera> orbit = camera ? camera->GetComponent<MapCamera>() : nullptr)
        orbit->SetShakeTimer(std::max(orbit->ShakeTimer(), 1.0f));
}

void OpeningQuestLock::ShowOpened() {
    if (finishSound) finishSound->Play();
    if (openedModel) {
        // The authored scale has to be read before the model is shrunk, because it is the size the
        // tween grows back to.
        const Vec3 scale = openedModel->transform->LocalScale();
        // Shrunk before it is activated, so the model does not show at full size for a moment.
        openedModel->transform->SetLocalScale(Math::ONE * 0.01f);
        openedModel->SetActive(true);
        TweenScale(openedModel->transform, scale, 1).Ease(Ease::BackOut);
    }
    ShakeCamera();
    // Run only now, so that the locked model stays visible through the whole opening animation and
    // vanishes as the open one appears.
    ApplyState(false);
    SwitchMapInputs(true);
}

// Brings the object in line with the open flag and can be repeated with the same result. With
// fromLoading the marker ring is shown at once; otherwise the markers are left to ShowPath, which
// brings them in one by one.
void OpeningQuestLock::ApplyState(bool fromLoading) {
    if (open) {
        if (const Ref<SphereCollider> collider = GetComponent<SphereCollider>()) DestroyNow(collider);
        // The obstacle is kept after opening, but with a footprint of 2.4 by 2.4 and its own
        // height, and it carves that shape out of the walkable ground.
        if (const Ref<NavMeshObstacle> obstacle = GetComponent<NavMeshObstacle>()) {
            obstacle->size = Vec3(2.4f, obstacle->size.y, 2.4f);
            obstacle->carve = true;
        }
    }
    if (lockedModel) lockedModel->SetActive(!open);
    if (openedModel) openedModel->SetActive(open);
    if (lockedParticleEffect)
        for (const Ref<ParticleSystem>& particles :
             lockedParticleEffect->GetComponentsInChildren<ParticleSystem>(Inactive::Include)) {
            // Stopping the emission leaves the particles already in the air; at triple speed these
            // run out sooner than they otherwise would.
            particles->emitting = !open;
            if (open) particles->simulationSpeed = 3;
        }
    if (fromLoading) {
        // The markers are not part of the saved record, so they are rebuilt from the flag on
        // loading.
        CreateMarkers();
        for (const Ref<SceneObject>& marker : pathPointsList)
            marker->SetActive(open);
    }
    if (const Ref<MapObjectClickable> clickable = GetComponent<MapObjectClickable>()) clickable->SetEnabled(!open);
}

// Builds the ring of markers, all inactive, as children of the lock. A filled list means the ring
// exists already, so loading and ShowPath share one ring and neither doubles it.
void OpeningQuestLock::CreateMarkers() {
    if (!pathPointsList.empty() || !path) return;
    for (int i = 0; i < MARKER_COUNT; ++i) {
        // The cast keeps the division from being done in integers, which would give 0 for each
        // marker. Marker 0 stands at (2.4, 0, 0) from the lock, marker 7 of 14 gets half a turn
        // and stands opposite at (-2.4, 0, 0).
        const float angle = static_cast<float>(i) / MARKER_COUNT * 2 * Math::PI;
        const Vec3 around(std::cos(angle), 0, std::sin(angle));
        const Ref<SceneObject> marker =
            Clone(path, transform->Position() + around * MARKER_RADIUS, Math::NO_ROTATION, sceneObject);
        if (const Ref<Renderer> renderer = marker->GetComponentInChildren<Renderer>(Inactive::Include)) {
            renderer->sortingLayer = SortingLayer::Background;
            renderer->sortingOrder = -1;
        }
        // The search starts 3 units above the marker, so ground that rises beside the lock is
        // still below the starting point. If no terrain is found, the marker stays level with the
        // lock, unrotated.
        const PlaceOnTerrain::Placement ground = PlaceOnTerrain::GetTerrainPlacement(
            marker->transform->Position() + Vec3(0, 3, 0), LayerMask::Only(Layers::Index("Terrain")), 1);
        if (ground.found) {
            // Lifted a little along the ground's normal, so that the marker does not lie in the
            // same plane as the terrain.
            marker->transform->SetPosition(ground.point + ground.normal * 0.1f);
            marker->transform->SetRotation(Math::LookRotation(ground.normal, around));
        }
        marker->SetActive(false);
        pathPointsList.push_back(marker);
    }
}

// Shows a marker every 0.3 seconds, so the full ring of 14 takes about 4.2 seconds.
Routine OpeningQuestLock::ShowPath() {
    CreateMarkers();
    for (const Ref<SceneObject>& marker : pathPointsList) {
        if (pathAppearSound) pathAppearSound->Play();
        if (marker) marker->SetActive(true);
        co_await Seconds(0.3);
    }
}

std::optional<Bytes> OpeningQuestLock::SerializeBytes() {
    ByteWriter writer;
    writer.WriteInt32(0);
    writer.WriteBool(open);
    return std::move(writer.bytes);
}

// The leading number is read only to get past it; the order must match SerializeBytes. If reading
// throws, the flag keeps its earlier value and ApplyState is not run.
void OpeningQuestLock::DeserializeBytes(ByteSpan bytes) {
    try {
        ByteReader reader(bytes);
        reader.ReadInt32();
        open = reader.ReadBool();
        ApplyState(true);
    } catch (const std::exception& exception) {
        Log::Error("Reading the lock {} failed: {}", sceneObject->name, exception.what());
    }
}

void GenericQuestLock::Describe(Description<GenericQuestLock>& d) {
    d.Base<OpeningQuestLock>();
    d.Field("lockedModel", &GenericQuestLock::lockedModel);
    d.Field("openedModel", &GenericQuestLock::openedModel);
    d.Field("lockedParticleEffect", &GenericQuestLock::lockedParticleEffect);
    d.Field("openingEffect", &GenericQuestLock::openingEffect);
    d.Field("openingSound", &GenericQuestLock::openingSound);
    d.Field("waitBeforeOpeningTime", &GenericQuestLock::waitBeforeOpeningTime);
    d.Field("openingAnimationTime", &GenericQuestLock::openingAnimationTime);
    d.Operation("OpenAnimation", &GenericQuestLock::OpenAnimation);
}

void GenericQuestLock::OpenAnimation() {
    BeginOpening();
}

Routine GenericQuestLock::Opening() {
    if (!StartOpening()) co_return;
    LookAtLock();
    if (AdventureMapLevelSelector::HasInstance()) {
        co_await NextFrame();
        SwitchMapInputs(false);
    }
    co_await Seconds(waitBeforeOpeningTime);
    for (const Ref<AudioSource>& sound : openingSound)
        if (sound) sound->Play();
    ShakeCamera();
    if (openingEffect) openingEffect->SetActive(true);
    co_await Seconds(openingAnimationTime);
    ShowOpened();
    co_await Seconds(2.5);
    co_await ShowPath();
}

void CrystalQuestLock::Describe(Description<CrystalQuestLock>& d) {
    d.Base<OpeningQuestLock>();
    // The first five fields are the same base members GenericQuestLock lists under other keys, so
    // a change to one of them concerns both lists.
    d.Field("badCrystal", &CrystalQuestLock::lockedModel);
    d.Field("goodCrystal", &CrystalQuestLock::openedModel);
    d.Field("badCrystalParticleEffect", &CrystalQuestLock::lockedParticleEffect);
    d.Field("explosion", &CrystalQuestLock::openingEffect);
    d.Field("explosionSound", &CrystalQuestLock::openingSound);
    d.Field("CrystalThrowableTemplate", &CrystalQuestLock::CrystalThrowableTemplate);
    d.Field("throwSound", &CrystalQuestLock::throwSound);
    d.Operation("HealAnimation", &CrystalQuestLock::HealAnimation);
}

void CrystalQuestLock::HealAnimation() {
    BeginOpening();
}

// Copes with missing parts: without an avatar the crystal starts at the lock itself, without a
// hand bone 1.5 units above the avatar's position, and without a template the throw is skipped and
// the effects play at once.
Routine CrystalQuestLock::Opening() {
    if (!StartOpening()) co_return;
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    Ref<SceneObject> hand;
    if (avatar) {
        if (const Ref<BaseAvatar> figure = avatar->GetComponentInChildren<BaseAvatar>()) {
            if (const Ref<Animator> animator = figure->GetAnimator()) animator->SetTrigger("Throw");
            hand = figure->GetBone(AvatarSlot::rightHandItem);
        }
        LookAtLock();
    }
    if (AdventureMapLevelSelector::HasInstance()) {
        co_await NextFrame();
        SwitchMapInputs(false);
    }
    Ref<SceneObject> crystal;
    if (CrystalThrowableTemplate) {
        const Vec3 from = hand ? hand->transform->Position()
                               : (avatar ? avatar->transform->Position() + Vec3(0, 1.5f, 0) : transform->Position());
        crystal = Clone(CrystalThrowableTemplate, from, Math::NO_ROTATION, hand);
        if (throwSound) throwSound->Play();
        co_await Seconds(0.2);
        // For the first 0.2 seconds the crystal moves with the hand. It is then detached with its
        // world pose kept, so the flight begins where the hand has carried it and later arm
        // movement does not drag it along.
        crystal->SetParent({}, Keep::WorldPose);
        const Vec3 start = crystal->transform->Position();
        const Vec3 end = lockedModel ? lockedModel->transform->Position() : transform->Position();
        // The flight lasts about one second, since t adds up frame times. The sine adds height to
        // the straight line: nothing at the start, 4 units at t = 0.5, nothing again at the end.
        for (float t = 0; t < 1; t += Time::deltaTime) {
            crystal->transform->SetPosition(start + (end - start) * t + Vec3(0, 4 * std::sin(Math::PI * t), 0));
            crystal->transform->SetRotation(crystal->transform->Rotation() *
                                            Math::Euler(Vec3(200, 300, 150) * Time::deltaTime));
            co_await NextFrame();
        }
    }
    for (const Ref<AudioSource>& sound : openingSound)
        if (sound) sound->Play();
    ShakeCamera();
    if (openingEffect) openingEffect->SetActive(true);
    if (crystal) Destroy(crystal);
    co_await Seconds(2);
    ShowOpened();
    co_await Seconds(2.5);
    co_await ShowPath();
}

void SheepQuestLock::Describe(Description<SheepQuestLock>& d) {
    d.Field("particles", &SheepQuestLock::particles);
    d.Operation("AttractSheep", &SheepQuestLock::AttractSheep);
}

// Takes the first sheep found and does nothing if it has no walker or is asleep. The routine may
// start before the target is set, because its first look comes a second later.
void SheepQuestLock::AttractSheep() {
    const std::vector<Ref<SheepQuestIntro>> sheep = FindComponents<SheepQuestIntro>();
    if (sheep.empty()) return;
    walker = sheep.front()->GetComponent<WalkAroundQuest>();
    if (!walker || !walker->IsWake()) return;
    StartRoutine(WatchArrival());
    walker->target = GetComponent<IdentifiableMapObject>();
    walker->SetStopDistance(0.1f);
}

// Looks once a second until the sheep is near, then shows the particles and puts it to sleep 2
// seconds later. The walker is tested again after each wait, as the sheep may be gone by then.
Routine SheepQuestLock::WatchArrival() {
    while (walker) {
        co_await Seconds(1);
        if (!walker) co_return;
        Vec3 apart = walker->transform->Position() - transform->Position();
        apart.y = 0;
        // Compares the squared distance on the ground, height left out, so arrival means within
        // about 1.58 units: an offset of 1 by 1 gives 2 and counts, 1.2 by 1.2 gives 2.88 and does
        // not.
        if (Math::SqrMagnitude(apart) >= 2.5f) continue;
        if (particles) particles->SetActive(true);
        co_await Seconds(2);
        if (walker) walker->Sleep(true);
        co_return;
    }
}

void TreeQuestLockEvents::Describe(Description<TreeQuestLockEvents>& d) {
    d.Field("open", &TreeQuestLockEvents::open);
    d.Field("locked", &TreeQuestLockEvents::locked);
    d.Field("toggleQuest", &TreeQuestLockEvents::toggleQuest);
    d.Operation("Closed", &TreeQuestLockEvents::Closed);
    d.Operation("Open", &TreeQuestLockEvents::Open);
    d.Operation("Opening", &TreeQuestLockEvents::Opening);
}

void TreeQuestLockEvents::Closed() {
    if (locked) locked->SetActive(true);
    if (open) open->SetActive(false);
}

void TreeQuestLockEvents::Open() {
    if (open) open->SetActive(true);
    if (locked) locked->SetActive(false);
}

// Leaves the models alone and moves the ToggleQuest on 2 seconds later; the swap itself is left to
// Open.
void TreeQuestLockEvents::Opening() {
    StartRoutine(AdvanceLater());
}

Routine TreeQuestLockEvents::AdvanceLater() {
    co_await Seconds(2);
    if (toggleQuest) toggleQuest->AdvanceQuest();
}

}
