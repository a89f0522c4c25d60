#pragma once

#include "adaptation/LevelFeedback.h"
#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "data/TrialResult.h"
#include "engine/base/Shared.h"
#include "engine/scene/Event.h"
#include "ingame/background/BackgroundScene.h"
#include "ingame/instructions/InstructionPlayer.h"
#include "ingame/level/DeveloperAids.h"
#include "ingame/level/LevelCards.h"
#include "ingame/level/LevelJudge.h"
#include "ingame/level/LevelSounds.h"
#include "ingame/timing/LevelClock.h"
#include "ingame/trial/TrialEvents.h"
#include "player/logs/LogEventParameter.h"
#include "shell/GameModule.h"

#include <optional>

namespace WendraGame {

class AdaptationBase;
class Animator;
class BaseAvatarExpressions;
class BaseItemBehaviour;
class BaseItemFactory;
class BaseTrialBehaviour;
class BaseTrialObject;
class Camera;
class CoinCollector;
class FullScreenLoadAnim;
class HighlightPool;
class HourGlass;
class ItemParticles;
class LevelSummaryBase;
class MiniLogger;
class PlayerAvatar;
class ScenePositions;
class ScoreBarSystem;
class TrialCountBehaviour;
class TrialTimeCounter;
class Wisp;
struct LevelResultStats;
enum class PauseCause : int32_t;

/// A level goes through the first four in order. Aborted follows None or Running, and is final.
WENDRA_ENUM(LevelState, int32_t, None, Running, Ending, StartingReward, Aborted);
/// How the level's log says that it ended.
WENDRA_ENUM(LevelEndType, int32_t, Finished, Cheated, Aborted, AppQuit);

/// The base of every mini-game. It plays one level in its scene, from the instructions to the reward, and is the hub
/// through which the game's behaviours reach the level, the adaptation and one another. docs/adding-a-game.md shows how
/// to write one. The course of a level, with the hook in which a game fills in its own part of each step:
///
///     OnCreate         takes the level and builds its machinery; the component is disabled  SetUpGame
///     StartLevel       a frame later, or once the background scene is in; the level runs    PrepareLevel
///     OnStart          builds the level's user interface                                    StartGame
///     every frame      the keys, the stimulus's repeat, the level's clock                   UpdateGame
///     every trial      BaseTrialBehaviour starts it, BaseItemBehaviour takes the answers    GenerateTrial
///     CheckToEndLevel  after a trial: no trials left, or the level won early                IsGameOver
///     EndLevel         passes or fails the level and records it, then the ending            PlayEndingAnimationRoutine
///     StartReward      after the summary: credits the coins and leaves the scene
///     OnDestroy        lets go of the pause                                                 TearDownGame
///
/// The base does its part of a step around the hook, so a hook never calls the base. A game without background
/// scenes begins the level in StartGame with PlayLevelInstructionsAndStartTrial. The level's clock, its instructions,
/// its score and the developers' aids are parts of their own (LevelClock, InstructionPlayer, LevelJudge,
/// DeveloperAids), which a game reaches only through the operations below.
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

    // The level and its machinery, all there once OnCreate has run. The factory and the two behaviours are those on
    // the game's object unless the scene names others; a game may have no factory.

