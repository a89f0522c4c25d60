/*
 * Shows a text for a limited time and then opens the panel with the question and answers.
 * GenerateTrial fills the labels, creates the answers while their panel is hidden, works out the
 * reading time and starts the countdown. From there control passes through scheduled calls:
 * ShowText, then HideText, which opens the answers and ends the trial's animation. Each call
 * carries the trial's serial number and does nothing if a newer trial has begun or the level has
 * ended. The trial's result then adjusts the speed used for the next text.
 */
#include "ingame/games/flashingtext/FlashingTextGame.h"

#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/RectTransform.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/EventScheduler.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "ingame/items/objects/TextAnswerObjects.h"
#include "ingame/timing/Countdown.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

/// Seconds after a trial's end, beyond the framework's delay, before its answers go.
constexpr float ANSWERS_LINGER = 1;
/// Pixels between a panel and the figure or the screen's edge, as a share of the screen's height.
constexpr float PANEL_AIR = 0.02f;
/// A panel narrows to no less than this share of its own width; beyond that it stays as it is.
constexpr float NARROWEST_PANEL = 0.7f;

}

WENDRA_COMPONENT(FlashingTextGame);

void FlashingTextGame::Describe(Description<FlashingTextGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("trialText", &FlashingTextGame::trialText);
    d.Field("trialPanel", &FlashingTextGame::trialPanel);
    d.Field("countdown", &FlashingTextGame::countdown);
    d.Field("dialogContainer", &FlashingTextGame::dialogContainer);
    d.Field("dialogueText", &FlashingTextGame::dialogueText);
    d.Field("imageSelection", &FlashingTextGame::imageSelection);
    d.Field("imageText", &FlashingTextGame::imageText);
    d.Field("dialogTrials", &FlashingTextGame::dialogTrials);
    d.Field("imageTrials", &FlashingTextGame::imageTrials);
}

