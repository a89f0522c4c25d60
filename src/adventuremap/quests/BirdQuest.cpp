/*
 * Stages the end of a bird quest on the adventure map, mostly with routines that advance once a
 * frame. A helped bird flies or hops off, and its flown flag is saved, so that loading hides it
 * without playing the exit again. For the avatar's dance separate routines switch the map's inputs
 * off, turn the figure, and end the dance and switch the inputs back on. A feather reads its grown
 * state from the player's progress at the start and writes it there when it grows. A flat mesh is
 * bent onto the terrain, each time from a kept copy of its first vertices.
 */
#include "adventuremap/quests/BirdQuest.h"

#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/quests/Banners.h"
#include "avatar/BaseAvatar.h"
#include "content/ProgressCounters.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

#include <cmath>

namespace WendraGame {

WENDRA_COMPONENT(BirdFlyAway);
WENDRA_COMPONENT(BirdQuestWinningEffects);
WENDRA_COMPONENT(BirdFeatherProgress);
WENDRA_COMPONENT(LayMeshOnTerrain);

namespace {

constexpr AnimationId DANCE("Dance");
/// The share of a round of the dance after which the next round begins.
constexpr float DANCE_ROUND_END = 0.93f;

void SwitchMapInputs(bool on) {
    if (AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance()) module->SetEnableInputs(on);
}

}

void BirdFlyAway::Describe(Description<BirdFlyAway>& d) {
    d.Base<SaveableScript>();
    d.Operation("Fly", &BirdFlyAway::Fly);
    d.Operation("Walk", &BirdFlyAway::Walk);
}

// Shared by both exits and by loading. The flag is set before the parent is looked for, so a bird
// without a parent is still saved as gone. It is also set as the exit begins, so a save made in
// mid-flight already counts the bird as flown.
void BirdFlyAway::TakeOffTheMap() {
    flown = true;
    const Ref<SceneObject> parent = sceneObject->Parent();
    if (!parent) return;
    if (const Ref<MapObjectClickable> clickable = parent->GetComponent<MapObjectClickable>())
        clickable->SetEnabled(false);
    if (const Ref<Collider> collider = parent->GetComponent<Collider>()) DestroyNow(collider);
}

void BirdFlyAway::Fly() {
    StartRoutine(Flight());
    TakeOffTheMap();
    if (AdventureMapLevelSelector::HasInstance()) QuestCompletionBanner::Open(3, QuestRewardType::Coins);
}

// In its 6 seconds the bird climbs 2 units a second, about 12 in all. Its speed over the ground
// grows from 1 to about 7, and its heading turns by one radian a second, so it nearly closes a
// full circle.
Routine BirdFlyAway::Flight() {
    float time = FLIGHT_SECONDS;
    float speed = 1;
    // The heading in degrees, taken as radians as it stands: the curve widens as the bird climbs.
    float angle = Math::EulerAngles(transform->Rotation()).y;
    while (time > 0) {
        const float dt = Time::deltaTime;
        time -= dt;
        transform->SetPosition(transform->Position() + Vec3(std::sin(angle) * speed, 2, std::cos(angle) * speed) * dt);
        // The factor turns radians into degrees. With the half turn added, the bird's forward axis
        // points against its course, just as WalkAway faces it along the reversed direction.
        transform->SetRotation(Math::Euler(0, angle * 57.29578f + 180, 0));
        angle += dt;
        speed += dt;
        co_await NextFrame();
    }
    sceneObject->SetActive(false);
}

void BirdFlyAway::Walk() {
    StartRoutine(WalkAway());
    TakeOffTheMap();
}

Routine BirdFlyAway::WalkAway() {
    const AvatarNavigator* avatar = AvatarNavigator::Instance();
    Vec3 direction = avatar ? transform->Position() - avatar->transform->Position() : transform->Forward();
    direction = Math::Normalized(direction);
    // The way leads over the ground only. If nothing is left of it, as when the bird is right
    // above the avatar, it keeps its present rotation, since there is no direction to look along.
    direction.y = 0;
    const Quat facing =
        Math::SqrMagnitude(direction) > 0 ? Math::LookRotation(-direction, Math::UP) : transform->Rotation();
    const LayerMask ground = LayerMask::Only(Layers::Index("Terrain"));
    const Ref<Renderer> renderer = GetComponentInChildren<Renderer>(Inactive::Include);
    float hop = 0;
    // Falling by 0.4 a second, this reaches 0 after 6.25 seconds. The alpha is capped at 1, so the
    // bird stays opaque for the first 3.75 seconds and fades over the last 2.5.
    float fade = 2.5f;
    // Gone once it has been out of every camera's sight for a second, or has faded away.
    float unseen = 0;
    while (unseen < 1 && fade > 0) {
        const float dt = Time::deltaTime;
        hop += dt;
        // The same curve drives the step forward and the height below: it swings between 0 and 2
        // and touches 0 about every 1.57 seconds. The bird therefore moves on only while it is in
        // the air and stands still as it lands.
        const float lift = std::abs(2 * std::sin(2 * hop));
        transform->SetPosition(transform->Position() + direction * dt * lift);
        transform->SetRotation(Math::RotateTowards(transform->Rotation(), facing, 300 * dt));
        // The ray finds the ground up to 15 units below and sets the height anew from it, so the
        // hops follow the slopes and do not add up. Where no ground is hit the bird keeps its
        // height.
        if (const std::optional<RaycastHit> hit = Physics::Raycast({transform->Position(), Math::DOWN}, 15, ground))
            transform->SetPosition(hit->point + Vec3(0, 1 + std::abs(2 * std::sin(2 * hop)), 0));
        fade -= 0.4f * dt;
        if (renderer) renderer->color = Color{1, 1, 1, std::min(1.0f, fade)};
        // Time in sight is taken off again instead of clearing the count. Without a renderer the
        // count stays at 0 and only the fade ends the walk.
        unseen = renderer && !renderer->IsVisible() ? unseen + dt : std::max(0.0f, unseen - dt);
        co_await NextFrame();
    }
    sceneObject->SetActive(false);
}

std::optional<Bytes> BirdFlyAway::SerializeBytes() {
    ByteWriter writer;
    writer.WriteInt32(0);
    writer.WriteBool(flown);
    return std::move(writer.bytes);
}

// Must read in the order SerializeBytes writes: a leading number that is skipped, then the flag. A
// bird that has not flown is left as it is; a flown one is hidden with no routine and no banner.
void BirdFlyAway::DeserializeBytes(ByteSpan bytes) {
    try {
        ByteReader reader(bytes);
        reader.ReadInt32();
        if (!reader.ReadBool()) return;
        TakeOffTheMap();
        sceneObject->SetActive(false);
    } catch (const std::exception& exception) {
        Log::Error("Reading the bird {} failed: {}", sceneObject->name, exception.what());
    }
}

void BirdQuestWinningEffects::Describe(Description<BirdQuestWinningEffects>& d) {
    d.Field("turnToCamera", &BirdQuestWinningEffects::turnToCamera);
    d.Operation("WinningDance", &BirdQuestWinningEffects::WinningDance);
}

// Without an avatar it returns before the inputs are touched, so they cannot be left switched off.
void BirdQuestWinningEffects::WinningDance() {
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (!avatar) return;
    const Ref<BaseAvatar> figure = avatar->GetComponentInChildren<BaseAvatar>();
    anim = figure ? figure->GetAnimator() : avatar->GetComponentInChildren<Animator>();
    const Ref<AudioSource> tune = GetComponent<AudioSource>();
    if (tune) tune->Play();
    if (anim) anim->SetBool(DANCE, true);
    StartRoutine(SwitchInputsOffNextFrame());
    const float length = tune && tune->Clip() ? tune->Clip()->Length() : 0;
    if (turnToCamera) {
        if (const Ref<Camera> camera = Camera::Main()) {
            Vec3 toCamera = camera->transform->Position() - avatar->transform->Position();
            // Flattened so that the avatar turns on the spot and does not tilt up towards the
            // camera.
            toCamera.y = 0;
            if (Math::SqrMagnitude(toCamera) > 0) avatar->transform->SetRotation(Math::LookRotation(toCamera));
        }
    } else {
        StartRoutine(TurnRound(length));
    }
    // Without a tune the dance would never end: it ends at once and gives the buttons back.
    StartRoutine(EndWithTheTune());
}

void BirdQuestWinningEffects::KeepDancing() {
    // The figure's dance is one round of moves that it leaves at the end; while the tune plays it starts another
    // round just before that, and again if something else has taken its place.
    if (!anim || anim->IsInTransition()) return;
    const AnimatorStateInfo now = anim->CurrentState();
    if (!now.IsName(DANCE) || now.normalizedTime >= DANCE_ROUND_END) anim->SetBool(DANCE, true);
}

// Waits one frame, while EndWithTheTune waits at least two before it switches the inputs on. Off
// therefore comes before on even when there is no tune to wait for.
Routine BirdQuestWinningEffects::SwitchInputsOffNextFrame() {
    co_await NextFrame();
    SwitchMapInputs(false);
}

// One full turn spread over the tune: with a tune of 8 seconds the avatar has turned by 90 degrees
// after 2. Each angle is counted from the starting rotation, so errors do not add up, and the last
// line puts back exactly that rotation.
Routine BirdQuestWinningEffects::TurnRound(float seconds) {
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (!avatar || seconds <= 0) co_return;
    const Quat start = avatar->transform->Rotation();
    for (float t = 0; t < seconds && avatar; t += Time::deltaTime) {
        avatar->transform->SetRotation(start * Math::Euler(0, t / seconds * 360, 0));
        co_await NextFrame();
    }
    if (avatar) avatar->transform->SetRotation(start);
}

Routine BirdQuestWinningEffects::EndWithTheTune() {
    co_await NextFrame();
    const Ref<AudioSource> tune = GetComponent<AudioSource>();
    while (tune && tune->IsPlaying()) {
        KeepDancing();
        co_await NextFrame();
    }
    if (anim) anim->SetBool(DANCE, false);
    co_await NextFrame();
    SwitchMapInputs(true);
}

void BirdFeatherProgress::Describe(Description<BirdFeatherProgress>& d) {
    d.Field("type", &BirdFeatherProgress::type);
    d.Field("particleSystem", &BirdFeatherProgress::particleSystem);
    d.Operation("GrowFeather", &BirdFeatherProgress::GrowFeather);
}

void BirdFeatherProgress::OnStart() {
    // Taken before anything shrinks the feather: GrowFeather sets the scale to 0 and needs this
    // value as the end of its tween.
    grownScale = transform->LocalScale();
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    featherGrown = player && player->progress() &&
                   player->progress()->GetFromDictionary<int32_t, bool>(ProgressID::BirdFeathers, type, false);
    sceneObject->SetActive(featherGrown);
}

// Grows at most once, and only when the counter has reached its full share of 1. The progress is
// written before the two-second tween starts, so leaving in the middle of the animation does not
// lose the feather.
void BirdFeatherProgress::GrowFeather() {
    if (featherGrown || ProgressCounters::ProgressPercent(type) < 1) return;
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer(); player && player->progress())
        player->progress()->PutToDictionary<int32_t, bool>(ProgressID::BirdFeathers, type, true,
                                                           DataChangeImportance::Critical);
    featherGrown = true;
    sceneObject->SetActive(true);
    transform->SetLocalScale(Vec3(0));
    TweenScale(transform, grownScale, 2).Ease(Ease::QuadInOut);
    if (particleSystem) particleSystem->SetActive(true);
}

