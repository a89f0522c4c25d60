#pragma once

#include "engine/scene/ObjectPool.h"

#include <map>

namespace WendraGame::laddergame {

/// The templates of a floor's parts. Each has a sprite; a wall's pivot is on the side of the screen's edge.
struct FloorResources {
    static void Describe(Description<FloorResources>& d);

    Ref<SceneObject> ladderResource;
    Ref<SceneObject> floorResource;
    Ref<SceneObject> wallLeftResource;
    Ref<SceneObject> wallTopLeftResource;
    Ref<SceneObject> wallRightResource;
    Ref<SceneObject> wallTopRightResource;
};

/// Hands out the parts of floors and takes them back, so that the tower grows without making new objects.
class TrialResources : public Component {
public:
    enum class WallType { WallTopLeft, WallTopRight, WallLeft, WallRight };

    static void Describe(Description<TrialResources>& d);

    Ref<SceneObject> CreateFloor(Ref<SceneObject> parent) { return Spawn(floorResources.floorResource, parent); }
    Ref<SceneObject> CreateLadder(Ref<SceneObject> parent) { return Spawn(floorResources.ladderResource, parent); }
    Ref<SceneObject> CreateWall(WallType type, Ref<SceneObject> parent);
    void Free(Ref<SceneObject> resource);

    FloorResources floorResources;

private:
    Ref<SceneObject> Spawn(Ref<SceneObject> original, Ref<SceneObject> parent);

    std::map<const SceneObject*, ObjectPool> pools;
};

/// One storey of the tower: a plank, a wall at each edge of the screen, and the ladders that lead to the next.
class Floor : public Component {
public:
    static constexpr float logicalHeight = 2.0f / 3;
    static constexpr int GROUND_ID = -1;

    static void Describe(Description<Floor>& d);

    /// Builds the floor from the four fields below, and shows it.
    void InitFloor();
    /// Gives the parts back.
    void Clear();
    /// Scales an object that has a renderer to a size in world units; a 0 follows the other length, in the object's
    /// proportions when `keepAspectRatio` is set, else at scale 1. Both 0 leave it as it is.
    static void SetLogicalSize(Ref<SceneObject> object, Vec2 size, bool keepAspectRatio);

    Ref<TrialResources> trialResources;
    /// Counted upwards from 0.
    int FloorId = GROUND_ID;
    int LadderCount = 0;
    bool IsLastFloor = false;

    bool IsInitialized = false;
    Ref<SceneObject> plank;
    /// From left to right.
    std::vector<Ref<SceneObject>> ladders;

private:
    Ref<SceneObject> BuildWall(TrialResources::WallType type, float logicalX);
    void BuildPlank();
    void BuildLadders();
    void HandleFloorResize(Ref<SceneObject> resized, float oldAspect, float newAspect);

    Ref<SceneObject> wallLeft;
    Ref<SceneObject> wallRight;
    /// The scenery of the three kinds of floor.
    Ref<SceneObject> arcade;
    Ref<SceneObject> belfry;
    Ref<SceneObject> ground;
};

}
