/*
 * Launches clones of a projectile at points picked from rectangular areas. The Shoot overloads
 * narrow the choice step by step, from a list of areas to one area, to a point in it, and end in
 * ShootTowards, which makes the clone and hands start, target and flight settings to its
 * BaseProjectile. A null result travels back up the same way and makes the first overload try a
 * nearer area. ShootingAngle stands apart from this path and computes a ballistic angle from its
 * arguments and the physics' gravity.
 */
#include "ingame/games/pirate/Shooter.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ingame/games/pirate/Projectiles.h"

#include <algorithm>
#include <cmath>

namespace WendraGame::pirategame {

WENDRA_COMPONENT(Shooter);

void Shooter::ShootingArea::Describe(Description<ShootingArea>& d) {
    d.Property(
        "center", [](const ShootingArea& area) { return area.Center(); },
        [](ShootingArea& area, Vec3 center) { area.SetCenter(center); });
    // The rectangle is stored by its corner, so a new size has to go through Initialize to grow
    // around the same centre. Around x = 0, a width changed from 1 to 4 moves the corner from -0.5
    // to -2.
    d.Property(
        "size", [](const ShootingArea& area) { return Vec2(area.area.width, area.area.height); },
        [](ShootingArea& area, Vec2 size) { area.Initialize(area.Center(), size.x, size.y, area.rotation); });
    d.Field("rotation", &ShootingArea::rotation);
}

void Shooter::ShootingArea::Initialize(Vec3 center, float width, float height, Quat turn) {
    area = {center.x - width / 2, center.y - height / 2, width, height};
    z = center.z;
    rotation = turn;
}

void Shooter::ShootingArea::SetCenter(Vec3 center) {
    area.x = center.x - area.width / 2;
    area.y = center.y - area.height / 2;
    z = center.z;
}

// The offset is turned before the centre is added, so the rectangle rotates about its own centre
// and not about the world's origin.
Vec3 Shooter::ShootingArea::RandomPosition() const {
    const float a = Random::Range(-area.width / 2, area.width / 2);
    const float b = Random::Range(-area.height / 2, area.height / 2);
    if (a == 0 && b == 0) return Center();
    return rotation * Vec3(a, b, 0) + Center();
}

void Shooter::Describe(Description<Shooter>& d) {
    d.Field("directFire", &Shooter::directFire);
    d.Field("projectile", &Shooter::projectile);
    d.Field("rotateProjectile", &Shooter::rotateProjectile);
    d.Field("shootingVelocity", &Shooter::shootingVelocity);
    d.Field("projectileFlightDuration", &Shooter::projectileFlightDuration);
    d.Field("trajectory", &Shooter::trajectory);
    d.Field("trajectoryHeightMultiplier", &Shooter::trajectoryHeightMultiplier);
    d.Field("adjustForElevation", &Shooter::adjustForElevation);
    d.Field("targetAreas", &Shooter::targetAreas);
    d.Field("missAreas", &Shooter::missAreas);
    d.Field("relativeShootingPoint", &Shooter::relativeShootingPoint);
}

// The point is kept in the shooter's local space and so follows the shooter as it moves and turns.
// SetShootingPoint is the inverse.
Vec3 Shooter::ShootingPoint() const {
    return transform->TransformPoint(relativeShootingPoint);
}

void Shooter::SetShootingPoint(Vec3 world) {
    relativeShootingPoint = transform->InverseTransformPoint(world);
}

Ref<SceneObject> Shooter::Shoot(bool miss) {
    const std::vector<ShootingArea>& areas = miss ? missAreas : targetAreas;
    // Only an empty list leads to this warning; no distance is checked here.
    if (areas.empty()) {
        Log::Warning("{} in {} is unable to shoot since the target areas are too far away", sceneObject->name,
                     sceneObject->Root()->name);
        return nullptr;
    }
    const Vec3 from = ShootingPoint();
    // Sorted in a copy, so the configured lists keep their order.
    std::vector<ShootingArea> sorted = areas;
    std::ranges::stable_sort(sorted, std::less(),
                             [from](const ShootingArea& area) { return glm::distance(area.Center(), from); });
    // The first try takes any area; each failed one retries with a nearer area.
    int k = static_cast<int>(sorted.size());
    Ref<SceneObject> shot;
    do {
        // The upper bound has to be exclusive, as k indexes the list. With five areas the first
        // pick is 0 to 4; if area 3 fails, the next pick is 0 to 2. Since k falls with each
        // failure, the loop ends at the latest after the nearest area, index 0.
        k = Random::Range(0, k);
        shot = Shoot(sorted[k]);
    } while (!shot && k > 0);
    return shot;
}

Ref<SceneObject> Shooter::Shoot(Vec3 targetPos) {
    if (!projectile) return nullptr;
    const Vec3 from = ShootingPoint();
    const Vec3 back = from - targetPos;
    // A target exactly at the shooting point gives no direction to normalize, so a fixed one
    // stands in.
    const Vec3 direction = glm::length(back) > 0 ? glm::normalize(back) : Math::BACK;
    return ShootTowards(direction, targetPos);
}

// The direction only turns the clone; the flight goes to targetPos whatever it is. The projectile
// must be set, which Shoot checks before calling this.
Ref<SceneObject> Shooter::ShootTowards(Vec3 direction, Vec3 targetPos) {
    const Vec3 from = ShootingPoint();
    const Ref<SceneObject> shot = Clone(projectile, from, Math::NO_ROTATION);
    shot->SetActive(true);
    if (rotateProjectile) shot->transform->SetRotation(Math::LookRotation(direction));
    if (const Ref<BaseProjectile> flight = shot->GetComponent<BaseProjectile>())
        flight->ShootProjectile(from, targetPos, projectileFlightDuration, trajectory, trajectoryHeightMultiplier,
                                adjustForElevation);
    else
        Log::Warning("Didn't find BaseProjectile based component!");
    // A clone without a BaseProjectile is returned as well, so it counts as a shot and stops the
    // retries.
    return shot;
}

float Shooter::ShootingAngle(Vec3 from, Vec3 to, float velocity, bool useDirectAngle) {
    const float hDiff = glm::distance(from, Vec3(to.x, from.y, to.z));
    return ShootingAngle(hDiff, to.y - from.y, velocity, useDirectAngle);
}

// Solves the drag-free throw for its two launch angles; vDiff is positive for a target above the
// shooter. With g = 10, speed 10, distance 6 and no height difference, d is 6400 and the tangents
// are 3 and 1/3, about 72 and 18 degrees. At distance 11 d is negative, so no angle reaches the
// target.
float Shooter::ShootingAngle(float hDiff, float vDiff, float velocity, bool useDirectAngle) {
    const float g = glm::length(Physics::gravity);
    const float s = velocity * velocity;
    const float d = s * s - g * (g * hDiff * hDiff + 2 * vDiff * s);
    // Written as a negation so that a d that is not a number is turned away too.
    if (!(d >= 0)) return -Math::INFINITE;
    const float a1 = std::atan((s + std::sqrt(d)) / (g * hDiff));
    const float a2 = std::atan((s - std::sqrt(d)) / (g * hDiff));
    return useDirectAngle ? std::min(a1, a2) : std::max(a1, a2);
}

}
