/*
 * Runs a listening test in which two fixed buttons sound in turn and the player then taps one.
 * AuditoryDetection binds the trial's two items to the buttons and passes taps on to the item
 * behaviour. The trial behaviour holds taps off while it awaits PlayInstruction on item1 and then
 * on item2. The adaptation decides whether they play two fixed test clips or their items' own
 * sounds. The item behaviour asks the adaptation for its parameters before the base class handles
 * the answer.
 */
#include "ingame/games/auditorydetection/AuditoryDetection.h"

#include "adaptation/tasks/AuditoryDetectionAdaptation.h"
#include "core/sound/BaseSoundEngine.h"
#include "engine/base/Exceptions.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "ingame/items/effects/ItemFadeOut.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/logging/GameLogger.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(AuditoryDetection);
WENDRA_COMPONENT(AuditoryDetectionTrialBehaviour);
WENDRA_COMPONENT(AuditoryDetectionItemBehaviour);
WENDRA_COMPONENT(AuditoryDetectionTrialObject);

namespace {

constexpr Color DEACTIVATED_COLOR{0.5f, 0.5f, 0.5f, 1};
/// How much brighter each channel of a button is while its sound plays.
constexpr float LIT_BRIGHTENING = 0.2f;
constexpr int TEST_CLIP_PRIORITY = 128;
constexpr float FADE_TIME = 0.6f;
/// A faded button goes back to its rest this long after its fade began.
constexpr float RESET_AFTER_FADE = FADE_TIME + 0.2f;

// The second test keeps callers from asking for a logger instance when none exists.
bool FullLogs() {
    return GameSettings::logging.fullLogs && GameLogger::Exists();
}

}

// The answer button.

void AuditoryDetectionTrialObject::Describe(Description<AuditoryDetectionTrialObject>& d) {
    d.Base<UITrialObject>();
    d.Field("audioIcon", &AuditoryDetectionTrialObject::audioIcon);
    d.Field("button", &AuditoryDetectionTrialObject::button);
    d.Field("activeColor", &AuditoryDetectionTrialObject::activeColor);
}

void AuditoryDetectionTrialObject::OnCreate() {
    UITrialObject::OnCreate();
    // A button named in the scene wins over one found on this object.
    if (!button) button = GetComponent<Button>();
    fader = GetComponent<ItemFadeOut>();
    if (audioIcon) audioIcon->SetActive(false);
}

// Without a graphic this gives a clear colour and SetButtonColor does nothing, so PlayInstruction
// can save and restore the colour without checks of its own.
Color AuditoryDetectionTrialObject::ButtonColor() const {
    return button && button->targetGraphic ? button->targetGraphic->color : Color::CLEAR;
}

void AuditoryDetectionTrialObject::SetButtonColor(Color color) {
    if (button && button->targetGraphic) button->targetGraphic->color = color;
}

void AuditoryDetectionTrialObject::Activate() {
    UITrialObject::Activate();
    SetButtonColor(activeColor);
}

void AuditoryDetectionTrialObject::Deactivate() {
    SetButtonColor(DEACTIVATED_COLOR);
    UITrialObject::Deactivate();
}

// The same two buttons serve trial after trial, so what the last answer's fade left behind must be
// undone before a new item is shown.
void AuditoryDetectionTrialObject::ResetTrialObject() {
    UITrialObject::ResetTrialObject();
    if (fader) {
        // Switched off before the alpha is set, so that a fade still under way does not go on
        // changing it.
        fader->SetEnabled(false);
        fader->SetAlpha(1);
    }
}

bool AuditoryDetectionTrialObject::IsFading() const {
    return sceneObject->ActiveSelf() && fader && fader->IsFading();
}

