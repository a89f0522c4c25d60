/*
 * Turns the amplitude reported by the monitor on the same object into a rotation of the jaw, and
 * passes taps and Space on to the speech engine as a skip. The object switches itself off at its
 * start if the settings name another instructor.
 */
#include "ingame/instructions/PelicanHead.h"

#include "core/sound/BaseSoundEngine.h"
#include "core/sound/SoundHelpers.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/Input.h"
#include "engine/scene/Description.h"
#include "ingame/TrialSpeech.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(PelicanHead);

void PelicanHead::Describe(Description<PelicanHead>& d) {
    d.Requires<AmplitudeMonitor>();
    d.Field("jaw", &PelicanHead::jaw);
    d.Field("amplitudePeakClamp", &PelicanHead::amplitudePeakClamp);
    d.Field("maxJawRotation", &PelicanHead::maxJawRotation);
}

void PelicanHead::OnCreate() {
    // Kept as the closed position. Each change is added to it and not to the current angle, so
    // rotations do not pile up.
    initialRotation = jaw->LocalEulerAngles();
    GetComponent<AmplitudeMonitor>()->AmplitudeChangedListener.Add(this, &PelicanHead::HandleAmplitudeChanged);
    button = GetComponent<Button>();
    if (button) button->onClick.Add(this, &PelicanHead::SkipCurrentSound);
}

void PelicanHead::OnStart() {
    if (GameSettings::uiSettings.instructorType != InstructorType::Pelican) sceneObject->SetActive(false);
}

void PelicanHead::OnUpdate() {
    // Space obeys the button's state, and does nothing on an object without a button.
    if (Input::GetKeyDown(KeyCode::Space) && button && button->interactable) SkipCurrentSound();
}

void PelicanHead::HandleAmplitudeChanged(float, float current) {
    if (!Enabled()) return;
    // With the defaults, a loudness of 50 gives 0.5 and turns the jaw by 7.5 degrees; 250 is
    // clamped to 1 and gives 15.
    const float openness = Math::Clamp01(current / amplitudePeakClamp);
    jaw->SetLocalEulerAngles(initialRotation + Vec3(0, 0, openness * maxJawRotation));
}

void PelicanHead::SkipCurrentSound() {
    CurrentSpeechEngine()->SkipCurrent();
}

}
