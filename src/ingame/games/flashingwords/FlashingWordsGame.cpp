/*
 * Flashes a word on a card between two rows of dots, then offers category buttons as answers.
 * GenerateTrial fills the card, makes the buttons and schedules the mask and then the word;
 * ShowWord leaves the timing to FramePresentation or AnimateLetters, and a timed word ends in
 * HideWord, which masks it again and opens the answers. A serial number raised for each trial
 * makes leftover steps of an earlier one fall away. The adaptation found in SetUpGame supplies
 * words, categories and times, and without it no trial is made. The ending turns the presentation
 * times into speeds on two gauges.
 */
#include "ingame/games/flashingwords/FlashingWordsGame.h"

#include "avatar/PlayerAvatar.h"
#include "core/ResourceList.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/presentation/FramePresentation.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/flashingwords/Speedometer.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "ingame/timing/Countdown.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

#include <cmath>

namespace WendraGame {

namespace {

constexpr const char* MASK_CHARACTER = "\u2022";
constexpr float LETTER_TIME_MULTIPLIER = 3;
constexpr float BADGE_GROW_TIME = 1.25f;
constexpr float BADGE_START_SCALE = 0.001f;
constexpr float BADGE_COLOR_SHARE = 0.9f;
constexpr float RECORD_SCREEN_TIME = 6;

// Rounds rather than truncates, so 0.035 s reads as 35 even if the float product lands just below
// it.
int Milliseconds(float seconds) {
    return static_cast<int>(std::lround(seconds * 1000));
}

}

WENDRA_COMPONENT(FlashingWordsGame);

// The strings are the names under which the scene's values and the tap operation are bound, so a
// renamed string must be changed in the scene data too.
void FlashingWordsGame::Describe(Description<FlashingWordsGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("wordPanel", &FlashingWordsGame::wordPanel);
    d.Field("wordText", &FlashingWordsGame::wordText);
    d.Field("answerPanel", &FlashingWordsGame::answerPanel);
    d.Field("countdown", &FlashingWordsGame::countdown);
    d.Field("flashLight", &FlashingWordsGame::flashLight);
    d.Field("correctSprite", &FlashingWordsGame::correctSprite);
    d.Field("wrongSprite", &FlashingWordsGame::wrongSprite);
    d.Field("recordPanel", &FlashingWordsGame::recordPanel);
    d.Field("newRecordMeter", &FlashingWordsGame::newRecordMeter);
    d.Field("oldRecordMeter", &FlashingWordsGame::oldRecordMeter);
    d.Field("newRecordBadge", &FlashingWordsGame::newRecordBadge);
    d.Field("newRecordSound", &FlashingWordsGame::newRecordSound);
    d.Operation("AnswerAreaClicked", &FlashingWordsGame::AnswerAreaClicked);
}

// The inverse square root spreads out short times: 0.25 s gives 2 and 0.04 s gives 5, so a quarter
// of the time is twice the speed. Zero is kept apart to avoid a division by zero.
float FlashingWordsGame::Speed(float seconds) {
    return seconds > 0 ? 1 / std::sqrt(seconds) : 0;
}

// Leaves at least 0.75 below the lower speed, unless 0 cuts it off, and 0.25 above the higher one.
// Speeds 2.5 and 2 give floor(1.25) = 1 and ceil(2.75) = 3. A previous speed of 0 means no record
// and must not drag the lower end down, so 2 alone gives 1 to 3.
std::pair<float, float> FlashingWordsGame::DynamicRange(float current, float previous) {
    const float low = previous > 0 ? std::min(current, previous) : current;
    const float high = std::max(current, previous);
    return {std::max(0.0f, std::floor(low - 0.75f)), std::ceil(high + 0.25f)};
}

void FlashingWordsGame::SetUpGame() {
    trialType = GetModuleParam(ModuleParams::trialType, TrialType::FlashWords);
    dynamicSpeedMeterRange = GetModuleParam(ModuleParams::dynamicSpeedMeterRange, true);
    speedMeterRangeMin = GetModuleParam(ModuleParams::speedMeterRangeMin, 0.0f);
    speedMeterRangeMax = GetModuleParam(ModuleParams::speedMeterRangeMax, 5.0f);
    itemFactory = trialItemFactory().As<UIItemFactory>();
    // Children already in the answer panel are placeholders and go at once, before the first trial
    // adds its own buttons.
    if (answerPanel) {
        const auto placeholders = answerPanel->sceneObject->Children();
        for (auto child = placeholders.rbegin(); child != placeholders.rend(); ++child)
            DestroyNow(*child);
    }
    SetPanelVisibility(false, false);
    if (recordPanel) recordPanel->SetActive(false);
    if (newRecordBadge) newRecordBadge->SetActive(false);
    LevelEndedEvent().Add(this, [this] { SetPanelVisibility(false, false); });

    // The cast to a plain shared_ptr is needed because dynamic_pointer_cast cannot deduce its type
    // through a conversion. An adaptation of another type gives null, which is refused below after
    // the panels have already been hidden.
    flashAdaptation = std::dynamic_pointer_cast<FlashingWordsAdaptation>(
        static_cast<const std::shared_ptr<AdaptationBase>&>(adaptation()));
    if (!flashAdaptation) {
        throw InvalidOperationException(fmt::format("FlashingWordsGame needs FlashingWordsAdaptation! Adaptation is {}",
                                                    levelSettings().adaptationSettings.adaptation));
    }
}

void FlashingWordsGame::StartGame() {
    if (backgroundScenes() != BackgroundScene::None) return;
    UseTemplateBackground();
    PlayLevelInstructionsAndStartTrial(MASK_DELAY);
}

// A presentation still running would otherwise call back into a game that is being torn down.
void FlashingWordsGame::TearDownGame() {
    FramePresentation::Cancel(presentation);
}

std::shared_ptr<GameLevel> FlashingWordsGame::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("FlashingWords");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->adaptationSettings().adaptation = AdaptationType::FlashingWordsAdaptation;
    level->adaptationSettings().AddAdaptationParam(FlashingWordsAdaptationParams::contentFile,
                                                   std::string(FlashingWordsAdaptation::DEFAULT_CONTENT_FILE));
    level->adaptationSettings().AddAdaptationParam(FlashingWordsAdaptationParams::forceWordLength, 0);
    ApplyFeedbackTestSettings(*level);
    return level;
}

