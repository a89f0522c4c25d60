/*
 * Plays the tracing game with at most one tap per pass, when no marked object was clicked. It
 * works out which of the two letters is the target and taps that letter's first untraced point, or
 * now and then the other letter. The tap is a pointer event made from a world position and handed
 * directly to the letter's click handler.
 */
#include "devtools/robots/games/LetterTracingRobot.h"

#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "ingame/games/lettertracing/LetterTracingGame.h"
#include "ingame/games/lettertracing/TracePoint.h"
#include "ingame/games/lettertracing/TraceableObject.h"
#include "shell/Tolvani.h"

namespace WendraGame {

WENDRA_COMPONENT(LetterTracingRobot);

void LetterTracingRobot::OnStart() {
    TestRobot::OnStart();
    tracingGame = Module.As<LetterTracingGame>();
}

Routine LetterTracingRobot::TryToFindTargetAnswer() {
    while (IsActiveAndEnabled() && Tolvani::TolvaniInstance() && Tolvani::TolvaniInstance()->testRobotActive()) {
        if (trialBehaviour && tracingGame && !ClickRandomClickable()) TapOnce(*tracingGame);
        co_await PauseBetweenTries();
    }
}

void LetterTracingRobot::TapOnce(LetterTracingGame& game) {
    const Ref<TraceableObject> left = game.LeftTraceObj, right = game.RightTraceObj;
    if (!left || !right) return;
    const bool leftShown = left->IsActiveAndEnabled() && left->Item();
    const bool rightShown = right->IsActiveAndEnabled() && right->Item();
    if (!leftShown && !rightShown) return;
    // One letter on show is enough: with the left one hidden, the left counts as the target
    // exactly when the right one does not.
    const bool targetLeft = leftShown ? left->IsTarget() : !right->IsTarget();
    const Ref<TraceableObject> target = targetLeft ? left : right;
    const Ref<TraceableObject> other = targetLeft ? right : left;
    // A wrong tap needs the other letter on show; otherwise the pass goes on to the target's
    // points.
    if ((targetLeft ? rightShown : leftShown) && Random::Value() < WRONG_TAP_CHANCE)
        return TapAt(*other, other->transform->Position());

    const std::vector<Ref<TracePoint>>& points = targetLeft ? game.leftPoints : game.rightPoints;
    const auto untraced =
        std::ranges::find_if(points, [](const Ref<TracePoint>& point) { return point && !point->Traced(); });
    // Once all points are traced, no tap is made.
    if (untraced != points.end()) TapAt(*target, (*untraced)->transform->Position());
}

void LetterTracingRobot::TapAt(TraceableObject& letter, Vec3 worldPoint) {
    const Ref<Camera> camera = Camera::Main();
    // Without a main camera the point has no screen position, so the tap is left out.
    if (!camera) return;
    PointerEvent event;
    event.position = Vec2(camera->WorldToScreenPoint(worldPoint));
    event.pressPosition = event.position;
    event.clickCount = 1;
    letter.OnPointerClick(event);
}

}
