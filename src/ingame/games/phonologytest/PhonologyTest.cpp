/*
 * Runs a listening test in which cards are heard and one is picked, with sounds for the
 * instruction and the feedback. GenerateTrial takes the special lines out of the group, keeps
 * their sounds in lists and lays the rest out as cards. The trial behaviour's StartTrialRoutine
 * then plays them through PlayTrial, which PlayTrialInstruction also uses for a replay. A click
 * reaches the item behaviour, which starts PlayTrialEnd on the game. The parts meet in shared
 * flags: the level's animation flag delays the end of the trial, and the time-out timer can be
 * held while sounds play.
 */
#include "ingame/games/phonologytest/PhonologyTest.h"

#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "core/LaunchConfig.h"
#include "core/sound/BaseSoundEngine.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/items/objects/TrialObject.h"
#include "ingame/logging/GameLogger.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(PhonologyTest);
WENDRA_COMPONENT(PhonologyTestLarge);
WENDRA_COMPONENT(PhonologyTestTrialBehaviour);
WENDRA_COMPONENT(PhonologyTestItemBehaviour);

namespace {

/// How a group's lines that are no answers name themselves.
enum class Special { None, Model, FeedbackCorrect, FeedbackWrong, Tutorial };

// An item is special by its text alone, in upper or lower case, so an answer cannot use one of
// these four words as its text.
Special SpecialKind(const TrialItem& item) {
    const std::string& text = item.RichText();
    if (Text::EqualsIgnoreCase(text, "model")) return Special::Model;
    if (Text::EqualsIgnoreCase(text, "feedbackCorrect")) return Special::FeedbackCorrect;
    if (Text::EqualsIgnoreCase(text, "feedbackWrong")) return Special::FeedbackWrong;
    if (Text::EqualsIgnoreCase(text, "tutorial")) return Special::Tutorial;
    return Special::None;
}

/// The padding of the back's picture, in its own pixels, that the front keeps clear of when fitted.
constexpr float FIT_MARGIN_PIXELS = 200;

void LogTrialSound(GameLogEventType type) {
    if (GameSettings::logging.fullLogs && GameLogger::Exists()) GameLogger::Instance().LogTrialEvent(type);
}

std::shared_ptr<GameLevel> TestLevel(const char* templateName, std::vector<std::string> content) {
    auto level = std::make_shared<GameLevel>(templateName);
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->contentRawData = std::move(content);
    return level;
}

}

// The game.

void PhonologyTest::Describe(Description<PhonologyTest>& d) {
    d.Base<BaseTrialGame>();
    d.Field("audioIndicator", &PhonologyTest::audioIndicator);
}

void PhonologyTest::StartGame() {
    UseTemplateBackground();
    highlightReplayedStimuli = GetModuleParam(ModuleParams::highlightReplayedStimuli, highlightReplayedStimuli);
    stopHourglassDuringInstruction =
        GetModuleParam(ModuleParams::stopHourglassDuringInstructions, stopHourglassDuringInstruction);
    highlightItemDuringInstruction =
        GetModuleParam(ModuleParams::highlighItemDuringInstruction, highlightItemDuringInstruction);
    playModelSoundFirst = GetModuleParam(ModuleParams::playModelSoundFirst, playModelSoundFirst);
    fitImages = GetModuleParam(ModuleParams::fitImages, fitImages);
    if (audioIndicator) audioIndicator->SetActive(false);
    PlayLevelInstructionsAndStartTrial(1);
}

std::shared_ptr<GameLevel> PhonologyTest::GetLevelForTesting() {
    std::shared_ptr<GameLevel> level;
    const GameID edition = LaunchConfig::Instance().gameID;
    if (edition == GameID::VisperaNewGame)
        level = GameLevels::Instance().GetLevel("Pretest:PhonologyTest", false);
    else if (edition == GameID::WendraLearn_Greenland)
        level = GameLevels::Instance().GetLevel("Stream 1:Level 1", false);
    if (!level)
        level = TestLevel("PhonologyTest", {"group:", R"(model sound="t")", R"(n sound="n")", R"(n sound="n")",
                                            R"(k sound="k" target="true")", "group:", R"(model sound="n")",
                                            R"(a sound="a")", R"(t sound="t" target="true")", R"(a sound="a")"});
    ApplyFeedbackTestSettings(*level);
    return level;
}

