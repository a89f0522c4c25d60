/*
 * Steers a small flock by attraction alone. At start the flock clones its birds, and on each fixed
 * step it sums the pulls on each bird from the others and from a wandering goal. Bird::Move then
 * caps acceleration and speed and shifts the bird in its parent's space.
 */
#include "ui/visuals/scenery/Birds.h"

#include "engine/base/Random.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

/// Stronger the nearer it is; nothing where the two points meet.
Vec2 Pull(Vec2 from, Vec2 towards) {
    constexpr float STRENGTH = 0.01f;
    // Dividing the offset by its squared length leaves a pull of 0.01 / distance: 0.02 at half a
    // unit, and 0.1 at a tenth, which Move cuts to 0.033.
    const float sqrDistance = Math::SqrMagnitude(towards - from);
    return sqrDistance > 1e-12f ? (towards - from) * STRENGTH / sqrDistance : Vec2(0);
}

}

WENDRA_COMPONENT(Bird);

void Bird::OnCreate() {
    sceneObject->name = "Bird";
}

void Bird::Move(float seconds) {
    acceleration = Math::ClampMagnitude(acceleration, MAX_ACCELERATION);
    speed = Math::ClampMagnitude(speed + acceleration * seconds, MAX_SPEED);
    SetPosition(Position() + speed * seconds);
}

WENDRA_COMPONENT(Birds);

void Birds::Describe(Description<Birds>& d) {
    d.Field("birdPrefab", &Birds::birdPrefab);
    d.Field("birdCount", &Birds::birdCount);
    d.Field("birdArea", &Birds::birdArea);
}

void Birds::OnStart() {
    for (int i = 0; i < birdCount; ++i) {
        const Ref<Bird> bird = Clone(birdPrefab, sceneObject)->GetComponent<Bird>();
        bird->SetPosition(birdArea.Min() + birdArea.Size() * Vec2{Random::Value(), Random::Value()});
        GameObjectExtensions::SetLayerRecursively(bird->sceneObject, sceneObject->layer);
        if (i % 2 == 1) bird->transform->SetEulerAngles({0, 180, 0});
        birds.push_back(bird);
    }
}

Vec2 Birds::Goal() const {
    // Each part stays within -1 to 1, so the goal keeps inside the area.
    const Vec2 swing(std::sin(0.15 * Time::time), std::sin(0.1 * Time::time + 10));
    return birdArea.Center() + birdArea.Size() / 2.0f * swing;
}

void Birds::OnFixedUpdate() {
    const Vec2 goal = Goal();
    for (const Ref<Bird>& bird : birds) {
        bird->acceleration = Vec2(0);
        // A bird's own turn in the inner loop goes to the goal, so even a lone bird follows it.
        for (const Ref<Bird>& other : birds)
            bird->acceleration += Pull(bird->Position(), other == bird ? goal : other->Position());
        bird->Move(Time::fixedDeltaTime);
    }
}

}