std::string FlashingWordsGame::GetTrialInfoString() {
    if (!flashAdaptation) return {};
    return fmt::format("{}\nPresentation time: {} ms\n", Flash().CurrentTarget().ToString(),
                       Format::Number(Flash().WordPresentationTimeSeconds() * 1000, "0.0"));
}

void FlashingWordsGame::SetPanelVisibility(bool word, bool answers) {
    if (wordPanel) wordPanel->SetActive(word);
    if (answerPanel) answerPanel->sceneObject->SetActive(answers);
}

// Runs once per trial and only prepares it: the mask and the word come later through Schedule,
// while the items are returned at once.
std::optional<TrialItems> FlashingWordsGame::GenerateTrial() {
    // A level of another adaptation was refused as the game was set up; its trials are skipped until it ends.
    if (!flashAdaptation) return std::nullopt;
    // From here on, steps scheduled under the old serial do nothing. The frame presentation
    // doesn't check the serial, so it has to be cancelled separately.
    ++trialSerial;
    FramePresentation::Cancel(presentation);
    const TrialItems& items = activeTrial()->items;
    for (const TrialItemPtr& item : items) {
        if (item->itemType == ItemType::MODEL) {
            wordText->text = item->RichText();
            // The word is already in the label but must not be seen early; ShowMaskedWord enables
            // the label again as it puts the dots in.
            wordText->SetEnabled(false);
        } else if (item->itemType == ItemType::SELECTION) {
            MakeAnswerButton(item);
        }
    }

    // The countdown starts only with the first trial shown. ShowMaskedWord switches it off, so
    // later trials fall back to the short delay: dots at 0.2 s and the word at 0.7 s after the
    // trial's start.
    if (Flash().trialsShown == 1 && countdown) countdown->Activate(true);
    const float delay = countdown && countdown->sceneObject->ActiveSelf() ? countdown->countdownTime : MASK_DELAY;
    // Stays true until the word has been hidden, or is left standing. The trial behaviour's end
    // animation waits for it to clear.
    trialBehaviour()->trialAnimPlaying = true;
    // The buttons made above stay hidden with their panel until the word has gone.
    SetPanelVisibility(true, false);

    Schedule(delay, [this] { ShowMaskedWord(); });
    // Read once here, so that the logged time and the time the word is shown for are the same
    // value.
    const float presentationTime = Flash().WordPresentationTimeSeconds();
    Schedule(delay + WORD_DELAY, [this, presentationTime] { ShowWord(presentationTime); });
    if (GameSettings::logging.fullLogs)
        LogTrialEvent(GameLogEventType::AdaptationParams, {{"presentationTime", presentationTime}});
    return items;
}

