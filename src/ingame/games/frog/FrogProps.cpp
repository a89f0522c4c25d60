/*
 * Animates the frog game's scenery: flowers with their bees, a tiled backdrop, a texture-scrolled
 * ground and gliding ground pieces. A move call only records start, goal and duration, and
 * OnUpdate then works out the position frame by frame, so a new call replaces a running move.
 * ScriptFlower and ScriptGround measure progress against Time::time, while the two scrollers count
 * a timer down through ScrollValue.
 */
#include "ingame/games/frog/FrogProps.h"

#include "engine/base/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame::froggame {
namespace {

constexpr float BEE_RADIUS = 0.25f;
constexpr float ESCAPE_DISTANCE = 10;

float Eased(float from, float to, float share) {
    return Math::SmoothStep(from, to, std::clamp(share, 0.0f, 1.0f));
}

// A zero vector is returned as it is, since normalizing it would divide by zero.
Vec3 Direction(float x, float y) {
    const Vec3 direction(x, y, 0);
    return glm::length(direction) > 0 ? glm::normalize(direction) : direction;
}

/// The value of a scroll that has `timer` seconds left of `duration`.
float ScrollValue(float& timer, float duration, float from, float to) {
    // Counts down the caller's own timer, so each running scroll must call this once a frame. With
    // 0.5 s left of 2 s the share is 0.75; once time is up the result is exactly `to`, and the
    // zeroed timer makes the caller's OnUpdate return early.
    timer -= Time::deltaTime;
    if (timer <= 0) {
        timer = 0;
        return to;
    }
    return Math::SmoothStep(from, to, 1 - timer / duration);
}

}

WENDRA_COMPONENT(ScriptFlower);
WENDRA_COMPONENT(MovingBackgroundMesh);
WENDRA_COMPONENT(GroundAnimScript);
WENDRA_COMPONENT(ScriptGround);

void ScriptFlower::Describe(Description<ScriptFlower>& d) {
    d.Field("beeAnimation", &ScriptFlower::beeAnimation);
    d.Field("beeAnimationSpeed", &ScriptFlower::beeAnimationSpeed);
    d.Field("flowerMoveMul", &ScriptFlower::flowerMoveMul);
}

void ScriptFlower::OnCreate() {
    // Counts down to the next bee frame, despite its name.
    timeSinceLastFrame = beeAnimationSpeed;
    // These are frequencies: OnUpdate multiplies them by the time inside a cosine. Drawing them
    // per flower and per axis keeps the flowers from swaying in step.
    floatingIntervalX = Random::Range(0.0f, 5.0f);
    floatingIntervalY = Random::Range(0.0f, 5.0f);
    bee = sceneObject->FindDescendant("Bee");
    if (bee) beeSpriteRenderer = bee->GetComponent<SpriteRenderer>();
    flowerZ = transform->Position().z;
    beeZ = bee ? bee->transform->Position().z : flowerZ;
    StartBeeMovement();
}

void ScriptFlower::StartBeeMovement() {
    beeMoving = true;
    // Ends the previous routine first, so that two never set goals for the same bee.
    beeRoutine.Stop();
    beeRoutine = StartRoutine(BeeMovement());
}

void ScriptFlower::StopBeeMovement() {
    beeMoving = false;
    beeRoutine.Stop();
}

// Only picks the goals; OnUpdate does the flying. Each wait outlasts the flight by 2 to 5 seconds,
// so a 2 s flight may be followed by a 3 s rest.
Routine ScriptFlower::BeeMovement() {
    while (bee) {
        beeMovementStarted = Time::time;
        beeMovementDuration = Random::Range(1.0f, 3.0f);
        beeMovingTo = Direction(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)) * BEE_RADIUS;
        beeMovingFrom = bee->transform->LocalPosition();
        bee->transform->SetLocalEulerAngles({0, beeMovingTo.x > beeMovingFrom.x ? 180.0f : 0.0f, 0});
        co_await Seconds(beeMovementDuration + Random::Range(2.0f, 5.0f));
    }
}

void ScriptFlower::BeeEscape() {
    // Otherwise the routine's next goal would call the bee back to the flower.
    beeRoutine.Stop();
    if (!bee) return;
    beeMoving = true;
    beeMovementStarted = Time::time;
    beeMovementDuration = Random::Range(2.0f, 4.0f);
    // The y share is at least 0.5, so the way out always leads upwards and the direction is never
    // zero.
    beeMovingTo = Direction(Random::Range(0.0f, 1.0f), Random::Range(0.5f, 1.0f)) * ESCAPE_DISTANCE;
    beeMovingFrom = bee->transform->LocalPosition();
    bee->transform->SetLocalEulerAngles({0, beeMovingFrom.x < beeMovingTo.x ? 180.0f : 0.0f, 0});
}

void ScriptFlower::MoveFlower(float x, float y, float z, float duration) {
    movementStarted = Time::time;
    movementDuration = duration;
    movingTo = {x, y, z};
    movingFrom = transform->Position();
}

