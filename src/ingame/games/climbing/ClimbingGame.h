#pragma once

#include "core/sound/BaseSoundEngine.h"
#include "engine/animation/AnimatorController.h"
#include "ingame/level/BaseTrialGame.h"

#include <array>

namespace WendraGame {
class MersenneTwister;
class SegmentedBackground;
class SkinnedMeshRenderer;
}

namespace WendraGame::climbinggame {

class Climber;
class ClimbTrialObject;

/// A robot climbs an endless rock wall with the child on its back. Each trial puts the answers on stones in a ring
/// around the middle of the screen; a right stone shrinks away and a limb grabs the rock behind it, and a trial won at
/// the first try makes the robot climb three moves, with the camera following. A wrong stone cracks and falls. Rocks
/// and obstacles that drop below the camera come up again above it. At the end the robot reaches the cliff top and
/// flies off with wings, or, after a poor result, the child is bored.
class ClimbingGame : public BaseTrialGame {
public:
    static constexpr float OBSTACLE_SPACING = 15.0f;
    static constexpr std::array<glm::ivec2, 4> quadrantDirections{{{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};
    static constexpr float SUCCESS_SHARE = 0.7f;

    static void Describe(Description<ClimbingGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    void ResetTrialItemAfterDelay(Ref<SceneObject> item, float delay) override;

    void ItemSelected(Ref<BaseTrialObject> item, bool correct);
    Routine ClimbRoutine(int quadrant, int repeats, bool waitForCamera, float climbDelay, float climbWait);

    // ClimbingWall.cpp
    /// Rock templates cycle, from `templateOffset` on; a seeded rock gets an offset from `rand`.
    Ref<SceneObject> SpawnRock(int x, int y, MersenneTwister* rand, int templateOffset);
    Ref<SceneObject> FindNearestRockInQuadrant(Vec3 monkeyPos, int dirX, int dirY, float minY,
                                               Ref<Transform> avoidRock) const;
    /// 0 to 3; straight above or to the right counts as positive.
    static int FindQuadrantForPos(Vec3 monkeyPos, Vec3 targetPos);
    /// The key of a cell in the set of those that seeded rocks have taken.
    int CellKey(int x, int y) const { return x + rockAreaWidth + 2 * y * rockAreaWidth; }
    void BuildWall();
    void RecycleWall(float cameraY);

    float RoboWingsShut() const;
    void SetRoboWingsShut(float value);
    /// Where the camera's view meets the wall, top left.
    Vec3 ScreenTopLeft() const { return screenTopLeft; }

    Ref<Climber> monkeyRobot;
    Ref<Transform> floorObj;
    Ref<SceneObject> cliffTop;
    Ref<Transform> petTopPos;
    Ref<Transform> petSpawner;
    Ref<Transform> sunLight;
    std::vector<AudioClipPtr> rockBreakingSounds;
    Ref<SegmentedBackground> backgroundSegments;
    bool animateEndingClimbWithTween = false;
    Ref<SceneObject> cloudSystem;
    std::vector<Ref<SceneObject>> rockTemplates;
    Ref<Transform> rocksHolder;
    int rockAmount = 20;
    int rockAreaWidth = 2;
    int rockAreaHeight = 2;
    float rockPosVariance = 0;
    int rockPatternSeed = 0;
    std::vector<Ref<SceneObject>> obstacleTemplates;
    Ref<Transform> obstacleHolder;
    std::vector<Ref<SceneObject>> rocks;
    std::vector<Ref<SceneObject>> obstacles;
    std::vector<Ref<ClimbTrialObject>> trialObjects;
    Ref<Camera> mainCam;
    float cameraVelocity = 0;
    float cameraTrackingSmooth = 0.2f;
    bool cameraFollowsPlayer = true;
    int correctReactionIndex = 0;
    Ref<SkinnedMeshRenderer> roboWingsMesh;

private:
    void StartGame() override;
    void UpdateGame() override;
    Routine PlayEndingAnimationRoutine() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    void FindRoboWings();
    void FinishOpening(float smoothing);
    void UpdateScreenCorner();
    /// The height nearest to `height` from which the camera sees the wall on whole pixels of the view, two at a time:
    /// while it drifts after the hovering climber by a fraction of a pixel a frame, the whole view then moves in steps
    /// of two pixels, the wall, the rocks and the stones together, as the wall's picture does.
    float OnWallPixels(float height) const;
    std::vector<Ref<SceneObject>> CandidateRocks(float left, float top, float right, float bottom) const;
    bool Blocked(Vec2 cell) const;
    void Cheer();
    void AvatarLooksAt(Vec3 position) const;

    // ClimbingEnding.cpp
    Routine SuccessEnding();
    Routine FailureEnding();
    Routine ReachTheCliff(float cliffY);

    Vec3 screenTopLeft{0};
    /// Where the camera's damping has taken it, and where it is shown from, on whole pixels of the wall.
    float cameraHeight = 0;
    float shownHeight = Math::INFINITE;
};

}