    const Shared<GameLevel>& currentLevel() const { return level; }
    const LevelSettings& levelSettings() const { return *level->settings; }
    template <class T>
    auto GetModuleParam(ParamKey key, T defaultValue) const {
        return levelSettings().moduleSettings.GetModuleParam(key, defaultValue);
    }
    const Shared<AdaptationBase>& adaptation() const { return levelAdaptation; }
    const Ref<BaseItemFactory>& trialItemFactory() const { return itemFactory; }
    const Ref<BaseTrialBehaviour>& trialBehaviour() const { return trialStateMachine; }
    const Ref<BaseItemBehaviour>& itemBehaviour() const { return answerHandler; }
    /// The trial behaviour's events and those of the item behaviour, for whoever follows the trials.
    TrialEvents& trialEvents() const;
    ItemEvents& itemEvents() const;
    const Ref<TrialCountBehaviour>& trialCountBehaviour() const { return countBehaviour; }
    /// Speaks the instructions and the stimuli; effects go to the global SoundEngine.
    const Ref<BaseSoundEngine>& trialSoundEngine() const { return speechEngine; }
    TrialTimeCounter& trialTimeCounter() const { return *trialTimes; }
    /// Empty unless the edition keeps mini-logs and the level is no demonstration; made by StartLevel.
    MiniLogger* minilogger() const { return miniLogger.get(); }
    /// Empty in a level without a score bar; made by OnStart.
    const Ref<ScoreBarSystem>& scoreBar() const { return levelScoreBar; }
    const Ref<SceneObject>& scoreBarObj() const { return levelScoreBarObject; }
    /// Empty unless the level's reward is CollectCoins.
    const Ref<CoinCollector>& coinCollector() const { return coinCounter; }
    Ref<HighlightPool> highlightPool() const { return highlights; }
    const LevelSounds& levelSounds() const { return sounds; }
    /// For a game that plays an answer's sound itself, at a moment of its own, in place of the tap's.
    LevelSounds& levelSoundsForGame() { return sounds; }
    BackgroundScene backgroundScenes() const { return backgroundSceneFlags; }
    Ref<Camera> sceneCam() const { return camera; }
    /// The figure that a background scene may move.
    Ref<SceneObject> sceneAvatar() const { return avatarObject; }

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
    void PlayLevelInstructionsAndStartTrial(float delay) { instructions.PlayLevelInstructionsAndStartTrial(delay); }
    /// For a game that starts its own first trial: after `delay`, plays the level's instructions and then calls `then`.
    void PlayLevelInstructionsThen(float delay, DefaultDelegate then) {
        instructions.PlayLevelInstructionsAndStartTrial(delay, std::move(then));
    }
    /// The listener is called when they have been heard or closed, or at once when there are none.
    void PlayLevelInstructions(DefaultDelegate listener) { instructions.PlayLevelInstructions(std::move(listener)); }
    bool playingLevelInstructions() const { return instructions.playingLevelInstructions(); }
    /// For GenerateTrial: a trial without a spoken instruction gets the sound of its first target.
    void SetTrialInstruction() const { instructions.SetTrialInstruction(); }
    /// Speaks the trial's stimulus. The listener is called when it is over, or at once when there is none. A game
    /// whose stimulus is more than the trial's instruction replaces it, and keeps these defaults.
    virtual void PlayTrialInstruction(float delay = 0, SoundListener soundListener = {}, bool automaticRepeat = false) {
        instructions.PlayTrialInstruction(delay, std::move(soundListener), automaticRepeat);
    }
    /// The replay button's click, which the level may ration.
    void ReplayStimuli() { instructions.ReplayStimuli(); }
    int ReplayedStimuliCountWithButtonClicks() const { return instructions.ReplayedStimuliCountWithButtonClicks(); }
    const Ref<SceneObject>& replayButton() const { return instructions.replayButton; }

    // One trial.

    /// Empty between trials. The trial behaviour sets it as a trial starts.
    const Shared<Trial>& activeTrial() const { return trial; }
    void SetActiveTrial(Shared<Trial> value) { trial = std::move(value); }
    /// The items of the running trial that the game shows, as GenerateTrial returned them.
    const TrialItems& activeTrialItems() const;
    /// The trials finished so far, practice included.
    int trialNumber() const { return trialsFinished; }
    /// Ends a trial that was paused for too long. May be replaced.
    virtual void CancelTrial();
    bool CanCancelTrial() const;
    void ResetTrialValues();
    /// Whether the trial counts towards the level's result and moves the score bar: practice and repeats do not.
    bool IsCountedTrial() const { return judge.IsCountedTrial(trial.get()); }
    void UpdateTrialCounters() { judge.CountTrial(trial.get()); }

