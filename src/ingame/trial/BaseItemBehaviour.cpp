#include "ingame/trial/BaseItemBehaviour.h"

#include "adaptation/AdaptationBase.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "ingame/EventScheduler.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/items/objects/TrialObject.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/wisp/Wisp.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>

namespace WendraGame {
namespace {

constexpr Color CORRECT_TINT{0.9f, 1, 0.9f, 1};
constexpr Color WRONG_TINT{1, 0.9f, 0.9f, 1};

}

WENDRA_COMPONENT(BaseItemBehaviour);

void BaseItemBehaviour::Describe(Description<BaseItemBehaviour>& d) {
    d.Field("pulse", &BaseItemBehaviour::pulse);
    d.Field("persistentItems", &BaseItemBehaviour::persistentItems);
}

ItemClickListener BaseItemBehaviour::ClickListener() {
    return Bind(this, &BaseItemBehaviour::ItemClicked);
}

void BaseItemBehaviour::ItemClicked(const BaseEvent& e) {
    if (!baseModule->activeTrial()) return Log::Error("Clicked item but trial is null!");
    if (baseModule->levelEnded()) Log::Error("Clicked item after level end!");

    const Ref<BaseTrialObject> answer = e.sender->GetComponent<BaseTrialObject>();
    const TrialItemPtr item = answer->Item();
    if (!item) return;
    const bool correct = item->IsTarget();
    if (answer->text) answer->text->color.a = 1;

    baseModule->UpdateTrialResult(correct);
    SetVisibleAnswers();
    NotifySelection(answer, correct);
    baseModule->adaptation()->PlayerSelectedAnswer({.selectedItem = item->loggingName(),
                                                    .correct = correct,
                                                    .correctAnswersVisible = correctAnswers,
                                                    .wrongAnswersVisible = wrongAnswers,
                                                    .reactionTime = GetReactionTime(),
                                                    .hinted = static_cast<bool>(FindComponent<Wisp>())});
    if (correct)
        CorrectItemClicked(e.sender);
    else
        WrongItemClicked(e.sender);
}

void BaseItemBehaviour::NotifySelection(Ref<BaseTrialObject> trialObject, bool answerWasCorrect) {
    itemEvents.TrialSelectedEvent.Raise(trialObject->Item()->loggingName(), answerWasCorrect);
    itemEvents.ItemSelectedEvent.Raise(trialObject, answerWasCorrect);
}

float BaseItemBehaviour::GetReactionTime() const {
    return baseModule->trialBehaviour()->GetCurrentTrialTime();
}

void BaseItemBehaviour::SetVisibleAnswers() {
    correctAnswers.clear();
    wrongAnswers.clear();
    GetVisibleAnswers(correctAnswers, wrongAnswers);
}

void BaseItemBehaviour::GetVisibleAnswers(std::vector<std::string>& correctItems,
                                          std::vector<std::string>& wrongItems) {
    if (!baseModule->trialItemFactory())
        Log::Error("{} does not use trialItemFactory but doesn't override BaseItemBehaviour.GetVisibleAnswers",
                   Scenes::Active()->name);
    for (const Ref<BaseTrialObject>& object : baseModule->ShownTrialObjects())
        if (const TrialItemPtr item = object->Item())
            (item->IsTarget() ? correctItems : wrongItems).push_back(item->RichText());
}

bool BaseItemBehaviour::HasMoreCorrectAnswers() {
    if (!baseModule->trialItemFactory())
        throw InvalidOperationException(
            Scenes::Active()->name +
            " does not have ItemFactory and doesn't override BaseItemBehaviour.HasMoreCorrectAnswers");
    return std::ranges::any_of(baseModule->trialItemFactory()->activeTrialObjects, [](Ref<BaseTrialObject> object) {
        return object && object->IsTarget() && object->Item()->canClick;
    });
}

void BaseItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    SetCanClickItem(gameItem, false);
    GameObjectExtensions::SetClickable(gameItem, false);
    baseModule->CorrectClicked(gameItem);
    HandleCorrectAnswer(gameItem);
}

