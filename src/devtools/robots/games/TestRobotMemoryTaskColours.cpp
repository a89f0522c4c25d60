/*
 * Plays the colour task in rounds, calling TryOnce when ClickRandomClickable returns false.
 * TryOnce asks the trial for a right or wrong answer object, then clicks either that object or the
 * flower found in OnCreate.
 */
#include "devtools/robots/games/TestRobotMemoryTaskColours.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Description.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ui/input/EventDispatcher.h"

namespace WendraGame {

WENDRA_COMPONENT(TestRobotMemoryTaskColours);

void TestRobotMemoryTaskColours::OnCreate() {
    TestRobot::OnCreate();
    flower = SceneObject::Find("Flower");
}

Routine TestRobotMemoryTaskColours::TryToFindTargetAnswer() {
    while (IsActiveAndEnabled()) {
        if (trialBehaviour && !ClickRandomClickable()) TryOnce();
        // A pause of its own, up to half a second, in place of the PauseBetweenTries that the
        // other robots here use.
        co_await Seconds(Random::Range(0.0f, 0.5f));
    }
}

void TestRobotMemoryTaskColours::TryOnce() {
    const auto clickFlower = [this] {
        if (!flower) return;
        if (const Ref<EventDispatcher> touch = flower->GetComponentInChildren<EventDispatcher>())
            touch->NotifyMouseClicked();
    };
    const Ref<BaseTrialObject> answer = trialBehaviour->GetTargetAnswerObject(Random::Value() < performanceChance);
    // No answer object means there is no colour to tap, so the flower is touched.
    if (!answer) return clickFlower();
    const Ref<EventDispatcher> touch = answer->sceneObject->GetComponentInChildren<EventDispatcher>();
    if (!touch) return Log::Error("Wisp/Robot didn't find a way to click an item!");
    if (!touch->IsActiveAndEnabled() || !answer->sceneObject->ActiveInHierarchy()) return;
    // A wrong pick is not tapped itself. It becomes a touch on the flower, which ends the row at
    // the wrong moment if targets remain.
    if (answer->IsTarget())
        touch->NotifyMouseClicked();
    else
        clickFlower();
}

}