// Makes one button for a selection item, whose name must match a category of the adaptation. An
// item without one is logged and gets no button, while the trial goes on.
void FlashingWordsGame::MakeAnswerButton(const TrialItemPtr& item) {
    const FlashingWordsAdaptation::Category* category = Flash().FindCategory(item->name);
    if (!category) {
        Log::Error("Didn't find category for item {}!", item->ToString());
        return;
    }
    // The factory would show the icon as a picture of its own; the button shows it as the category's.
    const std::string picture = std::exchange(item->image, {});
    const Ref<UITrialObject> button = itemFactory->CreateItem(item).As<UITrialObject>();
    // The item belongs to the trial and is used after this, so its image is put back once the
    // factory has run.
    item->image = picture;
    if (!button) throw InvalidCastException("The buttons of the flashing words game must be UITrialObjects");

    if (const Ref<Button> widget = button->GetComponentInChildren<Button>()) {
        // Handlers already on the button are dropped, so that one tap is answered once, through
        // ItemClicked and the item behaviour.
        widget->onClick.Clear();
        widget->onClick.Add(this, [this, button] { ItemClicked(button); });
    }
    GameObjectExtensions::StopPulseAnimation(button->sceneObject);
    // The item's picture only decides whether an icon is shown; which one comes from the category.
    // If no sprite is found the image is switched off rather than left blank.
    if (!picture.empty() && button->itemImage) {
        button->itemImage->sprite = CategorySprite(category->Icon);
        button->itemImage->sceneObject->SetActive(button->itemImage->sprite != nullptr);
    }
}

// Two reserved names, in upper or lower case, stand for sprites set in the scene. Other icons are
// fetched once and kept in spriteMap under their exact name, so later trials don't ask the
// resource list again.
std::shared_ptr<Sprite> FlashingWordsGame::CategorySprite(const std::string& icon) {
    if (Text::EqualsIgnoreCase(icon, "CORRECT")) return correctSprite;
    if (Text::EqualsIgnoreCase(icon, "WRONG")) return wrongSprite;
    const auto cached = spriteMap.find(icon);
    if (cached != spriteMap.end()) return cached->second;
    return spriteMap[icon] = ResourceList::Instance().GetSprite(icon);
}

// The serial is copied now and compared when the delay is over. A step scheduled in trial 3 finds
// 4 if the next trial has begun, and is dropped; the same happens once the level has ended.
void FlashingWordsGame::Schedule(float delay, std::function<void()> step) {
    const int serial = trialSerial;
    EventScheduler::Instance()->ScheduleWeakEvent(
        Ref<Object>(this),
        [this, serial, step = std::move(step)] {
            if (serial == trialSerial && !levelEnded()) step();
        },
        delay);
}

void FlashingWordsGame::ShowMaskedWord() {
    if (countdown) countdown->sceneObject->SetActive(false);
    wordText->SetEnabled(true);
    MaskWord();
}

// Measures the dots and the word in the same label, then leaves the dots in it. Both are measured
// in one call, with no wait between, so the word isn't shown on the way.
void FlashingWordsGame::MaskWord() {
    const std::string& word = Flash().CurrentTarget().word;
    const int characters = Text::Length(word);
    std::string mask;
    for (int i = 0; i < characters; ++i)
        mask += MASK_CHARACTER;
    // Spacing left from an earlier mask would distort both widths, so it is cleared before
    // measuring.
    wordText->characterSpacing = 0;
    wordText->text = mask;
    const float maskWidth = wordText->PreferredWidth();
    wordText->text = word;
    const float wordWidth = wordText->PreferredWidth();
    // The dots are spread to cover about the width of the word; spacing is in hundredths of an em.
    wordText->characterSpacing =
        characters > 1 ? (wordWidth - maskWidth) / static_cast<float>(characters - 1) / wordText->fontSize * 100 : 0;
    wordText->text = mask;
}

