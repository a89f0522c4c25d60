/*
 * Runs a trial as a chain of coroutines and state changes. StartTrialRoutine takes a trial from
 * the adaptation, builds its items and activates it; nothing more happens here until EndTrial is
 * called. EndTrial moves the state to Ending, whose event reaches TrialEnding, and that starts the
 * routine which hides the items, lets the speech finish and calls TrialFinished. This last step
 * begins the next trial unless the level has ended. Initialize must come first, because its
 * subscription links the ending of a trial to the rest of the chain.
 */
#include "ingame/trial/BaseTrialBehaviour.h"

#include "adaptation/AdaptationBase.h"
#include "adaptation/Trial.h"
#include "engine/base/Log.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Scenes.h"
#include "ingame/demonstration/TrialDemoShower.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/factories/ItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/timing/HourGlass.h"
#include "ingame/timing/TrialTimeoutBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "ingame/wisp/WispTarget.h"
#include "shell/Tolvani.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

constexpr float HIDE_ITEMS_DELAY = 0.66f;
constexpr float EXTRA_DELAY_AFTER_WRONG = 0.3f;

}

WENDRA_COMPONENT(BaseTrialBehaviour);

void BaseTrialBehaviour::Describe(Description<BaseTrialBehaviour>& d) {
    d.Field("defaultTrialDelay", &BaseTrialBehaviour::defaultTrialDelay);
    d.Field("getTargetAnswerRequiresClickable", &BaseTrialBehaviour::getTargetAnswerRequiresClickable);
}

void BaseTrialBehaviour::Initialize(const LevelSettings::ModuleSettings& moduleSettings) {
    // This subscription carries a trial on from Ending. Without it TrialFinishedRoutine would not
    // start, and the state would stay at Ending.
    trialEvents.TrialEndingEvent.AddUnique(this, &BaseTrialBehaviour::TrialEnding);

    using Params = BaseModuleParams;
    feedback.wrong = moduleSettings.GetModuleParam(Params::TrialWrongFeedback, TrialWrongFeedback::ForceCorrect);
    feedback.correct = moduleSettings.GetModuleParam(Params::TrialCorrectFeedback, TrialCorrectFeedback::ShowCorrect);
    feedback.repeatSoundAfterWrong = moduleSettings.GetModuleParam(Params::RepeatSoundAfterWrong, true);
    if (feedback.wrong == TrialWrongFeedback::ForceCorrect)
        feedback.wrongAnswerCountLimitDuringForceCorrect =
            moduleSettings.GetModuleParam(Params::WrongAnswerCountLimitDuringForceCorrect, 0);
}

void BaseTrialBehaviour::SetupTrialTimeout() {
    const LevelSettings::TrialSettings& trialSettings = baseModule->levelSettings().trialSettings;
    // Zero or a negative timeout means no limit, and then the component is not added at all.
    if (trialSettings.trialTimeout <= 0) return;
    const Ref<TrialTimeoutBehaviour> timeout = sceneObject->AddComponent<TrialTimeoutBehaviour>();
    timeout->Init(trialSettings);
    timeout->timeoutEvent.Add(this, [this] { trialEvents.TrialTimeOutEvent.Raise(); });
    // A timeout takes the same way out as an answered trial, so a result still Undetermined
    // becomes Skipped. EndTrial is virtual, and the member pointer calls a subclass's override.
    timeout->timeoutEvent.Add(this, &BaseTrialBehaviour::EndTrial);
}