void BaseItemBehaviour::HandleCorrectAnswer(Ref<SceneObject> itemObject) {
    if (baseModule->trialBehaviour()->feedback.HasCorrectTrialFeedback())
        MarkSelectedItem(itemObject->GetComponent<BaseTrialObject>());
    else
        DisableTrialItem(itemObject);
    if (!HasMoreCorrectAnswers()) baseModule->trialBehaviour()->EndTrial();
}

void BaseItemBehaviour::WrongItemClicked(Ref<SceneObject> gameItem) {
    baseModule->WrongClicked(gameItem);
    HandleWrongAnswer(gameItem);
}

void BaseItemBehaviour::HandleWrongAnswer(Ref<SceneObject> clickedObject) {
    BaseTrialBehaviour& trial = *baseModule->trialBehaviour();
    if (!HasMoreCorrectAnswers()) {
        Log::Error("How did we click a wrong answer without any correct ones left?");
        return trial.EndTrial();
    }

    trial.SetTrialItemsClickable(false);
    const Ref<BaseTrialObject> answer = clickedObject->GetComponent<BaseTrialObject>();
    switch (trial.feedback.wrong) {
    case TrialWrongFeedback::EndNoFeedback:
        DisableTrialItem(clickedObject);
        trial.EndTrial();
        break;
    case TrialWrongFeedback::EndShowCorrect:
        DisableTrialItem(clickedObject);
        MarkSelectedItem(answer);
        StartRoutine(ShowCorrectAnswersAndEndTrial());
        break;
    case TrialWrongFeedback::ForceCorrect:
        DisableTrialItem(clickedObject);
        MakePlayerClickCorrectWhenLimitReached();
        break;
    case TrialWrongFeedback::DisableAnswer:
        MarkSelectedItem(answer);
        DisableTrialItem(clickedObject);
        LetChildTryAgain();
        break;
    }
}

void BaseItemBehaviour::SetCanClickItem(Ref<SceneObject> itemObject, bool value) {
    const Ref<BaseTrialObject> object = itemObject ? itemObject->GetComponent<BaseTrialObject>() : nullptr;
    if (object && object->Item()) object->Item()->canClick = value;
}

void BaseItemBehaviour::DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) {
    SetCanClickItem(itemObject, false);
    baseModule->trialItemFactory()->SetTrialItemParent(itemObject, false);
    itemObject->GetComponent<BaseTrialObject>()->SetItemState(TrialItemState::DISABLED);
    if (!persistentItems) baseModule->FadeAndResetTrialItem(itemObject, false, fadeTime, delay);
}

void BaseItemBehaviour::MarkSelectedItem(Ref<BaseTrialObject> trialObject) {
    if (!trialObject || !trialObject->Item()) return;
    const bool correct = trialObject->IsTarget();

    if (const Ref<SpriteItemFactory> factory = baseModule->trialItemFactory().As<SpriteItemFactory>()) {
        const std::shared_ptr<Sprite>& mark = correct ? factory->correctSprite : factory->wrongSprite;
        const Ref<SpriteRenderer> renderer = trialObject->GetComponent<SpriteRenderer>();
        if (renderer && mark) renderer->sprite = mark;
        if (const Ref<SpriteTrialObject> sprite = trialObject.As<SpriteTrialObject>()) {
            sprite->SetIgnoreDisabledGreyout(true);
            sprite->SetBackSpriteColor(correct ? CORRECT_TINT : WRONG_TINT);
        }
    }
    if (correct && pulse) GameObjectExtensions::StartPulseAnimation(trialObject->sceneObject);
}

TrialObjects BaseItemBehaviour::DisableDistractors(bool ignoreModels) {
    TrialObjects shown = baseModule->ShownTrialObjects();
    std::ranges::reverse(shown);

    TrialObjects targets;
    for (const Ref<BaseTrialObject>& object : shown) {
        const TrialItemPtr item = object->Item();
        if (ignoreModels && (!item || item->itemType == ItemType::MODEL)) continue;
        if (object->IsTarget())
            targets.push_back(object);
        else if (CanAutoDisableDistractor(object))
            DisableTrialItem(object->sceneObject);
    }
    return targets;
}

