/*
 * Runs a trial in which a spoken row of colours is touched back in order. StartTrialRoutine keeps
 * the colours disabled until the speech is over, then activates them and the flower button. Each
 * touch goes through MemoryTaskItemBehaviour::ItemClicked, which notes the pick and moves the
 * shared TrialItemWithOrder::globalOrder on. A trial ends by the flower or when no colour is left,
 * and both ways lead to MemoryTaskTrialBehaviour::EndTrial. The selectionReported flag, cleared in
 * GenerateTrial, keeps the row of picks from being reported twice.
 */
#include "ingame/games/memorytaskcolours/MemoryTaskColours.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/scene/Description.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/wisp/Wisp.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(MemoryTaskColours);
WENDRA_COMPONENT(MemoryTaskItemBehaviour);
WENDRA_COMPONENT(MemoryTaskTrialBehaviour);

namespace {

constexpr float FADE_TIME = 0.6f;

}

void MemoryTaskColours::Describe(Description<MemoryTaskColours>& d) {
    d.Base<BaseTrialGame>();
    d.Field("flowerButton", &MemoryTaskColours::flowerButton);
}

std::shared_ptr<GameLevel> MemoryTaskColours::GetLevelForTesting() {
    const auto level = std::make_shared<GameLevel>("MemoryTaskColours");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->adaptationSettings().trialCount = 3;
    // Without colours the task would have nothing to ask.
    level->contentRawData = {R"(punainen image="graphics/colours/red")", R"(sininen image="graphics/colours/blue")",
                             R"(keltainen image="graphics/colours/yellow")",
                             R"(vihreä image="graphics/colours/green")"};
    ApplyFeedbackTestSettings(*level);
    return level;
}

void MemoryTaskColours::StartGame() {
    EventDispatcher::AddEventListener<MouseClickedEvent>(flowerButton, this, &MemoryTaskColours::HandleFlowerClicked);
    // The flower stays shut through the level's instructions; StartTrialRoutine opens it in each
    // trial and EndTrial shuts it again.
    GameObjectExtensions::SetClickable(flowerButton, false);
    UseTemplateBackground();
    PlayLevelInstructionsAndStartTrial(1);
}

std::optional<TrialItems> MemoryTaskColours::GenerateTrial() {
    // The item behaviour outlives the trial, so picks of the trial before would otherwise be
    // reported with this one.
    if (const Ref<MemoryTaskItemBehaviour> picks = itemBehaviour().As<MemoryTaskItemBehaviour>())
        picks->SelectionOrder.clear();
    selectionReported = false;
    const Ref<SpriteItemFactory> factory = trialItemFactory().As<SpriteItemFactory>();
    if (!factory) throw InvalidCastException("The colour memory task lays its colours out with a SpriteItemFactory");
    Trial& trial = *activeTrial();
    factory->GenerateLineTrial(trial, static_cast<int>(trial.items.size()), itemBehaviour()->ClickListener(), false);
    return trial.items;
}

// Points into the item behaviour's own list, which grows with each pick and is emptied by
// GenerateTrial, so copy it to keep it. Null when the behaviour is of another type.
const std::vector<std::string>* MemoryTaskColours::SelectionOrder() const {
    const Ref<MemoryTaskItemBehaviour> picks = itemBehaviour().As<MemoryTaskItemBehaviour>();
    return picks ? &picks->SelectionOrder : nullptr;
}

void MemoryTaskColours::ReportSelectionOrder() {
    // The first call in a trial wins. The flower reports and then calls EndTrial, which may ask
    // for a report again.
    if (std::exchange(selectionReported, true)) return;
    const std::vector<std::string>* picks = SelectionOrder();
    // Picks logged as red and then blue are sent as "red|blue". The second argument reads the
    // trial result at this moment, so the result has to be settled before the call.
    itemEvents().TrialSelectedEvent.Raise(picks ? Text::Join("|", *picks) : "",
                                          trialResult() == TrialResult::CorrectOnFirst);
}

