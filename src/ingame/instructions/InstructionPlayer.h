#pragma once

#include "core/sound/BaseSoundEngine.h"

#include <string>
#include <vector>

namespace WendraGame {

class BaseTrialGame;

/// What a trial game says: the level's instructions, spoken or shown, and each trial's stimulus with its
/// replayedStimuliWithSpeakerButtonCount, asked for by the replay button or made unasked after a while.
class InstructionPlayer {
public:
    explicit InstructionPlayer(BaseTrialGame& game) : game(game) {}

    /// Set in the scene, else found or made as the level starts.
    Ref<SceneObject> replayButton;
    /// Seconds between the clips of a stimulus.
    float timeBetweenItemSounds = 0.5f;
    /// The figure that is shown while the level's instructions are spoken.
    std::string audioIndicatorResourcePath = "GUI/Pelican";

    void CreateAudioIndicator();
    void CreateReplayButton(Ref<SceneObject> scoreBarButton);
    /// Shows the replay button when the trial has something to say again.
    void ShowReplayButton();

    /// With `instead`, that is called in place of starting the first trial, once the instructions are over.
    void PlayLevelInstructionsAndStartTrial(float delay, DefaultDelegate instead = {});
    void PlayLevelInstructions(DefaultDelegate listener);
    bool playingLevelInstructions() const { return playing; }

    void SetTrialInstruction() const;
    void PlayTrialInstruction(float delay, SoundListener soundListener, bool automaticRepeat);
    void ReplayStimuli();
    int ReplayedStimuliCountWithButtonClicks() const { return replayedStimuliWithSpeakerButtonCount; }
    void HandleAutomatedRepeat();
    void ResetTrial();

private:
    void LevelInstructionsOver(const DefaultDelegate& instead);
    void BeginLevelInstructions();
    std::vector<AudioClipPtr> LoadInstructionClips() const;
    void ShowInstructionsMenu(const std::string& text, std::vector<AudioClipPtr> clips, DefaultDelegate listener);
    void ShowInstructionsBubble(const std::string& text, DefaultDelegate listener, bool closable);
    void InstructionSoundsPlayed(const DefaultDelegate& listener);
    bool ShouldRepeatLevelInstructions() const;
    void PlayStimulus(float delay, SoundListener soundListener, bool automaticRepeat);

    BaseTrialGame& game;
    bool playing = false;
    Ref<SceneObject> levelInstructionsText;
    Ref<SceneObject> audioIndicatorObject;
    /// The stimulus is repeated unasked once in a trial at most.
    bool replayedStimuli = false;
    float autoRepeatTimer = 0;
    int replayedStimuliWithSpeakerButtonCount = 0;
};

}