void LayMeshOnTerrain::Describe(Description<LayMeshOnTerrain>& d) {
    d.Field("terrainLayer", &LayMeshOnTerrain::terrainLayer);
    d.Field("offset", &LayMeshOnTerrain::offset);
    d.Operation("Lay", &LayMeshOnTerrain::Lay);
}

// Every laying starts from this copy of the flat shape, not from the result of the laying before.
void LayMeshOnTerrain::OnCreate() {
    if (const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>(); renderer && renderer->mesh)
        originalVertices = renderer->mesh->vertices;
}

void LayMeshOnTerrain::OnEnable() {
    // The shade is only ever seen, and the robots' batch draws nothing.
    if (!Platform::Facts().isBatchMode) Lay();
}

void LayMeshOnTerrain::OnUpdate() {
    if (Platform::Facts().isBatchMode) return;
    // A slow drift would lay the mesh again every frame, a ray for each of its points; between layings it slides
    // with its object, which the eye cannot tell from lying on the ground until it has gone a little way.
    const Mat4& toWorld = transform->LocalToWorld();
    // A turn or a change of scale counts however small it is, but a move only from RELAY_DISTANCE
    // on. The distance is measured from the last laying, so small steps add up: two steps of 0.03
    // the same way make 0.06 and lay the mesh again.
    if (laidOnce && glm::mat3(toWorld) == glm::mat3(laidAtMatrix) &&
        glm::distance(Vec3(toWorld[3]), Vec3(laidAtMatrix[3])) < RELAY_DISTANCE)
        return;
    // Out of sight it need not lie on the ground: it is laid again in the frame that brings it into view.
    if (const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>(); laidOnce && renderer && !renderer->IsVisible())
        return;
    Lay();
}

