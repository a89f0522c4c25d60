// The end of a climbing level: the flight off the cliff top after a good level, and the bored child after a poor one.
#include "avatar/PlayerAvatar.h"
#include "avatar/face/EyeFollower.h"
#include "avatar/face/NewAvatarExpressions.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "ingame/games/climbing/Climber.h"
#include "ingame/games/climbing/ClimbingGame.h"
#include "ui/visuals/motion/Movers.h"
#include "ui/visuals/scenery/SegmentedBackground.h"

namespace WendraGame::climbinggame {

namespace {

constexpr float FLIGHT_SECONDS = 4, WINGS_SECONDS = 1, SPIN_SECONDS = 3, SPIN_DELAY = 1, SPIN_SPEED = 90;
constexpr float BEFORE_LIFT_OFF = 0.5f, CLIMB_TO_BELOW_CLIFF = 4, GLIDE_TO_BELOW_CLIFF = 3,
                GLIDE_SECONDS_PER_UNIT = 0.333f;
constexpr float ROCKS_BELOW_CLIFF = 0.5f, OBSTACLES_ABOVE_SCREEN = 2;
constexpr float BORED_SECONDS = 5, PERPLEXED_DELAY = 1, PERPLEXED_SECONDS = 3;

}

// A skipped level plays no ending at all. Otherwise the share of right trials picks the ending: 7
// right of 10 gives 0.7 and just reaches SUCCESS_SHARE, while 6 of 9 gives 0.67 and bores the
// child. A level without trials counts as share 0, which also avoids a division by zero.
Routine ClimbingGame::PlayEndingAnimationRoutine() {
    if (levelWasSkipped()) co_return;
    const int trials = correctTrialsInLevel() + wrongTrialsInLevel();
    const float share = trials < 1 ? 0 : float(correctTrialsInLevel()) / float(trials);
    Log::Info("Correct percentage: {}", share);
    if (share >= SUCCESS_SHARE)
        co_await SuccessEnding();
    else
        co_await FailureEnding();
}

// Brings the climber up to just under the cliff in one of two ways: a single glide to 3 units
// below it, or rounds of ordinary climbing until it is within 4 units. The caller goes on only
// when this has ended.
Routine ClimbingGame::ReachTheCliff(float cliffY) {
    if (animateEndingClimbWithTween) {
        monkeyRobot->autoGrabNearest = true;
        if (monkeyRobot->rigidBody) monkeyRobot->rigidBody->isKinematic = true;
        Vec3 target = monkeyRobot->transform->Position();
        target.x = 0;
        target.y = cliffY - GLIDE_TO_BELOW_CLIFF;
        // The duration grows with the distance so that the average speed stays the same: 12 units
        // take about 4 seconds.
        const float seconds = glm::distance(target, monkeyRobot->transform->Position()) * GLIDE_SECONDS_PER_UNIT;
        AvatarLooksAt(target);
        co_await TweenPosition(monkeyRobot->transform, target, seconds).Ease(Ease::CubicInOut);
        co_return;
    }
    // The value is halved in place and not put back here: the default of 0.2 becomes 0.1 for the
    // rest of the level.
    monkeyRobot->limbSmoothTime /= 2;
    // A round that gains no height would be followed by the same round for ever: the flight takes over then.
    while (monkeyRobot->transform->Position().y < cliffY - CLIMB_TO_BELOW_CLIFF) {
        // Starting from minus infinity lets the first limb's grip count, however low it lies.
        float highestGrip = -Math::INFINITE;
        for (int limb = 0; limb < Climber::LIMBS; ++limb)
            highestGrip = std::max(highestGrip, monkeyRobot->LimbTargetPos(limb).y);
        // No limb is held back, there are two moves to a round, and the camera isn't waited for,
        // so the height check comes round quickly.
        co_await ClimbRoutine(-1, 2, false, 0, 0.1f);
        float highestAfter = -Math::INFINITE;
        for (int limb = 0; limb < Climber::LIMBS; ++limb)
            highestAfter = std::max(highestAfter, monkeyRobot->LimbTargetPos(limb).y);
        if (highestAfter <= highestGrip) {
            Log::Info("The climber found no higher rock, and takes off from where it is");
            break;
        }
    }
}

// The scenery is set first, then the climb runs, then the grips are let go, and only then does the
// flight move the climber. Camera, wings and spin run beside the flight in their own tweens and
// routine.
Routine ClimbingGame::SuccessEnding() {
    // Without a cliff top the climber's own height stands in. Unless a background segment then
    // raises it, the climbing loop finds itself close enough and ends at once.
    Vec3 cliff = cliffTop ? cliffTop->transform->Position() : monkeyRobot->transform->Position();
    if (backgroundSegments) {
        backgroundSegments->SetEnabled(false);
        Bounds bounds;
        // The cliff goes on the upper edge of the last segment: a segment at height 40 that is 10
        // tall puts it at 45.
        if (const Ref<SceneObject> last = backgroundSegments->GetLastSegment(bounds))
            cliff.y = last->transform->Position().y + bounds.size.y / 2;
    }
    if (cliffTop) {
        cliffTop->transform->SetPosition(cliff);
        cliffTop->SetActive(true);
    }
    if (petSpawner && petTopPos) {
        petSpawner->sceneObject->SetParent(petTopPos->sceneObject, Keep::LocalPose);
        petSpawner->SetLocalPosition(Vec3(0));
        petSpawner->SetLocalRotation(Math::NO_ROTATION);
    }
    if (cloudSystem) cloudSystem->SetActive(true);
    // Just obstacles well above the view are hidden, so that none vanishes before the player's
    // eyes.
    for (const Ref<SceneObject>& obstacle : obstacles)
        if (obstacle && obstacle->transform->Position().y > screenTopLeft.y + OBSTACLES_ABOVE_SCREEN)
            obstacle->SetActive(false);
    for (const Ref<SceneObject>& rock : rocks)
        if (rock && rock->transform->Position().y > cliff.y - ROCKS_BELOW_CLIFF) rock->SetActive(false);

    co_await ReachTheCliff(cliff.y);

    monkeyRobot->autoGrabNearest = false;
    // Without a target each limb heads for a point 2 units behind the body, away from the camera.
    for (int limb = 0; limb < Climber::LIMBS; ++limb)
        monkeyRobot->SetLimbTarget(limb, nullptr, monkeyRobot->transform->Position() + Vec3(0, 0, 2));
    co_await Seconds(BEFORE_LIFT_OFF);
    monkeyRobot->SetEnabled(false);
    monkeyRobot->SetLimbsActive(false);
    if (roboWingsMesh) {
        roboWingsMesh->SetEnabled(true);
        // This isn't awaited: the wings open from their present weight to 0 during the first
        // second of the flight.
        TweenNumber(this, RoboWingsShut(), 0, WINGS_SECONDS, [this](float shut) {
            SetRoboWingsShut(shut);
        }).Ease(Ease::CubicInOut);
    }
    // The camera follows for as long as the flight lasts; after that UpdateGame steers it to 5
    // units above the cliff top, if there is one.
    StartRoutine([this]() -> Routine {
        co_await Seconds(FLIGHT_SECONDS);
        cameraFollowsPlayer = false;
    });
    cameraTrackingSmooth = 1.5f;
    if (monkeyRobot->rigidBody) monkeyRobot->rigidBody->isKinematic = true;
    if (const Ref<PlayerAvatar> avatar = playerAvatar()) {
        const Ref<AutoRotation> spin = avatar->sceneObject->GetOrAddComponent<AutoRotation>();
        const Vec3 speed{0, Random::Value() < 0.5f ? SPIN_SPEED : -SPIN_SPEED, 0};
        // One second of delay and three of speeding up end together with the four seconds of
        // flight; a change to one of these constants needs the others checked.
        TweenField(spin, spin->autoRotationSpeed, speed, SPIN_SECONDS).Delay(SPIN_DELAY);
    }
    const Vec3 flight{Random::Range(-15.f, 15.f), cliff.y + 13, -3};
    AvatarLooksAt(flight);
    co_await TweenPosition(monkeyRobot->transform, flight, FLIGHT_SECONDS).Ease(Ease::CubicIn);
}

Routine ClimbingGame::FailureEnding() {
    // A climb may still be running from the last answer; the bored scene waits for it to end.
    while (monkeyRobot->IsClimbing())
        co_await NextFrame();
    const Ref<PlayerAvatar> avatar = playerAvatar();
    const Ref<Animator> animator = avatar ? avatar->GetAnimator() : nullptr;
    if (animator) {
        // The layers of all games' moves lie in one machine: the bored one is the layer that has the state.
        for (int layer = 1; layer < animator->LayerCount(); ++layer)
            if (animator->HasState(layer, "BoringEnding")) animator->SetLayerWeight(layer, 1);
        animator->SetTrigger("BoringEnding");
    }
    const Ref<NewAvatarExpressions> expressions =
        avatar ? avatar->GetComponentInChildren<BaseAvatarExpressions>().As<NewAvatarExpressions>() : nullptr;
    if (expressions) {
        expressions->expressionTransitionTime = 1;
        // A routine of its own lets the gaze and the final wait go on meanwhile. The expressions
        // are tested again after the delay, since they may be gone by then. Delay and expression
        // take 4 seconds, within the 5 of the ending.
        StartRoutine([expressions]() -> Routine {
            co_await Seconds(PERPLEXED_DELAY);
            if (expressions) expressions->SetCurrentExpression("Perplexed", PERPLEXED_SECONDS);
        });
    }
    if (mainCam) AvatarLooksAt(mainCam->transform->Position() + Vec3(0.2f, 0, 0));
    co_await Seconds(BORED_SECONDS);
}

}
