#include "ingame/games/hurdling/HurdlingGame.h"

#include "adaptation/Trial.h"
#include "avatar/NPCAvatar.h"
#include "avatar/motion/AnimatorLookAtTarget.h"
#include "core/sound/SoundEngine.h"
#include "core/util/ColorExtensions.h"
#include "economy/cards/ColorsMap.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/timing/Countdown.h"
#include "ingame/timing/HourGlass.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/visuals/effects/ParticleHelpers.h"

namespace WendraGame {

WENDRA_COMPONENT(HurdlingGame);
WENDRA_COMPONENT(HurdlingTrialBehaviour);
WENDRA_COMPONENT(FieldScenery);

namespace {

constexpr int OPPONENT_COUNT = 3;
constexpr int LANES = 4;
constexpr int ROWS = 3;
/// How far behind the camera a row of hurdles goes before it is moved to the front.
constexpr float ROW_BEHIND_CAMERA = 12;
constexpr float MAX_RACE_STEP = 0.1f;
/// At or below this speed of the race, the figures are posed on the frame pacer's calm beat, ten times a second: at a
/// third of the full speed their hands step there as far as they do at full speed on each steady beat.
constexpr float SLOW_POSE_TIME_SCALE = 1.0f / 3;
/// The share of the physics world's fixed step by which the race steps it, so that hurdles fall smoothly when slowed.
constexpr float PHYSICS_STEP_SHARE = 0.15f;
/// Degrees a second by which the winner turns about in its joy.
constexpr float WINNER_TURN_SPEED = 90;
constexpr float ENDING_MOVE_SECONDS = 5;

}

void HurdlingGame::Describe(Description<HurdlingGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("raceTimer", &HurdlingGame::raceTimer);
    d.Field("trackLines", &HurdlingGame::trackLines);
    d.Field("countdown", &HurdlingGame::countdown);
    d.Field("finishLine", &HurdlingGame::finishLine);
    d.Field("petSpawner", &HurdlingGame::petSpawner);
    d.Field("trackCamera", &HurdlingGame::trackCamera);
    d.Field("cameraOffset", &HurdlingGame::cameraOffset);
    d.Field("cameraTrackingSmooth", &HurdlingGame::cameraTrackingSmooth);
    d.Field("hurdlePrefab", &HurdlingGame::hurdlePrefab);
    d.Field("hurdleStartZ", &HurdlingGame::hurdleStartZ);
    d.Field("hurdleSpacing", &HurdlingGame::hurdleSpacing);
    d.Field("trackWidth", &HurdlingGame::trackWidth);
    d.Field("hurdlesHolder", &HurdlingGame::hurdlesHolder);
    d.Field("runnersHolder", &HurdlingGame::runnersHolder);
    d.Field("opponentPrefab", &HurdlingGame::opponentPrefab);
    d.Field("opponentSkinColors", &HurdlingGame::opponentSkinColors);
    d.Field("opponentHairColors", &HurdlingGame::opponentHairColors);
    d.Field("opponentClothesColors", &HurdlingGame::opponentClothesColors);
    d.Field("opponentPantsColors", &HurdlingGame::opponentPantsColors);
    d.Field("opponentItems", &HurdlingGame::opponentItems);
    d.Field("opponentShoes", &HurdlingGame::opponentShoes);
    d.Field("boyHairItems", &HurdlingGame::boyHairItems);
    d.Field("girlHairItems", &HurdlingGame::girlHairItems);
    d.Field("startPistolSound", &HurdlingGame::startPistolSound);
    d.Field("endingCheers", &HurdlingGame::endingCheers);
}

std::shared_ptr<GameLevel> HurdlingGame::GetLevelForTesting() {
    const auto level = std::make_shared<GameLevel>("HurdlingGame-Timed");
    level->adaptationSettings().adaptation = AdaptationType::PseudoRandomAdaptation;
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->contentRawData = {"A", "E", "I", "U"};
    ApplyFeedbackTestSettings(*level);
    return level;
}

Vec3 HurdlingGame::PlayerPos() const {
    const Ref<SceneObject> avatar = sceneAvatar();
    return avatar ? avatar->transform->Position() : Vec3(0);
}

Vec3 HurdlingGame::FinishLinePos() const {
    return finishLine ? finishLine->transform->Position() : Vec3(0);
}

void HurdlingGame::SetWinner(Ref<Runner> runner) {
    winner = runner;
    for (const Ref<Runner>& other : runners)
        if (other != runner) other->FinishOffset *= 0.4f;
}

void HurdlingGame::SetUpGame() {
    particleManager = ParticleSystemManager::Instance();
    CreateOpponents();
    LevelResultEvent().AddUnique(this, &HurdlingGame::OnLevelEndedWithResult);
}

void HurdlingGame::CreateOpponents() {
    const Ref<SceneObject> avatar = sceneAvatar();
    const Ref<Runner> player = avatar ? avatar->GetComponent<Runner>() : Ref<Runner>();
    if (!player) throw InvalidOperationException("The hurdle race needs the child's figure with a Runner");
    player->SpeedMul = 1.8f;
    player->Index = 0;
    player->GameModule = this;
    runners = {player};

    opponentPrefab->SetActive(false);
    std::vector<Color> eyeColors;
    for (const ColorCardInfo& color : ColorsMap::Instance().GetColors(ColorUnlockType::Eyes, true))
        eyeColors.push_back(ColorExtensions::ARGBUIntToColor(color.colorARGB));

    float z = hurdleStartZ + trackWidth;
    for (int i = 0; i < OPPONENT_COUNT; ++i) {
        const Ref<SceneObject> copy = Clone(opponentPrefab, runnersHolder);
        copy->transform->SetPosition({player->transform->Position().x, 0, z});
        copy->transform->SetRotation(opponentPrefab->transform->Rotation());
        const Ref<Runner> runner = copy->GetComponent<Runner>();
        runner->Index = static_cast<int>(runners.size());
        runner->SpeedMul = Random::Range(1.7f, 1.9f);
        runner->GameModule = this;
        runners.push_back(runner);
        if (const Ref<NPCAvatarSettings> settings = copy->GetComponent<NPCAvatarSettings>())
            DressOpponent(*settings, eyeColors);
        copy->SetActive(true);
        z += trackWidth;
    }
    opponentPrefab->SetActive(true);
}

void HurdlingGame::DressOpponent(NPCAvatarSettings& settings, const std::vector<Color>& eyeColors) {
    const bool girl = Random::Value() >= 0.5f;
    settings.SetGender(girl ? Gender::girl : Gender::boy);
    settings.SetSkinColor(PickColor(opponentSkinColors));
    settings.SetHairColor(PickColor(opponentHairColors));
    settings.SetClothesColor(PickColor(opponentClothesColors));
    settings.SetPantsColor(PickColor(opponentPantsColors));
    if (!eyeColors.empty()) settings.SetEyeColor(Random::Pick(eyeColors));
    settings.SetHeadModel(static_cast<HeadModel>(Random::Range(0, NPCAvatarSettings::NUM_HEADS)));
    settings.SetEarsModel(static_cast<EarModel>(Random::Range(0, NPCAvatarSettings::NUM_EARS)));
    settings.SetEyeBrowsModel(static_cast<EyeBrowModel>(Random::Range(0, NPCAvatarSettings::NUM_EYEBROWS)));
    if (Random::Value() > 0.25f) WearRandomItem(settings, girl ? girlHairItems : boyHairItems, true);
    const int itemCount = Random::Range(3, 5);
    for (int i = 0; i < itemCount; ++i)
        WearRandomItem(settings, opponentItems, true);
    WearRandomItem(settings, opponentShoes, false);
}

Color HurdlingGame::PickColor(std::vector<Color>& colors) {
    if (colors.empty()) return Color::WHITE;
    const int index = Random::Index(colors.size());
    const Color color = colors[index];
    colors.erase(colors.begin() + index);
    return color;
}

void HurdlingGame::WearRandomItem(NPCAvatarSettings& settings, std::vector<int32_t>& items, bool dontReuse) {
    if (items.empty()) return;
    const int index = Random::Index(items.size());
    settings.GetEquippedItems().push_back(items[index]);
    if (dontReuse) items.erase(items.begin() + index);
}

void HurdlingGame::StartGame() {
    PlayLevelInstructionsThen(0.2f, [this] { ScheduleStartRace(); });
    if (raceTimer) raceTimer->sceneObject->SetActive(false);
    currentHurdlePos = PlayerPos().x + hurdleSpacing;
    for (int row = 0; row < ROWS; ++row)
        AddHurdles();
    Physics::autoSimulation = false;
}

void HurdlingGame::AddHurdles() {
    std::vector<Ref<Hurdle>> row;
    row.reserve(LANES);
    for (int lane = 0; lane < LANES; ++lane) {
        const Ref<SceneObject> copy = Clone(hurdlePrefab, hurdlesHolder);
        copy->transform->SetPosition({currentHurdlePos, 0, hurdleStartZ + static_cast<float>(lane) * trackWidth});
        copy->transform->SetRotation(hurdlePrefab->transform->Rotation());
        copy->SetActive(true);
        const Ref<Hurdle> hurdle = copy->GetComponent<Hurdle>();
        hurdle->Index = lane;
        hurdle->OrigPosition = copy->transform->Position();
        hurdles.push_back(hurdle);
        row.push_back(hurdle);
    }
    for (const Ref<Hurdle>& hurdle : row)
        hurdle->HurdleSet = row;
    currentHurdlePos += hurdleSpacing;
}

void HurdlingGame::ScheduleStartRace() {
    EventScheduler::Instance()->ScheduleWeakEvent(
        this,
        [this] {
            if (countdown) countdown->Activate(true);
        },
        1);
    const float countdownTime = countdown ? countdown->countdownTime : 0;
    EventScheduler::Instance()->ScheduleWeakEvent(this, [this] { StartRace(); }, countdownTime + 1);
}

void HurdlingGame::StartRace() {
    if (levelEnded()) return;
    NeedToGenerateTrial = true;
    if (countdown) countdown->sceneObject->SetActive(false);
    if (raceTimer) {
        raceTimer->sceneObject->SetActive(true);
        raceTimer->StartTimer();
    }
    raceState = RaceState::Running;
    for (const Ref<Runner>& runner : runners) {
        runner->State = RunnerState::Running;
        runner->ShowRunning(true);
    }
    if (startPistolSound) SoundEngine::Instance()->Play(startPistolSound, 1, 1);
}

void HurdlingGame::UpdateGame() {
    const float dt = std::min(MAX_RACE_STEP, Time::deltaTime);
    const float target = raceState == RaceState::InTrial ? BULLET_TIME_SCALE : 1;
    currentBulletTime = std::clamp(currentBulletTime + dt * (target - currentBulletTime) * 3, BULLET_TIME_SCALE, 1.0f);
    if (particleManager) particleManager->SetSimulationSpeed(currentBulletTime);

    // The figures are posed on the beat on which the frame pacer shows steady motion, thirty times a second. Their
    // hands swing faster than steady motion at full speed, and posed in every frame they would have the whole race
    // drawn anew in every frame rather than on that beat with the runners, the hurdles and the field going by. In slow
    // motion most of a figure moves calmly, under a few pixels a pose, and the pacer shows calm motion only on its calm
    // beat, ten times a second: so there the figures are posed on that beat, with the clock and the hourglass, and
    // each pose is shown whole as it comes. Posed on every other steady beat instead, fifteen times a second, the calm
    // part of a pose would wait for the next calm beat, and the group be drawn three times in each two tenths of a
    // second rather than twice, its hands stepping as far in the longest of those gaps.
    const bool slow = currentBulletTime <= SLOW_POSE_TIME_SCALE;
    const double now = Engine::PresentationTime();
    const std::int64_t beat = slow ? PictureProbe::BeatAt(now) : PictureProbe::SteadyBeatAt(now);
    const bool pose = beat != std::exchange(posedBeat, beat);
    if (raceTimer) {
        raceTimer->CustomDeltaTime = dt * currentBulletTime;
        raceTimer->onCalmBeat = slow;
    }
    if (hourGlass()) hourGlass()->onCalmBeat = slow;
    unsteppedRace += dt * currentBulletTime;
    // The race goes on only with the poses: the runners, the hurdles falling and the camera following then all move
    // on the frames on which the figures are drawn anew anyway. Stepped in every frame, in slow motion the runners
    // would drift against the camera and the field by a calm step between poses, and have the group drawn anew for it;
    // at full speed a hurdle knocked over or a burst of dust between two beats would be shown at once, in a frame of
    // its own, and the race drawn again on the beat.
    if (!pose) {
        for (const Ref<Runner>& runner : runners)
            if (runner) runner->Hold(currentBulletTime);
        return;
    }
    const float raceDt = std::exchange(unsteppedRace, 0.0f);

    StepPhysics(raceDt);
    for (const Ref<Hurdle>& hurdle : hurdles)
        if (hurdle) hurdle->UpdateHurdle(raceDt);
    for (const Ref<Runner>& runner : runners)
        if (runner) runner->UpdateRunner(raceDt, hurdles, currentBulletTime);

    RecycleRows();
    UpdateFinish(raceDt);
    UpdateCamera(raceDt);

    if (petSpawner && petSpawner->ActiveInHierarchy()) {
        const Vec3 toPlayer = PlayerPos() - petSpawner->transform->Position();
        if (toPlayer.x != 0 || toPlayer.z != 0)
            petSpawner->transform->SetRotation(Math::LookRotation({toPlayer.x, 0, toPlayer.z}));
    }
}

void HurdlingGame::StepPhysics(float raceDt) {
    if (Physics::autoSimulation) return;
    physicsTime += raceDt;
    const float step = PHYSICS_STEP_SHARE * Time::fixedDeltaTime;
    while (physicsTime >= step) {
        physicsTime -= step;
        Physics::Simulate(step);
    }
}

void HurdlingGame::RecycleRows() {
    const int trialsLeft = trialCountBehaviour() ? trialCountBehaviour()->GetTrialsLeft(true) : 0;
    const float behind = trackCamera->transform->Position().x - ROW_BEHIND_CAMERA;
    for (size_t first = 0; first + LANES <= hurdles.size(); first += LANES) {
        const Ref<Hurdle>& lead = hurdles[first];
        if (!lead->sceneObject->ActiveSelf() || lead->transform->Position().x >= behind) continue;
        const bool moveOn = trialsLeft > 0 || raceState == RaceState::InTrial;
        for (const Ref<Hurdle>& hurdle : lead->HurdleSet) {
            if (moveOn) {
                const Vec3 at = hurdle->transform->Position();
                hurdle->transform->SetPosition({currentHurdlePos, at.y, at.z});
                hurdle->ResetHurdle();
            } else {
                hurdle->sceneObject->SetActive(false);
                hurdle->Ignore = true;
            }
        }
        if (moveOn) currentHurdlePos += hurdleSpacing;
    }
}

void HurdlingGame::UpdateFinish(float raceDt) {
    if (raceState == RaceState::Finished) {
        if (winner) winner->transform->Rotate({0, WINNER_TURN_SPEED * raceDt, 0});
        SetLevelAnimPlaying(false);
        return;
    }
    if (raceState != RaceState::Finishing) return;
    if (raceTimer && raceTimer->Enabled() && PlayerPos().x > FinishLinePos().x) raceTimer->StopTimer();
    const bool allStopped =
        std::ranges::all_of(runners, [](const Ref<Runner>& r) { return r->State == RunnerState::Stopped; });
    if (!allStopped) return;

    // Stopped, the winner turns to the camera and the others to the winner, and the ending's camera comes near: they
    // are shown as figures of their own height again.
    for (const Ref<Runner>& runner : runners)
        runner->ShowRunning(false);
    if (!winner) {
        Log::Error("Race winner should be decided by now!");
    } else {
        if (const Ref<Animator> animator = winner->GetAnimator()) animator->SetBool("Winner", true);
        winner->SetWinningExpression(trackCamera->transform);
        for (const Ref<Runner>& runner : runners) {
            if (runner == winner) continue;
            if (const Ref<Animator> animator = runner->GetAnimator()) animator->SetBool("Loser", true);
            runner->LookAtWinner(winner);
        }
    }
    raceState = RaceState::Finished;
    if (endingCheers) SoundEngine::Instance()->Play(endingCheers, 0.5f, 1);
}

void HurdlingGame::UpdateCamera(float dt) {
    if (!trackCamera || endingAnimPlaying) return;
    const Ref<Transform> camera = trackCamera->transform;
    Vec3 at = camera->Position();
    const float goal = PlayerPos().x + (raceState == RaceState::Waiting ? cameraOffset / 2 : cameraOffset);
    at.x = Math::SmoothDamp(at.x, goal, cameraVelocity, cameraTrackingSmooth, dt, 10000);
    camera->SetPosition(at);
    if (trackLines) {
        Vec3 lines = trackLines->transform->Position();
        lines.x = at.x;
        trackLines->transform->SetPosition(lines);
    }
}

std::optional<TrialItems> HurdlingGame::GenerateTrial() {
    NeedToGenerateTrial = false;
    SetTrialInstruction();
    trialItemFactory().As<PositioningItemFactory>()->GenerateLineTrial(*activeTrial(), 0,
                                                                       itemBehaviour()->ClickListener());
    PlayTrialInstruction(0, {}, false);
    return activeTrial()->items;
}

void HurdlingGame::PrepareFinishLine() {
    raceState = RaceState::Finishing;
    finishLine->SetActive(true);
    const Vec3 line = finishLine->transform->Position();
    finishLine->transform->SetPosition({currentHurdlePos, line.y, line.z});
    SetLevelAnimPlaying(true);
    if (petSpawner) {
        const Vec3 pet = petSpawner->transform->Position();
        petSpawner->transform->SetPosition({currentHurdlePos + 2, pet.y, pet.z});
    }
    cameraOffset *= 0.25f;

    for (const Ref<Hurdle>& hurdle : hurdles) {
        if (!hurdle->sceneObject->ActiveSelf()) continue;
        if (hurdle->transform->Position().x > currentHurdlePos - 0.1f) {
            hurdle->sceneObject->SetActive(false);
            hurdle->Ignore = true;
        }
    }

    if (wrongTrialsInLevel() == 0 && trialResult() == TrialResult::CorrectOnFirst) {
        PlayerMustWin = true;
        const float playerX = PlayerPos().x;
        const bool allBehind = std::ranges::none_of(
            runners, [&](const Ref<Runner>& r) { return !r->IsPlayer() && r->transform->Position().x > playerX; });
        for (const Ref<Runner>& runner : runners) {
            if (runner->IsPlayer()) {
                runner->Speed = allBehind ? 1.01f : 1.04f;
            } else {
                runner->SpeedMul = std::min(allBehind ? 1.7f : 1.5f, runner->SpeedMul);
                runner->Speed = std::min(runner->Speed, 1.0f);
            }
        }
    }
}

void HurdlingGame::OnLevelEndedWithResult(LevelResult result, LogEventParameters&) {
    if (result == LevelResult::Cheated) abortLevelEndAnimation = true;
}

Routine HurdlingGame::PlayEndingAnimationRoutine() {
    Physics::autoSimulation = true;
    if (levelWasSkipped() || abortLevelEndAnimation) co_return;
    co_await While([this] { return levelAnimPlaying(); });
    if (abortLevelEndAnimation || !winner || !trackCamera) co_return;

    endingAnimPlaying = true;
    const Ref<Transform> camera = trackCamera->transform;
    const Vec3 from = camera->Position();
    TweenPosition(camera, {PlayerPos().x + 0.5f, from.y - 2, from.z + 2.5f}, ENDING_MOVE_SECONDS)
        .Ease(Ease::CubicInOut);
    const Vec3 angles = camera->LocalEulerAngles();
    TweenLocalRotation(camera, {angles.x - 4.5f, angles.y, angles.z}, ENDING_MOVE_SECONDS)
        .Delay(0.5f)
        .Ease(Ease::CubicInOut);
    co_await Seconds(4);
    if (levelSounds().victoryMusic && winner->IsPlayer())
        SoundEngine::Instance()->Play(levelSounds().victoryMusic, 0.3f, 1);
    co_await Seconds(2);
}

void HurdlingGame::TearDownGame() {
    Physics::autoSimulation = true;
}

void FieldScenery::Describe(Description<FieldScenery>& d) {
    d.Field("view", &FieldScenery::view);
    d.Field("margin", &FieldScenery::margin);
}

void FieldScenery::OnStart() {
    if (!view) return;
    std::vector<BoundingSphere> spheres;
    for (const Ref<SceneObject>& piece : sceneObject->Children()) {
        std::optional<Bounds> bounds;
        for (const Ref<Renderer>& renderer : piece->GetComponentsInChildren<Renderer>()) {
            if (bounds)
                bounds->Encapsulate(renderer->WorldBounds());
            else
                bounds = renderer->WorldBounds();
        }
        if (!bounds) continue;
        pieces.push_back(piece);
        spheres.push_back({bounds->center, glm::length(bounds->Extents()) + margin});
    }
    visibility = std::make_unique<SphereVisibility>(view);
    visibility->SetBoundingSpheres(spheres);
    visibility->onStateChanged = Bind(this, &FieldScenery::Show);
    // The service reports only what comes into view, before the first frame is drawn.
    for (const Ref<SceneObject>& piece : pieces)
        piece->SetActive(false);
}

void FieldScenery::OnDestroy() {
    visibility.reset();
}

void FieldScenery::Show(const SphereVisibilityChange& change) {
    if (const Ref<SceneObject>& piece = pieces[change.index]) piece->SetActive(change.isVisible);
}

void HurdlingTrialBehaviour::Describe(Description<HurdlingTrialBehaviour>& d) {
    d.Base<BaseTrialBehaviour>();
}

void HurdlingTrialBehaviour::OnCreate() {
    BaseTrialBehaviour::OnCreate();
    gameModule = baseModule.As<HurdlingGame>();
}

void HurdlingTrialBehaviour::TrialFinished(float) {
    // The child's runner starts the next trial at its next hurdle, so none is scheduled here.
    if (gameModule && gameModule->raceState == RaceState::InTrial) {
        if (gameModule->trialCountBehaviour()->GetTrialsLeft(true) < 1) {
            gameModule->PrepareFinishLine();
        } else {
            gameModule->raceState = RaceState::Running;
            gameModule->NeedToGenerateTrial = true;
        }
    }
    SetTrialState(TrialState::Finished);
}

}
