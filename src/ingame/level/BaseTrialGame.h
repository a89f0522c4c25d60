#pragma once

#include "adaptation/AdaptationBase.h"
#include "content/params/ModuleParams.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Shared.h"
#include "ingame/TrialResult.h"
#include "ingame/background/BackgroundScene.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/level/LevelCards.h"
#include "ingame/level/LevelSounds.h"
#include "ingame/level/SpeedClicking.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "player/logs/LogEventParameter.h"
#include "shell/GameModule.h"
#include "shell/SceneName.h"

namespace WendraGame {

class Animator;
class BaseAvatarExpressions;
class Camera;
class CoinCollector;
class FullScreenLoadAnim;
class HighlightPool;
class HourGlass;
class ItemParticles;
class LevelSummaryBase;
struct LevelResultStats;
class MiniLogger;
class PlayerAvatar;
class Robot;
class ScenePositions;
class ScoreBarSystem;
class TrialTimeCounter;
class Wisp;

/// A level goes through the first four in order. Aborted follows None or Running, and is final.
WENDRA_ENUM(LevelState, int32_t, None, Running, Ending, StartingReward, Aborted);
/// How the level's log says that it ended.
WENDRA_ENUM(LevelEndType, int32_t, Finished, Cheated, Aborted, AppQuit);

/// The base of every mini-game. It plays one level in its scene, from the instructions to the reward, and is the hub
/// through which the game's behaviours reach the level, the adaptation and one another. docs/adding-a-game.md shows how
/// to write one.
///
/// A game must implement GetLevelForTesting and GenerateTrial. Unless it has background scenes, its OnStart calls this
/// class's and then PlayLevelInstructionsAndStartTrial. Whatever else it overrides calls this class's version too,
/// unless the comment says that it may be replaced.
///
///     OnCreate        takes the level and builds its machinery; the component is then disabled
///     StartLevel      a frame later, or when the background scene is in; the component is enabled
///     OnStart         the level's user interface
///     instructions
///     trials          run by BaseTrialBehaviour and answered through BaseItemBehaviour; after each, CheckToEndLevel
///     EndLevel        passes or fails the level and records it; then PlayEndingAnimationRoutine and the summary
///     StartReward     credits the coins and leaves the scene
class BaseTrialGame : public GameModule {
public:
    /// What an answer shows besides its sound.
    struct Reaction {
        bool highlight = true;
        Vec3 highlightOffset{0};
        /// The avatar looks glad or sorry.
        bool changeExpression = true;
    };

    static void Describe(Description<BaseTrialGame>& d);

    BaseTrialGame();
    ~BaseTrialGame() override;

    // The level.

    const LevelSettings& levelSettings() const { return *currentLevel->settings; }

    template <class T>
    auto GetModuleParam(ParamKey key, T defaultValue) const {
        return levelSettings().moduleSettings.GetModuleParam(key, defaultValue);
    }

    LevelState levelState() const { return state; }
    /// Throws after an abort. Any other change out of order is logged and carried out.
    void SetLevelState(LevelState value);
    bool levelStarted() const { return state != LevelState::None; }
    bool levelEnded() const { return state > LevelState::Running; }

    /// While true, no trial is started, made active or cancelled. A game may add its own reasons to be busy.
    virtual bool levelAnimPlaying() const { return cinematicPlaying; }
    void SetLevelAnimPlaying(bool value) { cinematicPlaying = value; }

    // Instructions and the stimulus.

    /// After `delay`, plays the level's instructions and then starts the first trial.
    virtual void PlayLevelInstructionsAndStartTrial(float delay);
    /// The listener is called when they have been heard or closed, or at once when there are none.
    void PlayLevelInstructions(DefaultDelegate listener);
    /// For GenerateTrial: a trial without a spoken instruction gets the sound of its first target.
    virtual void SetTrialInstruction();
    /// Speaks the trial's stimulus. The listener is called when it is over, or at once when there is none.
    virtual void PlayTrialInstruction(float delay = 0, SoundListener soundListener = {}, bool automaticRepeat = false);
    /// The replay button's click, which the level may ration.
    virtual void ReplayStimuli();
    /// The replay itself, also after a wrong answer. May be replaced.
    virtual void ReplayStimuliInternal() { PlayTrialInstruction(); }
    int ReplayedStimuliCountWithButtonClicks() const { return replayedStimuliWithSpeakerButtonCount; }