void LayMeshOnTerrain::Lay() {
    // An unchanged transform version means the same result, so repeated calls cost nothing.
    if (laidOnce && transform->Version() == laidAtVersion) return;
    laidOnce = true;
    laidAtVersion = transform->Version();
    const Mat4& toWorld = transform->LocalToWorld();
    laidAtMatrix = toWorld;
    if (toWorld == Mat4(1)) return;
    const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>();
    if (!renderer || !renderer->mesh || originalVertices.empty()) return;
    const Mat4 toLocal = transform->WorldToLocal();
    std::vector<Vec3> laid = originalVertices;
    std::vector<Ray> rays;
    rays.reserve(laid.size());
    for (const Vec3& vertex : laid)
        rays.push_back({Math::MultiplyPoint(toWorld, vertex) + Vec3(0, 5, 0), Math::DOWN});
    // The rays start 5 units above each point and are 30 long, so they find ground from 5 above to
    // 25 below it. The hits come in the order of the vertices, which the loop below relies on.
    const std::vector<std::optional<RaycastHit>> hits = Physics::RaycastEach(rays, 30, terrainLayer);
    // A point whose ray hits nothing keeps its place in the flat shape. The offset is added after
    // the change into the mesh's own space, so it follows the object's scale and rotation.
    for (size_t i = 0; i < laid.size(); ++i)
        if (hits[i]) laid[i] = Math::MultiplyPoint(toLocal, hits[i]->point) + Vec3(0, offset, 0);
    const std::shared_ptr<Mesh> mesh = renderer->OwnMesh();
    mesh->vertices = std::move(laid);
    mesh->Changed();
}

}
