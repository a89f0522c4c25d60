#pragma once

#include "engine/routine/Routine.h"
#include "ingame/games/digging/BlockGrid.h"

namespace WendraGame {
class Camera;
}

namespace WendraGame::digging {

class Blocks;
class DiggableBlock;
class DiggingGameAvatar;
class DiggingGameSounds;
class RockBlock;

/// Moves the digging game's figure one cell at a time: it digs what is in the way, walks where the earth is dug, or
/// strikes a rock and stays. The figure keeps its place on the screen; the world slides past it by a cell a step.
class BlockDigger : public Component {
public:
    static void Describe(Description<BlockDigger>& d);

    bool IsActive() const { return isDigging || isWalking; }
    float DiggingDuration() const { return diggingDuration; }

    /// Into the given cell: a dig when something there is still to be dug, else a walk. Refused, with an error logged,
    /// while another step runs.
    Routine MoveThrough(Ref<Transform> blockGroup, DigStep direction, bool moveObjects);
    Routine DigThrough(Ref<Transform> blockGroup, DigStep direction, std::vector<Ref<DiggableBlock>> blocksToDig,
                       Ref<RockBlock> obstacleBlock, bool moveObjects);
    Routine Walk(Ref<Transform> blockGroup, DigStep direction, bool moveObjects);
    /// The figure strikes the rock of the cell and recoils, whichever way it faced.
    Routine HitObstacle(Ref<Transform> blockGroup, DigStep direction);
    Routine ProcessDiggingSteps(std::vector<Ref<DiggableBlock>> blocksToDig, Vec3 positionOffset, float duration,
                                bool moveObjects);
    /// How far the movable objects slide in one step that way.
    Vec3 GetWorldCoordinateOffset(DigStep direction) const;

    bool isDigging = false;
    bool isWalking = false;
    float diggingDuration = 2;
    float walkingDuration = 1;
    std::vector<Ref<Transform>> movableObjects;
    std::vector<Ref<SceneObject>> backgroundObjects;
    bool invertMoving = false;
    Ref<Blocks> ground;
    Ref<DiggingGameAvatar> avatar;
    Ref<DiggingGameSounds> sounds;
    int digDepthCounter = 0;
    Ref<Camera> mainCam;

private:
    void OnCreate() override;
    /// Moves `Center` into the neighbour that way; a step down also counts towards the depth.
    void StepCenter(DigStep direction);
};

}
