/*
 * Puts one trial's text and its answers on the screen, and takes them away again afterwards.
 * GenerateTrial splits the active trial's items: a MODEL item fills the dialog's label, while the
 * others become objects through the trial item factory. HideTrialItemsAfterDelay later clears
 * those objects and switches the dialog off, so the next trial has to switch it on again. The item
 * behaviour works beside this: it paints the picked answer's background if the feedback settings
 * allow it, then passes the click on to the base class.
 */
#include "ingame/games/dialogue/DialogueGame.h"

#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/UITrialObject.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

/// Seconds after a trial's end, beyond the framework's delay, before the dialog goes.
constexpr float DIALOG_LINGER = 1;

}

WENDRA_COMPONENT(DialogueGame);
WENDRA_COMPONENT(DialogueItemBehaviour);

void DialogueGame::Describe(Description<DialogueGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("dialogue", &DialogueGame::dialogue);
    d.Field("dialogueText", &DialogueGame::dialogueText);
}

// The dialog stays hidden until GenerateTrial has something to put in it.
void DialogueGame::SetUpGame() {
    if (dialogue) dialogue->SetActive(false);
}

std::shared_ptr<GameLevel> DialogueGame::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("DialogueGame");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    // A locale other than Finnish gets the English texts.
    const bool finnish = LaunchConfig::Instance().Locale == LanguageCode::FI;
    level->settings->instructionSettings.instructionsText =
        finnish ? "Lue teksti ja valitse sille hyvä otsikko." : "Read the text and choose a good title for it.";
    level->settings->instructionSettings.instructionSounds = "sound/instructions/dialogue";
    level->adaptationSettings().adaptation = AdaptationType::GroupedSetsAdaptation;
    level->adaptationSettings().AddAdaptationParam(GroupedSetsAdaptationParams::fixedOrder, true);
    level->adaptationSettings().AddAdaptationParam(GroupedSetsAdaptationParams::noItemSounds, true);
    if (finnish) {
        // Each "group:" line opens a new set: one MODEL row for the dialog, then the answers, with
        // target="true" on the right one. The raw string literals leave \n as a backslash and a
        // letter, so these strings contain no real line breaks.
        level->contentRawData = {
            "group:",
            R"(Siili asuu metsän reunalla pensaiden alla ja lehtikasoissa. Päivällä se nukkuu pesässään.\n\nYöllä se lähtee syömään. Se pitää eniten madoista ja etanoista. itemType="MODEL")",
            "Päivä meren rannalla",
            "Miten pesä rakennetaan",
            R"(Siilin koti ja ruoka target="true")",
            "group:",
            R"(Mitä mehiläiset tekevät? itemType="MODEL")",
            "maitoa",
            R"(hunajaa target="true")",
        };
        ApplyFeedbackTestSettings(*level);
        return level;
    }
    level->contentRawData = {
        "group:",
        R"(The hedgehog lives at the edge of the wood under hedges and heaps of leaves. By day it sleeps in its nest.\n\nAt night it comes out to eat. It likes worms and snails best. itemType="MODEL")",
        "A day at the seaside",
        "How to build a nest",
        R"(The hedgehog's home and food target="true")",
        "group:",
        R"(What do bees make? itemType="MODEL")",
        "milk",
        R"(honey target="true")",
    };
    ApplyFeedbackTestSettings(*level);
    return level;
}

std::optional<TrialItems> DialogueGame::GenerateTrial() {
    const TrialItems& items = activeTrial()->items;
    for (const TrialItemPtr& item : items) {
        // The MODEL item gets no object of its own, only its text is used. If a trial held two of
        // them, the later text would replace the earlier one.
        if (item->itemType == ItemType::MODEL)
            dialogueText->text = item->RichText();
        else
            trialItemFactory()->CreateItem(item);
    }
    dialogue->SetActive(true);
    // The whole list goes back, including the MODEL item that has no object in the scene.
    return items;
}

// The flag for showing the correct answer has no influence here. The linger is added to the given
// delay, so a delay of 2 keeps the dialog for 3 seconds.
Routine DialogueGame::HideTrialItemsAfterDelay(bool, float delay) {
    co_await Seconds(delay + DIALOG_LINGER);
    // Factory and dialog are looked at after the wait, because what counts is whether they exist
    // when the routine resumes.
    if (const Ref<BaseItemFactory> factory = trialItemFactory()) factory->ResetTrialItems();
    if (dialogue) dialogue->SetActive(false);
}

void DialogueItemBehaviour::Describe(Description<DialogueItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
    d.Field("correctColor", &DialogueItemBehaviour::correctColor);
    d.Field("wrongColor", &DialogueItemBehaviour::wrongColor);
}

// The colour is set before the base class handles the click. Without feedback for correct trials
// the row keeps its colour, but the click is still passed on.
void DialogueItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    if (baseModule->trialBehaviour()->feedback.HasCorrectTrialFeedback()) Colour(gameItem, correctColor);
    BaseItemBehaviour::CorrectItemClicked(gameItem);
}

void DialogueItemBehaviour::WrongItemClicked(Ref<SceneObject> gameItem) {
    if (baseModule->trialBehaviour()->feedback.HasWrongTrialFeedback()) Colour(gameItem, wrongColor);
    BaseItemBehaviour::WrongItemClicked(gameItem);
}

// An empty item, one without a UITrialObject or one without a background is left as it is.
void DialogueItemBehaviour::Colour(Ref<SceneObject> gameItem, Color color) {
    const Ref<UITrialObject> answer = gameItem ? gameItem->GetComponent<UITrialObject>() : nullptr;
    if (answer && answer->itemBackground) answer->itemBackground->color = color;
}

}