void FlashingWordsGame::ShowWord(float presentationTime) {
    // Copied, because the presentation's report uses it after this method has returned.
    const std::string word = Flash().CurrentTarget().word;
    wordText->characterSpacing = 0;
    wordText->text = word;
    // A time of zero or less means no flash: the word stays readable beside the answers, and
    // neither HideWord nor the light is involved.
    if (presentationTime <= 0) {
        trialBehaviour()->trialAnimPlaying = false;
        SetPanelVisibility(true, true);
        return;
    }
    if (GameSettings::logging.fullLogs) LogTrialEvent(GameLogEventType::TrialAnimationStart);
    if (flashLight) flashLight->SetActive(true);
    if (trialType == TrialType::FlashLetters) {
        StartRoutine(AnimateLetters(word, presentationTime * LETTER_TIME_MULTIPLIER));
        return;
    }
    // The time is turned into whole frames before presenting, since a picture can't stand for part
    // of a frame. The count is kept to be compared with the frames really shown.
    lastFramesAsked = FramePresentation::FramesFor(presentationTime);
    // The first callback hides the word as its time runs out; the second reports how long it
    // stood. Both may come after this call, so each tests the game reference before using it.
    presentation = FramePresentation::Present(
        lastFramesAsked,
        [self = Ref<FlashingWordsGame>(this)] {
            if (self) self->HideWord();
        },
        [self = Ref<FlashingWordsGame>(this), word](FramePresentation::Shown shown) {
            Log::Info(" - Displayed {} for {} frames, {:.1f} ms", word, shown.frames, shown.seconds * 1000);
            if (!self) return;
            self->lastFramesShown = shown.frames;
            self->lastSecondsShown = shown.seconds;
        });
}

// The word is taken by value because a coroutine outlives its caller's variables. The whole word
// is in the label at each step, with all but one letter transparent, so letters keep their places:
// for "cat" the second step hides c and t and shows a.
Routine FlashingWordsGame::AnimateLetters(std::string word, float time) {
    const int characters = Text::Length(word);
    // An empty word would divide by zero; with the divisor held at 1 the loop is skipped and
    // HideWord follows at once.
    const float letterTime = time / static_cast<float>(std::max(1, characters));
    const int serial = trialSerial;
    for (int i = 0; i < characters; ++i) {
        std::string text;
        if (i > 0) text += "<alpha=#00>" + Text::Substring(word, 0, i);
        text += "<alpha=#ff>" + Text::Substring(word, i, 1);
        if (i < characters - 1) text += "<alpha=#00>" + Text::Substring(word, i + 1);
        wordText->text = text;
        co_await Seconds(letterTime);
        // The next trial doesn't stop this routine, so after each wait it checks that the trial is
        // still its own; otherwise it would write over the new word and open the answers early.
        if (serial != trialSerial) co_return;
    }
    HideWord();
}

// The common end of both timed variants. It clears trialAnimPlaying, opens the answers and puts
// the dots back with the card still visible, so the word can't be read while answering.
void FlashingWordsGame::HideWord() {
    if (GameSettings::logging.fullLogs) LogTrialEvent(GameLogEventType::TrialAnimationEnd);
    trialBehaviour()->trialAnimPlaying = false;
    if (flashLight) flashLight->SetActive(false);
    SetPanelVisibility(true, true);
    MaskWord();
}

void FlashingWordsGame::ItemClicked(Ref<UITrialObject> button) {
    itemBehaviour()->ItemClicked({button->sceneObject});
}

void FlashingWordsGame::AnswerAreaClicked(int tapCount) {
    // Counts quick taps only while the answers are hidden, when there is nothing to tap yet. A
    // single tap is ignored, and without an answer panel any run of two or more is reported.
    if (flashAdaptation && tapCount > 1 && !(answerPanel && answerPanel->sceneObject->ActiveSelf()))
        Flash().RapidClickingDetected(tapCount);
}

