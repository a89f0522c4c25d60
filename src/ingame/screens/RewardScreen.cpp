/*
 * Presents the result of a level from static values, which have to be set before OnStart reads
 * them. OnStart fills the texts and the coin displays and starts PlayCoinCounting, which waits for
 * CountCoins to finish, pauses and leaves through ExitModule. With no coins the counting is
 * replaced by a "+0".
 */
#include "ingame/screens/RewardScreen.h"

#include "avatar/PlayerAvatar.h"
#include "avatar/face/AvatarExpressions.h"
#include "avatar/face/EyeFollower.h"
#include "core/sound/SoundEngine.h"
#include "economy/coins/CoinCounterNew.h"
#include "economy/coins/CoinStacker.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

WENDRA_COMPONENT(RewardScreen);

namespace {

// Names of animator parameters, which have to match the avatar's animator letter for letter.
constexpr const char* COUNTING = "Counting Coins";
constexpr const char* DANCING = "Dance After Coin Counting";

}

void RewardScreen::Describe(Description<RewardScreen>& d) {
    d.Base<GameModule>();
    d.Field("correctCounterText", &RewardScreen::correctCounterText);
    d.Field("wrongCounterText", &RewardScreen::wrongCounterText);
    d.Field("coinStacker", &RewardScreen::coinStacker);
    d.Field("coinCounter", &RewardScreen::coinCounter);
    d.Field("coinSounds", &RewardScreen::coinSounds);
    d.Field("avatar", &RewardScreen::avatar);
}

void RewardScreen::OnStart() {
    correctCounterText->text = std::to_string(correctCount);
    wrongCounterText->text = std::to_string(wrongCount);
    // Off while the starting amount is set, so that it does not appear as a gain. CountCoins turns
    // it on.
    coinCounter->showChangeIndicator = false;
    coinCounter->SetCoinCount(PlayerHandler::CurrentPlayer()->progress()->CoinCount());
    coinStacker->SetCoinCount(coins);
    Log::Info("Reward screen coin count: {}", coins);
    StartRoutine(PlayCoinCounting());
}

Routine RewardScreen::PlayCoinCounting() {
    co_await Seconds(1);
    if (coins > 0)
        co_await CountCoins();
    else
        co_await coinCounter->ShowCoinIndicator(coinCounter->coinCounter->transform, "+0");

    // An avatar without an eye follower just skips the look at the camera.
    if (const Ref<EyeFollower> eyes = avatar->GetComponentInChildren<EyeFollower>())
        eyes->lookAt = Camera::Main()->transform;
    co_await Seconds(3);
    ExitModule();
}

Routine RewardScreen::CountCoins() {
    const Ref<Animator> animator = avatar->GetAnimator();
    animator->SetBool(COUNTING, true);
    coinCounter->showChangeIndicator = true;
    for (int counted = 0; counted < coins; counted++) {
        coinCounter->ChangeCounter(1);
        SoundEngine::Instance()->Play(coinSounds);
        // Waiting for the stack before the next coin keeps the counter, the sound and the
        // shrinking stack in step.
        co_await coinStacker->FadeCoins(1, 0.2f);
    }
    // Set before counting ends, so after a passed level there is no moment with both switched off.
    // After a failed one the avatar just stops counting.
    animator->SetBool(DANCING, levelWasPassed);
    animator->SetBool(COUNTING, false);

    // The tween is not awaited and runs on after this routine, so its function holds its own
    // reference to the face.
    if (const Ref<BaseAvatarExpressions> face = avatar->GetComponent<BaseAvatarExpressions>())
        TweenNumber(face, face->Happiness(), 1, 0.8f, [face](float happiness) { face->SetHappiness(happiness); });
}

bool RewardScreen::ExitModule() {
    // Whether the counting, the robot or a button asks to leave, the buttons go dead before the
    // switch begins.
    DisableGUIButtons();
    return QueuedScreen::ExitModule();
}

void RewardScreen::SetTestRobotActive(bool testRobotActive) {
    GameModule::SetTestRobotActive(testRobotActive);
    // A frame later, since the robot is resumed from within the switch to this scene.
    if (testRobotActive) CallAfter(0, [this] { ExitModule(); });
}

}
