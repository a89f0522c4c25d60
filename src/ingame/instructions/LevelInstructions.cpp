/*
 * Fills the level's instruction menu with a text and clips, keeps it transparent for a moment,
 * then reveals it and starts the speech. ShowInstructions prepares the state, OnLateUpdate reveals
 * the menu and keeps the bubble's pointer at the starling's height, and Replay queues the clips.
 * The play button pulses whenever there is nothing left to listen to. Hiding the menu stops the
 * speech and then calls the finished listener.
 */
#include "ingame/instructions/LevelInstructions.h"

#include "core/run/Game.h"
#include "core/sound/BaseSoundEngine.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/TrialSpeech.h"

namespace WendraGame {

WENDRA_COMPONENT(LevelInstructions);

namespace {

constexpr const char* SOUND_PLAYING = "SoundPlaying";

}

void LevelInstructions::Describe(Description<LevelInstructions>& d) {
    d.Base<BaseMenu>();
    d.Requires<CanvasGroup>();
    d.Field("textArea", &LevelInstructions::textArea);
    d.Field("tmpObj", &LevelInstructions::tmpObj);
    d.Field("textArrow", &LevelInstructions::textArrow);
    d.Field("textArrowOffset", &LevelInstructions::textArrowOffset);
    d.Field("starlingTransform", &LevelInstructions::starlingTransform);
    d.Field("replayButton", &LevelInstructions::replayButton);
    d.Field("smallSpeakerIcon", &LevelInstructions::smallSpeakerIcon);
    d.Field("playButtonPulse", &LevelInstructions::playButtonPulse);
    d.Field("speakerAnimator", &LevelInstructions::speakerAnimator);
    d.Operation("Replay", &LevelInstructions::Replay);
}

void LevelInstructions::ShowInstructions(const std::string& text, std::vector<AudioClipPtr> instructions) {
    makeVisible = true;
    shownOnFrame = Time::frameCount;
    // Transparent rather than inactive, so that OnLateUpdate still runs and can reveal the menu.
    GetComponent<CanvasGroup>()->alpha = 0;
    starlingTransform->sceneObject->SetActive(false);

    textArea->SetActive(!text.empty());
    tmpObj->text = text;

    instructionSounds = std::move(instructions);
    const bool spoken = !instructionSounds.empty();
    // Without clips the engine stays null. That keeps OnLateUpdate from starting the speech and
    // makes Replay end after its Stop.
    soundEngine = spoken ? CurrentSpeechEngine() : nullptr;
    replayButton->SetActive(spoken);
    smallSpeakerIcon->SetActive(spoken);
    SetPlayButtonPulsing(!spoken);
}

void LevelInstructions::OnLateUpdate() {
    // Shown on frame 100, the menu is still hidden on 101, as 101 > 101 fails, and appears on 102.
    if (makeVisible && Time::frameCount > shownOnFrame + 1) {
        makeVisible = false;
        GetComponent<CanvasGroup>()->alpha = 1;
        starlingTransform->sceneObject->SetActive(true);
        if (soundEngine) Replay();
    }
    if (!textArrow->sceneObject->ActiveInHierarchy()) return;
    // The starling's world position is converted to the space of the arrow's parent, in which the
    // local position is set. The arrow keeps its own x.
    const float height = textArrow->Parent()->InverseTransformPoint(starlingTransform->Position()).y;
    textArrow->SetLocalPosition({textArrow->LocalPosition().x, height + textArrowOffset.y, 0});
}

void LevelInstructions::Replay() {
    // What is still being said is cut off first, so a second tap starts the lines over instead of
    // queueing them behind the first round.
    Stop();
    if (!soundEngine) return;
    SetPlayButtonPulsing(false);
    speakerAnimator->SetBool(SOUND_PLAYING, true);
    const auto played = [this] {
        SetPlayButtonPulsing(true);
        Stop();
    };
    soundEngine->QueueSounds(instructionSounds, {.playedListener = Bind(this, played)});
}

void LevelInstructions::Stop() {
    if (soundEngine) soundEngine->StopAllSounds(false);
    speakerAnimator->SetBool(SOUND_PLAYING, false);
}

void LevelInstructions::SetPlayButtonPulsing(bool pulsing) {
    if (pulsing) return playButtonPulse->Play();
    playButtonPulse->Stop();
    // Sampling after the stop applies the stopped animation's pose, so the button is not left in
    // mid-pulse.
    playButtonPulse->Sample();
}

void LevelInstructions::OnHideMenu() {
    if (Game::Exited()) return;
    Stop();
    // The call goes through a copy, so the listener may replace or clear finishedListener while it
    // runs.
    if (const DefaultDelegate finished = finishedListener) finished();
}

}