    // One trial.

    /// Builds the answer objects of `activeTrial` and returns the items that it shows. An empty list is a trial without
    /// items; no list at all skips the trial.
    virtual std::optional<TrialItems> GenerateTrial() = 0;
    /// Whether the items may take the font that the trial asks for.
    virtual bool SupportsCustomFonts() const { return true; }
    /// The skip button's action, in games that show one.
    virtual void SkipTrial() {}
    /// Ends a trial that was paused for too long.
    virtual void CancelTrial();
    bool CanCancelTrial() const;
    void ResetTrialValues();
    /// Whether the trial counts towards the level's result and moves the score bar: practice and repeats do not.
    bool IsCountedTrial() const;
    void UpdateTrialCounters();

    // Answers. Report each with UpdateTrialResult, and then CorrectClicked or WrongClicked.

    TrialResult trialResult() const { return result; }
    /// The result as it was before it was last set: Undetermined at a trial's first answer.
    TrialResult trialResultBefore() const { return resultBefore; }
    void SetTrialResult(TrialResult value);
    /// A right answer never undoes a wrong one.
    void UpdateTrialResult(bool answerWasCorrect);
    /// These count the answer and give its sound, particles, score and coins, as far as the level's feedback allows.
    /// The item may be empty.
    void CorrectClicked(Ref<SceneObject> item, int coinCount = 1) { CorrectClicked(item, coinCount, Reaction()); }
    void CorrectClicked(Ref<SceneObject> item, int coinCount, const Reaction& reaction);
    void WrongClicked(Ref<SceneObject> item) { WrongClicked(item, Reaction()); }
    void WrongClicked(Ref<SceneObject> item, const Reaction& reaction);
    /// Only a trial's first answer earns them, and only in a level that pays by the answer.
    void GiveCoinsForCoinsReward(int coinCount);

    // Answer objects. Each of the virtual ones may be replaced.

    /// A green or red burst on the item, or at the offset when there is no item; `particleSpray` adds a ring of stars.
    virtual void HighlightPoint(Ref<SceneObject> item, bool particleSpray, bool red, Vec3 positionOffset = Vec3(0));
    virtual void CreateHighlightParticles(Ref<SceneObject> item, Vec3 positionOffset);
    /// Makes the item unclickable and starts its ItemFadeOut, if it has one.
    virtual void FadeItem(Ref<SceneObject> item, bool destroy, float time, float wait);
    virtual void FadeAndResetTrialItem(Ref<SceneObject> item, bool destroy, float fadeTime, float waitTime);
    virtual void ResetTrialItemAfterDelay(Ref<SceneObject> item, float delay);
    /// Fades the trial's items away, the right ones last if `showCorrect`. Takes `delay`, or twice that after a
    /// mistake that the child was told of.
    virtual Routine HideTrialItemsAfterDelay(bool showCorrect, float delay);
    /// A copy of the factory's active objects without the hidden ones; empty without a factory.
    TrialObjects ShownTrialObjects() const;
    int GetActiveIngameObjectsCount() const { return static_cast<int>(ShownTrialObjects().size()); }
    bool HasIngameItems() const { return GetActiveIngameObjectsCount() > 0; }

    // The end of the level.

