#pragma once

#include "engine/navigation/Navigation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

#include <functional>

namespace WendraGame {

class AvatarLocomotion;
class MapObjectClickable;
class NavMeshAgent;
class NavMeshSurface;

/// Walks the child's figure over the map: plans a path to a point or an object, warps, puts the figure at its
/// start when a map loads, and tells a caller once when the walk has ended.
class AvatarNavigator : public Component {
public:
    using Finished = std::function<void()>;

    static void Describe(Description<AvatarNavigator>& d);

    static AvatarNavigator* Instance() { return instance.Get(); }
    static bool HasInstance() { return instance.Get() != nullptr; }
    /// The area of the ground and that of opened paths.
    static int WalkableMask() { return Navigation::AreaBit(Navigation::WALKABLE) | 16; }

    /// False, and the figure stays, when no path leads there.
    bool NavigateTo(Vec3 target, Ref<MapObjectClickable> clicked = {}, float stoppingDistance = -1,
                    Finished finished = {});
    void Warp(Vec3 point, bool raycastTerrain, bool sampleNavMesh);
    Vec3 SamplePositionFromNavMeshThatAgentCanReach(Vec3 point) const;
    /// False when no walkable ground lies near; the figure stands at the point anyway.
    bool SetStartingPosition(Vec3 point);
    void StopNavigating();
    void CallFinishedListener();
    Ref<MapObjectClickable> GetNavigationTargetClickable() const { return navigationTargetClickable; }
    /// Whether the figure walks, as its locomotion sees it.
    bool IsMoving() const;
    Vec3 TargetPos() const;
    const Ref<NavMeshAgent>& Agent() const { return agent; }

    float secondsBeforeIdle = 2;
    Event<> onIdleEvent;
    /// The figure's walk and head; on the same object.
    const Ref<AvatarLocomotion>& Locomotion() const { return locomotion; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnDisable() override {
        onNavigationFinished = {};
        waitingForBake = false;
    }
    void OnUpdate() override;
    void OnFixedUpdate() override;

private:
    std::optional<Vec3> TerrainBelow(Vec3 point) const;

    static inline Ref<AvatarNavigator> instance;

    Ref<NavMeshAgent> agent;
    Ref<AvatarLocomotion> locomotion;
    Ref<MapObjectClickable> navigationTargetClickable;
    Finished onNavigationFinished;
    bool wasMoving = false;
    float idleTimer = 0;
    bool idleEventFired = false;
    // A walk that the navigation mesh cut short, to be tried again.
    bool RetryShortWalk();
    /// Plans the walk again once the mesh that is being baked around the figure is in place.
    void PlanOnceBaked(Vec3 target, Ref<MapObjectClickable> clicked, float stoppingDistance, Finished finished);
    bool waitingForBake = false;
    bool planningAfterBake = false;
    bool GoesNowhere(const NavPath& path, Vec3 target) const;
    Vec3 walkTarget{0};
    float walkStoppingDistance = -1;
    bool walkWasPartial = false;
    int shortWalkRetries = 0;
};

/// Keeps the baked area centred on the figure: it bakes again in the background once the figure is
/// `updateDistanceThreshold` units from its centre, which the maps set to keep a bake for most of a walk.
class LocalizedNavMesh : public Component {
public:
    static void Describe(Description<LocalizedNavMesh>& d);

    static LocalizedNavMesh* Instance() { return instance.Get(); }

    void UpdateNavMesh(bool async);
    /// Bakes at once, centred on the point.
    void UpdateNavMeshWithPosition(Vec3 point);
    /// Bakes in the background, centred on the point, unless the mesh in place is already baked around it; false
    /// then. The mesh in place serves until the new one replaces it.
    bool BakeAround(Vec3 point);
    bool IsBaking() const;
    /// Whether the point lies beyond the ground that the mesh in place was baked on, so that no way can lead there yet.
    bool IsBeyondTheBakedArea(Vec3 point) const;

    Ref<Transform> followTransform;
    Vec3 followOffset{0};
    float updateDistanceThreshold = 5;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    static inline Ref<LocalizedNavMesh> instance;
    Ref<NavMeshSurface> navMeshSurf;
};

}