// Lights the button, queues its sound and returns only when that has been played, which is what
// keeps the two buttons from sounding together. A given clip takes precedence over the item's own
// sounds.
Routine AuditoryDetectionTrialObject::PlayInstruction(Ref<BaseSoundEngine> engine, AudioClipPtr clip) {
    // The colour is kept rather than worked back afterwards, because brightening is capped: a
    // channel of 0.9 becomes 1, and taking 0.2 off again would leave 0.8.
    const Color rest = ButtonColor();
    const auto brighter = [](float channel) { return std::min(channel + LIT_BRIGHTENING, 1.0f); };
    SetButtonColor({brighter(rest.r), brighter(rest.g), brighter(rest.b), rest.a});
    if (audioIcon) audioIcon->SetActive(true);
    playingInstruction = true;

    // Each clip calls back as it leaves the queue; the last one ends the wait.
    auto unplayed = std::make_shared<size_t>(0);
    const TrialItemPtr item = Item();
    if (engine && clip) {
        *unplayed = 1;
        // The count is set before queueing, so a callback that comes at once finds 1 and not 0; it
        // is unsigned and would wrap round to a huge number.
        engine->QueueSound(clip, {.playedListener = [unplayed] { --*unplayed; }, .priority = TEST_CLIP_PRIORITY});
    } else if (engine && !clip && item && item->HasItemSound()) {
        *unplayed = item->itemSounds.size();
        // An item with three sounds starts the count at 3, and the button stays lit until all
        // three have played.
        engine->LoadAndQueueSounds(item->itemSounds, {.playedListener = [unplayed] { --*unplayed; }});
    }
    // With no engine or nothing to play the count is still 0, so there is nothing to wait for.
    co_await While([unplayed] { return *unplayed > 0; });
    playingInstruction = false;
    if (audioIcon) audioIcon->SetActive(false);
    SetButtonColor(rest);
}

// The game.

void AuditoryDetection::Describe(Description<AuditoryDetection>& d) {
    d.Base<BaseTrialGame>();
    d.Field("item1", &AuditoryDetection::item1);
    d.Field("item2", &AuditoryDetection::item2);
}

// Null when the level runs with another kind of adaptation, so callers must check it.
AuditoryDetectionAdaptation* AuditoryDetection::Detection() const {
    return dynamic_cast<AuditoryDetectionAdaptation*>(adaptation().get());
}

void AuditoryDetection::StartGame() {
    UseTemplateBackground();
    for (const Ref<AuditoryDetectionTrialObject>& button : {item1, item2}) {
        if (!button || !button->button) continue;
        // Added once for the whole game. Later trials change the item on the button and not the
        // button itself, so the handler stays valid.
        button->button->onClick.Add(this, [this, button] { ButtonClicked(button); });
    }
    PlayLevelInstructionsAndStartTrial(1);
}

void AuditoryDetection::ButtonClicked(Ref<AuditoryDetectionTrialObject> button) {
    // The button's own scene object stands for the clicked item, since the item is bound to it.
    if (button && itemBehaviour()) itemBehaviour()->ItemClicked({button->sceneObject});
}

std::shared_ptr<GameLevel> AuditoryDetection::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("AuditoryDetectionTest");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->settings->instructionSettings.instructionSounds = "sound/instructions/detect";
    ApplyFeedbackTestSettings(*level);
    return level;
}

// The order of the items decides the order of the sounds: the first goes to item1, which PlayTrial
// sounds first. Any count but ITEM_COUNT throws before a button is touched, as both positions are
// then read without a check.
std::optional<TrialItems> AuditoryDetection::GenerateTrial() {
    const TrialItems& items = activeTrial()->items;
    if (items.size() != ITEM_COUNT)
        throw InvalidOperationException(
            fmt::format("AuditoryDetection.GenerateTrial function expects only {} items per trial.", ITEM_COUNT));
    BindButton(item1, items[0]);
    BindButton(item2, items[1]);
    return items;
}

void AuditoryDetection::BindButton(const Ref<AuditoryDetectionTrialObject>& button, const TrialItemPtr& item) {
    if (!button) throw InvalidOperationException("The listening test's scene lacks an answer button");
    // Comes before the new item, so that the button does not carry the last trial's fade into this
    // one.
    button->ResetTrialObject();
    button->SetItem(item);
    button->SetItemState(TrialItemState::ACTIVE);
    if (trialItemFactory()) trialItemFactory()->SetTrialItemParent(button->sceneObject, true);
}

void AuditoryDetection::ReplayStimuliInternal() {
    // With another kind of trial behaviour the cast gives null and the replay does nothing.
    if (const Ref<AuditoryDetectionTrialBehaviour> trial = trialBehaviour().As<AuditoryDetectionTrialBehaviour>())
        trial->ReplayTrial();
}