void MemoryTaskColours::HandleFlowerClicked(const MouseClickedEvent&) {
    const Ref<MemoryTaskTrialBehaviour> trial = trialBehaviour().As<MemoryTaskTrialBehaviour>();
    if (!trial) throw InvalidCastException("The colour memory task needs a MemoryTaskTrialBehaviour");
    // A touch is ignored without a trial, after the level's end and while the row is being spoken.
    if (!activeTrial() || levelEnded() || trial->IsPlayingInstruction) return;
    if (levelSounds().itemClickedSound) SoundEngine::Instance()->Play(levelSounds().itemClickedSound, 1, 1);

    // Whether a colour of the row is still to be picked, asked before the colours fade and stop taking touches.
    const Ref<BaseTrialObject> expected = trial->GetTargetAnswerObject(true, false);
    // GetTargetAnswerObject can fall back to an object that is no target, so finding one does not
    // yet mean that a colour was left out.
    const bool unfinished = expected && expected->Item() && expected->Item()->IsTarget();
    for (const Ref<BaseTrialObject>& object : ShownTrialObjects())
        FadeAndResetTrialItem(object->sceneObject, false, FADE_TIME, 0);

    // Right so far but stopped early is wrong: with a row of three, two right picks and then the
    // flower end here. No item mistake is recorded in this case, unlike below, where the trial has
    // no result yet.
    if (trialResult() == TrialResult::CorrectOnFirst && unfinished) {
        SetTrialResult(TrialResult::Wrong);
    } else if (trialResult() == TrialResult::Undetermined) {
        SetTrialResult(TrialResult::Wrong);
        RecordItemMistake();
    }
    // After the result is set, since the event carries it, and before EndTrial, whose own report
    // then does nothing.
    ReportSelectionOrder();
    trial->SetTrialItemsClickable(false);
    trial->EndTrial();
}

void MemoryTaskColours::RecordItemMistake() {
    // Without a target in the trial there is no item to hold the mistake against.
    if (activeTrial() && activeTrial()->firstTarget()) BaseTrialGame::RecordItemMistake();
}

void MemoryTaskItemBehaviour::Describe(Description<MemoryTaskItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
}

void MemoryTaskItemBehaviour::OnCreate() {
    BaseItemBehaviour::OnCreate();
    // Room only; a longer row of picks still fits, as the vector grows.
    SelectionOrder.reserve(6);
}

void MemoryTaskItemBehaviour::ItemClicked(const BaseEvent& e) {
    const Ref<BaseTrialObject> picked = e.sender ? e.sender->GetComponent<BaseTrialObject>() : nullptr;
    if (!baseModule->activeTrial() || !picked || !picked->Item()) return BaseItemBehaviour::ItemClicked(e);

    // Noted before the base class handles the click, because a wrong pick of the last colour can
    // end the trial, and EndTrial reports the row as it stands then.
    SelectionOrder.push_back(picked->Item()->loggingName());
    BaseItemBehaviour::ItemClicked(e);
    // The next place is expected now, whether this pick was right or wrong.
    TrialItemWithOrder::globalOrder += 1;
    baseModule->UpdateTrialInfo();
    const Ref<BaseTrialObject> next = baseModule->trialBehaviour()->GetTargetAnswerObject(true);
    // The wisp is started again only for a real target; the lookup may also return a plain colour
    // or nothing.
    if (const Ref<Wisp> wisp = baseModule->WispInstance(); wisp && next && next->IsTarget()) wisp->TrialStarted();
}

void MemoryTaskItemBehaviour::NotifySelection(Ref<BaseTrialObject> trialObject, bool answerWasCorrect) {
    itemEvents.ItemSelectedEvent.Raise(trialObject, answerWasCorrect);
}

bool MemoryTaskItemBehaviour::HasMoreCorrectAnswers() {
    return baseModule->GetActiveIngameObjectsCount() > 0;
}

void MemoryTaskItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    BaseItemBehaviour::CorrectItemClicked(gameItem);
    baseModule->FadeAndResetTrialItem(gameItem, false, FADE_TIME, 0);
}

