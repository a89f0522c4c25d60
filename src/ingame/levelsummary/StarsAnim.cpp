/*
 * Resets, fades and pops the stars of a row. GiveStars only sets flags on the Dissolve components;
 * their own updates then fade the graphics frame by frame while the routine goes on to the earned
 * stars.
 */
#include "ingame/levelsummary/StarsAnim.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Graphic.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(Dissolve);
WENDRA_COMPONENT(StarsAnim);

void Dissolve::Describe(Description<Dissolve>& d) {
    d.Field("time", &Dissolve::time);
}

void Dissolve::Reset() {
    dissolving = false;
    SetDissolveValue(0);
}

void Dissolve::SetDissolveValue(float amount) {
    value = amount;
    GetComponent<Graphic>()->color.a = 1 - amount;
}

void Dissolve::OnUpdate() {
    if (!dissolving) return;
    // The cap at 1 keeps alpha from falling below 0 and lets the next line end the fade on the
    // frame that reaches it.
    SetDissolveValue(std::min(1.0f, value + Time::deltaTime / time));
    dissolving = value < 1;
}

void StarsAnim::Describe(Description<StarsAnim>& d) {
    d.Field("stars", &StarsAnim::stars);
    d.Field("audioSource", &StarsAnim::audioSource);
}

Routine StarsAnim::GiveStars(int count, int max) {
    const int places = static_cast<int>(stars.size());
    // With three places, a max of 5 and a count of 4 give three shown and three earned.
    const int shown = Math::Clamp(max, 0, places);
    const int earned = Math::Clamp(count, 0, shown);
    for (int i = 0; i < places; i++) {
        stars[i]->sceneObject->Parent()->SetActive(i < shown);
        stars[i]->Reset();
        stars[i]->transform->SetLocalRotation(Math::NO_ROTATION);
    }
    co_await Seconds(0.5);

    // There is no wait in this loop, so the unearned stars fade together, over three seconds,
    // while the earned ones pop.
    for (int i = earned; i < shown; i++) {
        stars[i]->time = 3;
        stars[i]->dissolving = true;
    }
    for (int i = 0; i < earned; i++) {
        stars[i]->GetComponentInParent<AnimationPlayer>()->Play();
        co_await Seconds(0.5);
        // Each star sounds a little higher than the last: 1, 1.1, 1.2.
        audioSource->pitch = 1 + 0.1f * static_cast<float>(i);
        audioSource->Play();
    }
}

}
