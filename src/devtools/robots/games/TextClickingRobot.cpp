/*
 * Plays text games through ITextClickingModule: the game itself names the object and screen point
 * to click, and the robot sends the click through the event system. Without such a point it falls
 * back to ClickRandomClickable.
 */
#include "devtools/robots/games/TextClickingRobot.h"

#include "engine/input/EventSystem.h"
#include "engine/scene/Description.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/TextClickingTrialBehaviour.h"
#include "shell/Tolvani.h"

namespace WendraGame {

WENDRA_COMPONENT(TextClickingRobot);

void TextClickingRobot::ClickUIObjectAtPosition(Ref<SceneObject> object, float x, float y) {
    if (object) EventSystem::Click(object, {x, y});
}

Routine TextClickingRobot::TryToFindTargetAnswer() {
    while (IsActiveAndEnabled()) {
        const Ref<Tolvani> game = Tolvani::TolvaniInstance();
        // This ends the routine for good, whereas a missing trialBehaviour merely skips the round.
        if (!game || !game->testRobotActive()) co_return;
        if (trialBehaviour) {
            const Ref<ITextClickingModule> module = Module.As<ITextClickingModule>();
            // A module of another kind and a game with nothing to click both give nullopt, and so
            // the same fallback.
            const auto click = module ? module->GetRobotClickPosition() : std::nullopt;
            if (click)
                ClickUIObjectAtPosition(click->target, click->position.x, click->position.y);
            else
                ClickRandomClickable();
        }
        co_await PauseBetweenTries();
    }
}

}