// The new state is stored before its events are raised, so listeners that ask for trialState() see
// the new one. Setting the state that already holds raises nothing.
void BaseTrialBehaviour::SetTrialState(TrialState value) {
    if (value == state) return Log::Error("Trial state is already {}", value);
    const TrialState previous = std::exchange(state, value);

    switch (value) {
    case TrialState::Ready: break;
    case TrialState::Starting:
        if (previous != TrialState::Ready)
            Log::Error("TrialState.Starting must follow TrialState.None - was {}", previous);
        trialEvents.TrialStartingEvent.Raise();
        break;
    case TrialState::Active:
        if (previous != TrialState::Starting)
            Log::Error("TrialState.Active must follow TrialState.Starting - was {}", previous);
        trialEvents.TrialActiveEvent.Raise();
        break;
    case TrialState::Ending:
        // A skipped trial may come here straight from Starting, as happens when BuildTrialItems
        // gets no items and calls EndTrial.
        if (previous != TrialState::Active && baseModule->trialResult() != TrialResult::Skipped)
            Log::Error("TrialState.Ending must follow TrialState.Active - was {}", previous);
        trialEvents.TrialEndingEvent.Raise();
        break;
    case TrialState::Finished:
        if (previous != TrialState::Ending)
            Log::Error("TrialState.Finished must follow TrialState.Ending - was {}", previous);
        // The counters are updated ahead of both events, so their listeners find the trial already
        // counted.
        baseModule->UpdateTrialCounters();
        trialEvents.TrialFinishedEvent.Raise();
        trialEvents.PostTrialFinishedEvent.Raise();
        // Finished lasts only while its events run. The state must be Ready again before the next
        // StartTrial, which throws in any other state.
        state = TrialState::Ready;
        baseModule->CheckToEndLevel();
        break;
    }
}

void BaseTrialBehaviour::StartTrial(float startDelay) {
    if (state == TrialState::Active) throw InvalidOperationException("Trial already started");
    if (state != TrialState::Ready) throw InvalidOperationException("Trial not ready to be started");
    // A missing adaptation only logs: no routine starts and the state stays Ready.
    if (!baseModule->adaptation()) return Log::Warning("Adaptation is null while starting new trial");
    StartRoutine(StartTrialRoutine(startDelay));
}

void BaseTrialBehaviour::BeginNextTrialSequence(float delay) {
    if (!baseModule->levelEnded()) StartTrial(delay);
}

// The trial is taken, and Starting raised, before the start delay; the items are built after the
// delay and the demonstration. Each part can stop the routine: TakeNextTrial returns false once it
// has found or caused the end of the level, and BuildTrialItems when the game produced no items.
Routine BaseTrialBehaviour::StartTrialRoutine(float startDelay) {
    co_await While([this] { return baseModule->levelAnimPlaying(); });
    if (!TakeNextTrial()) co_return;

    if (startDelay > 0) co_await Seconds(startDelay);
    FadeTrialSound(1, 0);
    baseModule->ResetTrialValues();
    if (baseModule->activeTrial()->demo) co_await RunTrialDemo(baseModule->activeTrial()->demo);
    // The level may be ended from outside during any of these waits.
    if (baseModule->levelEnded() || !BuildTrialItems()) co_return;

    // Both flags hold back the activation. The level can end during this wait too, so levelEnded
    // is asked again; otherwise a trial would become active in a finished level.
    co_await While([this] { return trialAnimPlaying || baseModule->levelAnimPlaying(); });
    if (!baseModule->levelEnded()) ActivateTrial();
}

bool BaseTrialBehaviour::TakeNextTrial() {
    BaseTrialGame& game = *baseModule;
    // Checked first, so that a level whose time has run out ends here, before another trial is
    // taken from the adaptation.
    game.CheckLevelTimeOut();
    if (game.levelEnded()) return false;
    // Practice trials count here. With a guessed count of 8, no extra trials and 8 played, 0 are
    // left and the level ends.
    if (game.trialCountBehaviour()->GetTrialsLeft(true) < 1) {
        Log::Error("No trials left when starting a new trial.");
        game.EndLevel();
        return false;
    }

    // The state stays Ready until further down, so StartTrial's own checks let a second start
    // through while the first still waits for the level animation. This one stops it from
    // replacing the trial.
    if (game.activeTrial()) throw InvalidOperationException("Active trial already exists");
    game.SetActiveTrial(game.adaptation()->GetNextTrial());
    if (!game.activeTrial()) {
        Log::Info("Adaptation ran out of trials while starting a new trial {:.2f}", Time::time);
        game.EndLevel();
        return false;
    }

    ItemFactory::SetOverrideFont(game.SupportsCustomFonts() ? game.activeTrial()->overrideFont : "");
    SetTrialState(TrialState::Starting);
    // Asked a second time because the listeners of the Starting event have run in between, and the
    // code after this relies on the trial.
    if (!game.activeTrial()) throw InvalidOperationException("No active trial!");
    return true;
}