    /// After every trial: ends the level when it has no trials left or has been won early.
    virtual void CheckToEndLevel();
    /// Between trials: ends the level if its time is up, and returns whether it did.
    virtual bool CheckLevelTimeOut();
    /// Seconds of the level's time used so far.
    float TimeOutTime() const { return timeOutTimePrivate; }
    /// Decides and records the result, then plays the ending. Only subclasses have a use for `waitTime`.
    virtual void EndLevel(float waitTime = 0.5f);
    void EndAndFailLevel();
    /// With animations the level is judged as usual; without, it is passed and left at once.
    virtual void SkipLevel(bool playAnimations);
    /// Leaves without a result or a reward.
    void AbortLevel(bool startLevelSelector);
    /// Cuts the ending short and goes on to the reward.
    void ForceLevelEnd();
    /// Opens the pause menu; asked from within a menu, aborts the level.
    bool ExitModule() override;
    /// The music, the avatar's animation and the score bar's flourish. The animator may be empty.
    virtual void PlayVictorySequence(bool playMusic, Ref<Animator> avatarAnimator,
                                     const std::string& animationTriggerName, bool showLevelSummary);
    int CalculateCoinScore(bool levelPassed) const;
    /// Applies the edition's multiplier; at least 1.
    static int ConvertRewardCoins(int originalReward);
    /// Offers a message to the level's summary.
    void AddLevelFeedback(LevelFeedback feedback);
    bool HasFeedback(LevelFeedbackID type) const;

    // The scene.

    /// For a game without background scenes: shows the level's background, or else a random picture.
    void UseTemplateBackground();
    /// These two are empty in a scene without an object tagged "Player".
    Ref<PlayerAvatar> playerAvatar();
    Ref<BaseAvatarExpressions> PlayerAvatarExpressions();
    bool CanAutoPause() const override;

    // Developers' aids.

    /// Control and T. With Left Alt too it is a super skip, which passes the level with full marks.
    void DoLevelSkip(bool super);
    void ProcessModuleCheat() override { DoLevelSkip(false); }
    /// Control and I: names the right answers, and lets a wisp point at them.
    void ToggleTrialInfo(bool visible);
    void UpdateTrialInfo();
    Ref<Wisp> WispInstance() const;
    /// For when the right answer has moved or changed within a trial.
    void UpdateWisp();
    void SetTestRobotActive(bool active) override;
    /// Speeds the trial's speech up with the robot.
    void HandleAudioSpeed(bool robotActive);

    /// Raised once, in this order, however the level ends. A listener may add to the parameters.
    Event<LevelResult, LogEventParameters&> LevelResultEvent;
    Event<> LevelEndedEvent;
    /// Just before the level ends because its time is up.
    Event<> LevelTimeOutEvent;

    // Set up by OnCreate. The factory and the two behaviours are those on the game's object unless the scene names
    // others; a game may have no factory.
    Shared<GameLevel> currentLevel;
    Shared<AdaptationBase> adaptation;
    Ref<BaseItemFactory> trialItemFactory;
    Ref<BaseTrialBehaviour> trialBehaviour;
    Ref<BaseItemBehaviour> itemBehaviour;
    Ref<TrialCountBehaviour> trialCountBehaviour;
    /// Speaks the instructions and the stimuli; effects go to the global SoundEngine.
    Ref<BaseSoundEngine> trialSoundEngine;
    std::unique_ptr<TrialTimeCounter> trialTimeCounter;
    std::shared_ptr<LevelResultStats> resultStats;
    /// Empty unless the level's reward is CollectCoins.
    Ref<CoinCollector> coinCollector;

    // Set up by StartLevel and OnStart; each is empty in a level that does not use it.
    std::unique_ptr<MiniLogger> minilogger;
    std::unique_ptr<HourGlass> hourGlass;
    Ref<ScoreBarSystem> scoreBar;
    Ref<SceneObject> scoreBarObj;
    Ref<SceneObject> replayButton;

