#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Enum.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class AudioSource;
class Camera;
class CameraPath;

WENDRA_ENUM(ExtraCamName, int32_t, none, player, host, audience);

/// The studio's cut-away cameras, each drawn in the frame at the top of the screen: the child's figure, the host, or
/// the audience, along which its camera glides. The animator beside it shows the frame while a camera is on.
class ExtraCameras : public Component {
public:
    static void Describe(Description<ExtraCameras>& d);

    /// An empty name shows none.
    void ShowCameraNamed(const std::string& name);
    void ShowCamera(ExtraCamName cam);

    Ref<SceneObject> playerCamera;
    Ref<SceneObject> hostCamera;
    Ref<SceneObject> audienceCamera;
    Ref<SceneObject> canvas;
    Ref<CameraPath> audienceCameraPath;
};

/// The audience: an "ooh" after a right answer and a gasp after a wrong one, taken in turn from their lists, on a
/// free one of the sources of its object, and the studio's mix before and during the quiz.
class AudienceReactions : public Component {
public:
    static void Describe(Description<AudienceReactions>& d);

    /// The opening mix at once, or the quiz's mix within a second.
    void SwitchMixerSnapshot(bool introSnapshot);
    void React(bool correct);
    /// A source that is not playing, or else the one that has played longest.
    Ref<AudioSource> GetAudioSource();
    AudioClipPtr GetClip(bool correct);

    std::vector<AudioClipPtr> gasps;
    std::vector<AudioClipPtr> oohs;
    int gaspCounter = 0;
    int oohCounter = 0;
    /// Any group of the mixer whose snapshots "Intro" and "Default" the studio switches between.
    AudioMixerGroup mixer;

private:
    void OnCreate() override;

    std::vector<Ref<AudioSource>> audioSources;
};

/// On an answer button: its click goes to the quiz's item behaviour, with the button as the sender.
class QuizItemClickListener : public Component {
public:
    static void Describe(Description<QuizItemClickListener>& d);

    void OnClick();
};

}
