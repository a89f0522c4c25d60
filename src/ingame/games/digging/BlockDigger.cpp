/*
 * Runs the steps of the digging figure as routines. MoveThrough inspects the target cell and hands
 * over to DigThrough or Walk; both move the ground's centre first and then let ProcessDiggingSteps
 * slide the movable objects, while the avatar's routine, and for a dig the sound's, runs
 * alongside. HitObstacle is a separate path that leaves the centre alone. The flags isDigging and
 * isWalking tell others that a step is under way, and MoveThrough refuses to start while isDigging
 * is set.
 */
#include "ingame/games/digging/BlockDigger.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "ingame/games/digging/Blocks.h"
#include "ingame/games/digging/DiggingAvatar.h"
#include "ui/visuals/cameras/CameraMotion.h"

namespace WendraGame::digging {
namespace {

// Progress up to this value counts as untouched. A block that is already partly or fully dug lies
// above it and is not dug a second time.
constexpr float NOT_BEGUN = 0.0001f;
constexpr float SHAKE_SECONDS = 0.5f;

}

WENDRA_COMPONENT(BlockDigger);

void BlockDigger::Describe(Description<BlockDigger>& d) {
    d.Field("diggingDuration", &BlockDigger::diggingDuration);
    d.Field("walkingDuration", &BlockDigger::walkingDuration);
    d.Field("movableObjects", &BlockDigger::movableObjects);
    d.Field("backgroundObjects", &BlockDigger::backgroundObjects);
    d.Field("invertMoving", &BlockDigger::invertMoving);
    d.Field("ground", &BlockDigger::ground);
    d.Field("avatar", &BlockDigger::avatar);
    d.Field("sounds", &BlockDigger::sounds);
}

void BlockDigger::OnCreate() {
    mainCam = Camera::Main();
}

// The world slides against the step: with cells 2 wide, a step to the right gives (-2, 0, 0), and
// a step down moves the world up by a cell's height. invertMoving turns the sign round, so that
// the objects travel the way of the step instead. Without a grid a cell counts as 1 by 1.
Vec3 BlockDigger::GetWorldCoordinateOffset(DigStep direction) const {
    const Vec2 cell = ground && ground->grid ? ground->grid->BlockSize() : Vec2(1);
    Vec3 offset(0);
    switch (direction) {
    case DigStep::Left: offset = {cell.x, 0, 0}; break;
    case DigStep::Right: offset = {-cell.x, 0, 0}; break;
    case DigStep::Down: offset = {0, cell.y, 0}; break;
    default: break;
    }
    return invertMoving ? -offset : offset;
}

// A sideways step adds the enum's own value to the column: from column 3, Left leads to 2 and
// Right to 4. SetCenter also makes the ground build and trim cells around the new centre.
void BlockDigger::StepCenter(DigStep direction) {
    const Coordinate at = ground->Center();
    if (direction == DigStep::Down) {
        ground->SetCenter({at.row + 1, at.column});
        ++digDepthCounter;
    } else {
        ground->SetCenter({at.row, at.column + int(direction)});
    }
}

Routine BlockDigger::MoveThrough(Ref<Transform> blockGroup, DigStep direction, bool moveObjects) {
    if (isDigging) {
        Log::Error("Already digging!");
        co_return;
    }
    // Set for walks as well as digs, since the choice between them is made further down.
    isDigging = true;
    std::vector<Ref<DiggableBlock>> blocksToDig;
    Ref<RockBlock> obstacle;
    for (const Ref<SceneObject>& child : blockGroup->sceneObject->Children()) {
        // The earth is marked as dug at once, so its dug colour already shows where the block in
        // front is wiped away. This also meets the condition that Walk checks.
        if (const Ref<BackgroundBlock> earth = child->GetComponent<BackgroundBlock>()) {
            earth->SetIsDigged(true);
            continue;
        }
        const Ref<DiggableBlock> diggable = child->GetComponent<DiggableBlock>();
        if (!diggable) continue;
        // A rock is remembered as the obstacle, which selects the rock sound and movement, and it
        // is also dug like the other blocks. If there are several, the first one counts.
        if (const Ref<RockBlock> rock = diggable.As<RockBlock>(); rock && !obstacle) obstacle = rock;
        if (diggable->DiggingProgress() <= NOT_BEGUN) {
            diggable->SetDirection(direction);
            blocksToDig.push_back(diggable);
        }
    }
    // With nothing left to dig the step becomes a walk. A step down therefore needs an untouched
    // block in the cell, because Walk throws for that direction.
    if (!blocksToDig.empty())
        co_await DigThrough(blockGroup, direction, std::move(blocksToDig), obstacle, moveObjects);
    else
        co_await Walk(blockGroup, direction, moveObjects);
    isDigging = false;
}

Routine BlockDigger::DigThrough(Ref<Transform> blockGroup, DigStep direction,
                                std::vector<Ref<DiggableBlock>> blocksToDig, Ref<RockBlock> obstacleBlock,
                                bool moveObjects) {
    // The centre moves before the animation, so the cells around the destination exist by the time
    // they slide into view.
    StepCenter(direction);
    const Vec3 offset = GetWorldCoordinateOffset(direction);
    // Only one component of the offset is set, so its length is the cell's width for a sideways
    // step and its height for a step down.
    const float cellSize = glm::length(offset);
    RoutineHandle noise;
    RoutineHandle figure;
    if (obstacleBlock) {
        if (sounds) noise = sounds->StartRoutine(sounds->PlayRockDiggingSound(diggingDuration));
        if (avatar) figure = avatar->StartRoutine(avatar->DigRock(blockGroup, direction, diggingDuration, cellSize));
    } else {
        if (sounds) noise = sounds->StartRoutine(sounds->PlayDirtDiggingSound(diggingDuration));
        if (avatar) figure = avatar->StartRoutine(avatar->DigDirt(direction, diggingDuration, cellSize));
    }
    // Sound and figure were started first so that they run during the slide. Waiting for them
    // afterwards makes the step last as long as the longest of the three.
    co_await ProcessDiggingSteps(std::move(blocksToDig), offset, diggingDuration, moveObjects);
    co_await noise;
    co_await figure;
    // StepCenter has already counted this step, so the scenery goes on the second step down, not
    // the first. The first object stands for the whole list: once it is inactive, the loop is not
    // run again.
    if (direction == DigStep::Down && digDepthCounter > 1 && !backgroundObjects.empty() && backgroundObjects[0] &&
        backgroundObjects[0]->ActiveSelf())
        for (const Ref<SceneObject>& scenery : backgroundObjects)
            if (scenery) scenery->SetActive(false);
}

Routine BlockDigger::Walk(Ref<Transform> blockGroup, DigStep direction, bool moveObjects) {
    isWalking = true;
    const Ref<BackgroundBlock> earth = Blocks::GetBlock<BackgroundBlock>(blockGroup);
    // Both checks come before StepCenter, so a refused walk leaves the centre where it was. The
    // flag is cleared by hand because the throw skips the end of the routine.
    if (!earth || !earth->IsDigged()) {
        isWalking = false;
        throw InvalidOperationException("Unable to walk through a wall!");
    }
    if (direction == DigStep::Down) {
        isWalking = false;
        throw InvalidOperationException("Cannot walk downwards!");
    }
    StepCenter(direction);
    RoutineHandle figure;
    if (avatar) figure = avatar->StartRoutine(avatar->Walk(direction, walkingDuration));
    // An empty block list makes this a plain slide without any digging.
    co_await ProcessDiggingSteps({}, GetWorldCoordinateOffset(direction), walkingDuration, moveObjects);
    co_await figure;
    isWalking = false;
}

Routine BlockDigger::HitObstacle(Ref<Transform> blockGroup, DigStep) {
    // Keeps MoveThrough from starting a step during the recoil. The centre and the movable objects
    // stay put.
    isDigging = true;
    if (sounds) sounds->PlayClankSound();
    // A shake that is still running is left to finish and not started afresh.
    if (mainCam)
        if (const Ref<CameraShake> shake = mainCam->sceneObject->GetOrAddComponent<CameraShake>();
            shake->shakeTimer <= 0)
            shake->Shake(SHAKE_SECONDS, true);
    // The rock is switched on before the avatar's movement starts, so the figure strikes something
    // visible.
    if (const Ref<RockBlock> rock = Blocks::GetBlock<RockBlock>(blockGroup)) rock->SetIsVisible(true);
    if (avatar) {
        const float width = ground && ground->grid ? ground->grid->BlockSize().x : 1;
        co_await avatar->HitObstacle(blockGroup, width, ground ? ground->ItemBlockColor : Color::WHITE);
    }
    isDigging = false;
}

Routine BlockDigger::ProcessDiggingSteps(std::vector<Ref<DiggableBlock>> blocksToDig, Vec3 positionOffset,
                                         float duration, bool moveObjects) {
    std::vector<Vec3> from;
    // An empty entry gets a placeholder, which keeps the indices of both lists in line.
    for (const Ref<Transform>& movable : movableObjects)
        from.push_back(movable ? movable->Position() : Vec3(0));
    // Positions are computed from the starting points and not from the last frame, so no error
    // adds up and progress 1 lands exactly one offset further on. The lambda owns copies of the
    // lists. With moveObjects off, the blocks are still wiped away but nothing slides.
    const auto step = [this, blocksToDig, positionOffset, moveObjects, from](float progress) {
        for (const Ref<DiggableBlock>& block : blocksToDig)
            if (block) block->SetDiggingProgress(progress);
        if (!moveObjects) return;
        // Both sizes are tested because movableObjects is a public list that can change while the
        // tween runs.
        for (std::size_t i = 0; i < movableObjects.size() && i < from.size(); ++i)
            if (movableObjects[i])
                movableObjects[i]->SetPosition(Math::Lerp(from[i], from[i] + positionOffset, progress));
    };
    const Tween tween = TweenNumber(this, 0, 1, duration, step);
    while (tween.IsRunning())
        co_await NextFrame();
}

}