    /// Empty between trials.
    Shared<Trial> activeTrial;
    /// The trials finished so far, practice included.
    int trialNumber = 0;
    int correctAnswerClickedTimesOnTrial = 0;
    int wrongAnswerClickedTimesOnTrial = 0;
    /// Counted trials that were right at the first try, and all the others.
    int correctTrialsInLevel = 0;
    int wrongTrialsInLevel = 0;
    /// By the target's logging name.
    OrderedMap<std::string, int> itemMistakes;
    int coinsGiven = 0;
    /// Holds the level's clock, which also stands between trials and during practice.
    bool pauseTimeOutTimer = false;
    bool playingLevelInstructions = false;
    /// The level was skipped without animations.
    bool levelWasSkipped = false;
    LevelResult levelResult = LevelResult::Failed;

    // Set in the scene.
    /// One of these is loaded at random behind the game, and may move or replace the camera and move the avatar.
    BackgroundScene backgroundScenes = BackgroundScene::None;
    Ref<Camera> sceneCam;
    Ref<SceneObject> sceneAvatar;
    bool ignoreScenePositions = false;
    bool useBgroundExtraProps = true;
    bool useBGSceneBackgroundObject = true;
    LevelSounds levelSounds;
    LevelCards levelCards;
    /// The usual ones are made unless the scene has its own.
    Ref<HighlightPool> highlightPool;
    Ref<ItemParticles> itemParticles;
    /// Seconds between the clips of a stimulus.
    float timeBetweenItemSounds = 0.5f;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// The level to play when the scene is started directly. Pass it through ApplyFeedbackTestSettings.
    virtual std::shared_ptr<GameLevel> GetLevelForTesting() = 0;
    void ApplyFeedbackTestSettings(GameLevel& level) const;

    /// Inside OnCreate, before the behaviours are set up.
    virtual void InitItemFactory();
    /// Before OnStart; the scene is complete, with its background.
    virtual void StartLevel();
    /// When the curtain has lifted from a background scene. It starts the instructions, and may be replaced.
    virtual void BackgroundSceneLoaded() { PlayLevelInstructionsAndStartTrial(0.2f); }
    /// Makes the score bar anew.
    virtual void CreateIngameGUI();
    virtual void InitCardHolderPanel(PanelOrientation panelOrientation);
    /// Only in a level that has a pause time-out, as most have.
    virtual void OnPauseInternal(bool value, PauseCause cause) {}

    // Each of these may be replaced.
    /// The level's written instruction; empty for none.
    virtual std::string GetInstructionsText();
    /// Every frame while the level runs.
    virtual void HandleKeyboardInput();
    virtual void HandleAutomatedRepeat();
    /// As a trial ends.
    virtual void UpdateScoreBar();
    /// At every wrong answer: counts the first one of a trial against the trial's target.
    virtual void RecordItemMistake();
    virtual std::string GetTrialInfoString();
    /// The game's own ending, before the summary. Here the avatar dances, if there is one.
    virtual Routine PlayEndingAnimationRoutine();
    /// Credits the coins, queues the screens that follow and leaves the scene, once however often it is called.
    virtual void StartReward();

    /// These write to the level's log, in editions that keep full logs.
    static void LogLevelEvent(GameLogEventType type, LogEventParameters parameters = {});
    static void LogTrialEvent(GameLogEventType type, LogEventParameters parameters = {});

    /// The corner of the user interface that holds the score bar and the coin collector.
    Ref<SceneObject> rightLowerLayout;
    ScoreMeterType scoreMeterType = ScoreMeterType::GAME_DEFAULT;
    bool scoreBarIgnoresPracticeTrials = false;
    bool showLevelSummary = true;
    /// The figure that is shown while the level's instructions are spoken.
    std::string audioIndicatorResourcePath = "GUI/Pelican";
    Ref<SceneObject> audioIndicatorObject;
    bool enableAudioIndicatorInteraction = true;
    /// Says in the level's log how the result came about.
    LogEventParameters levelResultParams;
    /// The stimulus is repeated unasked once in a trial at most.
    bool replayedStimuli = false;
    float autoRepeatTimer = 0;
    int replayedStimuliWithSpeakerButtonCount = 0;

private:
    // BaseTrialGame.cpp
    void InitLevel();
    void InitBehaviours();
    void CreateCoinCollector();
    Routine LoadLevelSummaryRoutine();
    Routine DelayedEnable();
    bool LoadBackgroundScene();
    Routine LoadBackgroundSceneRoutine(std::string sceneName);
    void PlaceInBackground(const ScenePositions& placement);
    void LiftCurtain();

