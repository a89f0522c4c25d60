#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "ui/menus/BaseMenu.h"

namespace WendraGame {

class AnimationPlayer;
class Animator;
class BaseSoundEngine;
class Label;

/// The menu in which the starling explains a level before its first trial.
class LevelInstructions : public BaseMenu {
public:
    static void Describe(Description<LevelInstructions>& d);

    /// Call it once the menu is open. Either may be empty. It shows, and speaks, two frames later.
    void ShowInstructions(const std::string& text, std::vector<AudioClipPtr> instructions);
    void Replay();
    void Stop();
    void OnHideMenu() override;

    /// Called when the menu is hidden.
    DefaultDelegate finishedListener;

private:
    void OnLateUpdate() override;
    void SetPlayButtonPulsing(bool pulsing);

    Ref<SceneObject> textArea;
    Ref<Label> tmpObj;
    /// The bubble's pointer, which keeps to the starling's height plus the offset, in canvas units.
    Ref<Transform> textArrow;
    Vec3 textArrowOffset{0};
    Ref<Transform> starlingTransform;
    Ref<SceneObject> replayButton;
    Ref<SceneObject> smallSpeakerIcon;
    Ref<AnimationPlayer> playButtonPulse;
    /// Has the flag "SoundPlaying".
    Ref<Animator> speakerAnimator;

    Ref<BaseSoundEngine> soundEngine;
    std::vector<AudioClipPtr> instructionSounds;
    int64_t shownOnFrame = 0;
    bool makeVisible = false;
};

}
