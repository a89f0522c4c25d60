#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/visibility/SphereVisibility.h"
#include "ingame/games/hurdling/Runner.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class Camera;
class Countdown;
class NPCAvatarSettings;
class ParticleSystemManager;

WENDRA_ENUM(RaceState, int32_t, Waiting, Running, InTrial, Finishing, Finished);

/// A hurdle race along +x: the child's figure in lane 0 against three computer runners. A little before each of the
/// child's hurdles a trial starts and the whole race slows to a tenth while the child answers; a right first answer
/// makes the figure jump, anything else runs it into the hurdle. After the last trial the finish line is put ahead,
/// the runners run out and stop, the winner cheers and the camera closes in.
class HurdlingGame : public BaseTrialGame {
public:
    static constexpr float BULLET_TIME_SCALE = 0.1f;

    static void Describe(Description<HurdlingGame>& d);

    std::optional<TrialItems> GenerateTrial() override;

    Vec3 PlayerPos() const;
    Vec3 FinishLinePos() const;
    bool BulletTime() const { return raceState == RaceState::InTrial; }
    const Ref<Runner>& Winner() const { return winner; }
    /// The other runners brake sooner once somebody has won.
    void SetWinner(Ref<Runner> runner);
    void PrepareFinishLine();

    /// Picks a colour of the pool and takes it out; white when the pool is empty.
    static Color PickColor(std::vector<Color>& colors);
    /// Dresses the figure in an item of the pool, which it takes out unless the item may be worn twice.
    static void WearRandomItem(NPCAvatarSettings& settings, std::vector<int32_t>& items, bool dontReuse);

    RaceState raceState = RaceState::Waiting;
    std::vector<Ref<Runner>> runners;
    std::vector<Ref<Hurdle>> hurdles;
    float currentHurdlePos = 0;
    bool NeedToGenerateTrial = false;
    float currentBulletTime = 1;
    bool PlayerMustWin = false;
    float physicsTime = 0;
    bool endingAnimPlaying = false;
    bool abortLevelEndAnimation = false;

    // Set in the scene.
    Ref<RunningTimer> raceTimer;
    Ref<SceneObject> trackLines;
    Ref<Countdown> countdown;
    Ref<SceneObject> finishLine;
    Ref<SceneObject> petSpawner;
    Ref<Camera> trackCamera;
    float cameraOffset = 1;
    float cameraTrackingSmooth = 0.3f;
    float cameraVelocity = 0;
    Ref<SceneObject> hurdlePrefab;
    float hurdleStartZ = 0;
    float hurdleSpacing = 5;
    float trackWidth = 1;
    Ref<SceneObject> hurdlesHolder;
    Ref<SceneObject> runnersHolder;
    Ref<SceneObject> opponentPrefab;
    std::vector<Color> opponentSkinColors;
    std::vector<Color> opponentHairColors;
    std::vector<Color> opponentClothesColors;
    std::vector<Color> opponentPantsColors;
    std::vector<int32_t> opponentItems;
    std::vector<int32_t> opponentShoes;
    std::vector<int32_t> boyHairItems;
    std::vector<int32_t> girlHairItems;
    AudioClipPtr startPistolSound;
    AudioClipPtr endingCheers;

private:
    void SetUpGame() override;
    void StartGame() override;
    void UpdateGame() override;
    void TearDownGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    Routine PlayEndingAnimationRoutine() override;

    void CreateOpponents();
    void DressOpponent(NPCAvatarSettings& settings, const std::vector<Color>& eyeColors);
    void AddHurdles();
    void ScheduleStartRace();
    void StartRace();
    void StepPhysics(float raceDt);
    void RecycleRows();
    void UpdateFinish(float raceDt);
    void UpdateCamera(float dt);
    void OnLevelEndedWithResult(LevelResult result, LogEventParameters& parameters);

    Ref<Runner> winner;
    Ref<ParticleSystemManager> particleManager;
    /// The frame pacer's steady beat on which the figures were last posed.
    std::int64_t posedBeat = 0;
    /// The race's time that has passed since the race last went on.
    float unsteppedRace = 0;
};

/// The stands or trees along the race's field, the children of its object: each is switched on only while the camera
/// that follows the race can see it. The field is a hundred views long, and its spectators bob and its trees sway on
/// clips of their own, so only the few in view are animated and looked over for drawing in each frame.
class FieldScenery : public Component {
public:
    static void Describe(Description<FieldScenery>& d);

    Ref<Camera> view;
    /// Added to the radius of each piece's bounds, in units, so that its own motion stays within.
    float margin = 0.5f;

private:
    void OnStart() override;
    void OnDestroy() override;
    void Show(const SphereVisibilityChange& change);

    std::vector<Ref<SceneObject>> pieces;
    std::unique_ptr<SphereVisibility> visibility;
};

/// Lets the child's runner start each trial at its hurdle, and sends the race on, or to the finish, after it.
class HurdlingTrialBehaviour : public BaseTrialBehaviour {
public:
    static void Describe(Description<HurdlingTrialBehaviour>& d);

protected:
    void OnCreate() override;
    void TrialFinished(float timeBetweenTrials) override;

private:
    Ref<HurdlingGame> gameModule;
};

}