void ScriptFlower::OnUpdate() {
    // With time standing still the cosine would stay the same, and adding it again every frame
    // would push the flower away.
    if (Time::timeScale <= 0) return;
    timeSinceLastFrame -= Time::deltaTime;
    if (timeSinceLastFrame < 0 && bee && beeSpriteRenderer && !beeAnimation.empty()) {
        animationIndex = (animationIndex + 1) % static_cast<int>(beeAnimation.size());
        timeSinceLastFrame = beeAnimationSpeed;
        beeSpriteRenderer->sprite = beeAnimation[animationIndex];
    }
    const float now = static_cast<float>(Time::time);
    floatingOffset = {flowerMoveMul * std::cos(now * floatingIntervalX),
                      flowerMoveMul * std::cos(now * floatingIntervalY), 0};
    // With a duration of 0 this is false, which also keeps the division below from dividing by
    // zero.
    if (Time::time < movementStarted + movementDuration) {
        const float share = static_cast<float>((Time::time - movementStarted) / movementDuration);
        const Vec3 glide(Eased(movingFrom.x, movingTo.x, share), Eased(movingFrom.y, movingTo.y, share), flowerZ);
        // The glide is computed afresh from its endpoints, so the offset does not build up here,
        // whereas the resting branch adds it to the current position. Depth stays at flowerZ,
        // whatever z MoveFlower was given.
        transform->SetPosition(glide + 2.0f * floatingOffset);
    } else {
        transform->SetPosition(transform->Position() + floatingOffset);
    }
    if (bee && beeMoving && Time::time < beeMovementStarted + beeMovementDuration) {
        const float share = static_cast<float>((Time::time - beeMovementStarted) / beeMovementDuration);
        const Vec3 flight(Eased(beeMovingFrom.x, beeMovingTo.x, share), Eased(beeMovingFrom.y, beeMovingTo.y, share),
                          bee->transform->LocalPosition().z);
        bee->transform->SetLocalPosition(flight + 2.0f * floatingOffset);
    }
}

void MovingBackgroundMesh::Describe(Description<MovingBackgroundMesh>& d) {}

void MovingBackgroundMesh::OnCreate() {
    origX = transform->Position().x;
    const Ref<Renderer> renderer = sceneObject->GetComponentInChildren<Renderer>(Inactive::Include);
    width = renderer ? renderer->WorldBounds().size.x : 0;
    const std::vector<Ref<SceneObject>> tiles = sceneObject->Children();
    if (tiles.empty()) return;
    startX = tiles[0]->transform->LocalPosition().x;
    for (std::size_t i = 1; i < tiles.size(); ++i) {
        const Vec3 local = tiles[i]->transform->LocalPosition();
        // The width is in world units but the tiles are placed locally: a width of 10 under a
        // scale of 2 sets them 5 apart. startX holds a local x only here; MoveGround overwrites it
        // with a world x.
        tiles[i]->transform->SetLocalPosition(
            {startX + width / transform->WorldScale().x * static_cast<float>(i), local.y, local.z});
    }
}

void MovingBackgroundMesh::MoveGround(float x, float duration) {
    movementDuration = timer = duration;
    startX = transform->Position().x;
    targetX = startX - width * x;
}

void MovingBackgroundMesh::OnUpdate() {
    if (timer <= 0) return;
    const float value = ScrollValue(timer, movementDuration, startX, targetX);
    const Vec3 position = transform->Position();
    // With origX 0 and width 10, a value of -12 is shown at -2, where the equal tiles look the
    // same. Only one width is added back, so a single move should not exceed one tile.
    transform->SetPosition({origX - value >= width ? value + width : value, position.y, position.z});
}

void GroundAnimScript::Describe(Description<GroundAnimScript>& d) {}

void GroundAnimScript::OnCreate() {
    if (const Ref<Renderer> renderer = sceneObject->GetComponent<Renderer>()) material = renderer->OwnMaterial();
}

void GroundAnimScript::MoveGround(float x, float duration) {
    if (!material) return;
    movementDuration = timer = duration;
    // A scale of 0 is replaced by 1, as it divides below.
    const float scale = material->textureScale.x != 0 ? material->textureScale.x : 1;
    // The remainder keeps the offset from growing over many moves: 5.5 with a scale of 2 starts at
    // 1.5.
    startX = std::fmod(material->textureOffset.x, scale);
    targetX = startX + x / scale;
}

void GroundAnimScript::OnUpdate() {
    if (timer <= 0 || !material) return;
    material->textureOffset = {ScrollValue(timer, movementDuration, startX, targetX), 0};
}

void ScriptGround::Describe(Description<ScriptGround>& d) {
    d.Field("resetTreshold", &ScriptGround::resetTreshold);
}

void ScriptGround::MoveGround(float x, float y, float z, float duration) {
    movementStarted = Time::time;
    movementDuration = duration;
    // GetPosition returns this goal at once, even while the piece is still on its way.
    movingTo = {x, y, z};
    movingFrom = transform->Position();
}

void ScriptGround::OnUpdate() {
    Vec3 position = transform->Position();
    if (Time::time < movementStarted + movementDuration) {
        const float share = static_cast<float>((Time::time - movementStarted) / movementDuration);
        position = {Eased(movingFrom.x, movingTo.x, share), Eased(movingFrom.y, movingTo.y, share), position.z};
    }
    // At a local scale of 4, a piece at -3.6 jumps to 4.4. Both endpoints shift with it, or the
    // next frame of the glide would put it back on the left.
    if (position.x < resetTreshold) {
        const Vec3 wrap(2 * transform->LocalScale().x, 0, 0);
        position += wrap;
        movingTo += wrap;
        movingFrom += wrap;
    }
    transform->SetPosition(position);
}

}
