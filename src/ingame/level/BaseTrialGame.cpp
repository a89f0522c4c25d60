// Setting a level up, from the creation of the game's object to StartLevel.
#include "ingame/level/BaseTrialGame.h"

#include "adaptation/AdaptationBase.h"
#include "content/params/ModuleParams.h"
#include "core/LaunchConfig.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "ingame/GameHandler.h"
#include "ingame/LevelResultStats.h"
#include "ingame/background/BackgroundSelector.h"
#include "ingame/items/effects/AnswerParticles.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/level/FeedbackTestSettings.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/logging/GameLogger.h"
#include "ingame/logging/MiniLogger.h"
#include "ingame/scorebar/CoinCollector.h"
#include "ingame/timing/HourGlass.h"
#include "ingame/timing/TrialTimeCounter.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "player/ModuleTime.h"
#include "player/PlayerHandler.h"
#include "shell/FullScreenLoadAnim.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "ui/layout/ScenePositions.h"

#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/lighting/LightmapManager.h"
#include <algorithm>
#include <array>
#include <span>

namespace WendraGame {
namespace {

// The empty name for other types is not requested for None, since InitLevel starts the loading
// only when a summary is wanted.
const char* SummaryTemplate(LevelSummaryType type) {
    switch (type) {
    case LevelSummaryType::Stars: return "LevelSummary";
    case LevelSummaryType::CorrectAndWrong: return "LevelSummaryCorrectAndWrong";
    case LevelSummaryType::StarsWithAvatar: return "LevelSummaryAvatar";
    default: return "";
    }
}

// The scale is left alone, so an avatar or camera that is moved keeps its size.
void CopyPose(const Transform& from, Transform& to) {
    to.SetPosition(from.Position());
    to.SetRotation(from.Rotation());
}

}

void BaseTrialGame::Describe(Description<BaseTrialGame>& d) {
    d.Base<GameModule>();
    d.Field("trialItemFactory", &BaseTrialGame::itemFactory);
    d.Field("trialBehaviour", &BaseTrialGame::trialStateMachine);
    d.Field("itemBehaviour", &BaseTrialGame::answerHandler);
    // Adds the listed scenes to the flags the game already has. Order and repeats make no
    // difference, and a list cannot take a flag away.
    d.Shorthand("backgroundScenes", [](BaseTrialGame& game, const DataNode& node, const ReadContext& context) {
        std::vector<BackgroundScene> scenes;
        Codec::Read(scenes, node, context);
        for (const BackgroundScene scene : scenes)
            game.backgroundSceneFlags |= scene;
    });
    d.Field("sceneCam", &BaseTrialGame::camera);
    d.Field("sceneAvatar", &BaseTrialGame::avatarObject);
    d.Field("ignoreScenePositions", &BaseTrialGame::ignoreScenePositions);
    d.Field("useBgroundExtraProps", &BaseTrialGame::useBgroundExtraProps);
    d.Field("useBGSceneBackgroundObject", &BaseTrialGame::useBGSceneBackgroundObject);
    d.Field("levelSounds", &BaseTrialGame::sounds);
    d.Field("levelCards", &BaseTrialGame::levelCards);
    d.Field("highlightPool", &BaseTrialGame::highlights);
    d.Field("itemParticles", &BaseTrialGame::itemParticles);
    d.Field("scoreBarIgnoresPracticeTrials", &BaseTrialGame::scoreBarIgnoresPracticeTrials);

    // The scene sets some fields of the game's parts under the game's own names.
    const auto partField = [&d]<class Part, class V>(std::string_view name, Part BaseTrialGame::* part,
                                                     V Part::* field) {
        // Both accessors hold the member pointers by value, because they are used after this
        // lambda has returned. Each access goes through the game to its part and then to the
        // field, as in game.instructions.replayButton.
        d.Property(
            name, [part, field](BaseTrialGame& game) { return game.*part.*field; },
            [part, field](BaseTrialGame& game, V value) { game.*part.*field = std::move(value); });
    };
    partField("replayButton", &BaseTrialGame::instructions, &InstructionPlayer::replayButton);
    partField("timeBetweenItemSounds", &BaseTrialGame::instructions, &InstructionPlayer::timeBetweenItemSounds);
    partField("audioIndicatorResourcePath", &BaseTrialGame::instructions,
              &InstructionPlayer::audioIndicatorResourcePath);
    partField("wispPrefab", &BaseTrialGame::aids, &DeveloperAids::wispPrefab);
    partField("testRobotPrefab", &BaseTrialGame::aids, &DeveloperAids::testRobotPrefab);
    d.Operation("ReplayStimuli", &BaseTrialGame::ReplayStimuli);
    d.Operation("SkipTrial", &BaseTrialGame::SkipTrial);
}

BaseTrialGame::BaseTrialGame() = default;

// Defined here, where the headers of MiniLogger and TrialTimeCounter are included, because a
// unique_ptr needs the complete type to destroy what it owns.
BaseTrialGame::~BaseTrialGame() = default;

// The expected order is None, Running, Ending, StartingReward. A step out of that order is logged
// but still takes effect; only a change after Aborted is refused, and that includes setting
// Aborted again.
void BaseTrialGame::SetLevelState(LevelState value) {
    if (state == LevelState::Aborted) throw InvalidOperationException("Cannot change state after abort");
    if (value == LevelState::StartingReward && state != LevelState::Ending)
        Log::Error("StartingReward must be called after Ending. Current state: {}", state);
    if (value == LevelState::Ending && state != LevelState::Running) Log::Error("Ending must be called after Running");
    if (value == LevelState::Running && state != LevelState::None) Log::Error("Running must be called after None");
    state = value;
}

void BaseTrialGame::OnCreate() {
    // A scene that is started by itself has no level yet, and InitLevel reads the current one, so
    // a test level has to be in place before it.
    if (!GameHandler::Instance().CurrentLevel) {
        Log::Info("No current level, starting level with test values");
        GameHandler::Instance().InitLevel(GetLevelForTesting());
    }
    InitLevel();
    SetUpGame();
}

void BaseTrialGame::OnDestroy() {
    TearDownGame();
    // When the program is closing, the Game may be gone before this object, so it is asked for
    // first. Lifting the pause keeps one made under this cause from outlasting the level.
    if (!Game::Exited() && Game::Instance()) {
        Game::Instance()->PauseEvent.Remove(this, &BaseTrialGame::OnPause);
        Game::SetPaused(false, PauseCause::game);
    }
}

void BaseTrialGame::ApplyFeedbackTestSettings(GameLevel& level) const {
    if (const Ref<FeedbackTestSettings> settings = GetComponent<FeedbackTestSettings>()) settings->ApplySettings(level);
}

void BaseTrialGame::AddTestLetters(GameLevel& level, int count) {
    static constexpr std::array FINNISH{"a", "i", "s", "u", "n", "e", "l", "o", "m", "t", "k", "r"};
    static constexpr std::array ENGLISH{"s", "a", "t", "p", "i", "n", "m", "d", "g", "o", "c", "k"};
    // Each language but Finnish gets the English letters.
    const bool finnish = LaunchConfig::Instance().Locale == LanguageCode::FI;
    const std::span<const char* const> letters = finnish ? std::span(FINNISH) : std::span(ENGLISH);
    level.settings->analysisSettings.contentType = ContentType::Letters;
    // The count is held between 1 and the length of the list: 0 gives one letter, 3 gives the
    // first three, and 20 gives all twelve.
    level.contentRawData.assign(letters.begin(), letters.begin() + std::clamp<int>(count, 1, std::ssize(letters)));
}

void BaseTrialGame::InitLevel() {
    // The game stays disabled during the set-up. DelayedEnable or LoadBackgroundSceneRoutine
    // enables it once StartLevel has run.
    SetEnabled(false);
    level = GameHandler::Instance().CurrentLevel;
    levelAdaptation = GameHandler::Instance().adaptation;

    rightLowerLayout = SceneObject::Find("rightlayout");
    // A missing layout does not stop the set-up.
    if (!rightLowerLayout) Log::Error("Could not find 'rightlayout', it should be in Level UI Holder/Canvas!");
    showLevelSummary = GetModuleParam(BaseModuleParams::ShowLevelSummary, true);
    speechEngine = Instantiate("TrialSoundEngine")->GetComponent<BaseSoundEngine>();
    countBehaviour = sceneObject->GetOrAddComponent<TrialCountBehaviour>();
    countBehaviour->Initialize();
    InitItemFactory();
    InitBehaviours();
    trialTimes = std::make_unique<TrialTimeCounter>();

    loadAnim = Tolvani::TolvaniInstance()->GetLoadingAnimation();
    loadAnim->ShowFully();
    // Holds the loading picture over the set-up until DelayedEnable or LiftCurtain allows it to
    // close.
    loadAnim->PreventShutting();
    // The summary loads alongside the rest, and the start of the level does not wait for it.
    if (showLevelSummary && GameSettings::rewardSettings.levelSummary != LevelSummaryType::None)
        StartRoutine(LoadLevelSummaryRoutine());
    // Comes before the coin collector is made, which takes its statistics from the judge.
    judge.Bind(level, levelAdaptation);
    if (levelAdaptation->GetRewardType() == RewardType::CollectCoins) CreateCoinCollector();
    // A false result means that no background scene is wanted, and only then does the level start
    // from here. Otherwise the loading routine starts it, or the level has been aborted.
    if (!LoadBackgroundScene()) StartRoutine(DelayedEnable());
}

void BaseTrialGame::InitItemFactory() {
    // A factory named by the scene wins over one on the game's own object. With neither, the field
    // stays empty.
    if (!itemFactory) itemFactory = GetComponent<BaseItemFactory>();
}

void BaseTrialGame::InitBehaviours() {
    // The behaviour named by the scene comes first, then one on this object, and last a plain
    // BaseTrialBehaviour that is added here. The item behaviour is found in the same way, so both
    // exist when this method ends.
    if (!trialStateMachine) trialStateMachine = GetComponent<BaseTrialBehaviour>();
    if (!trialStateMachine) {
        if (Game::IsDebugBuild) Log::Warning("No trial behaviour in {}, using BaseTrialBehaviour.", ClassName());
        trialStateMachine = sceneObject->AddComponent<BaseTrialBehaviour>();
    }
    trialStateMachine->Initialize(levelSettings().moduleSettings);
    TrialEvents& events = trialStateMachine->trialEvents;
    // AddUnique keeps a listener from being registered twice if the behaviours are set up again.
    events.TrialActiveEvent.AddUnique(this, &BaseTrialGame::TrialActiveListener);
    events.TrialEndingEvent.AddUnique(this, &BaseTrialGame::TrialEndingListener);
    events.TrialFinishedEvent.AddUnique(this, &BaseTrialGame::TrialFinishedListener);
    events.PostTrialFinishedEvent.AddUnique(this, &BaseTrialGame::PostTrialFinishedListener);

    if (!answerHandler) answerHandler = GetComponent<BaseItemBehaviour>();
    if (!answerHandler) {
        if (Game::IsDebugBuild) Log::Warning("No item behaviour in {}, using BaseItemBehaviour.", ClassName());
        answerHandler = sceneObject->AddComponent<BaseItemBehaviour>();
    }
}

TrialEvents& BaseTrialGame::trialEvents() const {
    // Usable only after InitBehaviours, since the pointer is not checked. The same holds for the
    // two accessors that follow.
    return trialStateMachine->trialEvents;
}

ItemEvents& BaseTrialGame::itemEvents() const {
    return answerHandler->itemEvents;
}

const TrialItems& BaseTrialGame::activeTrialItems() const {
    return trialStateMachine->activeTrialItems;
}

void BaseTrialGame::CreateCoinCollector() {
    coinCounter = Instantiate("CoinCollector", rightLowerLayout)->GetComponentInChildren<CoinCollector>();
    coinCounter->resultStats = judge.resultStats();
    // The parameter is text; when it cannot be read as a whole number, each answer is worth one
    // coin.
    coinCounter->coinsPerAnswer = Format::TryParseInt(levelSettings().rewardSettings.rewardParameter).value_or(1);
}

Routine BaseTrialGame::LoadLevelSummaryRoutine() {
    // Stays false while the template is loading, so a slow load is not taken for a failed one.
    levelSummaryError = false;
    const auto request = Resources::LoadTemplateAsync(SummaryTemplate(GameSettings::rewardSettings.levelSummary));
    co_await request;

    // Set until the summary is there, so that no failure, thrown or not, leaves the level's end waiting for it.
    levelSummaryError = true;
    if (!request.Result()) co_return Log::Error("Failed to load level summary prefab!");
    const Ref<SceneObject> levelSummaryObj = Clone(request.Result());
    // The copy is made early and kept out of sight.
    levelSummaryObj->SetActive(false);
    levelSummary = levelSummaryObj->GetComponent<LevelSummaryBase>();
    if (!levelSummary) co_return Log::Error("LevelSummary script not found in the summary prefab!");
    levelSummaryError = false;
    // Comes after the flag is cleared, so the summary counts as loaded whatever becomes of the
    // decoding.
    levelSummary->DecodePicturesAhead();
}

Routine BaseTrialGame::DelayedEnable() {
    // InitLevel starts this routine from inside OnCreate. The wait of a frame lets SetUpGame run
    // before StartLevel does.
    co_await NextFrame();
    if (loadAnim) {
        // Has to come before ShutDown, because InitLevel barred the animation from closing.
        loadAnim->AllowShutting();
        loadAnim->ShutDown();
    }
    StartLevel();
    SetEnabled(true);
}

// Returns true when the caller must not start the level itself, and that covers the case where no
// flagged scene exists and the level is aborted.
bool BaseTrialGame::LoadBackgroundScene() {
    std::vector<BackgroundScene> choices = BGScenesExtensions::GetFlaggedScenes(backgroundSceneFlags);
    if (choices.empty()) return false;

    while (!choices.empty()) {
        // A copy and not a reference, because std::erase below moves the elements while it
        // compares them with this value. Each failed round takes a scene out, so the loop ends: of
        // three flagged scenes with one missing, the pick falls on one of the other two.
        const BackgroundScene choice = Random::Pick(choices);
        if (Scenes::Exists(EnumName(choice))) {
            if (Game::IsDebugBuild) Log::Info("Load background scene {}", choice);
            StartRoutine(LoadBackgroundSceneRoutine(EnumName(choice)));
            return true;
        }
        Log::Error("Background scene {} not included!", choice);
        std::erase(choices, choice);
    }
    Log::Error("Could not load any background scene!");
    AbortLevel(true);
    return true;
}

Routine BaseTrialGame::LoadBackgroundSceneRoutine(std::string sceneName) {
    const SceneLoad load = Scenes::Load(sceneName, LoadMode::Additive);
    co_await load;
    // If the load fails, the active scene stays as it is and the level starts all the same.
    if (load.Result()) Scenes::SetActive(load.Result());

    const std::vector<Ref<ScenePositions>> placements = FindComponents<ScenePositions>();
    // Switches off the cameras and backgrounds of all placements first, so that afterwards only
    // those of the chosen one can come on.
    for (const Ref<ScenePositions>& placement : placements) {
        if (placement->sceneCamera) placement->sceneCamera->sceneObject->SetActive(false);
        if (placement->backgroundObject) placement->backgroundObject->SetActive(false);
    }
    if (!placements.empty()) {
        // When positions are ignored, the first placement serves only for its extra props, and its
        // camera and background stay off.
        const Ref<ScenePositions> placement = ignoreScenePositions ? placements.front() : Random::Pick(placements);
        if (placement->extraProps) placement->extraProps->SetActive(useBgroundExtraProps);
        if (!ignoreScenePositions) PlaceInBackground(*placement);
    }

    // The level starts while the loading animation still covers the screen, and the curtain is
    // lifted last.
    StartLevel();
    SetEnabled(true);
    LiftCurtain();
}

void BaseTrialGame::PlaceInBackground(const ScenePositions& placement) {
    if (avatarObject) {
        Transform& avatar = *avatarObject->transform;
        // The pose is set before the change of parent, which keeps it as it is in the world.
        CopyPose(*placement.avatarPos, avatar);
        if (placement.reparentAvatar) {
            avatarObject->SetParent(placement.avatarPos->sceneObject, Keep::WorldPose);
            // Uses the scale the avatar has under its new parent: 0.5 at a position scaled by 2
            // becomes 1.
            avatar.SetLocalScale(placement.avatarPos->LocalScale() * avatar.LocalScale());
        }
    }
    // LoadBackgroundSceneRoutine has switched this off, so here it comes back only if the game
    // wants it.
    if (placement.backgroundObject) placement.backgroundObject->SetActive(useBGSceneBackgroundObject);

    if (placement.sceneCamera) {
        placement.sceneCamera->sceneObject->SetActive(true);
        if (camera) camera->sceneObject->SetActive(false);
        // The game's camera now means the scene's own, so that CharacterOnScreen measures with the
        // one that is switched on. Without a scene camera, the game's camera is only moved, and
        // only if it is active.
        camera = placement.sceneCamera;
    } else if (camera && camera->sceneObject->ActiveSelf() && placement.cameraPos) {
        CopyPose(*placement.cameraPos, *camera->transform);
    }
}

std::optional<Rect> BaseTrialGame::CharacterOnScreen() const {
    // An avatar that is missing, or hidden by itself or a parent, has no rectangle.
    if (!avatarObject || !avatarObject->ActiveInHierarchy()) return std::nullopt;
    return GameObjectExtensions::GetScreenRect(avatarObject, camera ? *camera : *Camera::Main());
}

void BaseTrialGame::LiftCurtain() {
    // With no animation there is no fade to wait for, so the game is told at once.
    if (!loadAnim) return BackgroundSceneLoaded();
    // Set before FadeOut begins, so that the end of the fade cannot be missed.
    loadAnim->animDoneListener = Bind(this, [this] {
        loadAnim->animDoneListener = nullptr;
        BackgroundSceneLoaded();
        loadAnim->ShutDown();
    });
    loadAnim->AllowShutting();
    loadAnim->FadeOut();
}

void BaseTrialGame::UseTemplateBackground() {
    if (levelSettings().background.empty())
        BackgroundSelector::GenerateBackground();
    else
        BackgroundSelector::SelectBackground(levelSettings().background);
}

void BaseTrialGame::StartLevel() {
    SoundEngine::Instance()->StopAllSounds();
    Log::Info("Started level {}", level->FullName());
    // Started here and not in InitLevel, so the time spent loading the background is not counted.
    clock.Start();

    const LevelSettings& settings = levelSettings();
    // Demo levels write no mini log, even when such logs are switched on.
    if (GameSettings::logging.miniLogs && settings.analysisSettings.levelIntention != LevelIntention::DEMO) {
        miniLogger = std::make_unique<MiniLogger>();
        miniLogger->Initialize(ModuleTime::instance()->currentModuleStartTimeUnix);
    }
    skippedAtOnce = false;
    SetLevelState(LevelState::Running);
    judge.EnableTraining();
    trial = nullptr;
    levelAdaptation->predictedTrialCount = countBehaviour->GetTrialsLeft(true);

    if (const Ref<LightmapManager> lighting = FindComponent<LightmapManager>()) lighting->PrepareLevel();
    // One timeout above zero is enough: a level timeout of 0 with a trial timeout of 30 still
    // listens for pauses. OnDestroy removes the listener.
    if (settings.passSettings.levelPauseTimeout > 0 || settings.passSettings.trialPauseTimeout > 0)
        Game::Instance()->PauseEvent.AddUnique(this, &BaseTrialGame::OnPause);
    // Comes last, when the state is Running, the clock has started and any mini log is ready.
    PrepareLevel();
}

std::string BaseTrialGame::GetInstructionsText() {
    return levelAdaptation->GetInstructionsText().value_or("");
}

bool BaseTrialGame::CanAutoPause() const {
    // Speech that is playing holds off the automatic pause. Without a speech engine only the end
    // of the level does.
    return !levelEnded() && (!speechEngine || !speechEngine->IsPlaying());
}

void BaseTrialGame::LogLevelEvent(GameLogEventType type, LogEventParameters parameters) {
    // Without a logger the event is dropped, so callers need not ask whether one exists.
    // LogTrialEvent does the same.
    if (GameLogger::Exists()) GameLogger::Instance().LogLevelEvent(type, std::move(parameters));
}

void BaseTrialGame::LogTrialEvent(GameLogEventType type, LogEventParameters parameters) {
    if (GameLogger::Exists()) GameLogger::Instance().LogTrialEvent(type, std::move(parameters));
}

}
