/*
 * Moves agents over a baked navigation mesh by means of a Detour path corridor. SetDestination
 * plans a path and loads it into the corridor; each OnUpdate then refreshes the corners ahead,
 * derives a wanted velocity, bends it around other agents, and moves the corridor before the
 * transform follows. The simulated position is held in the corridor state, apart from the
 * transform, so it carries on when updatePosition is off. A generation number tells an agent that
 * the meshes have changed, and IsOnNavMesh is where it catches up.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/navigation/NavMeshData.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Transform.h"

#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(NavMeshAgent);

namespace {

// The first sizes the polygon path held by each corridor, the second the number of corners fetched
// per update.
constexpr int MAX_CORRIDOR = 256;
constexpr int MAX_CORNERS = 8;
/// Closer than this to its end, a path counts as walked.
constexpr float ARRIVED = 0.0001f;

// Enabled agents only, as raw pointers: OnEnable adds and OnDisable removes them, and Avoid relies
// on that to touch no agent that is gone.
std::vector<NavMeshAgent*>& Agents() {
    static std::vector<NavMeshAgent*> agents;
    return agents;
}

Vec3 Flat(Vec3 vector) {
    return {vector.x, 0, vector.z};
}

}

/// The agent's hold on a mesh: the polygons it walks through and the corners ahead.
struct AgentCorridor {
    AgentCorridor() { corridor.init(MAX_CORRIDOR); }

    dtPathCorridor corridor;
    // Shared ownership keeps the mesh and its query alive while the corridor holds polygon
    // references into it. Null means the agent is off the mesh.
    std::shared_ptr<BakedNavMesh> mesh;
    uint64_t generation = 0;
    bool hasPath = false;
    NavPathStatus status = NavPathStatus::Invalid;
    Vec3 position{0};
    // The point that was asked for, which a partial path may not reach. FollowNewMesh plans
    // towards it again.
    Vec3 target{0};
    std::vector<Vec3> corners;
    bool cornersEndPath = false;
};

void NavMeshAgent::Describe(Description<NavMeshAgent>& d) {
    d.Field("speed", &NavMeshAgent::speed);
    d.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    d.Field("acceleration", &NavMeshAgent::acceleration);
    d.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    d.Field("autoBraking", &NavMeshAgent::autoBraking);
    d.Field("radius", &NavMeshAgent::radius);
    d.Field("height", &NavMeshAgent::height);
    d.Field("avoidancePriority", &NavMeshAgent::avoidancePriority);
    d.Field("avoidance", &NavMeshAgent::avoidance);
    d.Field("areaMask", &NavMeshAgent::areaMask);
    d.Field("updatePosition", &NavMeshAgent::updatePosition);
    d.Field("updateRotation", &NavMeshAgent::updateRotation);
}

NavMeshAgent::NavMeshAgent() : corridor(std::make_unique<AgentCorridor>()) {}
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    Agents().push_back(this);
    corridor->generation = NavMeshes::Generation();
    // The search reaches at least 1 unit: radius 0.3 gives 1, radius 0.8 gives 1.6.
    Attach(transform->Position(), std::max(radius * 2, 1.0f));
}

void NavMeshAgent::OnDisable() {
    std::erase(Agents(), this);
    Detach();
}

// Puts the agent on the nearest mesh point within reach, dropping its path and velocity first. On
// failure the mesh is cleared, and the corridor position and transform stay as they were.
bool NavMeshAgent::Attach(Vec3 position, float reach) {
    corridor->hasPath = false;
    corridor->corners.clear();
    velocity = Vec3(0);
    const std::optional<NavMeshes::Nearest> nearest =
        NavMeshes::FindNearest(position, Vec3(reach, std::max(height, reach), reach), areaMask);
    if (!nearest) {
        corridor->mesh.reset();
        return false;
    }
    corridor->mesh = nearest->mesh;
    corridor->corridor.reset(nearest->polygon, &nearest->point.x);
    corridor->position = nearest->point;
    if (updatePosition) transform->SetPosition(nearest->point);
    return true;
}

void NavMeshAgent::Detach() {
    corridor->mesh.reset();
    corridor->hasPath = false;
    corridor->corners.clear();
    velocity = Vec3(0);
}

// Carries position, velocity and destination over to the current mesh. The path is planned anew,
// because the old polygon references belong to the old mesh.
void NavMeshAgent::FollowNewMesh() {
    // Set before anything else, since SetDestination below calls IsOnNavMesh, which would
    // otherwise come back here without end.
    corridor->generation = NavMeshes::Generation();
    if (!IsActiveAndEnabled()) return;
    const bool walking = corridor->hasPath;
    // Attach clears the path and velocity, so what must outlive it is copied first.
    const Vec3 target = corridor->target;
    const NavPathStatus status = corridor->status;
    const Vec3 keptVelocity = velocity;
    if (!Attach(corridor->mesh ? corridor->position : transform->Position(), std::max(radius * 2, 1.0f))) return;
    velocity = keptVelocity;
    // The stored target may be just the reachable end of a partial path handed to SetPath.
    // Planning to that point can come out complete, so the partial status is put back.
    if (walking && SetDestination(target) && status == NavPathStatus::Partial) corridor->status = status;
}

bool NavMeshAgent::IsOnNavMesh() const {
    // The lazy catch-up changes the agent from a const query, hence the cast.
    if (corridor->generation != NavMeshes::Generation()) const_cast<NavMeshAgent*>(this)->FollowNewMesh();
    return corridor->mesh != nullptr;
}

bool NavMeshAgent::HasPath() const {
    return corridor->hasPath;
}
NavPathStatus NavMeshAgent::PathStatus() const {
    return corridor->status;
}

Vec3 NavMeshAgent::Destination() const {
    // With a path, this returns the corridor's end, which for a partial path can differ from the
    // point requested.
    if (!corridor->hasPath) return corridor->position;
    return Vec3(corridor->corridor.getTarget()[0], corridor->corridor.getTarget()[1],
                corridor->corridor.getTarget()[2]);
}

Vec3 NavMeshAgent::SteeringTarget() const {
    return corridor->corners.empty() ? corridor->position : corridor->corners.front();
}

Vec3 NavMeshAgent::NextPosition() const {
    return corridor->position;
}

// Adds up the legs from the agent through the known corners. After an update those are at most
// MAX_CORNERS, so on a winding path the sum can stop short of the real end.
float NavMeshAgent::RemainingDistance() const {
    if (!corridor->hasPath) return 0;
    float distance = 0;
    Vec3 from = corridor->position;
    for (const Vec3& corner : corridor->corners) {
        distance += glm::distance(from, corner);
        from = corner;
    }
    return distance;
}

NavPath NavMeshAgent::CalculatePath(Vec3 target) const {
    if (!IsOnNavMesh()) return {};
    return NavMeshes::PlanPath(*corridor->mesh, corridor->corridor.getFirstPoly(), corridor->position, target,
                               areaMask);
}

// Plans from the corridor's first polygon, where the agent stands now. A failed plan returns
// before anything is changed, so an existing path to another target goes on.
bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!IsOnNavMesh()) return false;
    std::vector<dtPolyRef> polygons;
    const NavPath path = NavMeshes::PlanPath(*corridor->mesh, corridor->corridor.getFirstPoly(), corridor->position,
                                             target, areaMask, &polygons);
    if (path.status == NavPathStatus::Invalid || path.corners.empty()) return false;
    corridor->corridor.setCorridor(&path.corners.back().x, polygons.data(), static_cast<int>(polygons.size()));
    corridor->hasPath = true;
    corridor->status = path.status;
    corridor->target = target;
    // The first corner is dropped, so the list starts with the next point to steer for.
    corridor->corners.assign(path.corners.begin() + 1, path.corners.end());
    corridor->cornersEndPath = true;
    return true;
}

// Only the last corner is used, and the way there is planned again from the agent's position. The
// given status replaces the new plan's.
bool NavMeshAgent::SetPath(const NavPath& path) {
    if (path.status == NavPathStatus::Invalid || path.corners.empty()) return false;
    if (!SetDestination(path.corners.back())) return false;
    corridor->status = path.status;
    return true;
}

// Velocity is kept, so the agent slows down over the following updates instead of halting at once.
void NavMeshAgent::ResetPath() {
    corridor->hasPath = false;
    corridor->corners.clear();
}

bool NavMeshAgent::Warp(Vec3 position) {
    corridor->generation = NavMeshes::Generation();
    return Attach(position, std::max(radius * 2, 1.0f));
}

Vec3 NavMeshAgent::DesiredVelocity() {
    if (!corridor->hasPath || isStopped || corridor->corners.empty()) return Vec3(0);
    const float remaining = RemainingDistance();
    if (remaining <= std::max(stoppingDistance, ARRIVED)) return Vec3(0);
    Vec3 direction{0};
    // A corner at the agent's own position gives no direction, so the next one is tried.
    for (const Vec3& corner : corridor->corners) {
        direction = Math::Normalized(corner - corridor->position);
        if (direction != Vec3(0)) break;
    }
    float wanted = speed;
    const float left = remaining - stoppingDistance;
    // The highest speed from which the agent can still stop in the distance left, v = sqrt(2as):
    // acceleration 8 with 1 unit left allows 4.
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2 * acceleration * left));
    // Never past the end within one frame.
    if (Time::deltaTime > 0) wanted = std::min(wanted, left / Time::deltaTime);
    return direction * wanted;
}

// Predicts the closest approach to each other agent and pushes sideways where the two would
// overlap. Agents with a higher priority number are ignored, while equal ones yield to each other.
// Each push alters the velocity that the next agent is tested against.
Vec3 NavMeshAgent::Avoid(Vec3 desired) const {
    const float horizon = std::max(Navigation::avoidancePredictionTime, 0.0f);
    for (const NavMeshAgent* other : Agents()) {
        if (other == this || !other->avoidance || !other->corridor->mesh ||
            other->avoidancePriority > avoidancePriority)
            continue;
        const Vec3 offset = Flat(other->corridor->position - corridor->position);
        const Vec3 closing = Flat(desired - other->velocity);
        const float closingSquared = glm::dot(closing, closing);
        // Time of closest approach: an agent 4 units ahead, closing at 2 per second, gives 2
        // seconds, cut to the horizon. A negative time, for agents moving apart, becomes 0, and
        // nearly equal velocities skip the division.
        const float when =
            closingSquared > 1e-6f ? std::clamp(glm::dot(offset, closing) / closingSquared, 0.0f, horizon) : 0;
        const Vec3 nearest = offset - closing * when;
        const float gap = glm::length(nearest);
        const float clearance = radius + other->radius;
        if (gap >= clearance) continue;
        // On a head-on course the gap has no usable direction, so the push goes at right angles to
        // the wanted velocity.
        const Vec3 away = gap > 1e-4f ? -nearest / gap : Vec3(desired.z, 0, -desired.x);
        // The push grows with the overlap: clearance 1 and gap 0.25 add three quarters of full
        // speed.
        desired += Math::Normalized(away) * speed * (clearance - gap) / clearance;
    }
    return Math::ClampMagnitude(desired, speed);
}

void NavMeshAgent::Turn(Vec3 direction) {
    const Vec3 flat = Flat(direction);
    // A nearly vertical or tiny direction has no heading to look along.
    if (!updateRotation || Math::SqrMagnitude(flat) < 0.0001f) return;
    transform->SetRotation(
        Math::RotateTowards(transform->Rotation(), Math::LookRotation(flat), angularSpeed * Time::deltaTime));
}

void NavMeshAgent::OnUpdate() {
    // IsOnNavMesh comes first because it may swap the mesh whose query is used below. Without
    // elapsed time nothing can move.
    if (!IsOnNavMesh() || !(Time::deltaTime > 0)) return;
    const dtQueryFilter filter = NavMeshes::Filter(areaMask);
    dtNavMeshQuery* query = corridor->mesh->query;
    if (corridor->hasPath) {
        float corners[MAX_CORNERS * 3];
        unsigned char flags[MAX_CORNERS];
        dtPolyRef polygons[MAX_CORNERS];
        const int count = corridor->corridor.findCorners(corners, flags, polygons, MAX_CORNERS, query, &filter);
        corridor->corners.clear();
        for (int i = 0; i < count; ++i)
            corridor->corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    }
    Vec3 desired = DesiredVelocity();
    if (avoidance && desired != Vec3(0)) desired = Avoid(desired);
    // Runs without a path too: the wanted velocity is then zero, and the agent brakes at its
    // acceleration, from 3 to rest in half a second at 6.
    velocity = Math::MoveTowards(velocity, desired, acceleration * Time::deltaTime);
    if (velocity == Vec3(0)) return;
    const Vec3 next = corridor->position + velocity * Time::deltaTime;
    // The corridor keeps the move on the mesh surface, so the position it reached is read back and
    // can differ from the one requested.
    corridor->corridor.movePosition(&next.x, query, &filter);
    const float* position = corridor->corridor.getPos();
    corridor->position = {position[0], position[1], position[2]};
    if (updatePosition) transform->SetPosition(corridor->position);
    Turn(velocity);
}

}
