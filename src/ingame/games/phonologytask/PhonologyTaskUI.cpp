/*
 * Builds a trial's buttons, plays the stimuli through them and passes the child's answer to the
 * item behaviour. GenerateTrial sorts the items, has MakeButton fill soundItems and itemObjects,
 * and plays the trial instruction; its callback starts PlayItemSequence, which sounds the previews
 * in soundItems order. Clicks come in at ItemClicked and, for a chosen preview, at
 * DoneButtonClicked; an answer from either goes through HandleItemClick. Two flags guard the
 * sound: trialSequencePlaying bars selecting, the level's animation flag bars replaying. Clips and
 * sprites are kept in maps across trials, and OnTrialFinished moves the buttons to the factory's
 * pool holder.
 */
#include "ingame/games/phonologytask/PhonologyTaskUI.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "core/ResourceList.h"
#include "core/sound/BaseSoundEngine.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(PhonologyTaskUI);

namespace {

constexpr int CLIP_PRIORITY = 128;
/// Between the stimuli of the odd-one-out previews, which stand in a row.
constexpr float ODD_ONE_OUT_SPACING = 50;
/// A preview without a sound is lit this long.
constexpr float SILENT_PREVIEW_SECONDS = 1;
/// The frame stands this far out around the selected preview, on each side.
constexpr float SELECTION_MARGIN = 14;

bool IsPreview(const TrialItem& item) {
    return item.itemType == ItemType::PREVIEW;
}

/// The preset sounds of the item, looked up; none when it names none.
void ResolveSounds(TrialItem& item) {
    if (item.presetSoundName) item.InitItemSound(true);
}

}

void PhonologyTaskUI::Describe(Description<PhonologyTaskUI>& d) {
    d.Base<BaseTrialGame>();
    d.Field("itemPanel", &PhonologyTaskUI::itemPanel);
    d.Field("answerPanel", &PhonologyTaskUI::answerPanel);
    d.Field("doneButton", &PhonologyTaskUI::doneButton);
    d.Field("selectionRect", &PhonologyTaskUI::selectionRect);
    d.Field("previewButtonColors", &PhonologyTaskUI::previewButtonColors);
    d.Field("correctSprite", &PhonologyTaskUI::correctSprite);
    d.Field("wrongSprite", &PhonologyTaskUI::wrongSprite);
}

std::shared_ptr<GameLevel> PhonologyTaskUI::GetLevelForTesting() {
    std::shared_ptr<GameLevel> level;
    if (LaunchConfig::Instance().gameID == GameID::VisperaNewGame)
        level = GameLevels::Instance().GetLevel("Testing:SelectOddOneOut", false);
    if (!level) {
        level = std::make_shared<GameLevel>("SameOrDifferent");
        level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
        level->settings->instructionSettings.instructionSounds = "sound/instructions/sameordifferent";
        level->adaptationSettings().AddAdaptationParam(GroupedSetsAdaptationParams::itemOccurs, 3);
        // In the first group the sounds differ, so "different" is the target; yellow has no sound
        // and is only lit. In the second both previews sound m, so "same" is the target.
        level->contentRawData = {
            "group:",
            R"(red text="" image="graphics/colours/red" itemType="PREVIEW" sound="s")",
            R"(blue text="" image="graphics/colours/blue" itemType="PREVIEW" sound="a")",
            R"(yellow text="" image="graphics/colours/yellow" itemType="PREVIEW")",
            R"(same text="" image="CORRECT")",
            R"(different text="" image="WRONG" target="true")",
            "group:",
            R"(green text="" image="graphics/colours/green" itemType="PREVIEW" sound="m")",
            R"(green text="" image="graphics/colours/green" itemType="PREVIEW" sound="m")",
            R"(same text="" image="CORRECT" target="true")",
            R"(different text="" image="WRONG")",
        };
    }
    ApplyFeedbackTestSettings(*level);
    return level;
}

