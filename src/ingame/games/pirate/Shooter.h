#pragma once

#include "engine/base/Curve.h"
#include "engine/scene/Component.h"

#include <list>

namespace WendraGame::pirategame {

/// Aims and launches projectiles: the cannon's balls and the balloons' arrows. The flight itself belongs to the
/// projectile; the shooter only picks where it lands and how high it arcs.
class Shooter : public Component {
public:
    /// A rectangle upright in a plane of constant z, where a shot may land.
    struct ShootingArea {
        static void Describe(Description<ShootingArea>& d);

        ShootingArea() { Initialize(Vec3(0), 1, 1, Math::NO_ROTATION); }
        ShootingArea(Vec3 center, float width, float height) { Initialize(center, width, height, Math::NO_ROTATION); }
        ShootingArea(Vec3 center, float width, float height, Quat rotation) {
            Initialize(center, width, height, rotation);
        }

        void Initialize(Vec3 center, float width, float height, Quat rotation);
        Vec3 Center() const { return {area.x + area.width / 2, area.y + area.height / 2, z}; }
        void SetCenter(Vec3 center);
        /// Anywhere on the rectangle, its edges included; an area of no size gives its centre.
        Vec3 RandomPosition() const;

        float z = 0;
        /// x and y are the lower left corner.
        Rect area;
        Quat rotation = Math::NO_ROTATION;
    };

    static void Describe(Description<Shooter>& d);

    /// At a random one of the miss areas or of the target areas; a failed shot tries a nearer one. None when there
    /// are no areas or nothing could be shot.
    Ref<SceneObject> Shoot(bool miss);
    Ref<SceneObject> Shoot(const ShootingArea& area) { return Shoot(area.RandomPosition()); }
    Ref<SceneObject> Shoot(Vec3 targetPos);
    /// `direction` points from the target back at the shooter, and the projectile's forward axis takes it.
    Ref<SceneObject> ShootTowards(Vec3 direction, Vec3 targetPos);

    /// In radians, for a shot at that speed under the physics' gravity and without drag; negative infinity when the
    /// target is out of reach. The flatter of the two angles when `useDirectAngle`, else the steeper.
    static float ShootingAngle(Vec3 from, Vec3 to, float velocity, bool useDirectAngle);
    static float ShootingAngle(float hDiff, float vDiff, float velocity, bool useDirectAngle);
    /// The node that many steps from the first, or the end.
    template <class T>
    static typename std::list<T>::iterator GetNodeAt(std::list<T>& list, int position) {
        auto node = list.begin();
        for (int step = 0; step < position && node != list.end(); ++step)
            ++node;
        return node;
    }

    Vec3 ShootingPoint() const;
    void SetShootingPoint(Vec3 world);

    bool directFire = false;
    Ref<SceneObject> projectile;
    bool rotateProjectile = true;
    float shootingVelocity = 12;
    float projectileFlightDuration = 2;
    AnimationCurve trajectory;
    float trajectoryHeightMultiplier = 1;
    bool adjustForElevation = false;
    std::vector<ShootingArea> targetAreas;
    std::vector<ShootingArea> missAreas;
    Vec3 relativeShootingPoint{0, 0, -3};
};

}