// An empty optional means that the game could not make the trial; an empty list inside the
// optional still counts as made. In both cases activeTrialItems is replaced, so nothing of the
// previous trial stays in it.
bool BaseTrialBehaviour::BuildTrialItems() {
    const std::optional<TrialItems> items = baseModule->GenerateTrial();
    activeTrialItems = items.value_or(TrialItems());

    if (std::exchange(ItemsClickableStatus, false)) Log::Warning("Items clickable status true in StartTrialRoutine");
    // The factory is called directly because the state is still Starting, where
    // SetTrialItemsClickable would log a warning.
    if (baseModule->trialItemFactory())
        baseModule->trialItemFactory()->SetTrialItemsClickable(false);
    else
        WarnOfMissingFactory();

    if (!items) {
        Log::Warning("No trial objects!");
        // The result is normally still undetermined here, so EndTrial makes it Skipped and the
        // usual ending leads on to the next trial. The false returned below keeps
        // StartTrialRoutine from activating this one.
        EndTrial();
    }
    return items.has_value();
}

// The start time is set before the Active event, so its listeners can already measure from it. The
// items become clickable only after the state change, since SetTrialItemsClickable raises its
// event in Active alone.
void BaseTrialBehaviour::ActivateTrial() {
    currentTrialStartedTime = Time::realTime;
    if (baseModule->hourGlass() && !baseModule->activeTrial()->practiceTrial) baseModule->hourGlass()->SetVisible(true);
    SetTrialState(TrialState::Active);
    SetTrialItemsClickableAfterTrialActive();
    baseModule->UpdateTrialInfo();
}

// The trial is passed by value, so the coroutine holds its own pointer through the waits. The
// screen is destroyed before the caller goes on to build the trial's items.
Routine BaseTrialBehaviour::RunTrialDemo(TrialPtr trialDemo) {
    const Ref<SceneObject> screen = Instantiate("TrialDemoShower");
    co_await screen->GetComponentInChildren<TrialDemoShower>()->RunDemo(trialDemo);
    Destroy(screen);
}

// Repeating the current status is logged but still passed to the factory. Outside Active the items
// change without an event, and without a factory neither the items nor the flag change.
void BaseTrialBehaviour::SetTrialItemsClickable(bool clickable) {
    if (!baseModule->trialItemFactory()) return WarnOfMissingFactory();
    if (clickable == ItemsClickableStatus)
        Log::Warning("Items clickable status is already {}", Format::Bool(clickable));

    baseModule->trialItemFactory()->SetTrialItemsClickable(clickable);
    if (state == TrialState::Active)
        trialEvents.ItemsClickableEvent.Raise(clickable);
    else
        Log::Warning("Trying to set trial items clickable status to {} in state {}", Format::Bool(clickable), state);
    // Set last, so a listener of ItemsClickableEvent should use the event's argument: the flag
    // still has its old value then.
    ItemsClickableStatus = clickable;
}

void BaseTrialBehaviour::WarnOfMissingFactory() const {
    // Levels meant as a demo may do without a factory, so they are not logged.
    if (baseModule->levelSettings().analysisSettings.levelIntention != LevelIntention::DEMO)
        Log::Warning("{} does not have a ItemFactory!", sceneObject->name);
}

// A second call while the trial is ending, such as a timeout just after an answer, is logged and
// changes nothing.
void BaseTrialBehaviour::EndTrial() {
    BaseTrialGame& game = *baseModule;
    if (!game.activeTrial()) return Log::Error("No trial to end");
    if (state == TrialState::Ending) return Log::Error("Trial state is already {}", state);

    // Done while the state is still Active, so that listeners get ItemsClickableEvent with false.
    if (ItemsClickableStatus) SetTrialItemsClickable(false);
    game.trialCountBehaviour()->EndTrial(game.trialResult());
    if (game.hourGlass()) game.hourGlass()->EndTrial();
    if (game.replayButton() && game.replayButton() != game.scoreBarObj()) game.replayButton()->SetActive(false);
    // Settled before the state change, because SetTrialState accepts Ending from Starting only for
    // a skipped trial, and listeners of the ending should find a final result.
    if (game.trialResult() == TrialResult::Undetermined) game.SetTrialResult(TrialResult::Skipped);
    SetTrialState(TrialState::Ending);
}