Routine AuditoryDetection::HideTrialItemsAfterDelay(bool showCorrect, float delay) {
    // Anything but a correct first answer stays twice as long: a delay of 1.5 seconds becomes 3.
    const float removeTime = trialResult() == TrialResult::CorrectOnFirst ? delay : 2 * delay;
    for (const Ref<AuditoryDetectionTrialObject>& button : {item2, item1}) {
        if (!button || !button->sceneObject->ActiveSelf() || !button->Item()) continue;
        if (button->Item()->itemType == ItemType::POSTVIEW) continue;
        // Taps end here, before the fade, so a button that is on its way out cannot be answered.
        if (button->selectable) button->selectable->interactable = false;
        // The right answer stays in view for the whole time if it is to be shown; the other
        // button, or both if it is not, fades straight away.
        if (showCorrect && button->IsTarget()) {
            ResetTrialItemAfterDelay(button->sceneObject, removeTime);
        } else {
            FadeItem(button->sceneObject, false, FADE_TIME, 0);
            // The button is needed again in the next trial, so it is reset after its fade instead
            // of being destroyed.
            ResetTrialItemAfterDelay(button->sceneObject, RESET_AFTER_FADE);
        }
    }
    co_await Seconds(removeTime);
}

// The trial behaviour.

void AuditoryDetectionTrialBehaviour::Describe(Description<AuditoryDetectionTrialBehaviour>& d) {
    d.Base<BaseTrialBehaviour>();
    d.Field("correctInstructionTestSound", &AuditoryDetectionTrialBehaviour::correctInstructionTestSound);
    d.Field("wrongInstructionTestSound", &AuditoryDetectionTrialBehaviour::wrongInstructionTestSound);
}

void AuditoryDetectionTrialBehaviour::OnCreate() {
    BaseTrialBehaviour::OnCreate();
    defaultTrialDelay = 0.1f;
    getTargetAnswerRequiresClickable = true;
    // Null if the module is another kind of game, which the methods below check before they use
    // it.
    game = baseModule.As<AuditoryDetection>();
    // Decides only whether to subscribe. The handler tests FullLogs again, because the logger may
    // not exist when the trial becomes active.
    if (GameSettings::logging.fullLogs)
        trialEvents.TrialActiveEvent.AddUnique(this, &AuditoryDetectionTrialBehaviour::LogAdditionalTrialInfo);
}

void AuditoryDetectionTrialBehaviour::LogAdditionalTrialInfo() {
    if (!FullLogs() || !game || !game->Detection()) return;
    GameLogger::Instance().LogTrialParameters({{"stimulusLevel", game->Detection()->stimulusLevel}});
}

Routine AuditoryDetectionTrialBehaviour::StartTrialRoutine(float startDelay) {
    co_await BaseTrialBehaviour::StartTrialRoutine(startDelay);
    // Awaiting the base routine takes time, in which the level can be paused or ended or the trial
    // closed. The state is therefore read afterwards, and the sounds start only if the trial is
    // still active.
    const LevelState level = baseModule->levelState();
    if ((level == LevelState::None || level == LevelState::Running) && trialState() == TrialState::Active)
        co_await PlayTrial();
}

void AuditoryDetectionTrialBehaviour::SetButtonsClickable(bool clickable) {
    // Keeps a PlayTrial that finishes late from opening the buttons of a trial that is no longer
    // active.
    if (trialState() != TrialState::Active) return;
    if (ItemsClickableStatus != clickable)
        SetTrialItemsClickable(clickable);
    else if (baseModule->trialItemFactory())
        baseModule->trialItemFactory()->SetTrialItemsClickable(clickable); // freshly bound buttons take taps
}

// Null makes PlayInstruction fall back on the item's own sounds. That also happens when test
// sounds are wanted but the clip has not been set.
AudioClipPtr AuditoryDetectionTrialBehaviour::ClipFor(const AuditoryDetectionTrialObject& button,
                                                      bool testSounds) const {
    if (!testSounds) return nullptr;
    return button.IsTarget() ? correctInstructionTestSound : wrongInstructionTestSound;
}

