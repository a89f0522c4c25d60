#pragma once

#include "content/params/ModuleParams.h"
#include "core/sound/BaseSoundEngine.h"
#include "engine/base/Color.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

class Label;
class RectTransform;
class UIItemFactory;

/// Reading along: a text shows while its recording plays, and the word being spoken lights up, one word after
/// another at the times the content gives with the text. When the recording ends the text goes and a question about
/// it comes with its answers, as numbered rows or as pictures. The pace is the recording's, so the child's reading
/// speed is neither used nor changed.
class Karaoke : public BaseTrialGame {
public:
    using ModuleParams = KaraokeParams;
    using TrialType = FlashlightTrialType;

    /// A text to read as the content writes it: "words|t0,t1,...", where t<n> is the second of the recording at
    /// which the light leaves word n.
    struct ReadingText {
        std::string text;
        /// Empty when the line gives no usable times; the text is then read without the light.
        std::vector<float> pauses;
    };
    /// Logs an error when the times are missing or are not numbers.
    static ReadingText ParseReadingText(const std::string& richText);

    static void Describe(Description<Karaoke>& d);

    std::optional<TrialItems> GenerateTrial() override;
    /// Plays the recording with the light on its words; the framework's replay button comes here too.
    void PlayTrialInstruction(float delay = 0, SoundListener soundListener = {}, bool automaticRepeat = false) override;

    /// Gives the word's visible characters, and the punctuation joined to it, one colour. A word past the text's
    /// last colours nothing.
    void SetWordColor(int wordIndex, Color wordColor);

    std::vector<float> pauses;
    /// The word in the light, counted from 0.
    int currentWord = 0;
    /// The second of the recording at which the light moves on.
    float nextPause = 0;
    Color highlightColor{0, 1, 1, 1};
    TrialType trialType = TrialType::Dialog;

    // Set in the scene.
    Ref<Label> trialText;
    Ref<SceneObject> trialPanel;
    Ref<SceneObject> dialogContainer;
    Ref<Label> dialogueText;
    Ref<SceneObject> imageSelection;
    Ref<Label> imageText;
    Ref<UIItemFactory> dialogTrials;
    Ref<UIItemFactory> imageTrials;
    /// A mark behind the word in the light; may be empty.
    Ref<RectTransform> wordMarker;
    /// Shown while the recording plays; may be empty.
    Ref<SceneObject> singing;

private:
    void InitItemFactory() override;
    void SetUpGame() override;
    void UpdateGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    void ResetTrial();
    void TearDownGame() override;
    void SoundStarted(const QueuedSound& sound);
    void PlaybackStarted(PlayingSound sound);
    void HideText();
    void HideAnswerPanels();
    void MoveLight(int toWord);
    void PlaceWordMarker();
    float RecordingPosition() const;

    /// The recording while it plays, and its clip, by which a channel taken over by another sound is told apart.
    PlayingSound trialSound;
    AudioClipPtr trialClip;
    int trialSerial = 0;
    /// Set while the trial waits for the reading to end; a replay's end does not let the trial go.
    bool readingHoldsTrial = false;
};

}