void PhonologyTaskUI::StartGame() {
    taskType = GetModuleParam(ModuleParams::taskType, taskType);
    clickablePreviews = GetModuleParam(ModuleParams::clickablePreviews, clickablePreviews);
    factory = trialItemFactory().As<UIItemFactory>();
    if (!factory) throw InvalidCastException("The phonology task makes its buttons with a UIItemFactory");
    // The template's own colours are kept because MakeButton overwrites a button's colours with
    // the preview colours, and an answer button needs the originals.
    if (const Ref<BaseTrialObject> button = factory->ItemTemplate())
        if (const Ref<Selectable> widget = button->GetComponentInChildren<Selectable>(Inactive::Include))
            defaultButtonColors = widget->colors;

    // Whatever the scene placed in the panels goes; the done button is spared where it is a direct
    // child of one.
    for (const Ref<RectTransform>& panel : {itemPanel, answerPanel}) {
        if (!panel) continue;
        for (const Ref<SceneObject>& child : panel->sceneObject->Children())
            if (!doneButton || child != doneButton->sceneObject) Destroy(child);
    }
    if (doneButton) {
        doneButton->sceneObject->SetActive(false);
        doneButton->onClick.Add(this, &PhonologyTaskUI::DoneButtonClicked);
    }
    trialEvents().TrialFinishedEvent.AddUnique(this, &PhonologyTaskUI::OnTrialFinished);
    if (taskType == TaskType::SelectOddOneOut && itemPanel)
        if (const Ref<FlowLayoutGroup> flow = itemPanel->GetComponent<FlowLayoutGroup>())
            flow->spacing = ODD_ONE_OUT_SPACING;
    HideSelection();
}

void PhonologyTaskUI::TearDownGame() {
    trialEvents().TrialFinishedEvent.Remove(this, &PhonologyTaskUI::OnTrialFinished);
}

std::optional<TrialItems> PhonologyTaskUI::GenerateTrial() {
    TrialItems& items = activeTrial()->items;
    TrialItems answers;
    // Answers are set apart before the shuffle and put back after it, so only the other items
    // change places. Red, blue, yellow, same, different may become yellow, red, blue, same,
    // different. The list is the trial's own, edited in place, and its order is also the playing
    // order.
    std::ranges::copy_if(items, std::back_inserter(answers),
                         [](const auto& item) { return item->itemType == ItemType::SELECTION; });
    std::erase_if(items, [](const auto& item) { return item->itemType == ItemType::SELECTION; });
    Random::Shuffle(items);
    std::ranges::copy(answers, std::back_inserter(items));

    if (doneButton) {
        doneButton->sceneObject->SetActive(taskType == TaskType::SelectOddOneOut);
        doneButton->interactable = false;
    }
    HideSelection();
    OnSetTrialItemsVisible(true);
    soundItems.clear();
    itemObjects.clear();
    std::vector<Ref<Label>> answerTexts;
    std::vector<Ref<Label>> previewTexts;
    for (const TrialItemPtr& item : items) {
        // Must come before MakeButton, which takes the picture name out of the item and looks it
        // up as it stands.
        item->FindImage(levelSettings().trialSettings.imageFolder);
        if (item->itemType == ItemType::SELECTION || IsPreview(*item)) {
            MakeButton(item, answerTexts, previewTexts);
        } else if (item->itemType == ItemType::MODEL) {
            // A MODEL item gets no button: its sounds join the trial instruction and are heard
            // before the stimuli.
            ResolveSounds(*item);
            activeTrial()->AddSoundInstruction(item->itemSounds);
        }
    }
    for (const Ref<RectTransform>& panel : {itemPanel, answerPanel})
        if (panel) Layout::Rebuild(panel->sceneObject);
    ItemTextResizer::NormalizeRichTextSize(answerTexts, true);
    ItemTextResizer::NormalizeRichTextSize(previewTexts, true);

    // Set before the instruction starts, so that previews cannot be selected during it;
    // PlayItemSequence clears it at its end.
    trialSequencePlaying = true;
    PlayTrialInstruction(0, Bind(this, &PhonologyTaskUI::TrialInstructionPlayed));
    return items;
}

void PhonologyTaskUI::MakeButton(const TrialItemPtr& item, std::vector<Ref<Label>>& answerTexts,
                                 std::vector<Ref<Label>>& previewTexts) {
    // The factory makes the button without a picture, since CORRECT and WRONG stand for sprites of
    // the scene, which ShowPicture chooses. The name is put back into the item below.
    const std::string picture = std::exchange(item->image, "");
    const Ref<UITrialObject> button = factory->CreateItem(item).As<UITrialObject>();
    if (!button) throw InvalidCastException("The phonology task's buttons must be UITrialObjects");
    if (const Ref<CanvasGroup> group = button->GetComponent<CanvasGroup>()) group->alpha = 1;
    if (const Ref<LayoutGroup> layout = button->GetComponent<LayoutGroup>()) layout->SetEnabled(true);
    GameObjectExtensions::StopPulseAnimation(button->sceneObject);
    itemObjects.push_back(button);
    if (const Ref<Button> widget = button->selectable.As<Button>()) {
        // A reused button may still have the listener of an earlier trial; left in place, one tap
        // would be handled twice.
        widget->onClick.Clear();
        widget->onClick.Add(this, [this, button] { ItemClicked(button); });
    }

    const bool preview = IsPreview(*item);
    if (preview) {
        ResolveSounds(*item);
        soundItems.push_back(button);
    } else if (answerPanel) {
        button->sceneObject->SetParent(answerPanel->sceneObject, Keep::LocalPose);
    }
    if (button->selectable) {
        button->selectable->colors = preview ? previewButtonColors : defaultButtonColors;
        button->selectable->interactable = !preview;
    }
    item->image = picture;
    if (!picture.empty()) ShowPicture(*button, picture);
    if (button->text && !item->RichText().empty()) (preview ? previewTexts : answerTexts).push_back(button->text);
}