// The gauges are left out for a skipped level, for one without a presentation time and for a fixed
// time, where a comparison of speeds would say nothing about progress.
Routine FlashingWordsGame::PlayEndingAnimationRoutine() {
    if (!flashAdaptation) co_return;
    const float current = Flash().WordPresentationTimeSeconds();
    if (levelWasSkipped() || current <= 0) co_return;
    co_await Seconds(1);
    if (Flash().FixedPresentationTime) co_return;
    if (Flash().MadeNewRecord) {
        const Ref<PlayerAvatar> avatar = playerAvatar();
        // Not awaited, so the gauges appear while the victory sequence is playing.
        PlayVictorySequence(true, avatar ? avatar->GetComponentInChildren<Animator>() : Ref<Animator>(), "Dance",
                            false);
    }
    SetPanelVisibility(false, false);
    recordPanel->SetActive(true);

    const float previous = Flash().PreviousRecordTimeSeconds;
    const float currentSpeed = Speed(current);
    const float previousSpeed = Speed(previous);
    Log::Warning(" CUR SPEED: {}, time: {} ms\nPREV SPEED: {}, time: {} ms", currentSpeed, Milliseconds(current),
                 previousSpeed, Milliseconds(previous));
    const auto [low, high] = dynamicSpeedMeterRange ? DynamicRange(currentSpeed, previousSpeed)
                                                    : std::pair(speedMeterRangeMin, speedMeterRangeMax);
    Log::Warning("RANGE: [{},{}]", low, high);
    // The range must be set before the values, since SetValue clamps to it and colours by it. Both
    // gauges share it, so their needles can be compared: in a range of 1 to 3, speeds 2.5 and 2
    // stand at 0.75 and 0.5.
    for (const Ref<Speedometer>& meter : {newRecordMeter, oldRecordMeter}) {
        meter->minValue = low;
        meter->maxValue = high;
    }
    newRecordMeter->SetValue(currentSpeed);
    oldRecordMeter->SetValue(previousSpeed);
    oldRecordMeter->sceneObject->SetActive(previous > 0);
    // The needle shows speed but the text shows milliseconds. This has to follow SetValue, which
    // writes the speed into the same label.
    newRecordMeter->SetTextualValue(std::to_string(Milliseconds(current)));
    if (previous > 0) oldRecordMeter->SetTextualValue(std::to_string(Milliseconds(previous)));

    // A first result has nothing to beat, so it gets no badge even when it counts as a record.
    if (Flash().MadeNewRecord && previous > 0) co_await ShowRecordBadge();
    co_await Seconds(RECORD_SCREEN_TIME);
}

Routine FlashingWordsGame::ShowRecordBadge() {
    newRecordBadge->SetActive(true);
    // Alpha is set back to 1 after the darkening, so the badge is opaque whatever the scaled
    // colour holds.
    const Color color = (newRecordMeter->NeedleColor() * BADGE_COLOR_SHARE).WithAlpha(1);
    if (const Ref<Image> image = newRecordBadge->GetComponent<Image>()) image->color = color;
    // The full size is read before shrinking, because it is the tween's goal.
    const Vec3 size = newRecordBadge->transform->LocalScale();
    newRecordBadge->transform->SetLocalScale(size * BADGE_START_SCALE);
    TweenScale(newRecordBadge->transform, size, BADGE_GROW_TIME).Ease(Ease::BackOut).OnComplete([this] {
        // Pulsing waits until the badge has grown, so that it doesn't start while the tween is
        // still setting the scale.
        GameObjectExtensions::StartPulseAnimation(newRecordBadge);
        if (const Ref<ParticleSystem> particles = newRecordBadge->GetComponentInChildren<ParticleSystem>()) {
            particles->startColor = newRecordMeter->NeedleColor() * BADGE_COLOR_SHARE;
            particles->Play();
        }
    });
    if (newRecordSound && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(newRecordSound, 1);
    // Returns after 1 s, before the 1.25 s growth is over; the caller's longer wait keeps the
    // screen up for the rest.
    co_await Seconds(1);
}

}