void BaseTrialBehaviour::TrialEnding() {
    // EndTrial has normally cleared the flag. It is still set when the state was moved to Ending
    // some other way.
    if (ItemsClickableStatus) {
        Log::Warning("Trial items still clickable in TrialEnding");
        SetTrialItemsClickable(false);
    }
    StartRoutine(TrialFinishedRoutine());
}

Routine BaseTrialBehaviour::TrialFinishedRoutine() {
    co_await NextFrame(); // the other listeners of the ending come first
    co_await PlayTrialEndAnimationRoutine();
    // Speech still playing gets up to a second to finish and up to another to fade out.
    if (baseModule->trialSoundEngine()->IsPlaying()) co_await WaitForTrialSound(1, 1);

    const bool toldWrong = feedback.HasWrongTrialFeedback() && baseModule->trialResult() == TrialResult::Wrong;
    // With the default delay of 0.1, a wrong answer that got feedback leads to a pause of 0.4
    // seconds.
    TrialFinished(defaultTrialDelay + (toldWrong ? EXTRA_DELAY_AFTER_WRONG : 0));
}

bool BaseTrialBehaviour::ShouldShowCorrect() const {
    // Results other than CorrectOnFirst, Skipped included, follow the setting for wrong answers.
    return baseModule->trialResult() == TrialResult::CorrectOnFirst ? feedback.HasCorrectTrialFeedback()
                                                                    : feedback.HasWrongTrialFeedback();
}

Routine BaseTrialBehaviour::PlayTrialEndAnimationRoutine() {
    co_await While([this] { return trialAnimPlaying; });
    co_await baseModule->HideTrialItemsAfterDelay(ShouldShowCorrect(), HIDE_ITEMS_DELAY);
    co_await WaitForItemsToDisappear();
}

Routine BaseTrialBehaviour::WaitForItemsToDisappear() {
    constexpr float POLL_SECONDS = 0.1f;
    constexpr int MAX_POLLS = 100;
    // The items are looked for before the first wait, so an empty screen costs no time. After 100
    // waits of 0.1 seconds the items are logged first and then removed, as the log lists what is
    // still shown.
    for (int polls = 0; baseModule->HasIngameItems(); ++polls) {
        if (polls == MAX_POLLS) {
            LogItemsLeft();
            RemoveTrialItems();
            co_return;
        }
        co_await Seconds(POLL_SECONDS);
    }
}

void BaseTrialBehaviour::LogItemsLeft() const {
    Log::Error("Waited too long for items to disappear");
    const TrialItemPtr target = baseModule->activeTrial() ? baseModule->activeTrial()->firstTarget() : nullptr;
    Log::Info("Trial target: {}", target ? target->ToString() : "");
    Log::Info("Trial state: {}", state);
    Log::Info("Trial result: {}", baseModule->trialResult());
    for (const Ref<BaseTrialObject>& object : baseModule->ShownTrialObjects())
        Log::Info("Item left: {}", object->sceneObject->name);
}

void BaseTrialBehaviour::RemoveTrialItems() {
    if (baseModule->trialItemFactory()) baseModule->trialItemFactory()->ResetTrialItems();
}

// The order at the end matters: the speech is stopped while it is silent, and only then is the
// volume restored. Restored earlier, the rest of the speech would be heard at full volume. Speech
// that ends within waitTime leaves the volume untouched.
Routine BaseTrialBehaviour::WaitForTrialSound(float waitTime, float audioFadeoutTime) {
    const Ref<BaseSoundEngine> speech = baseModule->trialSoundEngine();
    speech->ClearQueue();
    co_await WaitForSilence(waitTime);
    if (!speech->IsPlaying()) co_return;

    FadeTrialSound(0, audioFadeoutTime);
    co_await WaitForSilence(audioFadeoutTime);
    speech->StopAllSounds(false);
    FadeTrialSound(1, 0);
}