void PhonologyTaskUI::ShowPicture(UITrialObject& button, const std::string& picture) {
    if (!button.itemImage) return;
    std::shared_ptr<Sprite> sprite;
    if (Text::EqualsIgnoreCase(picture, "CORRECT")) {
        sprite = correctSprite;
    } else if (Text::EqualsIgnoreCase(picture, "WRONG")) {
        sprite = wrongSprite;
    } else {
        // Each picture is looked up once and kept under its name; a lookup that found nothing
        // leaves the entry null and is tried again next time.
        std::shared_ptr<Sprite>& cached = spriteMap[picture];
        if (!cached) cached = ResourceList::Instance().GetSprite(picture);
        sprite = cached;
    }
    button.itemImage->sprite = sprite;
    button.itemImage->sceneObject->SetActive(true);
}

void PhonologyTaskUI::TrialInstructionPlayed() {
    StartRoutine(PlayItemSequence());
}

Routine PhonologyTaskUI::PlayItemSequence() {
    SetLevelAnimPlaying(true);
    co_await Seconds(0.25);
    // Goes over a copy, because the routine waits inside the loop and GenerateTrial may clear and
    // refill soundItems meanwhile.
    for (const Ref<UITrialObject>& button : std::vector(soundItems)) {
        if (!button || !button->selectable) continue;
        const Ref<CanvasGroup> group = button->GetComponent<CanvasGroup>();
        // While its stimulus sounds, the button is exempt from a parent group that dims or blocks
        // the panel.
        if (group) group->ignoreParentGroups = true;
        StateColors lit = button->selectable->colors;
        // The disabled colour is left as it was, so the button must also be interactable to show
        // white.
        lit.normal = lit.highlighted = lit.pressed = Color::WHITE;
        button->selectable->colors = lit;
        button->selectable->interactable = true;
        const TrialItemPtr item = button->Item();
        if (item && item->HasItemSound())
            co_await PlaySounds(item->name, item->itemSounds);
        else
            co_await Seconds(SILENT_PREVIEW_SECONDS);
        // The button may have gone while the sound played, so it is checked again before its
        // colours are put back.
        if (!button) continue;
        button->selectable->colors = previewButtonColors;
        button->selectable->interactable = false;
        if (group) group->ignoreParentGroups = false;
    }
    // With clickablePreviews off the previews stay locked after the sequence; otherwise a tap now
    // replays one in SameOrDifferent or selects one in SelectOddOneOut.
    if (clickablePreviews)
        for (const Ref<UITrialObject>& button : soundItems)
            if (button && button->selectable) button->selectable->interactable = true;
    trialSequencePlaying = false;
    SetLevelAnimPlaying(false);
}

// Null means the name has not been played yet. The pointer stays good when other names are added,
// since map entries do not move, but the list behind it may be empty.
const std::vector<AudioClipPtr>* PhonologyTaskUI::GetCachedSounds(const std::string& item) const {
    const auto found = audioClipMap.find(item);
    return found == audioClipMap.end() ? nullptr : &found->second;
}

Routine PhonologyTaskUI::PlaySounds(std::string item, std::vector<RandomSound> sounds) {
    // The name alone is the key: once clips are kept for it, the sounds passed in are ignored.
    std::vector<AudioClipPtr>& clips = audioClipMap[item];
    if (clips.empty()) {
        for (const RandomSound& sound : sounds)
            if (AudioClipPtr clip = BaseSoundEngine::LoadClip(sound)) clips.push_back(std::move(clip));
    }
    const Ref<BaseSoundEngine> engine = trialSoundEngine();
    if (clips.empty() || !engine) co_return;
    // Listener and wait share the counter, so it lives as long as either. With two clips it starts
    // at 2, each clip played takes one off, and the routine ends at 0.
    auto unplayed = std::make_shared<size_t>(clips.size());
    engine->QueueSounds(clips, {.playedListener = [unplayed] { --*unplayed; }, .priority = CLIP_PRIORITY});
    co_await While([unplayed] { return *unplayed > 0; });
}

