/*
 * Connects the answers of the reading tasks to the running game. A widget's Answered operation
 * passes its scene object to the game's item behaviour as a click, and the panel functions decide
 * which group of answers is on show. The rows take their numbers from their place among their
 * siblings, again and again while they are shown.
 */
#include "ingame/items/objects/TextAnswerObjects.h"

#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ui/input/EventDispatcher.h"

namespace WendraGame {
namespace {

void PassToTheGame(Ref<SceneObject> answer) {
    // Without a game, or before it has an item behaviour, the click is dropped.
    if (const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>())
        if (game->itemBehaviour()) game->itemBehaviour()->ItemClicked({answer});
}

}

WENDRA_COMPONENT(DialogueTrialObject);
WENDRA_COMPONENT(ImageTrialObject);

void DialogueTrialObject::Describe(Description<DialogueTrialObject>& d) {
    d.Base<UITrialObject>();
    d.Field("answerText", &DialogueTrialObject::answerText);
    d.Field("answerNumberText", &DialogueTrialObject::answerNumberText);
    d.Operation("Answered", &DialogueTrialObject::Answered);
}

void DialogueTrialObject::Answered() {
    PassToTheGame(sceneObject);
}

void DialogueTrialObject::Renumber() {
    const Ref<SceneObject> parent = sceneObject->Parent();
    if (!parent) return;
    // Rows waiting in the pool are not counted.
    int number = 1;
    // Counts the active siblings before this row: after one active, one inactive and another
    // active sibling, the row is number 3.
    for (const Ref<SceneObject>& sibling : parent->Children()) {
        if (sibling == sceneObject) break;
        if (sibling->ActiveSelf()) ++number;
    }
    // This runs in each late update, so the label is written only on a change. answerNumber starts
    // at 0 and a number is at least 1, so the first pass writes it.
    if (number == answerNumber) return;
    answerNumber = number;
    if (answerNumberText) answerNumberText->text = std::to_string(number);
}

void ImageTrialObject::Describe(Description<ImageTrialObject>& d) {
    d.Base<UITrialObject>();
    d.Operation("Answered", &ImageTrialObject::Answered);
}

void ImageTrialObject::Answered() {
    PassToTheGame(sceneObject);
}

// Types other than ImageSelection get the dialog.
Ref<UIItemFactory> TextAnswerPanels::ChooseFactory(FlashlightTrialType type, const Ref<UIItemFactory>& dialog,
                                                   const Ref<UIItemFactory>& images) {
    const bool pictures = type == FlashlightTrialType::ImageSelection;
    // The other one goes off first, so an object that served as both would still end switched on.
    if (const Ref<UIItemFactory>& other = pictures ? dialog : images) other->sceneObject->SetActive(false);
    const Ref<UIItemFactory>& chosen = pictures ? images : dialog;
    if (chosen) chosen->sceneObject->SetActive(true);
    return chosen;
}

void TextAnswerPanels::Hide(const Ref<SceneObject>& dialog, const Ref<SceneObject>& images) {
    if (dialog) dialog->SetActive(false);
    if (images) images->SetActive(false);
}

}