std::shared_ptr<GameLevel> PhonologyTestLarge::GetLevelForTesting() {
    // The model lines carry no sound, yet they still set hasModel, so every card is heard in turn.
    auto level = TestLevel("PhonologyTestLarge",
                           {"group:", "model", R"(n sound="n")", R"(n sound="n")", R"(k sound="k" target="true")",
                            R"(n sound="n")", "group:", "model", R"(a sound="a")", R"(t sound="t" target="true")",
                            R"(a sound="a")", R"(a sound="a")"});
    ApplyFeedbackTestSettings(*level);
    return level;
}

std::optional<Sounds> PhonologyTest::InitializeTrialSounds(TrialItem& item) {
    if (!item.presetSoundName) return std::nullopt;
    item.InitItemSound(true);
    return item.itemSounds;
}

void PhonologyTest::TakeOutSpecialItems() {
    hasModel = false;
    // The lists outlive a trial; uncleared, a group without such lines would play the sounds of
    // the one before.
    for (Sounds* list : {&feedbackCorrectSounds, &feedbackWrongSounds, &tutorialSounds, &modelSounds})
        list->clear();
    TrialItems& items = activeTrial()->items;
    // Backwards, so that an erase moves only entries already seen. With model, n, n, k the places
    // run 3, 2, 1, 0 and n, n, k remain.
    for (auto place = items.size(); place-- > 0;) {
        TrialItem& item = *items[place];
        const Special kind = SpecialKind(item);
        if (kind == Special::None) continue;
        Sounds& list = kind == Special::Model             ? modelSounds
                       : kind == Special::FeedbackCorrect ? feedbackCorrectSounds
                       : kind == Special::FeedbackWrong   ? feedbackWrongSounds
                                                          : tutorialSounds;
        hasModel = hasModel || kind == Special::Model;
        // Replaces rather than adds: of two lines of the same kind the upper one, reached last,
        // counts, even when it has no sound.
        list = InitializeTrialSounds(item).value_or(Sounds{});
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(place));
    }
}

std::optional<TrialItems> PhonologyTest::GenerateTrial() {
    // First, so that special lines get no card, and before texts are blanked below, since the text
    // is what tells them apart.
    TakeOutSpecialItems();
    for (const TrialItemPtr& item : activeTrial()->items) {
        if (!item->IsTarget()) InitializeTrialSounds(*item);
        if (!item->image.empty()) {
            item->SetRichText("");
            item->FindImage(levelSettings().trialSettings.imageFolder);
        }
    }
    const Ref<SpriteItemFactory> factory = trialItemFactory().As<SpriteItemFactory>();
    if (!factory) throw InvalidCastException("The phonology test lays its answers out with a SpriteItemFactory");
    const TrialObjects objects = CreateTrialObjects(*factory);
    if (fitImages) FitImages(objects);
    SetTrialInstruction();
    return activeTrial()->items;
}

TrialObjects PhonologyTest::CreateTrialObjects(SpriteItemFactory& factory) {
    Trial& trial = *activeTrial();
    return factory.GenerateLineTrial(trial, MAX_COLUMN_COUNT, itemBehaviour()->ClickListener(), false);
}

void PhonologyTest::FitImages(const TrialObjects& objects) const {
    for (const Ref<BaseTrialObject>& object : objects) {
        const Ref<SpriteTrialObject> card = object.As<SpriteTrialObject>();
        if (!card || !card->FrontSprite() || !card->frontSpriteRenderer) continue;
        // A card without a back is measured by its front: at 100 pixels per unit the scale is 100
        // / (100 + 200), a third.
        const float back = card->BackSprite() ? card->BackSprite()->pixelsPerUnit : card->FrontSprite()->pixelsPerUnit;
        // The front's own pixels per unit cancel out: before any parent scale, a picture 400
        // pixels wide over a back of 200 pixels per unit is shown 400 / (200 + 200) = 1 unit wide,
        // whatever its own value.
        const float scale = card->FrontSprite()->pixelsPerUnit / (back + FIT_MARGIN_PIXELS);
        card->frontSpriteRenderer->transform->SetLocalScale(Vec3(scale));
    }
}

void PhonologyTest::PlayTrialInstruction(float delay, SoundListener soundListener, bool) {
    if (instructionRoutine.IsRunning()) {
        Log::Warning("Trying to replay trial instructions while the old one is still playing.");
        // No second instruction starts, but whoever waits for one (the wrong-answer feedback holds its trial until
        // then) hears when the one playing ends, or the trial would wait for ever.
        if (soundListener) StartRoutine(AfterTheInstructionPlaying(std::move(soundListener)));
        return;
    }
    instructionRoutine = StartRoutine(TrialInstructionRoutine(delay, std::move(soundListener)));
}

