/*
 * Plays the instructions of a level and the sounds of its trials, and offers their replay. At the
 * start, level instructions run first and their listener begins the first trial; later,
 * PlayTrialInstruction may put them before the trial's own sounds again. Every path has to end in
 * its listener, since the game waits for it to go on. The replay count, the repeat flag and the
 * timer hold for one trial, and ResetTrial clears them.
 */
#include "ingame/instructions/InstructionPlayer.h"

#include "adaptation/AdaptationBase.h"
#include "adaptation/Trial.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "ingame/EventScheduler.h"
#include "ingame/instructions/InstructionsBubble.h"
#include "ingame/instructions/LevelInstructions.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/level/LevelControls.h"
#include "ingame/logging/MiniLogger.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/input/GUIHandler.h"
#include "ui/menus/MenuManager.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

constexpr float FIRST_TRIAL_DELAY = 0.5f;
constexpr double PAUSE_BETWEEN_INSTRUCTIONS = 0.2;

// The level's own choice wins; Default hands the decision to the user interface settings.
InstructorType InstructorOf(const LevelSettings& settings) {
    const InstructorType own = settings.instructionSettings.instructorType;
    return own == InstructorType::Default ? GameSettings::uiSettings.instructorType : own;
}

Ref<SceneObject> FindOrCreateReplayButton() {
    const Ref<SceneObject> holder = GUIHandler::FindUIHolder();
    Ref<SceneObject> button = holder ? holder->FindDescendant("ReplayButton") : nullptr;
    if (!button) button = SceneObject::Find("ReplayButton");
    return button ? button : Instantiate("GUI/ReplayButton", FindLevelCanvas());
}

}

void InstructionPlayer::CreateAudioIndicator() {
    // The present path serves as the fallback when the game has no such parameter. With an empty
    // path or no template the indicator stays null, which the code that shows and hides it allows
    // for.
    audioIndicatorResourcePath =
        game.GetModuleParam(BaseModuleParams::AudioIndicatorResourcePath, audioIndicatorResourcePath);
    const Ref<SceneObject> figure =
        audioIndicatorResourcePath.empty() ? nullptr : Resources::LoadTemplate(audioIndicatorResourcePath);
    if (!figure) return;
    audioIndicatorObject = Clone(figure);
    audioIndicatorObject->SetActive(false);

    if (game.GetModuleParam(BaseModuleParams::EnableAudioIndicatorInteraction, true)) return;
    GameObjectExtensions::SetClickable(audioIndicatorObject, false);
    // The indicator was switched off above, so its buttons are found only if inactive objects are
    // included.
    for (const Ref<Button>& button : audioIndicatorObject->GetComponentsInChildren<Button>(Inactive::Include)) {
        button->interactable = false;
        button->SetEnabled(false);
    }
}

// A button from the score bar replaces any earlier one; otherwise the known button is kept, and
// only without one is the scene searched. AddUnique keeps a second call from making one click
// count as two.
void InstructionPlayer::CreateReplayButton(Ref<SceneObject> scoreBarButton) {
    if (scoreBarButton) replayButton = scoreBarButton;
    if (!replayButton) replayButton = FindOrCreateReplayButton();
    if (const Ref<Button> button = replayButton->GetComponent<Button>())
        button->onClick.AddUnique(&game, &BaseTrialGame::ReplayStimuli);
    else
        EventDispatcher::AddEventListener<MouseClickedEvent>(replayButton, &game, &BaseTrialGame::ReplayStimuli);
}

void InstructionPlayer::ShowReplayButton() {
    if (!replayButton || replayButton == game.scoreBarObj()) return;
    const Shared<Trial>& activeTrial = game.activeTrial();
    if (!activeTrial) return Log::Warning("Active trial was null on TrialActiveListener");

    const LevelSettings& settings = game.levelSettings();
    // A trial without sounds of its own still gets the button if the level instructions are
    // repeated with it and have a sound to play.
    const bool repeatsInstructions =
        settings.instructionSettings.repeatInstructionsEveryTrial && !game.adaptation()->GetInstructionSound().empty();
    const bool hasSomethingToSay = activeTrial->HasInstructions() || repeatsInstructions;
    if (replayButton->ActiveSelf() || !hasSomethingToSay || settings.trialSettings.allowedSoundReplays <= 0) return;
    replayButton->SetActive(true);
    GameObjectExtensions::SetClickable(replayButton, true);
}

void InstructionPlayer::ResetTrial() {
    replayedStimuliWithSpeakerButtonCount = 0;
    replayedStimuli = false;
    autoRepeatTimer = 0;
}

