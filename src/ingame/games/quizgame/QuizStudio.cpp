/*
 * Provides the quiz's surroundings: cut-away cameras, audience sounds and the route of a click on
 * an answer. ShowCamera sets all cameras on each call, so a new shot needs no clean-up of the
 * last. The audience finds its sources once at creation, and GetAudioSource lends them both to
 * React and to the quiz's music. A click looks up the running game at that moment and goes to its
 * item behaviour.
 */
#include "ingame/games/quizgame/QuizStudio.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camerapath/CameraPath.h"
#include "engine/scene/Description.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ui/input/EventDispatcher.h"

namespace WendraGame {

WENDRA_COMPONENT(ExtraCameras);
WENDRA_COMPONENT(AudienceReactions);
WENDRA_COMPONENT(QuizItemClickListener);

void ExtraCameras::Describe(Description<ExtraCameras>& d) {
    d.Field("playerCamera", &ExtraCameras::playerCamera);
    d.Field("hostCamera", &ExtraCameras::hostCamera);
    d.Field("audienceCamera", &ExtraCameras::audienceCamera);
    d.Field("canvas", &ExtraCameras::canvas);
    d.Field("audienceCameraPath", &ExtraCameras::audienceCameraPath);
    d.Operation("ShowCamera", &ExtraCameras::ShowCameraNamed);
}

// A name outside ExtraCamName also shows none, so a misspelt name in the scene turns the cameras
// off instead of failing.
void ExtraCameras::ShowCameraNamed(const std::string& name) {
    if (name.empty()) return ShowCamera(ExtraCamName::none);
    const std::optional<ExtraCamName> cam = ParseEnum<ExtraCamName>(name);
    ShowCamera(cam.value_or(ExtraCamName::none));
}

void ExtraCameras::ShowCamera(ExtraCamName cam) {
    if (playerCamera) playerCamera->SetActive(cam == ExtraCamName::player);
    if (hostCamera) hostCamera->SetActive(cam == ExtraCamName::host);
    if (cam == ExtraCamName::audience) {
        if (audienceCamera) audienceCamera->SetActive(true);
        if (audienceCameraPath) {
            audienceCameraPath->sceneObject->SetActive(true);
            // Stopped first, so that a call while the audience is already on starts the glide
            // over.
            audienceCameraPath->Stop();
            audienceCameraPath->Play();
        }
    } else {
        if (audienceCamera) audienceCamera->SetActive(false);
        if (audienceCameraPath) {
            audienceCameraPath->Stop();
            audienceCameraPath->sceneObject->SetActive(false);
        }
    }
    if (const Ref<Animator> animator = GetComponent<Animator>())
        animator->SetBool("CamVisible", cam != ExtraCamName::none);
}

void AudienceReactions::Describe(Description<AudienceReactions>& d) {
    d.Field("gasps", &AudienceReactions::gasps);
    d.Field("oohs", &AudienceReactions::oohs);
    d.Field("mixer", &AudienceReactions::mixer);
}

void AudienceReactions::OnCreate() {
    audioSources = GetComponents<AudioSource>();
}

void AudienceReactions::SwitchMixerSnapshot(bool introSnapshot) {
    if (!mixer.mixer) return;
    if (const AudioMixerSnapshot snapshot = mixer.mixer->FindSnapshot(introSnapshot ? "Intro" : "Default"))
        snapshot.TransitionTo(introSnapshot ? 0 : 1);
}

// With three sources all playing, at 0.4, 1.2 and 0.9 seconds, the second is returned, still
// playing; the caller has to stop it. The result is null only if no source is left.
Ref<AudioSource> AudienceReactions::GetAudioSource() {
    Ref<AudioSource> longest;
    for (const Ref<AudioSource>& source : audioSources) {
        if (!source) continue;
        if (!source->IsPlaying()) return source;
        if (!longest || source->PlaybackTime() > longest->PlaybackTime()) longest = source;
    }
    return longest;
}

// Three clips come in the order 0, 1, 2, 0. The index is also wrapped when read, in case the list
// has become shorter than the counter. The test for an empty list keeps the remainder from
// dividing by zero.
AudioClipPtr AudienceReactions::GetClip(bool correct) {
    std::vector<AudioClipPtr>& clips = correct ? oohs : gasps;
    int& counter = correct ? oohCounter : gaspCounter;
    if (clips.empty()) return {};
    const AudioClipPtr clip = clips[static_cast<size_t>(counter) % clips.size()];
    counter = (counter + 1) % static_cast<int>(clips.size());
    return clip;
}

// The clip is drawn before the test, so the turn moves on even when there is no source to play it.
void AudienceReactions::React(bool correct) {
    const Ref<AudioSource> source = GetAudioSource();
    const AudioClipPtr clip = GetClip(correct);
    if (!source || !clip) return;
    if (source->IsPlaying()) source->Stop();
    source->SetClip(clip);
    source->Play();
}

void QuizItemClickListener::Describe(Description<QuizItemClickListener>& d) {
    d.Operation("OnClick", &QuizItemClickListener::OnClick);
}

void QuizItemClickListener::OnClick() {
    const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>();
    if (!game || !game->itemBehaviour()) return;
    game->itemBehaviour()->ItemClicked(BaseEvent{.sender = sceneObject});
}

}