Routine PhonologyTest::AfterTheInstructionPlaying(SoundListener soundListener) {
    co_await While([this] { return instructionRoutine.IsRunning(); });
    soundListener(QueuedSound{});
}

Routine PhonologyTest::TrialInstructionRoutine(float delay, SoundListener soundListener) {
    const Ref<PhonologyTestTrialBehaviour> trial = trialBehaviour().As<PhonologyTestTrialBehaviour>();
    // Without an instruction the delay is skipped too, but the listener is still called, so its
    // caller is not left waiting.
    if (activeTrial() && activeTrial()->HasInstructions()) {
        if (delay > 0) co_await Seconds(delay);
        if (!trial) throw InvalidCastException("The phonology test needs a PhonologyTestTrialBehaviour");
        co_await trial->PlayTrial();
    }
    if (soundListener) soundListener(QueuedSound{});
}

Routine PhonologyTest::PlaySounds(Sounds sounds) {
    const Ref<BaseSoundEngine> engine = trialSoundEngine();
    if (sounds.empty() || !engine) co_return;
    std::vector<AudioClipPtr> clips = BaseSoundEngine::LoadClips(sounds);
    // Clips that did not load are dropped before the count is taken, as the wait below lasts until
    // every counted clip has been played.
    std::erase(clips, nullptr);
    if (clips.empty()) co_return;
    auto unplayed = std::make_shared<size_t>(clips.size());
    engine->QueueSounds(clips, {.playedListener = [unplayed] { --*unplayed; }});
    co_await While([unplayed] { return *unplayed > 0; });
}

Routine PhonologyTest::PlaySoundsWithIndicator(Sounds sounds) {
    // An empty list returns before the flag and the indicator are touched, so a group without
    // feedback lines causes no flicker.
    if (sounds.empty()) co_return;
    // PlayTrialEndAnimationRoutine waits while this flag is set, so the trial's end animation
    // follows the sounds.
    SetLevelAnimPlaying(true);
    if (audioIndicator) audioIndicator->SetActive(true);
    co_await PlaySounds(std::move(sounds));
    if (audioIndicator) audioIndicator->SetActive(false);
    SetLevelAnimPlaying(false);
}

Routine PhonologyTest::PlayTrialEnd(bool correct) {
    // The timer stays held after this routine; StartTrialRoutine of the next trial releases it
    // once the stimuli are over.
    if (stopHourglassDuringInstruction) SetPauseTimeOutTimer(true);
    co_await PlaySoundsWithIndicator(correct ? feedbackCorrectSounds : feedbackWrongSounds);
    co_await PlaySoundsWithIndicator(tutorialSounds);
}

// The trial behaviour.

void PhonologyTestTrialBehaviour::Describe(Description<PhonologyTestTrialBehaviour>& d) {
    d.Base<BaseTrialBehaviour>();
}

void PhonologyTestTrialBehaviour::OnCreate() {
    BaseTrialBehaviour::OnCreate();
    // Empty when another game hosts this behaviour: StartTrialRoutine allows for that, but
    // PlayTrial throws.
    module = baseModule.As<PhonologyTest>();
}

Routine PhonologyTestTrialBehaviour::StartTrialRoutine(float startDelay) {
    const bool holdClock = module && module->StopHourglassDuringInstruction();
    baseModule->SetPauseTimeOutTimer(holdClock);
    co_await BaseTrialBehaviour::StartTrialRoutine(startDelay);
    // The level may have ended during the base routine's waits, and then no stimulus should start.
    if (baseModule->levelEnded()) co_return;
    // Set again after the base routine, so that the timer is held during the stimuli whatever
    // state that routine left it in.
    if (holdClock) baseModule->SetPauseTimeOutTimer(true);
    co_await PlayTrial();
    baseModule->SetPauseTimeOutTimer(false);
}

// Returns a list of its own, so PlayTrial can wait between cards even if the factory's list
// changes.
std::vector<Ref<SpriteTrialObject>> PhonologyTestTrialBehaviour::ShownItems() const {
    std::vector<Ref<SpriteTrialObject>> shown;
    if (!baseModule->trialItemFactory()) return shown;
    for (const Ref<BaseTrialObject>& object : baseModule->trialItemFactory()->activeTrialObjects) {
        const Ref<SpriteTrialObject> card = object.As<SpriteTrialObject>();
        if (card && card->sceneObject->ActiveInHierarchy() && card->Enabled()) shown.push_back(card);
    }
    return shown;
}