void InstructionPlayer::PlayLevelInstructionsAndStartTrial(float delay, DefaultDelegate instead) {
    game.SetPauseTimeOutTimer(true);
    // Whether the level has ended is asked when the delay is over, not when the call is scheduled,
    // because it can end in between. The time-out timer stays paused until LevelInstructionsOver.
    const auto play = [this, instead] {
        if (!game.levelEnded()) PlayLevelInstructions(Bind(&game, [this, instead] { LevelInstructionsOver(instead); }));
    };
    EventScheduler::Instance()->ScheduleEvent(Bind(&game, play), delay);
}

void InstructionPlayer::BeginLevelInstructions() {
    playing = true;
    BaseTrialGame::LogLevelEvent(GameLogEventType::LevelInstructionStart);
}

void InstructionPlayer::LevelInstructionsOver(const DefaultDelegate& instead) {
    // Reads and clears the flag in one step, so that a second call logs no second end.
    if (std::exchange(playing, false)) BaseTrialGame::LogLevelEvent(GameLogEventType::LevelInstructionEnd);
    game.SetPauseTimeOutTimer(false);
    if (instead) return instead();
    game.trialBehaviour()->BeginNextTrialSequence(FIRST_TRIAL_DELAY);
}

std::vector<AudioClipPtr> InstructionPlayer::LoadInstructionClips() const {
    // Levels separate the names with blanks, and demonstration sequences with commas.
    const std::string sounds = game.adaptation()->GetInstructionSound();
    try {
        // Empty pieces are dropped, so "a, b" gives two names although a comma and a blank stand
        // between them. If loading throws, the whole list is given up and the level goes on with
        // its text, or with no instructions.
        return BaseSoundEngine::LoadRandomClips(Text::SplitAny(sounds, " ,", Text::SplitOptions::RemoveEmpty));
    } catch (const std::exception& error) {
        Log::Error("Could not play instruction {} in level {}", sounds, game.currentLevel()->FullName());
        Log::Exception(error);
        return {};
    }
}

// With nothing to say the listener runs at once, before this returns. With sound alone it runs
// after the last clip. With text, the bubble gets the listener, and its button stays hidden until
// the sounds are over, so the child cannot close it early and the listener is not called twice.
void InstructionPlayer::PlayLevelInstructions(DefaultDelegate listener) {
    const std::vector<AudioClipPtr> clips = LoadInstructionClips();
    const std::string text = game.GetInstructionsText();
    if (clips.empty() && text.empty()) return listener();
    if (InstructorOf(game.levelSettings()) == InstructorType::Starling)
        return ShowInstructionsMenu(text, clips, listener);

    if (!clips.empty()) {
        BeginLevelInstructions();
        if (audioIndicatorObject) audioIndicatorObject->SetActive(true);
        game.trialSoundEngine()->QueueSounds(
            clips, {.playedListener = Bind(&game, [this, listener] { InstructionSoundsPlayed(listener); }),
                    .waitBetweenSounds = PAUSE_BETWEEN_INSTRUCTIONS});
    }
    if (!text.empty()) ShowInstructionsBubble(text, listener, clips.empty());
}

void InstructionPlayer::ShowInstructionsMenu(const std::string& text, std::vector<AudioClipPtr> clips,
                                             DefaultDelegate listener) {
    BeginLevelInstructions();
    const Ref<LevelInstructions> menu =
        MenuManager::Instance()->SwitchMenu(MenuManager::LEVEL_INSTRUCTION)->GetComponent<LevelInstructions>();
    menu->ShowInstructions(text, std::move(clips));
    menu->finishedListener = std::move(listener);
}

void InstructionPlayer::ShowInstructionsBubble(const std::string& text, DefaultDelegate listener, bool closable) {
    BeginLevelInstructions();
    // The bubble is made once and used again, so text, listener and button have to be set on every
    // showing.
    if (!levelInstructionsText) levelInstructionsText = Instantiate("GUI/LevelInstructionsBubble");
    levelInstructionsText->SetActive(true);
    const Ref<InstructionsBubble> bubble = levelInstructionsText->GetComponentInChildren<InstructionsBubble>();
    bubble->SetText(text);
    bubble->listener = std::move(listener);
    bubble->SetShowButton(closable);
}

void InstructionPlayer::InstructionSoundsPlayed(const DefaultDelegate& listener) {
    if (audioIndicatorObject) audioIndicatorObject->SetActive(false);
    // A bubble from an earlier showing may still exist, so it must also be active to take over the
    // ending.
    if (levelInstructionsText && levelInstructionsText->ActiveSelf())
        levelInstructionsText->GetComponentInChildren<InstructionsBubble>()->SetShowButton(true);
    else
        listener();
}

