#pragma once

#include "engine/navigation/Navigation.h"
#include "engine/scene/Component.h"

#include <memory>

namespace WendraGame {

struct AgentCorridor;

/// Walks its object over the navigation meshes. While enabled it stands on a mesh when one lies beneath it, and it
/// finds its place again on the new mesh when a surface bakes; while disabled it is on none. Each frame it steers
/// towards the next corner of its path, keeps clear of other agents, slows down so as to stop within
/// `stoppingDistance` of the path's end and, once there, brakes to a velocity of exactly zero.
class NavMeshAgent : public Component {
public:
    static void Describe(Description<NavMeshAgent>& d);

    NavMeshAgent();
    ~NavMeshAgent() override;

    /// Plans a path and walks it; false when no path can be had.
    bool SetDestination(Vec3 target);
    /// Walks a path that CalculatePath gave.
    bool SetPath(const NavPath& path);
    /// Forgets the path; the agent slows down and stands.
    void ResetPath();
    /// Puts the agent on the mesh at the nearest point, at once; false when no mesh lies near.
    bool Warp(Vec3 position);
    /// Plans a path from where the agent stands, as CalculatePath does.
    NavPath CalculatePath(Vec3 target) const;

    bool IsOnNavMesh() const;
    bool HasPath() const;
    NavPathStatus PathStatus() const;
    /// The path's end, or the agent's position when it has no path.
    Vec3 Destination() const;
    /// The corner it heads for now.
    Vec3 SteeringTarget() const;
    /// Along the path to its end; 0 without a path.
    float RemainingDistance() const;
    Vec3 NextPosition() const;

    /// Metres per second; written, it takes over the current velocity and steering goes on from there.
    Vec3 velocity{0};
    float speed = 3.5f;
    /// Degrees per second.
    float angularSpeed = 360;
    float acceleration = 8;
    float stoppingDistance = 0;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2;
    /// Agents of a lower number are avoided by those of a higher one, and do not avoid them.
    int avoidancePriority = 50;
    bool avoidance = true;
    int areaMask = Navigation::ALL_AREAS;
    /// A stopped agent keeps its path but brakes and does not walk.
    bool isStopped = false;
    bool updatePosition = true;
    bool updateRotation = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    bool Attach(Vec3 position, float reach);
    void Detach();
    void FollowNewMesh();
    Vec3 DesiredVelocity();
    Vec3 Avoid(Vec3 desired) const;
    void Turn(Vec3 direction);

    std::unique_ptr<AgentCorridor> corridor;
};

}
