#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/LayerCollisions.h"

#include <span>

/// The 3D world. Rays see every enabled collider, triggers included, where it is right now.
namespace WendraGame::Physics {

inline Vec3 gravity{0, -9.81f, 0};
/// Seconds that a body must rest before it sleeps.
inline float timeToSleep = 0.5f;
inline LayerCollisions layerCollisions;
/// When false the frame's fixed steps leave this world alone, and the game calls Simulate.
inline bool autoSimulation = true;

/// One step, with its callbacks. Costs nothing while there is no body.
void Simulate(float seconds);
/// After a frame's fixed steps: shows the bodies `blend` of the way through the last one.
void Interpolate(float blend);

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Math::INFINITE, LayerMask mask = RAYCAST_LAYERS);
/// What `Raycast` gives for each of the rays, in their order. For many rays over one patch of ground: the colliders
/// that reach into none of them are looked at once, not once a ray.
std::vector<std::optional<RaycastHit>> RaycastEach(std::span<const Ray> rays, float maxDistance = Math::INFINITE,
                                                   LayerMask mask = RAYCAST_LAYERS);
/// Nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Math::INFINITE, LayerMask mask = RAYCAST_LAYERS);

}