// Gives a silent trial the sounds of its first target. It has to run before the replay button,
// PlayStimulus and the automatic repeat ask for HasInstructions, or they treat the trial as having
// nothing to play. Instructions that the trial already has are kept.
void InstructionPlayer::SetTrialInstruction() const {
    const Shared<Trial>& activeTrial = game.activeTrial();
    if (!activeTrial) return Log::Error("Trial is null for some reason!");
    if (activeTrial->HasInstructions()) return;

    const TrialItemPtr target = activeTrial->firstTarget();
    if (!target) return Log::Warning("No sound for trial");
    if (!target->HasItemSound()) return Log::Warning("No sound for trial target {}", target->name);
    activeTrial->AddSoundInstruction(target->itemSounds);
}

void InstructionPlayer::PlayTrialInstruction(float delay, SoundListener soundListener, bool automaticRepeat) {
    // Copies its arguments, because it may run long after this method has returned, when the level
    // instructions are over.
    const auto playStimulus = [=, this] { PlayStimulus(delay, soundListener, automaticRepeat); };
    if (ShouldRepeatLevelInstructions())
        PlayLevelInstructions(Bind(&game, playStimulus));
    else
        playStimulus();
}

bool InstructionPlayer::ShouldRepeatLevelInstructions() const {
    const LevelSettings::InstructionSettings& settings = game.levelSettings().instructionSettings;
    // Trial 0 follows the level instructions directly, so they are repeated there only once the
    // speaker button has been used.
    if (settings.repeatInstructionsEveryTrial && (game.trialNumber() > 0 || replayedStimuliWithSpeakerButtonCount > 0))
        return true;
    if (!settings.repeatInstructionsAfterWrong || !game.minilogger()) return false;
    // Looks at the last logged trial alone: wrong then right means no repeat, right then wrong
    // means one.
    const std::vector<ProtoMiniLogTrial>& trials = game.minilogger()->miniLog.GetMiniLog()->trials;
    return !trials.empty() && !trials.back().answerWasCorrect;
}

void InstructionPlayer::PlayStimulus(float delay, SoundListener soundListener, bool automaticRepeat) {
    const Shared<Trial>& activeTrial = game.activeTrial();
    if (!activeTrial || !activeTrial->HasInstructions()) {
        // The caller still waits for an answer, so it gets an empty sound instead of silence.
        if (soundListener) soundListener(QueuedSound());
        return;
    }

    LogEventParameters parameters;
    if (automaticRepeat) parameters.emplace_back("automaticRepeat", true);
    BaseTrialGame::LogTrialEvent(GameLogEventType::TrialSoundStart, std::move(parameters));
    SoundListener played = soundListener;
    if (GameSettings::logging.fullLogs) {
        // Wraps the caller's listener, which runs first; the end event follows. Without full logs
        // only the start is logged.
        played = [soundListener](const QueuedSound& sound) {
            if (soundListener) soundListener(sound);
            BaseTrialGame::LogTrialEvent(GameLogEventType::TrialSoundEnd);
        };
    }
    game.trialSoundEngine()->QueueSounds(
        BaseSoundEngine::LoadClips(activeTrial->GetInstructions()),
        {.playedListener = played, .waitSecondsBeforePlaying = delay, .waitBetweenSounds = timeBetweenItemSounds});
}

void InstructionPlayer::ReplayStimuli() {
    const int allowed = game.levelSettings().trialSettings.allowedSoundReplays;
    if (!game.activeTrial() || game.trialSoundEngine()->HasQueuedSounds() ||
        replayedStimuliWithSpeakerButtonCount >= allowed)
        return;
    // Counted before the replay starts, since ShouldRepeatLevelInstructions reads the count. With
    // two replays allowed, the second press brings it to 2 and makes the button unclickable.
    ++replayedStimuliWithSpeakerButtonCount;
    game.ReplayStimuliInternal();
    if (replayedStimuliWithSpeakerButtonCount >= allowed) GameObjectExtensions::SetClickable(replayButton, false);
}

// Meant to be called every frame, as it adds up frame times. Time counts only while the trial is
// active, and stands still otherwise. With a repeat time of 5, the first frame that brings the sum
// above 5 plays the sounds, and the flag then bars another repeat until ResetTrial.
void InstructionPlayer::HandleAutomatedRepeat() {
    const double repeatTime = game.levelSettings().trialSettings.automatedReplayStimuliTime;
    if (repeatTime <= 0 || replayedStimuli || game.levelEnded()) return;
    const Shared<Trial>& activeTrial = game.activeTrial();
    if (!activeTrial || !activeTrial->HasInstructions() || game.trialBehaviour()->trialState() != TrialState::Active)
        return;

    autoRepeatTimer += Time::deltaTime;
    if (autoRepeatTimer <= repeatTime) return;
    game.PlayTrialInstruction(0, {}, true);
    replayedStimuli = true;
}

}