void AuditoryDetectionTrialBehaviour::ReplayTrial() {
    StartRoutine(PlayTrial());
}

// Serves both the first playing and a replay. Taps are closed before the first wait and opened
// after the second button, so an answer cannot be given before both sounds have been heard.
Routine AuditoryDetectionTrialBehaviour::PlayTrial() {
    if (!game) co_return;
    const AuditoryDetectionAdaptation* detection = game->Detection();
    const bool testSounds = detection && detection->UseTestSounds();
    SetButtonsClickable(false);
    const Ref<BaseSoundEngine> engine = game->trialSoundEngine();
    // Lets instructions or earlier sounds run out, so that they do not overlap the test sounds.
    // Without an engine the wait ends at once.
    co_await While([engine] { return engine && (engine->IsPlaying() || engine->HasQueuedSounds()); });

    if (FullLogs()) GameLogger::Instance().LogTrialEvent(GameLogEventType::TrialSoundStart);
    for (const Ref<AuditoryDetectionTrialObject>& button : {game->item1, game->item2}) {
        // Checked before each button, because the trial can go away while the first one sounds.
        // The routine then ends without logging the end of the sounds or opening the buttons.
        if (!button || !game->activeTrial()) co_return;
        co_await button->PlayInstruction(engine, ClipFor(*button, testSounds));
    }
    if (FullLogs()) GameLogger::Instance().LogTrialEvent(GameLogEventType::TrialSoundEnd);
    // The trial may have ended meanwhile, by a pause or the level's end.
    SetButtonsClickable(true);
}

// Finds the button with the right answer, or with the wrong one if target is false. Once the trial
// has a result there is none to give.
Ref<BaseTrialObject> AuditoryDetectionTrialBehaviour::GetTargetAnswerObject(bool target, bool testClickability) {
    if (!game || game->trialResult() != TrialResult::Undetermined) return nullptr;
    // Both the caller and the behaviour must ask for it; otherwise a button counts even while it
    // takes no taps.
    const bool mustBeClickable = testClickability && getTargetAnswerRequiresClickable;
    for (const Ref<AuditoryDetectionTrialObject>& button : {game->item1, game->item2}) {
        if (!button || !button->Item() || button->IsTarget() != target) continue;
        if (!mustBeClickable || (button->selectable && button->selectable->IsInteractable())) return button;
    }
    return nullptr;
}

// The item behaviour.

void AuditoryDetectionItemBehaviour::Describe(Description<AuditoryDetectionItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
}

void AuditoryDetectionItemBehaviour::LogTrialResultParams() {
    const auto* game = dynamic_cast<AuditoryDetection*>(baseModule.Get());
    AuditoryDetectionAdaptation* detection = game ? game->Detection() : nullptr;
    if (!detection) return;
    // Asked for whether or not full logs are on; only writing the result down depends on them.
    // Moving the call inside that check would change when the adaptation is asked.
    const std::optional<LogEventParameters> learned = detection->GetTrialAdaptationParams(game->trialResult());
    if (learned && FullLogs()) GameLogger::Instance().LogTrialEvent(GameLogEventType::AdaptationParams, *learned);
}

void AuditoryDetectionItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    // Must stay ahead of the base call, so that the trial's result is read as it stands before the
    // answer is handled. The same holds for a wrong answer.
    LogTrialResultParams();
    BaseItemBehaviour::CorrectItemClicked(gameItem);
}

void AuditoryDetectionItemBehaviour::WrongItemClicked(Ref<SceneObject> gameItem) {
    LogTrialResultParams();
    BaseItemBehaviour::WrongItemClicked(gameItem);
}

// Adds to the two lists without emptying them. Each button that has an item gives one entry, so a
// bound trial adds two in all.
void AuditoryDetectionItemBehaviour::GetVisibleAnswers(std::vector<std::string>& correctItems,
                                                       std::vector<std::string>& wrongItems) {
    const auto* game = dynamic_cast<AuditoryDetection*>(baseModule.Get());
    if (!game) return;
    for (const Ref<AuditoryDetectionTrialObject>& button : {game->item1, game->item2}) {
        if (!button || !button->Item()) continue;
        (button->IsTarget() ? correctItems : wrongItems).push_back(button->Item()->RichText());
    }
}

}
