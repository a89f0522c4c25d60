// What the game says: the level's instructions and each trial's stimulus.
#include "engine/base/Log.h"
#include "engine/routine/Time.h"
#include "ingame/EventScheduler.h"
#include "ingame/instructions/InstructionsBubble.h"
#include "ingame/instructions/LevelInstructions.h"
#include "ingame/level/BaseTrialGame.h"
#include "player/logs/MiniLogger.h"
#include "shell/settings/GameSettings.h"
#include "ui/menus/MenuManager.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

// Speaks the level's instructions before play, and each trial's stimulus during it. Level
// instructions go out as sounds, as a text bubble or as a menu, and each way ends by calling a
// listener, which starts the first trial or plays the stimulus. If there is nothing to say, the
// listener is called at once, so play never waits for a sound that won't come. Stimuli can be
// repeated by the speaker button up to a limit, or once per trial by a timer.
constexpr float FIRST_TRIAL_DELAY = 0.5f;
constexpr double PAUSE_BETWEEN_INSTRUCTIONS = 0.2;

// The level's own choice wins; Default hands the decision to the UI settings.
InstructorType InstructorOf(const LevelSettings& settings) {
    const InstructorType own = settings.instructionSettings.instructorType;
    return own == InstructorType::Default ? GameSettings::uiSettings.instructorType : own;
}

}

// The time-out timer rests from here until LevelInstructionsOver, so listening doesn't count as
// idling. The end of the level is checked when the delay is over, as the level may have been left
// meanwhile.
void BaseTrialGame::PlayLevelInstructionsAndStartTrial(float delay) {
    pauseTimeOutTimer = true;
    const auto play = [this] {
        if (!levelEnded()) PlayLevelInstructions(Bind(this, &BaseTrialGame::LevelInstructionsOver));
    };
    EventScheduler::Instance()->ScheduleEvent(Bind(this, play), delay);
}

void BaseTrialGame::BeginLevelInstructions() {
    playingLevelInstructions = true;
    LogLevelEvent(GameLogEventType::LevelInstructionStart);
}

void BaseTrialGame::LevelInstructionsOver() {
    // The end event is logged only if a start was, since a level without instructions comes here
    // directly. Clearing the flag in the same step prevents a second end event.
    if (std::exchange(playingLevelInstructions, false)) LogLevelEvent(GameLogEventType::LevelInstructionEnd);
    pauseTimeOutTimer = false;
    trialBehaviour->BeginNextTrialSequence(FIRST_TRIAL_DELAY);
}

std::string BaseTrialGame::GetInstructionsText() {
    return adaptation->GetInstructionsText().value_or("");
}

std::vector<AudioClipPtr> BaseTrialGame::LoadInstructionClips() const {
    // Levels separate the names with blanks, and demonstration sequences with commas.
    const std::string sounds = adaptation->GetInstructionSound();
    try {
        // Splitting at both signs makes an empty piece between a comma and the blank after it,
        // which RemoveEmpty drops: "a, b" gives just a and b. A clip that fails to load leaves the
        // list empty, and the level carries on as if it had no spoken instructions.
        return BaseSoundEngine::LoadRandomClips(Text::SplitAny(sounds, " ,", Text::SplitOptions::RemoveEmpty));
    } catch (const std::exception& error) {
        Log::Error("Could not play instruction {} in level {}", sounds, currentLevel->FullName());
        Log::Exception(error);
        return {};
    }
}

// With sounds and text together, the bubble appears without its button, which
// InstructionSoundsPlayed adds once the sounds are over. With text alone the bubble can be closed
// at once, and with sounds alone the listener runs when they end.
void BaseTrialGame::PlayLevelInstructions(DefaultDelegate listener) {
    const std::vector<AudioClipPtr> clips = LoadInstructionClips();
    const std::string text = GetInstructionsText();
    if (clips.empty() && text.empty()) return listener();
    if (InstructorOf(levelSettings()) == InstructorType::Starling) return ShowInstructionsMenu(text, clips, listener);

    if (!clips.empty()) {
        BeginLevelInstructions();
        if (audioIndicatorObject) audioIndicatorObject->SetActive(true);
        trialSoundEngine->QueueSounds(
            clips, {.playedListener = Bind(this, [this, listener] { InstructionSoundsPlayed(listener); }),
                    .waitBetweenSounds = PAUSE_BETWEEN_INSTRUCTIONS});
    }
    if (!text.empty()) ShowInstructionsBubble(text, listener, clips.empty());
}

void BaseTrialGame::ShowInstructionsMenu(const std::string& text, std::vector<AudioClipPtr> clips,
                                         DefaultDelegate listener) {
    BeginLevelInstructions();
    const Ref<LevelInstructions> menu =
        MenuManager::Instance()->SwitchMenu(MenuManager::LEVEL_INSTRUCTION)->GetComponent<LevelInstructions>();
    menu->ShowInstructions(text, std::move(clips));
    menu->finishedListener = std::move(listener);
}