Routine BaseItemBehaviour::ShowCorrectAnswersAndEndTrial() {
    const Ref<BaseTrialBehaviour> trial = baseModule->trialBehaviour();
    const int ownTrial = baseModule->trialNumber();
    trial->trialAnimPlaying = true;
    trial->EndTrial();
    if (!baseModule->trialItemFactory() || baseModule->trialItemFactory()->activeTrialObjects.empty()) {
        trial->trialAnimPlaying = false;
        co_return;
    }

    const TrialObjects targets = DisableDistractors(false);
    if (targets.empty()) Log::Warning("No correct items!");
    co_await Seconds(1);
    if (!OnTrial(ownTrial)) co_return;

    if (trial->feedback.repeatSoundAfterWrong) {
        const DefaultDelegate played = [this, targets, ownTrial] {
            if (OnTrial(ownTrial)) StartRoutine(DisableTrialItemsRoutine(targets, 1));
        };
        baseModule->PlayTrialInstruction(0, Bind(this, played));
    } else {
        StartRoutine(DisableTrialItemsRoutine(targets, 1.5f));
    }
}

Routine BaseItemBehaviour::DisableTrialItemsRoutine(TrialObjects trialObjects, float wait) {
    const int ownTrial = baseModule->trialNumber();
    if (wait > 0) co_await Seconds(wait);
    if (!OnTrial(ownTrial)) co_return;
    for (const Ref<BaseTrialObject>& object : trialObjects)
        if (object) DisableTrialItem(object->sceneObject);
    baseModule->trialBehaviour()->trialAnimPlaying = false;
}

void BaseItemBehaviour::MakePlayerClickCorrectWhenLimitReached() {
    const int limit = baseModule->trialBehaviour()->feedback.wrongAnswerCountLimitDuringForceCorrect;
    if (baseModule->wrongAnswerClickedTimesOnTrial() >= limit)
        MakePlayerClickCorrect();
    else
        LetChildTryAgain();
}

void BaseItemBehaviour::MakePlayerClickCorrect() {
    if (!baseModule->HasIngameItems()) return;
    if (DisableDistractors(true).empty()) {
        Log::Error("No correct answers left!");
        baseModule->trialBehaviour()->EndTrial();
    } else if (scheduleEvents) {
        ScheduleForceCorrectAfterWrong();
    }
}

void BaseItemBehaviour::ScheduleForceCorrectAfterWrong() {
    baseModule->trialBehaviour()->trialAnimPlaying = true;
    const DefaultDelegate faded = [this, ownTrial = baseModule->trialNumber()] {
        if (OnTrial(ownTrial)) AfterWrongAnswersFaded();
    };
    EventScheduler::Instance()->ScheduleEvent(Bind(this, faded), GameSettings::generalSettings.defaultWaitAfterWrong);
}

void BaseItemBehaviour::AfterWrongAnswersFaded() {
    BaseTrialBehaviour& trial = *baseModule->trialBehaviour();
    trial.trialAnimPlaying = false;
    if (!TrialAwaitsAnswer()) return;
    trial.SetTrialItemsClickable(true);
    if (trial.feedback.repeatSoundAfterWrong) baseModule->ReplayStimuliInternal();
}

void BaseItemBehaviour::LetChildTryAgain() {
    if (scheduleEvents) StartRoutine(EnableItemsAfterDelay(GameSettings::generalSettings.defaultWaitAfterWrong));
}

Routine BaseItemBehaviour::EnableItemsAfterDelay(float delay) {
    const int ownTrial = baseModule->trialNumber();
    if (delay > 0) co_await Seconds(delay);
    if (!OnTrial(ownTrial) || !TrialAwaitsAnswer()) co_return;
    baseModule->trialBehaviour()->SetTrialItemsClickable(true);
    if (baseModule->trialBehaviour()->feedback.repeatSoundAfterWrong) baseModule->PlayTrialInstruction();
}

bool BaseItemBehaviour::OnTrial(int trialNumber) const {
    return baseModule->trialNumber() == trialNumber;
}

bool BaseItemBehaviour::TrialAwaitsAnswer() const {
    return baseModule->trialBehaviour()->trialState() == TrialState::Active && !baseModule->levelEnded();
}

}
