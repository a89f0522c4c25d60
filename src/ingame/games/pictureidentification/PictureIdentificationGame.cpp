/*
 * Runs trials in which a MODEL item becomes the picture and the other items become answer buttons
 * made by the item factory. StartGame has to find the factory and the answer row's layout before
 * GenerateTrial builds anything. Each trial turns the layout and the items' canvas on again,
 * because an answer or a cancelled trial switches off the first and a pause may hide the second. A
 * tap goes from its button through ItemClicked to the item behaviour, while the robin listens to
 * the selection event and the picture is hidden by the event at the trial's end.
 */
#include "ingame/games/pictureidentification/PictureIdentificationGame.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "core/ResourceList.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/items/ItemPauseDisablers.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "ingame/items/objects/UITrialObject.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(PictureIdentificationGame);

void PictureIdentificationGame::Describe(Description<PictureIdentificationGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("picturePanel", &PictureIdentificationGame::picturePanel);
    d.Field("picture", &PictureIdentificationGame::picture);
    d.Field("answerPanel", &PictureIdentificationGame::answerPanel);
    d.Field("robin", &PictureIdentificationGame::robin);
}

std::shared_ptr<GameLevel> PictureIdentificationGame::GetLevelForTesting() {
    if (LaunchConfig::Instance().gameID == GameID::VisperaNewGame) {
        if (const std::shared_ptr<GameLevel> stored =
                GameLevels::Instance().GetLevel("Testing:PictureIdentification", false)) {
            // The test settings are for this run only, not for the level that the database goes on handing out.
            const std::shared_ptr<GameLevel> level = stored->DeepCopy();
            ApplyFeedbackTestSettings(*level);
            return level;
        }
    }
    // Reached in any other game, and also when the stored test level is not found, so a test run
    // has something to play without the database.
    auto level = std::make_shared<GameLevel>("PictureIdentification");
    level->settings->trialSettings.soundFolder.clear();
    level->adaptationSettings().AddAdaptationParam(SoundAssemblyAdaptationParams::itemOccurs, 3);
    ApplyFeedbackTestSettings(*level);
    // A picture and its word among words that look like it.
    if (LaunchConfig::Instance().Locale == LanguageCode::FI) {
        level->contentRawData = {
            "group:", R"(model image="worm" itemType="MODEL")", R"(mato sound="mato" target="true")", "maito", "matto",
            "group:", R"(model image="tree" itemType="MODEL")", R"(puu sound="puu" target="true")",   "suu",   "luu",
        };
        return level;
    }
    level->contentRawData = {
        "group:",
        R"(model image="worm" itemType="MODEL")",
        R"(worm sound="worm" target="true")",
        R"(bee text="bee")",
        "bird",
        "group:",
        R"(model image="tree" itemType="MODEL")",
        R"(tree sound="tree" target="true")",
        "true",
        "trumpet",
    };
    return level;
}

void PictureIdentificationGame::SetUpGame() {
    if (picturePanel) picturePanel->SetActive(false);
    trialEvents().TrialFinishedEvent.AddUnique(this, &PictureIdentificationGame::OnTrialFinished);
    itemEvents().ItemSelectedEvent.AddUnique(this, &PictureIdentificationGame::ReactToAnswer);
}

void PictureIdentificationGame::StartGame() {
    itemFactory = trialItemFactory().As<UIItemFactory>();
    if (!itemFactory) throw InvalidOperationException("The picture identification game needs a UIItemFactory");
    if (answerPanel) answerLayout = answerPanel->GetComponentInChildren<LayoutGroup>();
    // With another kind of pause disabler the cast gives null, and a pause then does not reach
    // this game's canvas switch.
    if (const Ref<CustomItemPauseDisabler> hider = itemFactory->itemPauseDisabler.As<CustomItemPauseDisabler>())
        hider->onSetTrialItemsVisible.Add(this, &PictureIdentificationGame::OnSetTrialItemsVisible);
}