// The bubble is created on first use and then reused, so text, listener and button are set anew
// each time.
void BaseTrialGame::ShowInstructionsBubble(const std::string& text, DefaultDelegate listener, bool closable) {
    BeginLevelInstructions();
    if (!levelInstructionsText) levelInstructionsText = Instantiate("GUI/LevelInstructionsBubble");
    levelInstructionsText->SetActive(true);
    const Ref<InstructionsBubble> bubble = levelInstructionsText->GetComponentInChildren<InstructionsBubble>();
    bubble->SetText(text);
    bubble->listener = std::move(listener);
    bubble->SetShowButton(closable);
}

// While the bubble is open, the listener is left to it, so the player can finish reading; calling
// it here too would start the next step twice.
void BaseTrialGame::InstructionSoundsPlayed(const DefaultDelegate& listener) {
    if (audioIndicatorObject) audioIndicatorObject->SetActive(false);
    if (levelInstructionsText && levelInstructionsText->ActiveSelf())
        levelInstructionsText->GetComponentInChildren<InstructionsBubble>()->SetShowButton(true);
    else
        listener();
}

// Gives a trial without instructions of its own the sounds of its first target. If there is no
// target, or it has no sound, the trial stays silent.
void BaseTrialGame::SetTrialInstruction() {
    if (!activeTrial) return Log::Error("Trial is null for some reason!");
    if (activeTrial->HasInstructions()) return;

    const TrialItemPtr target = activeTrial->firstTarget();
    if (!target) return Log::Warning("No sound for trial");
    if (!target->HasItemSound()) return Log::Warning("No sound for trial target {}", target->name);
    activeTrial->AddSoundInstruction(target->itemSounds);
}

void BaseTrialGame::PlayTrialInstruction(float delay, SoundListener soundListener, bool automaticRepeat) {
    const auto playStimulus = [=, this] { PlayStimulus(delay, soundListener, automaticRepeat); };
    if (ShouldRepeatLevelInstructions())
        PlayLevelInstructions(Bind(this, playStimulus));
    else
        playStimulus();
}

bool BaseTrialGame::ShouldRepeatLevelInstructions() const {
    const LevelSettings::InstructionSettings& settings = levelSettings().instructionSettings;
    // The first trial is left out because the level has only just given its instructions. A press
    // of the speaker button makes the count 1 and so brings them back even there.
    if (settings.repeatInstructionsEveryTrial && (trialNumber > 0 || replayedStimuliWithSpeakerButtonCount > 0))
        return true;
    if (!settings.repeatInstructionsAfterWrong || !minilogger) return false;
    // Looks at the last logged trial only; before the first one is logged there is nothing to
    // repeat.
    const std::vector<ProtoMiniLogTrial>& trials = minilogger->miniLog.GetMiniLog()->trials;
    return !trials.empty() && !trials.back().answerWasCorrect;
}

void BaseTrialGame::PlayStimulus(float delay, SoundListener soundListener, bool automaticRepeat) {
    // The listener is still called, with an empty sound, so that a caller waiting for the stimulus
    // to end can go on.
    if (!activeTrial || !activeTrial->HasInstructions()) {
        if (soundListener) soundListener(QueuedSound());
        return;
    }

    LogEventParameters parameters;
    if (automaticRepeat) parameters.emplace_back("automaticRepeat", true);
    LogTrialEvent(GameLogEventType::TrialSoundStart, std::move(parameters));
    SoundListener played = soundListener;
    if (GameSettings::logging.fullLogs) {
        // The caller's listener runs first and the end event is logged after it. The wrapper has
        // to allow for an empty listener, because it is passed on even when the caller gave none.
        played = [soundListener](const QueuedSound& sound) {
            if (soundListener) soundListener(sound);
            LogTrialEvent(GameLogEventType::TrialSoundEnd);
        };
    }
    trialSoundEngine->QueueSounds(
        BaseSoundEngine::LoadClips(activeTrial->GetInstructions()),
        {.playedListener = played, .waitSecondsBeforePlaying = delay, .waitBetweenSounds = timeBetweenItemSounds});
}

// Presses during queued sounds are ignored and use up nothing. With 2 replays allowed, the second
// press still plays and then disables the button.
void BaseTrialGame::ReplayStimuli() {
    const int allowed = levelSettings().trialSettings.allowedSoundReplays;
    if (!activeTrial || trialSoundEngine->HasQueuedSounds() || replayedStimuliWithSpeakerButtonCount >= allowed) return;
    ++replayedStimuliWithSpeakerButtonCount;
    ReplayStimuliInternal();
    if (replayedStimuliWithSpeakerButtonCount >= allowed) GameObjectExtensions::SetClickable(replayButton, false);
}

// Repeats the stimulus by itself, once, until replayedStimuli is cleared. A repeat time of 0 or
// less turns this off.
void BaseTrialGame::HandleAutomatedRepeat() {
    const double repeatTime = levelSettings().trialSettings.automatedReplayStimuliTime;
    if (repeatTime <= 0 || replayedStimuli || levelEnded()) return;
    if (!activeTrial || !activeTrial->HasInstructions() || trialBehaviour->trialState() != TrialState::Active) return;

    // Frame times add up only while the trial is active, so time outside it doesn't count towards
    // the repeat.
    autoRepeatTimer += Time::deltaTime;
    if (autoRepeatTimer <= repeatTime) return;
    PlayTrialInstruction(0, {}, true);
    replayedStimuli = true;
}

}
