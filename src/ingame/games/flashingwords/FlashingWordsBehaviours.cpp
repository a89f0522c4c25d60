#include "engine/scene/Description.h"
#include "ingame/games/flashingwords/FlashingWordsGame.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {
namespace {

/// The first trial waits for the level's instructions; the others follow each other quickly, since the child's eyes
/// are on the card.
class FlashingWordsTrialBehaviour : public BaseTrialBehaviour {
    Routine StartTrialRoutine(float startDelay) override {
        const float delay = std::exchange(firstTrial, false) ? startDelay : defaultTrialDelay;
        co_await BaseTrialBehaviour::StartTrialRoutine(delay);
    }

    /// The buttons go at once: the next word must not share the screen with them.
    Routine PlayTrialEndAnimationRoutine() override {
        while (trialAnimPlaying)
            co_await NextFrame();
        const TrialObjects shown = baseModule->ShownTrialObjects();
        for (auto object = shown.rbegin(); object != shown.rend(); ++object)
            baseModule->ResetTrialItemAfterDelay((*object)->sceneObject, 0);
        co_await Seconds(defaultTrialDelay);
    }

    bool firstTrial = true;
};

/// A wrong tap ends the trial: the word is gone, so a second try would be a guess.
class FlashingWordsItemBehaviour : public BaseItemBehaviour {
    void WrongItemClicked(Ref<SceneObject> item) override {
        baseModule->WrongClicked(item, {.highlight = true, .highlightOffset = Vec3(0), .changeExpression = true});
        baseModule->trialBehaviour()->SetTrialItemsClickable(false);
        DisableTrialItem(item, ITEM_FADE_TIME, 0);
        baseModule->trialBehaviour()->EndTrial();
    }

    void DisableTrialItem(Ref<SceneObject> item, float, float) override {
        SetCanClickItem(item, false);
        if (const Ref<BaseTrialObject> answer = item->GetComponent<BaseTrialObject>())
            answer->SetItemState(TrialItemState::DISABLED);
    }
};

WENDRA_COMPONENT(FlashingWordsTrialBehaviour);
WENDRA_COMPONENT(FlashingWordsItemBehaviour);

}
}