    // Answers. Report each with UpdateTrialResult, and then CorrectClicked or WrongClicked.

    TrialResult trialResult() const { return judge.trialResult(); }
    /// The result as it was before it was last set: Undetermined at a trial's first answer.
    TrialResult trialResultBefore() const { return judge.trialResultBefore(); }
    void SetTrialResult(TrialResult value) { judge.SetTrialResult(value); }
    /// A right answer never undoes a wrong one.
    void UpdateTrialResult(bool answerWasCorrect) { judge.UpdateTrialResult(answerWasCorrect); }
    /// These count the answer and give its sound, particles, score and coins, as far as the level's feedback allows.
    /// The item may be empty.
    void CorrectClicked(Ref<SceneObject> item, int coinCount = 1) { CorrectClicked(item, coinCount, Reaction()); }
    void CorrectClicked(Ref<SceneObject> item, int coinCount, const Reaction& reaction);
    void WrongClicked(Ref<SceneObject> item) { WrongClicked(item, Reaction()); }
    void WrongClicked(Ref<SceneObject> item, const Reaction& reaction);
    /// Only a trial's first answer earns them, and only in a level that pays by the answer.
    void GiveCoinsForCoinsReward(int coinCount) { judge.GiveCoinsForAnswer(coinCount); }
    /// For a game that gives its own feedback instead of CorrectClicked or WrongClicked.
    void CountAnswer(bool correct) { judge.CountAnswer(correct); }
    int correctAnswerClickedTimesOnTrial() const { return judge.correctAnswerClickedTimesOnTrial(); }
    int wrongAnswerClickedTimesOnTrial() const { return judge.wrongAnswerClickedTimesOnTrial(); }
    /// Counted trials that were right at the first try, and all the others.
    int correctTrialsInLevel() const { return judge.correctTrialsInLevel(); }
    int wrongTrialsInLevel() const { return judge.wrongTrialsInLevel(); }
    /// Mistakes by the target's logging name.
    const OrderedMap<std::string, int>& itemMistakes() const { return judge.itemMistakes(); }
    /// For a game's own RecordItemMistake.
    void CountItemMistake(const std::string& loggingName) { judge.CountMistake(loggingName); }
    int coinsGiven() const { return judge.coinsGiven(); }

    // Answer objects.

    /// A green or red burst on the item, or at the offset when there is no item; `particleSpray` adds a ring of stars.
    void HighlightPoint(Ref<SceneObject> item, bool particleSpray, bool red, Vec3 positionOffset = Vec3(0));
    /// Makes the item unclickable and starts its ItemFadeOut, if it has one.
    void FadeItem(Ref<SceneObject> item, bool destroy, float time, float wait);
    /// FadeItem, and the factory takes the item back a moment after it has gone.
    void FadeAndResetTrialItem(Ref<SceneObject> item, bool destroy, float fadeTime, float waitTime);
    /// A game whose answers leave in their own time may wait longer.
    virtual void ResetTrialItemAfterDelay(Ref<SceneObject> item, float delay);
    /// A copy of the factory's active objects without the hidden ones; empty without a factory.
    std::vector<Ref<BaseTrialObject>> ShownTrialObjects() const;
    int GetActiveIngameObjectsCount() const { return static_cast<int>(ShownTrialObjects().size()); }
    bool HasIngameItems() const { return GetActiveIngameObjectsCount() > 0; }

    // The level's clock.

    /// Seconds of the level's time used so far.
    float TimeOutTime() const { return clock.Seconds(); }
    /// Holds the level's clock, which also stands between trials and during practice.
    bool pauseTimeOutTimer() const { return clock.held(); }
    void SetPauseTimeOutTimer(bool value) { clock.SetHeld(value); }
    /// Empty in a level that shows no hour glass; made by OnStart.
    HourGlass* hourGlass() const { return clock.hourGlass(); }