std::optional<TrialItems> PictureIdentificationGame::GenerateTrial() {
    // The layout has to work again before the answers are made, or the rebuild below could not
    // place the new buttons.
    SetAnswerLayoutEnabled(true);
    SetItemsCanvasEnabled(true);

    // A trial without a picture of its own must not show the last one's.
    if (picture) picture->sprite = nullptr;
    const std::string& imageFolder = levelSettings().trialSettings.imageFolder;
    bool targetHasSound = false;
    std::vector<Ref<Label>> texts;
    for (const TrialItemPtr& item : activeTrial()->items) {
        item->FindImage(imageFolder);
        // The model gets no button, yet it stays among the items returned at the end. Of several
        // models in one trial, the last one's picture remains.
        if (item->itemType == ItemType::MODEL) {
            ShowPicture(*item);
            continue;
        }
        // Once true it stays true for the trial. In the test level the worm is a target with a
        // sound, so the trial is spoken; a sound on a wrong answer alone would not do that.
        targetHasSound |= item->IsTarget() && item->HasItemSound();
        const Ref<UITrialObject> answer = MakeAnswer(item);
        if (!item->RichText().empty() && answer->text) texts.push_back(answer->text);
    }

    if (answerPanel) {
        Layout::Rebuild(answerPanel->sceneObject);
        answerPanel->sceneObject->SetActive(true);
    }
    // Sizes are evened out after the rebuild, when the labels' boxes have their place in the row.
    // Answers without text or without a label were left out of the list and do not influence the
    // size.
    if (!texts.empty()) ItemTextResizer::NormalizeRichTextSize(texts, true);
    if (picturePanel) picturePanel->SetActive(true);

    if (targetHasSound) {
        SetTrialInstruction();
        PlayTrialInstruction();
    }
    return activeTrial()->items;
}

void PictureIdentificationGame::ShowPicture(const TrialItem& model) {
    if (!picture) return;
    if (model.image.empty()) {
        Log::Warning("MODEL item should have image set!");
        picture->sprite = nullptr;
        return;
    }
    picture->sprite = ResourceList::Instance().GetSprite(model.image);
}

// Makes one answer and brings it to a known state, whatever the object carried before: fully
// opaque, not pulsing, and with ItemClicked as the sole action of its button. Throws when the
// factory makes another kind of object, since the game could not handle its taps.
Ref<UITrialObject> PictureIdentificationGame::MakeAnswer(const TrialItemPtr& item) {
    const Ref<UITrialObject> answer = itemFactory->CreateItem(item).As<UITrialObject>();
    if (!answer) throw InvalidOperationException("A picture identification answer must be a UITrialObject");
    if (const Ref<CanvasGroup> group = answer->GetComponent<CanvasGroup>()) group->alpha = 1;
    if (const Ref<Button> button = answer->GetComponentInChildren<Button>()) {
        button->onClick.Clear();
        button->onClick.Add(this, [this, answer] { ItemClicked(answer); });
    }
    GameObjectExtensions::StopPulseAnimation(answer->sceneObject);
    return answer;
}

void PictureIdentificationGame::ItemClicked(Ref<UITrialObject> trialObject) {
    if (!trialObject) return;
    itemBehaviour()->ItemClicked({trialObject->sceneObject});
    const BaseTrialBehaviour::Feedback& feedback = trialBehaviour()->feedback;
    // The click effect stands in for feedback, so it is heard when the trial has neither a right
    // nor a wrong feedback. Having just one of the two is enough to silence it for both kinds of
    // answer.
    if (!feedback.HasCorrectTrialFeedback() && !feedback.HasWrongTrialFeedback())
        SoundEngine::Instance()->PlayClickEffect();
    // Stays off until the next GenerateTrial, so nothing that happens to the answers in between
    // makes the row close up.
    SetAnswerLayoutEnabled(false);
}

void PictureIdentificationGame::CancelTrial() {
    BaseTrialGame::CancelTrial();
    SetAnswerLayoutEnabled(false);
}

void PictureIdentificationGame::OnTrialFinished() {
    if (picturePanel) picturePanel->SetActive(false);
}

void PictureIdentificationGame::ReactToAnswer(Ref<BaseTrialObject>, bool correct) {
    if (!robin) return;
    robin->Play(correct ? "Hop" : "Duck");
    robin->PlayQueued("Look");
}

void PictureIdentificationGame::OnSetTrialItemsVisible(const TrialObjects&, bool visible) {
    SetItemsCanvasEnabled(visible);
}

bool PictureIdentificationGame::AnswerLayoutEnabled() const {
    return answerLayout && answerLayout->Enabled();
}

void PictureIdentificationGame::SetAnswerLayoutEnabled(bool enabled) {
    if (answerLayout) answerLayout->SetEnabled(enabled);
}

// Switches the canvas component and not the scene object, so the answers stay active and keep
// their state while they are hidden. Does nothing before StartGame has set the factory.
void PictureIdentificationGame::SetItemsCanvasEnabled(bool enabled) {
    if (!itemFactory || !itemFactory->itemsGroup) return;
    if (const Ref<Canvas> canvas = itemFactory->itemsGroup->GetComponent<Canvas>()) canvas->SetEnabled(enabled);
}

}
