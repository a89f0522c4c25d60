#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Math.h"

#include <optional>
#include <vector>

/// Walking on baked navigation meshes: the queries that every surface answers together. The surfaces, modifiers,
/// obstacles and agents that make and use the meshes are components (NavMeshSurface.h, NavMeshAgent.h).
///
/// A mesh's polygons each belong to one area, 0 to 15. An area mask has the bit 1 << area for each area that a
/// query may cross. Area 1 is never baked: ground of that area has no polygons at all.
namespace WendraGame {

WENDRA_ENUM(NavPathStatus, int, Complete, Partial, Invalid);

/// A route over the mesh as the corners where it turns, from the start to its last reachable point.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;

    /// The sum of the straight pieces between the corners.
    float Length() const;
};

struct NavHit {
    Vec3 position{0};
    float distance = 0;
    int area = 0;
};

namespace Navigation {

inline constexpr int WALKABLE = 0;
inline constexpr int NOT_WALKABLE = 1;
inline constexpr int AREA_COUNT = 16;
inline constexpr int ALL_AREAS = -1;

/// "Walkable" and "Not Walkable" name areas 0 and 1; other areas go by number. Throws for any other name.
int AreaIndex(std::string_view name);
inline int AreaBit(int area) {
    return 1 << area;
}

/// Seconds that agents look ahead when they steer round each other.
inline float avoidancePredictionTime = 2;

/// The nearest point of the meshes within `maxDistance`, on an area of the mask.
std::optional<NavHit> SamplePosition(Vec3 point, float maxDistance, int areaMask = ALL_AREAS);

/// Complete when the route reaches the mesh point nearest `to`, partial when it ends at the reachable point nearest
/// it, invalid when either end lies more than a few units from every mesh.
NavPath CalculatePath(Vec3 from, Vec3 to, int areaMask = ALL_AREAS);

/// Whether any surface has a mesh now.
bool HasMesh();

}

}