    // The end of the level.

    /// After every trial: ends the level when it has no trials left, has been won early, or IsGameOver.
    void CheckToEndLevel();
    /// Between trials: ends the level if its time is up, and returns whether it did.
    bool CheckLevelTimeOut();
    /// Decides and records the result, then plays the ending. The wait is for games that want a pause first; the
    /// base takes none.
    void EndLevel(float waitTime = 0.5f);
    void EndAndFailLevel();
    /// With animations the level is judged as usual; without, it is passed and left at once.
    void SkipLevel(bool playAnimations);
    /// Leaves without a result or a reward.
    void AbortLevel(bool startLevelSelector) override;
    /// Cuts the ending short and goes on to the reward.
    void ForceLevelEnd();
    /// Opens the pause menu; asked from within a menu, aborts the level.
    bool ExitModule() override;
    /// The music, the avatar's animation and the score bar's flourish. The animator may be empty.
    void PlayVictorySequence(bool playMusic, Ref<Animator> avatarAnimator, const std::string& animationTriggerName,
                             bool showLevelSummary);
    /// The level was skipped without animations.
    bool levelWasSkipped() const { return skippedAtOnce; }
    LevelResult levelResult() const { return judge.levelResult(); }
    const std::shared_ptr<LevelResultStats>& resultStats() const { return judge.resultStats(); }
    int CalculateCoinScore(bool levelPassed) const { return judge.CalculateCoinScore(levelPassed); }
    /// Applies the edition's multiplier; at least 1.
    static int ConvertRewardCoins(int originalReward) { return LevelJudge::ConvertRewardCoins(originalReward); }
    /// Offers a message to the level's summary.
    void AddLevelFeedback(LevelFeedback feedback);
    bool HasFeedback(LevelFeedbackID type) const;
    /// Moves the adaptation's messages into the level's summary.
    void TakeAdaptationFeedback();

    /// Raised once, in this order, however the level ends. A listener may add to the parameters.
    Event<LevelResult, LogEventParameters&>& LevelResultEvent() { return levelResultEvent; }
    Event<>& LevelEndedEvent() { return levelEndedEvent; }
    /// Just before the level ends because its time is up.
    Event<>& LevelTimeOutEvent() { return levelTimeOutEvent; }

    // The scene.

    /// For a game without background scenes: shows the level's background, or else a random picture.
    void UseTemplateBackground();
    /// These two are empty in a scene without an object tagged "Player".
    Ref<PlayerAvatar> playerAvatar();
    Ref<BaseAvatarExpressions> PlayerAvatarExpressions();
    /// In pixels, where the game's own figure stands among the answers, which must leave it in sight; empty when no
    /// figure does. By default the figure that the background scenes move, as their camera shows it.
    virtual std::optional<Rect> CharacterOnScreen() const;
    bool PlaysLevel() const override { return true; }
    bool CanAutoPause() const override;

    // Developers' aids.

    /// Control and T. With Left Alt too it is a super skip, which passes the level with full marks.
    void DoLevelSkip(bool super);
    void ProcessModuleCheat() override { DoLevelSkip(false); }
    /// Control and I: names the right answers, and lets a wisp point at them.
    void ToggleTrialInfo(bool visible);
    void UpdateTrialInfo();
    Ref<Wisp> WispInstance() const { return aids.WispInstance(); }
    /// The scene's own look of the wisp; empty when it has none.
    Ref<SceneObject> WispPrefab() const { return aids.wispPrefab; }
    /// Empty in a level that offers no cards.
    Ref<CardHolderPanel> CardPanel() const { return levelCards.cardHolderPanel; }
    /// For when the right answer has moved or changed within a trial.
    void UpdateWisp();
    void SetTestRobotActive(bool active) override;
    /// Speeds the trial's speech up with the robot.
    void HandleAudioSpeed(bool robotActive);

    // What a game must write.

