/*
 * Clicks through the picture location game's intro, then moves the target item to its own place
 * or, for a mistake, to another one. After the intro marked clickables come first, and an item is
 * moved only while the trial is active.
 */
#include "devtools/robots/games/PictureLocationRobot.h"

#include "engine/base/Random.h"
#include "engine/scene/Description.h"
#include "ingame/games/picturelocation/PictureLocationGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

WENDRA_COMPONENT(PictureLocationRobot);

Routine PictureLocationRobot::TryToFindTargetAnswer() {
    while (IsActiveAndEnabled()) {
        const Ref<PictureLocationGame> game = Module.As<PictureLocationGame>();
        if (game && game->intro && game->intro->ActiveInHierarchy()) {
            if (const Ref<SceneObject> next = game->intro->FindChild("Continue")) ClickObject(next);
        } else if (trialBehaviour && !ClickRandomClickable() && game &&
                   trialBehaviour->trialState() == TrialState::Active) {
            MoveAnObject(*game);
        }
        co_await PauseBetweenTries();
    }
}

void PictureLocationRobot::MoveAnObject(PictureLocationGame& game) {
    const Ref<PictureLocationGameItem> target = game.TargetItem();
    PictureLocationGame::PictureLocationGameBackground* place = game.TargetBack();
    if (!target || !place || !target->movable) return;
    if (!DetermineCorrectness()) {
        std::vector<PictureLocationGame::PictureLocationGameBackground*> others;
        // A wrong place must be neither the right one nor the one where the target already is, and
        // it must be empty or hold an item that can still be moved. If none qualifies, the target
        // goes to the right place after all.
        for (auto& back : game.backs)
            if (&back != place && &back != target->slot && (!back.itemInSlot || back.itemInSlot->movable))
                others.push_back(&back);
        if (!others.empty()) place = others[Random::Index(others.size())];
    }
    game.LocateItem(place, target->sceneObject, true);
}

}