    // BaseTrialGameInterface.cpp
    void CreateHourGlass();
    void CreateAudioIndicator();
    void LoadItemSounds();
    void CreateSkipBehaviour();
    void CreateButtons();
    void LogLevelStart();

    // BaseTrialGameInstructions.cpp
    void LevelInstructionsOver();
    void BeginLevelInstructions();
    std::vector<AudioClipPtr> LoadInstructionClips() const;
    void ShowInstructionsMenu(const std::string& text, std::vector<AudioClipPtr> clips, DefaultDelegate listener);
    void ShowInstructionsBubble(const std::string& text, DefaultDelegate listener, bool closable);
    void InstructionSoundsPlayed(const DefaultDelegate& listener);
    bool ShouldRepeatLevelInstructions() const;
    void PlayStimulus(float delay, SoundListener soundListener, bool automaticRepeat);

    // BaseTrialGameTrials.cpp
    void TrialActiveListener();
    void TrialEndingListener();
    void TrialFinishedListener();
    void PostTrialFinishedListener();
    void RunLevelClock();
    void ForgiveSlowTrial();
    void OnPause(bool value, PauseCause cause);
    void CarryOutDelayedCancel();

    // BaseTrialGameAnswers.cpp
    float DetermineSpeedClicking(bool trialCorrect);
    bool CheckWrongAnswerSpeed();
    void TellScoreBar(const std::function<void(ScoreBarSystem&)>& tell);
    void ShowExpression(bool happy);

    // BaseTrialGameEnding.cpp
    bool ProcessLevelEnding();
    void ProcessSkipping();
    void AnnounceResult();
    void EndAdaptation();
    Routine EndLevelInternal();
    Routine ShowLevelSummaryRoutine();
    void StopSounds();
    void StopPlay();
    void Quit();

    // BaseTrialGameResult.cpp
    void JudgeLevel();
    void CheckPassCriteria();
    bool MeetsPassRule();
    bool CheckMaxMistakesPerItem(int limit);
    bool NeedTrainingLevel(bool passedLevel);
    void RecordPlayedLevel();
    void HandleSkipping();
    SceneName PayReward();
    void QueueFollowingScreens();

    LevelState state = LevelState::None;
    TrialResult result = TrialResult::Undetermined;
    TrialResult resultBefore = TrialResult::Undetermined;
    bool cinematicPlaying = false;
    bool trainingEnabled = false;
    bool levelNeedsToFail = false;
    bool superSkip = false;
    bool rewardGiven = false;
    bool delayedAutoTrialCancel = false;
    double levelStartedTime = 0;
    float timeOutTimePrivate = 0;
    /// The level's clock at the end of the previous trial.
    float previousTimeOutTime = 0;
    SpeedClickDetector speedClicks;
    int extraTrialsForSpeedClickersGiven = 0;

    Ref<FullScreenLoadAnim> loadAnim;
    Ref<SceneObject> levelInstructionsText;
    Ref<LevelSummaryBase> levelSummary;
    bool levelSummaryError = false;

    bool lookedForPlayer = false;
    Ref<PlayerAvatar> currentPlayerAvatar;
    Ref<BaseAvatarExpressions> playerAvatarExpressions;

    bool showTrialInfo = false;
    Ref<SceneObject> trialInfo;
    Ref<SceneObject> wispPrefab;
    Ref<SceneObject> trialInfoWisp;
    Ref<SceneObject> testRobotPrefab;
    Ref<Robot> testRobotInstance;
};

}