    /// As a trial starts: builds the answer objects of `activeTrial()` and returns the items that it shows, usually
    /// after SetTrialInstruction and before PlayTrialInstruction. An empty list is a trial without items; no list at
    /// all skips the trial.
    virtual std::optional<TrialItems> GenerateTrial() = 0;

    // Steps a game may replace; each is complete in the base.

    /// When a trial's items are made: whether they may take the font that the trial asks for.
    virtual bool SupportsCustomFonts() const { return true; }
    /// The skip button's action, in games that show one. Empty in the base.
    virtual void SkipTrial() {}
    /// The stimulus again, after the replay button or a wrong answer: PlayTrialInstruction.
    virtual void ReplayStimuliInternal() { PlayTrialInstruction(); }
    /// As a trial ends, from the trial behaviour: fades the trial's items away, the right ones last if `showCorrect`.
    /// Takes `delay`, or twice that after a mistake that the child was told of.
    virtual Routine HideTrialItemsAfterDelay(bool showCorrect, float delay);

protected:
    /// The level to play when the scene is started directly. Pass it through ApplyFeedbackTestSettings.
    virtual std::shared_ptr<GameLevel> GetLevelForTesting() = 0;
    void ApplyFeedbackTestSettings(GameLevel& level) const;
    /// Gives a test level the first letters that the edition's course teaches, up to `count` of them, one a line:
    /// letters that have their sounds, in the edition's own language.
    static void AddTestLetters(GameLevel& level, int count);

    // The hooks of the level's course, empty in the base. Each runs after the base's own work of that step.

    /// At the end of OnCreate: the level, the adaptation, the factory and the behaviours are there, and module
    /// parameters may be read; the component is disabled, and a background scene may still be loading.
    virtual void SetUpGame() {}
    /// At the end of StartLevel, once, before OnStart: the level is Running and its background scene, if any, is in.
    virtual void PrepareLevel() {}
    /// At the end of OnStart, once: the level's interface (score bar, buttons, hour glass) is built. Unless the scene
    /// lists background scenes, the game begins here with PlayLevelInstructionsAndStartTrial, now or after its opening.
    virtual void StartGame() {}
    /// Every frame after the base's own work, also while the level ends and after it has ended.
    virtual void UpdateGame() {}
    /// In OnDestroy, before the base lets go of the pause.
    virtual void TearDownGame() {}
    /// In CheckToEndLevel, after each trial of a running level that still has trials and has not been won early: true
    /// ends the level, as when the game has run out of room for answers.
    virtual bool IsGameOver() const { return false; }
    /// In a level that has a pause time-out, as most have: the game was paused or went on.
    virtual void OnPauseInternal(bool value, PauseCause cause) {}

    // Steps a game may replace; each is complete in the base.

    /// Inside OnCreate, before the behaviours are set up: the scene's factory, or the one on the game's object.
    virtual void InitItemFactory();
    /// For an InitItemFactory that chooses among the scene's factories.
    void UseItemFactory(Ref<BaseItemFactory> factory) { itemFactory = std::move(factory); }
    /// When the curtain has lifted from a background scene: starts the instructions.
    virtual void BackgroundSceneLoaded() { PlayLevelInstructionsAndStartTrial(0.2f); }
    /// When the level's instructions are played: its written instruction, empty for none.
    virtual std::string GetInstructionsText();
    /// At every wrong answer: counts the first one of a trial against the trial's target.
    virtual void RecordItemMistake();
    /// For the developers' trial info: the right answers, one on each line.
    virtual std::string GetTrialInfoString();
    /// As an answer is shown right or wrong, from HighlightPoint: stars around the item, as wide as the item.
    virtual void CreateHighlightParticles(Ref<SceneObject> item, Vec3 positionOffset);
    /// After a level that was played out, before the summary: the game's own ending. Here the avatar dances, if there
    /// is one. The level is Ending; the result is known and recorded.
    virtual Routine PlayEndingAnimationRoutine();

