/*
 * Shows a number that counts down while an image empties, then hides its object. Activate resets
 * the timer, OnUpdate runs it down while the game is not paused, and Show derives number, fill and
 * scale from the time left.
 */
#include "ingame/timing/Countdown.h"

#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "engine/canvas/Image.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {

WENDRA_COMPONENT(Countdown);

void Countdown::Describe(Description<Countdown>& d) {
    d.Field("countdownImage", &Countdown::countdownImage);
    d.Field("countdownText", &Countdown::countdownText);
    d.Field("countdownTickSound", &Countdown::countdownTickSound);
    d.Field("countdownTime", &Countdown::countdownTime);
}

void Countdown::Activate(bool playSound) {
    sceneObject->SetActive(true);
    countdownTimer = countdownTime;
    // Starting from the highest number keeps the first Show silent and leaves that tick to
    // `playSound`.
    countdownPreviousNumber = COUNTDOWN_NUM;
    Show();
    if (playSound) PlayCountdownTick();
}

void Countdown::PlayCountdownTick() {
    if (countdownTickSound && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(countdownTickSound);
}

void Countdown::OnUpdate() {
    if (Game::Paused()) return;
    countdownTimer -= Time::deltaTime;
    if (countdownTimer <= 0)
        sceneObject->SetActive(false);
    else
        Show();
}

void Countdown::Show() {
    const float left = countdownTimer / countdownTime;
    // With 0.9 of 1.5 seconds left, 3 * 0.6 = 1.8 gives the number 2, at a scale of 0.86.
    const int number = Math::CeilToInt(COUNTDOWN_NUM * left);
    if (number < std::exchange(countdownPreviousNumber, number)) PlayCountdownTick();

    countdownImage->fillAmount = left;
    countdownText->text = std::to_string(number);
    countdownText->transform->SetUniformScale(Math::Lerp(1, 0.3f, static_cast<float>(number) - COUNTDOWN_NUM * left));
}

}