void PhonologyTestTrialBehaviour::SetItemsEnabled(bool enabled) {
    for (const Ref<SpriteTrialObject>& card : ShownItems())
        card->SetIsDisabled(!enabled);
}

Routine PhonologyTestTrialBehaviour::PlayItem(Ref<SpriteTrialObject> trialObject) {
    if (!module || !trialObject || !trialObject->Item()) co_return;
    const bool light = module->HighlightItemDuringInstruction();
    if (light) trialObject->SetIsDisabled(false);
    co_await module->PlaySounds(trialObject->Item()->itemSounds);
    // The card may have gone during the sound, hence the second check. PlayTrial disabled all
    // cards beforehand, so this returns it to that state.
    if (light && trialObject) trialObject->SetIsDisabled(true);
}

Routine PhonologyTestTrialBehaviour::PlayTrial() {
    if (!module) throw InvalidOperationException("The phonology test's trial behaviour serves only a phonology test");
    // Holds the end of the trial, and so the next one, until the sounds are over.
    const bool heldBefore = trialAnimPlaying;
    trialAnimPlaying = instructionPlaying = true;
    if (trialState() == TrialState::Active && ItemsClickableStatus) SetTrialItemsClickable(false);
    // Remembered and put back at the end, so a replay during a running trial lets the time go on,
    // while StartTrialRoutine's own hold stays.
    const bool clockHeld = baseModule->pauseTimeOutTimer();
    if (module->StopHourglassDuringInstruction()) baseModule->SetPauseTimeOutTimer(true);
    // A trial not yet or no longer Active gets half a second of quiet before the sounds.
    if (trialState() != TrialState::Active) co_await Seconds(0.5);

    LogTrialSound(GameLogEventType::TrialSoundStart);
    // Without a model line only the first target's sounds are played, and the cards are not
    // disabled here.
    if (!module->HasModel()) {
        const TrialItemPtr target = baseModule->activeTrial() ? baseModule->activeTrial()->firstTarget() : nullptr;
        if (target) co_await module->PlaySounds(target->itemSounds);
    } else {
        SetItemsEnabled(false);
        // The setting moves the model alone: with model t and cards n, n, k the order is t, n, n,
        // k, or n, n, k, t without it.
        if (module->PlayModelSoundFirst()) co_await module->PlayModelSound();
        for (const Ref<SpriteTrialObject>& card : ShownItems())
            co_await PlayItem(card);
        if (!module->PlayModelSoundFirst()) co_await module->PlayModelSound();
        // The trial may have ended while the sounds played; then the cards stay disabled.
        if (trialState() == TrialState::Active) SetItemsEnabled(true);
    }
    LogTrialSound(GameLogEventType::TrialSoundEnd);

    baseModule->SetPauseTimeOutTimer(clockHeld);
    if (trialState() == TrialState::Active) SetTrialItemsClickable(true);
    instructionPlaying = false;
    // Released only if it was this call that took hold; a hold from before stays with its taker.
    if (!heldBefore) trialAnimPlaying = false;
}

Routine PhonologyTestTrialBehaviour::PlayTrialEndAnimationRoutine() {
    co_await While([this] { return baseModule->levelAnimPlaying(); });
    co_await BaseTrialBehaviour::PlayTrialEndAnimationRoutine();
}

// The item behaviour.

void PhonologyTestItemBehaviour::Describe(Description<PhonologyTestItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
}

void PhonologyTestItemBehaviour::OnCreate() {
    BaseItemBehaviour::OnCreate();
    module = baseModule.As<PhonologyTest>();
}

void PhonologyTestItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    BaseItemBehaviour::CorrectItemClicked(gameItem);
    // Runs on the game, whose sound lists it plays, after the base class has handled the click. It
    // is not awaited: the end animation waits on the level's flag instead.
    if (module) module->StartRoutine(module->PlayTrialEnd(true));
}

void PhonologyTestItemBehaviour::WrongItemClicked(Ref<SceneObject> gameItem) {
    BaseItemBehaviour::WrongItemClicked(gameItem);
    if (module) module->StartRoutine(module->PlayTrialEnd(false));
}

}