    /// These write to the level's log, in editions that keep full logs.
    static void LogLevelEvent(GameLogEventType type, LogEventParameters parameters = {});
    static void LogTrialEvent(GameLogEventType type, LogEventParameters parameters = {});

private:
    friend class InstructionPlayer;

    void OnCreate() final;
    void OnStart() final;
    void OnUpdate() final;
    void OnDestroy() final;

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
    void StartLevel();

    // BaseTrialGameInterface.cpp
    void CreateIngameGUI();
    void LoadItemSounds();
    void CreateSkipBehaviour();
    void CreateButtons();
    /// Shows the in-level cards, in a level that allows them, to a player who owns some.
    void InitCardHolderPanel(CardHolderPanel::PanelOrientation panelOrientation);
    void SetAllowedCardTypes(CardHolderPanel& panel) const;
    void LogLevelStart();

    // BaseTrialGameTrials.cpp
    void TrialActiveListener();
    void TrialEndingListener();
    void TrialFinishedListener();
    void PostTrialFinishedListener();
    void UpdateScoreBar();
    void RunLevelClock();
    void ForgiveSlowTrial();
    void OnPause(bool value, PauseCause cause);
    void CarryOutDelayedCancel();

    // BaseTrialGameAnswers.cpp
    float DetermineSpeedClicking(bool trialCorrect);
    float SpeedClickScore(bool trialCorrect);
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
    void StartReward();
    void StopSounds();
    void StopPlay();
    void Quit();

    // BaseTrialGameDeveloper.cpp
    void HandleKeyboardInput();

    LevelClock clock;
    InstructionPlayer instructions{*this};
    LevelJudge judge;
    DeveloperAids aids;

    Event<LevelResult, LogEventParameters&> levelResultEvent;
    Event<> levelEndedEvent;
    Event<> levelTimeOutEvent;

    Shared<GameLevel> level;
    Shared<AdaptationBase> levelAdaptation;
    Ref<BaseItemFactory> itemFactory;
    Ref<BaseTrialBehaviour> trialStateMachine;
    Ref<BaseItemBehaviour> answerHandler;
    Ref<TrialCountBehaviour> countBehaviour;
    Ref<BaseSoundEngine> speechEngine;
    std::unique_ptr<TrialTimeCounter> trialTimes;
    Ref<CoinCollector> coinCounter;
    std::unique_ptr<MiniLogger> miniLogger;
    Ref<ScoreBarSystem> levelScoreBar;
    Ref<SceneObject> levelScoreBarObject;

    Shared<Trial> trial;
    int trialsFinished = 0;
    LevelState state = LevelState::None;
    bool cinematicPlaying = false;
    bool skippedAtOnce = false;
    bool superSkip = false;

    // Set in the scene.
    /// One of these is loaded at random behind the game, and may move or replace the camera and move the avatar.
    BackgroundScene backgroundSceneFlags = BackgroundScene::None;
    Ref<Camera> camera;
    Ref<SceneObject> avatarObject;
    bool ignoreScenePositions = false;
    bool useBgroundExtraProps = true;
    bool useBGSceneBackgroundObject = true;
    LevelSounds sounds;
    LevelCards levelCards;
    /// The usual ones are made unless the scene has its own.
    Ref<HighlightPool> highlights;
    Ref<ItemParticles> itemParticles;
    bool scoreBarIgnoresPracticeTrials = false;

    /// The corner of the user interface that holds the score bar and the coin collector.
    Ref<SceneObject> rightLowerLayout;
    ScoreMeterType scoreMeterType = ScoreMeterType::GAME_DEFAULT;
    bool showLevelSummary = true;
    Ref<FullScreenLoadAnim> loadAnim;
    Ref<LevelSummaryBase> levelSummary;
    bool levelSummaryError = false;

    bool lookedForPlayer = false;
    Ref<PlayerAvatar> currentPlayerAvatar;
    Ref<BaseAvatarExpressions> playerAvatarExpressions;
};

}
