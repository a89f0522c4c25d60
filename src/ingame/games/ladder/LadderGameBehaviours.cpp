/*
 * Fits the ghost's moves into the general course of a trial. A click is recorded in the game's
 * ClickedItem and starts PlayGhostCinematics, which raises the level animation flag. The other
 * steps, enabling items, forcing the right answer and ending the trial, wait through GhostAtRest
 * until that flag drops, and then hand over to the base behaviour.
 */
#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "ingame/games/ladder/LadderGame.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"

namespace WendraGame::laddergame {
namespace {

Wait GhostAtRest(Ref<BaseTrialGame> game) {
    return While([game] { return game->levelAnimPlaying(); });
}

/// Lets the ghost finish before a trial ends, and sends it to the top after the last.
class LadderGameTrialBehaviour : public BaseTrialBehaviour {
    Routine PlayTrialEndAnimationRoutine() override {
        // The last answer's climb must finish first, because a ghost that is not idle ignores a
        // new move.
        co_await GhostAtRest(baseModule);
        if (baseModule->trialCountBehaviour()->GetTrialsLeft(true) <= 0)
            co_await baseModule.As<LadderGame>()->PlayGhostCinematics(true);
        co_await BaseTrialBehaviour::PlayTrialEndAnimationRoutine();
    }
};

/// Sets the ghost off at each answer, and holds the next try back until it has recovered.
class LadderGameItemBehaviour : public BaseItemBehaviour {
    void ItemClicked(const BaseEvent& e) override {
        LadderGame& game = *baseModule.As<LadderGame>();
        if (!game.activeTrial()) {
            Log::Warning("Clicked an item while a trial wasn't active!");
            return;
        }
        const BaseTrialObject& answer = *e.sender->GetComponent<BaseTrialObject>();
        const bool correct = answer.IsTarget();
        // Set before the ghost is started, whose response reads the place and the item from it.
        game.ClickedItem = answer.GetItemHolder();
        BaseItemBehaviour::ItemClicked(e);
        game.PlayAvatarReaction(correct);
        // A click during a move still reaches the base behaviour and the avatar, but adds no move
        // of the ghost.
        if (game.ghost->GhostIdle()) StartRoutine(game.PlayGhostCinematics(false));
    }

    void DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) override {
        // Done at once and not after the delay, so a sign waiting to fade takes no more taps.
        LadderGame::TakeOutOfTrial(*baseModule->trialItemFactory(), itemObject);
        BaseItemBehaviour::DisableTrialItem(itemObject, fadeTime, delay);
    }

    // The delay and the ghost's move run side by side: with a delay of 1 second and 2.5 seconds of
    // move left, items return after 2.5. The base gets 0 because the delay is already spent.
    Routine EnableItemsAfterDelay(float delay) override {
        if (delay > 0) co_await Seconds(delay);
        co_await GhostAtRest(baseModule);
        co_await BaseItemBehaviour::EnableItemsAfterDelay(0);
    }

    Routine ShowCorrectAnswersAndEndTrial() override {
        co_await BaseItemBehaviour::ShowCorrectAnswersAndEndTrial();
        baseModule.As<LadderGame>()->TakeItemsOutOfTrial();
    }

    void ScheduleForceCorrectAfterWrong() override { StartRoutine(ForceCorrectRoutine()); }

    // Waits at least the default time after a wrong answer, and longer if the ghost is still
    // falling or dizzy.
    Routine ForceCorrectRoutine() {
        baseModule->trialBehaviour()->trialAnimPlaying = true;
        co_await Seconds(GameSettings::generalSettings.defaultWaitAfterWrong);
        co_await GhostAtRest(baseModule);
        AfterWrongAnswersFaded();
    }
};

WENDRA_COMPONENT(LadderGameTrialBehaviour);
WENDRA_COMPONENT(LadderGameItemBehaviour);

}
}
