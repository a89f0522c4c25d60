#pragma once

#include "engine/audio/AudioClip.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"

namespace WendraGame {

class AnimationPlayer;
class LayoutGroup;
class RectTransform;
class SoundAssemblyAdaptation;
class UIItemFactory;
class UITrialObject;
struct QueuedSound;

/// The child hears a word put together from its parts, whole, by syllables or sound by sound, and picks its picture.
/// A parrot sings the word out while the pictures wait hidden; then they come, and the parrot listens.
class SoundAssemblyGame : public BaseTrialGame {
public:
    static void Describe(Description<SoundAssemblyGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    void CancelTrial() override;

    /// Plays the word as the adaptation puts it together, and then calls the listener; at once without a clip.
    void PlayCustomTrialInstruction(const std::string& soundName, std::function<void()> played);
    void ItemClicked(Ref<UITrialObject> answer);
    /// The assembled word of the running trial; empty without one.
    const AudioClipPtr& LastTrialAudio() const { return lastTrialAudio; }
    bool WordPlaying() const { return wordPlaying; }
    /// Forgets the assembled word, so that a replay has nothing to play.
    void UnloadAudioClip() { lastTrialAudio = nullptr; }

    // Set in the scene.
    Ref<AnimationPlayer> speakerAnim;
    Ref<SceneObject> speakerPanel;
    Ref<RectTransform> answerPanel;

private:
    void SetUpGame() override;
    void StartGame() override;
    void TearDownGame() override;
    void ReplayStimuliInternal() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    void SoundPlayed();
    void QueueTrialSound(AudioClipPtr clip, std::function<void()> played);
    void SetSpeakerSinging(bool singing);
    void SetAnswerLayoutEnabled(bool enabled);

    Ref<UIItemFactory> itemFactory;
    SoundAssemblyAdaptation* assemblyAdaptation = nullptr;
    Ref<LayoutGroup> answerLayout;
    AudioClipPtr lastTrialAudio;
    bool wordPlaying = false;
};

/// An answered picture fades where it is, so that the others keep their places.
class SoundAssemblyItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<SoundAssemblyItemBehaviour>& d);

    void DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime = ITEM_FADE_TIME, float delay = 0) override;
};

}