// Returns on silence or when the time is up, so the caller must ask IsPlaying to tell which. At
// 0.25 seconds a frame, one second takes four frames.
Routine BaseTrialBehaviour::WaitForSilence(float seconds) {
    for (float waited = 0; baseModule->trialSoundEngine()->IsPlaying() && waited < seconds; waited += Time::deltaTime)
        co_await NextFrame();
}

void BaseTrialBehaviour::FadeTrialSound(float volume, float seconds) {
    // A fast robot's speech goes through a mixer of its own, which cannot fade.
    const Ref<Tolvani> game = Tolvani::TolvaniInstance();
    // WaitForTrialSound still waits and stops the speech in this case, only without the fade.
    if (game && game->testRobotActive() && game->robotTimeScale > 1) return;
    baseModule->trialSoundEngine()->TransitionAudioMixerVolume(volume, seconds);
}

void BaseTrialBehaviour::TrialFinished(float timeBetweenTrials) {
    // This also lets the game decide whether the level ends, so levelEnded must be read after it.
    SetTrialState(TrialState::Finished);
    if (!baseModule->levelEnded())
        BeginNextTrialSequence(timeBetweenTrials);
    else if (baseModule->HasIngameItems())
        Log::Warning("Found active trial objects after level ending - count: {} (module {})",
                     baseModule->trialItemFactory()->activeTrialObjects.size(), baseModule->ClassName());
}

// Stopping the routines also drops a pending start or ending, so no further trial follows from
// them. The factory is called directly to raise no event; the state and ItemsClickableStatus keep
// their last values.
void BaseTrialBehaviour::AbortLevel() {
    StopAllRoutines();
    if (baseModule && baseModule->trialItemFactory()) baseModule->trialItemFactory()->SetTrialItemsClickable(false);
}

Ref<BaseTrialObject> BaseTrialBehaviour::GetTargetAnswerObject(bool target, bool testClickability) {
    if (!baseModule->trialItemFactory())
        throw InvalidOperationException(
            Scenes::Active()->name +
            " does not use trialItemFactory but doesn't override BaseTrialBehaviour.GetTargetAnswerObject");

    // Both the caller and the scene setting must ask for clickability; either one can switch the
    // test off.
    const bool mustBeClickable = testClickability && getTargetAnswerRequiresClickable;
    for (const Ref<BaseTrialObject>& object : baseModule->trialItemFactory()->activeTrialObjects) {
        if (!object || !object->Item() || object->IsTarget() != target) continue;
        if (!mustBeClickable || GameObjectExtensions::IsClickable(object->sceneObject)) return object;
    }
    return nullptr;
}

Ref<WispTarget> BaseTrialBehaviour::GetWispTarget() {
    // A game whose answers are not trial objects, and that names none itself, leaves the wisp nothing to point at:
    // the wisp then only floats, which is no reason to stop the level.
    if (!baseModule->trialItemFactory()) {
        try {
            const Ref<BaseTrialObject> answer = GetTargetAnswerObject(true);
            return answer ? answer->GetComponentInChildren<WispTarget>() : nullptr;
        } catch (const InvalidOperationException&) {
            return nullptr;
        }
    }
    // The default argument asks for a clickable answer, so with getTargetAnswerRequiresClickable
    // set there is no target while the items are locked. Unlike above, an exception from an
    // override reaches the caller.
    const Ref<BaseTrialObject> answer = GetTargetAnswerObject(true);
    return answer ? answer->GetComponentInChildren<WispTarget>() : nullptr;
}

float BaseTrialBehaviour::GetCurrentTrialTime() const {
    if (currentTrialStartedTime <= 0 || !baseModule->activeTrial()) return 0;
    return static_cast<float>(Time::realTime - currentTrialStartedTime);
}

}