Routine PhonologyTaskUI::PlayItem(TrialItemPtr item) {
    SetLevelAnimPlaying(true);
    co_await PlaySounds(item->name, item->itemSounds);
    SetLevelAnimPlaying(false);
}

void PhonologyTaskUI::ItemClicked(Ref<UITrialObject> button) {
    const TrialItemPtr item = button ? button->Item() : nullptr;
    if (!item) return;
    if (!IsPreview(*item)) return HandleItemClick(button);
    if (taskType == TaskType::SameOrDifferent) {
        // A tap during the sequence or another replay is dropped, as both set the level's
        // animation flag.
        if (!levelAnimPlaying() && item->HasItemSound()) StartRoutine(PlayItem(item));
        return;
    }
    if (!trialSequencePlaying) SelectPreview(button);
}

void PhonologyTaskUI::SelectPreview(Ref<UITrialObject> button) {
    selectedItem = button;
    if (selectionRect) {
        const Ref<RectTransform> rect = button->GetComponent<RectTransform>();
        selectionRect->transform->SetPosition(button->transform->Position());
        // The frame grows by the margin on both sides: a preferred width of 200 gives 200 + 2 * 14
        // = 228.
        if (rect)
            selectionRect->SetSize({Layout::SizeOf(*rect, HORIZONTAL).preferred + 2 * SELECTION_MARGIN,
                                    Layout::SizeOf(*rect, VERTICAL).preferred + 2 * SELECTION_MARGIN});
        selectionRect->sceneObject->SetActive(true);
    }
    if (doneButton) doneButton->interactable = true;
    // Only the game's own playing of a preview stops here: the level's routines run on this component too.
    if (const Ref<BaseSoundEngine> engine = trialSoundEngine()) {
        engine->StopAllSounds(true);
        // A preview without a sound has no entry here, because the sequence skips PlaySounds for
        // it; it is framed in silence.
        if (const auto* clips = GetCachedSounds(button->Item()->name))
            engine->QueueSounds(*clips, {.priority = CLIP_PRIORITY});
    }
}

void PhonologyTaskUI::DoneButtonClicked() {
    if (!selectedItem) return;
    // Comes before HideSelection, which forgets the selected preview.
    HandleItemClick(selectedItem);
    if (doneButton) doneButton->interactable = false;
    HideSelection();
}

void PhonologyTaskUI::HandleItemClick(Ref<UITrialObject> button) {
    if (const Ref<BaseSoundEngine> engine = trialSoundEngine()) engine->StopAllSounds(true);
    if (itemBehaviour()) itemBehaviour()->ItemClicked({button->sceneObject});
    // The click sound is for trials with no feedback of either kind; with one kind set, even for
    // the other outcome, it stays silent.
    const BaseTrialBehaviour::Feedback& feedback = trialBehaviour()->feedback;
    if (!feedback.HasCorrectTrialFeedback() && !feedback.HasWrongTrialFeedback() && levelSounds().itemClickedSound)
        SoundEngine::Instance()->Play(levelSounds().itemClickedSound, 1, 1);
}

void PhonologyTaskUI::HideSelection() {
    if (selectionRect) selectionRect->sceneObject->SetActive(false);
    selectedItem = nullptr;
}

void PhonologyTaskUI::CancelTrial() {
    BaseTrialGame::CancelTrial();
    HideSelection();
}

void PhonologyTaskUI::OnTrialFinished() {
    // Includes the answer buttons that MakeButton moved to the answer panel; itemObjects keeps its
    // references until the next trial is built.
    for (const Ref<UITrialObject>& button : itemObjects)
        if (button && factory) button->sceneObject->SetParent(factory->ItemsPoolHolder(), Keep::LocalPose);
    if (doneButton) doneButton->sceneObject->SetActive(false);
}

void PhonologyTaskUI::OnSetTrialItemsVisible(bool visible) {
    if (!factory || !factory->itemsGroup) return;
    // Only the canvas is switched, so the buttons stay active and their state is untouched while
    // the game is paused.
    if (const Ref<Canvas> canvas = factory->itemsGroup->GetComponent<Canvas>()) canvas->SetEnabled(visible);
}

}