// Counts the steps from white space into a word, so several spaces in a row add nothing and empty
// text gives 0. "The sun is hot." gives 4; a punctuation mark standing alone counts as a word.
int FlashingTextGame::GetWordCount(const std::string& text) {
    int words = 0;
    bool inWord = false;
    for (const char16_t unit : Text::ToUtf16(Text::Trim(text))) {
        const bool space = Text::IsWhiteSpace(unit);
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

void FlashingTextGame::InitItemFactory() {
    // Read before the factory is chosen, and used later to pick the question's label and the panel
    // to open. Without the parameter the game runs as a dialog.
    trialType = GetModuleParam(ModuleParams::TrialType, TrialType::Dialog);
    if (const Ref<UIItemFactory> chosen = TextAnswerPanels::ChooseFactory(trialType, dialogTrials, imageTrials))
        return UseItemFactory(chosen);
    BaseTrialGame::InitItemFactory();
}

void FlashingTextGame::SetUpGame() {
    trialBehaviour()->trialEvents.TrialFinishedEvent.Add(this, &FlashingTextGame::UpdateTrialSpeed);
    speedAdjuster = std::make_unique<ReadingSpeedAjuster>();
    // The default of -1 stands for no fixed speed; 0 and above are taken as fixed.
    if (const float fixed = GetModuleParam(ModuleParams::ReadingSpeedValue, -1.0f); fixed >= 0)
        speedAdjuster->SetFixedValue(fixed);
    if (trialPanel) trialPanel->SetActive(false);
    HideAnswerPanels();
    // The layouts are saved before any narrowing, as KeepPanelsClearOfTheFigure starts from them
    // each trial. A panel that is missing or has no RectTransform is passed over.
    for (const Ref<SceneObject>& panel : {trialPanel, dialogContainer, imageSelection})
        if (const Ref<RectTransform> rect = panel ? panel->GetComponent<RectTransform>() : nullptr)
            panelLayouts.push_back({rect, rect->AnchoredPosition(), rect->Size()});
}

/// On a squarer screen the panels would reach over the child's figure, who stands at the left and looks on: they
/// then begin to its right and narrow as far as they must, keeping to the screen.
void FlashingTextGame::KeepPanelsClearOfTheFigure() {
    const std::optional<Rect> figure = CharacterOnScreen();
    const float air = PANEL_AIR * static_cast<float>(Screen::Height());
    for (const PanelLayout& layout : panelLayouts) {
        RectTransform& rect = *layout.rect;
        // Puts the original layout back before measuring; otherwise the narrowing would add up
        // from trial to trial, and a panel would stay narrow after the figure had gone.
        rect.SetSize(layout.size);
        rect.SetAnchoredPosition(layout.position);
        if (!figure) continue;
        const Rect local = rect.LocalRect();
        const float left = rect.LocalToScreen(local.Min()).x, right = rect.LocalToScreen(local.Max()).x;
        // Screen pixels per local unit: a panel 500 units wide that covers 1000 pixels gives 2. It
        // turns the pixel results below back into the panel's units.
        const float perUnit = (right - left) / local.width;
        const float from = figure->Max().x + air;
        const float to = std::min(right, static_cast<float>(Screen::Width()) - air);
        const bool overFigure = left < figure->Max().x && right > figure->x;
        // Panels beside the figure stay as they are, and so do those that would become too narrow.
        // With a panel from 300 to 1300 and 20 pixels of air, a figure ending at 400 leaves 880
        // pixels, above the 700 needed; one ending at 600 leaves 680, so the panel keeps its
        // place.
        if (!overFigure || perUnit <= 0 || to - from < NARROWEST_PANEL * (right - left)) continue;
        rect.SetSize({(to - from) / perUnit, layout.size.y});
        // Moves the panel by the distance between its old and new middle. Going from 300..1300 to
        // 420..1300 shifts the middle by 60 pixels, which is 30 units at 2 pixels a unit.
        rect.SetAnchoredPosition(layout.position + Vec2(((from + to) - (left + right)) / 2 / perUnit, 0));
    }
}

void FlashingTextGame::StartGame() {
    // Only a level without a background scene is started from here.
    if (backgroundScenes() != BackgroundScene::None) return;
    UseTemplateBackground();
    PlayLevelInstructionsAndStartTrial(0.2f);
}

// Two groups in Finnish or English, kept in fixed order. In each, the PREVIEW line is the text to
// read, the MODEL line the question, and the rest the answers, with the right one marked as
// target.
std::shared_ptr<GameLevel> FlashingTextGame::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("FlashingTextGameDialog");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->adaptationSettings().adaptation = AdaptationType::GroupedSetsAdaptation;
    level->adaptationSettings().AddAdaptationParam(GroupedSetsAdaptationParams::fixedOrder, true);
    level->adaptationSettings().AddAdaptationParam(GroupedSetsAdaptationParams::noItemSounds, true);
    level->moduleSettings().AddModuleParam(ModuleParams::TrialType, TrialType::Dialog);
    if (LaunchConfig::Instance().Locale == LanguageCode::FI) {
        level->contentRawData = {
            "group:",
            R"(kissa itemType="PREVIEW")",
            R"(Mikä se oli? itemType="MODEL")",
            R"(eläin target="true")",
            "ruoka",
            "lelu",
            "group:",
            R"(Aurinko on kuuma. itemType="PREVIEW")",
            R"(Onko se totta? itemType="MODEL")",
            R"(<color=#1A7A2E>kyllä</color> target="true")",
            "<color=#B3261E>ei</color>",
        };
        ApplyFeedbackTestSettings(*level);
        return level;
    }
    level->contentRawData = {
        "group:",
        R"(cat itemType="PREVIEW")",
        R"(What was it? itemType="MODEL")",
        R"(an animal target="true")",
        "a food",
        "a toy",
        "group:",
        R"(The sun is hot. itemType="PREVIEW")",
        R"(Is that true? itemType="MODEL")",
        R"(<color=#1A7A2E>yes</color> target="true")",
        "<color=#B3261E>no</color>",
    };
    ApplyFeedbackTestSettings(*level);
    return level;
}

std::optional<TrialItems> FlashingTextGame::GenerateTrial() {
    // Makes every call still scheduled for the previous trial stale, since those compare their own
    // number with this one.
    ++trialSerial;
    const TrialItems& items = activeTrial()->items;
    bool spoken = false;
    for (const TrialItemPtr& item : items) {
        if (item->itemType == ItemType::PREVIEW) {
            trialText->text = item->RichText();
        } else if (item->itemType == ItemType::MODEL) {
            (trialType == TrialType::ImageSelection ? imageText : dialogueText)->text = item->RichText();
        } else {
            trialItemFactory()->CreateItem(item);
        }
        // One item with a sound, of whatever type, is enough for the instruction to be played.
        spoken |= item->HasItemSound();
    }

    // Has to follow the loop, which puts the new text into the label. The time depends on both
    // measures: "The sun is hot." counts 15 characters and 4 words.
    textShowTime = speedAdjuster->GetValue(Text::Length(trialText->text), GetWordCount(trialText->text));
    if (GameSettings::logging.fullLogs) {
        LogTrialEvent(GameLogEventType::AdaptationParams,
                      {{"rawSpeedValue", speedAdjuster->GetRawSpeedValue()}, {"textShowTime", textShowTime}});
    }

    // Stays set through the countdown and the reading, until HideText opens the answers.
    trialBehaviour()->trialAnimPlaying = true;
    KeepPanelsClearOfTheFigure();
    trialPanel->SetActive(true);
    countdown->Activate(true);
    // The card is visible during the countdown, but its text must not be readable yet.
    trialText->SetEnabled(false);
    // A copy for the callback to keep, because the member will have moved on if another trial
    // starts first.
    const int serial = trialSerial;
    EventScheduler::Instance()->ScheduleWeakEvent(
        Ref<Object>(this),
        [this, serial] {
            if (serial == trialSerial && !levelEnded()) ShowText();
        },
        countdown->countdownTime);
    if (spoken) {
        SetTrialInstruction();
        PlayTrialInstruction(countdown->countdownTime);
    }
    return items;
}

// With a countdown of 3 seconds and a reading time of 2, the text appears at 3.5 and goes at 5.5.
// The second call is scheduled only once the text is showing, so the reading time is counted from
// its appearance.
void FlashingTextGame::ShowText() {
    countdown->sceneObject->SetActive(false);
    const int serial = trialSerial;
    EventScheduler::Instance()->ScheduleWeakEvent(
        Ref<Object>(this),
        [this, serial] {
            // Checked again at each stage, as the trial or the level may end during any of the
            // waits.
            if (serial != trialSerial || levelEnded()) return;
            if (GameSettings::logging.fullLogs) LogTrialEvent(GameLogEventType::TrialAnimationStart);
            trialText->SetEnabled(true);
            EventScheduler::Instance()->ScheduleWeakEvent(
                Ref<Object>(this),
                [this, serial] {
                    if (serial == trialSerial && !levelEnded()) HideText();
                },
                textShowTime);
        },
        TEXT_DELAY);
}

void FlashingTextGame::HideText() {
    if (GameSettings::logging.fullLogs) LogTrialEvent(GameLogEventType::TrialAnimationEnd);
    trialPanel->SetActive(false);
    trialText->SetEnabled(false);
    // Cleared as the answers appear, so whoever waits for the trial's animation can go on from
    // here.
    trialBehaviour()->trialAnimPlaying = false;
    (trialType == TrialType::ImageSelection ? imageSelection : dialogContainer)->SetActive(true);
}

// Runs at the trial's end, when that trial's showing time is already fixed, so the change is first
// felt in the next one.
void FlashingTextGame::UpdateTrialSpeed() {
    speedAdjuster->UpdateValue(trialResult());
}

// Right and wrong answers go together, so the first argument is unused. A delay of 0.5 keeps them
// for 1.5 seconds.
Routine FlashingTextGame::HideTrialItemsAfterDelay(bool, float delay) {
    co_await Seconds(delay + ANSWERS_LINGER);
    if (const Ref<BaseItemFactory> factory = trialItemFactory()) factory->ResetTrialItems();
    HideAnswerPanels();
}

// Closes both panels whatever the trial type, so SetUpGame can call it without relying on how the
// scene left them.
void FlashingTextGame::HideAnswerPanels() {
    TextAnswerPanels::Hide(dialogContainer, imageSelection);
}

}
