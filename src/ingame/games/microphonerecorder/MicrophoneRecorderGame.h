#pragma once

#include "engine/base/DateTime.h"
#include "ingame/level/BaseTrialGame.h"

#include <filesystem>

namespace WendraGame {

class Button;
class CanvasGroup;
class Image;
class Label;

/// The child reads a passage aloud and records it: start and stop, again if wanted, and done to go on. Each recording
/// goes to a file of its own in the "record" folder and joins the level's log. While it records, the elapsed seconds
/// and a volume meter show; after it, how far the file has been written. The recording service is switched off in
/// this system, so a start is refused and done never becomes usable: only the framework ends such a trial.
class MicrophoneRecorderGame : public BaseTrialGame {
public:
    static void Describe(Description<MicrophoneRecorderGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    /// The idle pause would break into a child who is reading aloud.
    bool CanAutoPause() const override { return false; }

    /// The buttons' actions. Stop also runs when the level ends, so that no recording outlives it.
    void StartPressed();
    void StopPressed();
    void DonePressed();

    /// The recording's file name: the research code, the level, the trial and the local time, apart by "_", with the
    /// characters that file names cannot hold dropped and each space made "-".
    static std::string RecordingFileName(const std::string& researchCode, const std::string& levelName, int trial,
                                         DateTime localTime);
    /// Where the recordings are kept.
    static std::filesystem::path RecordingFolder();

    Ref<Label> instructionsText;
    Ref<Label> compressionText;
    Ref<Label> lengthText;
    /// Usable only while a trial waits for a recording.
    Ref<CanvasGroup> microphoneButtons;
    Ref<SceneObject> startButton;
    Ref<SceneObject> stopButton;
    Ref<Button> doneButton;
    Ref<Image> volumeImage;

    /// A recording was started in this level.
    bool recordedSomething = false;
    /// Seconds of the recording under way.
    float recordedTime = 0;
    /// The volume meter's scale.
    float volumeSize = minVolumeSize;
    /// A voice loud enough has been heard.
    bool recordingVolumeOK = false;
    /// The current trial, from 1.
    int micTrialNumber = 0;

    static constexpr float minVolumeSize = 0.5f;

protected:
    void SetUpGame() override;
    void StartGame() override;
    void UpdateGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

private:
    /// Once a physics step: feeds the encoder and shows how far it is.
    void OnFixedUpdate() override;
    void ShowVolume(float volume);
};

}
