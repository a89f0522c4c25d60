#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerCollisions.h"

/// The 2D world. Queries see every enabled collider, triggers included, where it is right now.
namespace WendraGame::Physics2D {

inline Vec2 gravity{0, -9.81f};
/// Seconds that a body must rest before it sleeps.
inline float timeToSleep = 0.5f;
inline LayerCollisions layerCollisions;
/// When false the frame's fixed steps leave this world alone, and the game calls Simulate.
inline bool autoSimulation = true;

/// One step, with its callbacks. Costs nothing while there is no body.
void Simulate(float seconds);
/// After a frame's fixed steps: shows the bodies `blend` of the way through the last one.
void Interpolate(float blend);

/// The nearest hit of a ray within the plane.
std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float maxDistance = Math::INFINITE,
                                    LayerMask mask = RAYCAST_LAYERS);
/// What a ray through the plane, such as a camera's, passes; nearest first.
std::vector<RaycastHit2D> PickAll(const Ray& ray, float maxDistance = Math::INFINITE, LayerMask mask = RAYCAST_LAYERS);
/// The colliders that cover the point, lowest z first.
std::vector<Ref<Collider2D>> OverlapPointAll(Vec2 point, LayerMask mask = RAYCAST_LAYERS);

}