// A wrong colour leaves the row too and cannot be tried again. When none remains, the trial has to
// be ended here, as no further touch could do it.
void MemoryTaskItemBehaviour::HandleWrongAnswer(Ref<SceneObject> clickedObject) {
    if (clickedObject->GetComponent<BaseTrialObject>()) DisableTrialItem(clickedObject, FADE_TIME, 0);
    if (!HasMoreCorrectAnswers()) baseModule->trialBehaviour()->EndTrial();
}

void MemoryTaskTrialBehaviour::Describe(Description<MemoryTaskTrialBehaviour>& d) {
    d.Base<BaseTrialBehaviour>();
}

void MemoryTaskTrialBehaviour::OnCreate() {
    BaseTrialBehaviour::OnCreate();
    module = baseModule.As<MemoryTaskColours>();
}

Routine MemoryTaskTrialBehaviour::StartTrialRoutine(float startDelay) {
    // The order is a static shared by all ordered items, so it must be back at 0 before the base
    // routine starts the trial. After two picks it stands at 2, right or wrong.
    TrialItemWithOrder::globalOrder = 0;
    co_await BaseTrialBehaviour::StartTrialRoutine(startDelay);
    if (baseModule->levelEnded() || !baseModule->activeTrial()) co_return;

    SetItemsState(TrialItemState::DISABLED);
    IsPlayingInstruction = true;
    // Shared by the sound callback and the wait below, so the flag lives as long as either needs
    // it. It starts false for a trial without instructions, and the wait is then over at once.
    auto playing = std::make_shared<bool>(baseModule->activeTrial()->HasInstructions());
    baseModule->PlayTrialInstruction(0, [playing](const QueuedSound&) { *playing = false; }, false);
    co_await While([playing] { return *playing; });
    // Cleared before the check that may leave the routine, so the flag never stays set after the
    // speech.
    IsPlayingInstruction = false;
    // The trial may have ended while its row was spoken.
    if (baseModule->levelEnded() || trialState() != TrialState::Active) co_return;
    SetItemsState(TrialItemState::ACTIVE);
    if (!module) co_return;
    // The flower beckons while it may end the trial.
    GameObjectExtensions::SetClickable(module->flowerButton, true);
    GameObjectExtensions::StartPulseAnimation(module->flowerButton);
}

void MemoryTaskTrialBehaviour::SetItemsState(TrialItemState newState) {
    if (!baseModule->trialItemFactory()) return;
    for (const Ref<BaseTrialObject>& object : baseModule->trialItemFactory()->activeTrialObjects)
        if (object) object->SetItemState(newState);
}

// Asks the base class first. If it finds nothing while objects are shown, the factory's first
// object is returned, provided it is still ACTIVE, whether or not it is a target. Callers
// therefore test IsTarget themselves.
Ref<BaseTrialObject> MemoryTaskTrialBehaviour::GetTargetAnswerObject(bool target, bool testClickability) {
    if (!baseModule->trialItemFactory()) return nullptr;
    if (const Ref<BaseTrialObject> answer = BaseTrialBehaviour::GetTargetAnswerObject(target, testClickability))
        return answer;
    const std::vector<Ref<BaseTrialObject>> shown = baseModule->ShownTrialObjects();
    if (shown.empty()) return nullptr;
    const Ref<BaseTrialObject> first = baseModule->trialItemFactory()->activeTrialObjects.front();
    return first && first->ItemState() == TrialItemState::ACTIVE ? first : nullptr;
}

void MemoryTaskTrialBehaviour::EndTrial() {
    if (module) {
        GameObjectExtensions::SetClickable(module->flowerButton, false);
        GameObjectExtensions::StopPulseAnimation(module->flowerButton);
        // With every colour picked the trial ends without the flower, and its row of picks is reported here.
        if (baseModule->activeTrial() && baseModule->GetActiveIngameObjectsCount() == 0) module->ReportSelectionOrder();
    }
    // Last, so that the steps above still see the active trial and its result.
    BaseTrialBehaviour::EndTrial();
}

}
