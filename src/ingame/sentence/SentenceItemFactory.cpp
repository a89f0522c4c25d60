/*
 * Makes the word buttons of a sentence trial and keeps a pool of positions for its row. CreateItem
 * builds a tappable word for the bank and, for a word to place, also brings one position into the
 * row. AddPreviewItem fills a position that already stands in the row, so the positions have to be
 * added before it is called. ResetWordHolders empties the positions and parks them, and
 * AddWordHolder later finds them again by their inactive state.
 */
#include "ingame/sentence/SentenceItemFactory.h"

#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/sentence/SentencePanel.h"

namespace WendraGame {

WENDRA_COMPONENT(SentenceItemFactory);

void SentenceItemFactory::Describe(Description<SentenceItemFactory>& d) {
    d.Base<UIItemFactory>();
    d.Field("sentencePanel", &SentenceItemFactory::sentencePanel);
    d.Field("wordHolderTemplate", &SentenceItemFactory::wordHolderTemplate);
    d.Field("wordHoldersPool", &SentenceItemFactory::wordHoldersPool);
    d.Field("previewTextColor", &SentenceItemFactory::previewTextColor);
    d.Field("textColor", &SentenceItemFactory::textColor);
    d.Field("cardPadding", &SentenceItemFactory::cardPadding);
}

Ref<SentenceTrialObject> SentenceItemFactory::MakeWord(const TrialItemPtr& item, bool tappable) {
    const Ref<SentenceTrialObject> word = UIItemFactory::CreateItem(item).As<SentenceTrialObject>();
    if (!word || !word->draggable)
        throw InvalidCastException("The words of a sentence must be SentenceTrialObjects with a DraggableText");
    DraggableText& text = *word->draggable;
    // Only the word's own link to a position is dropped here. The ResetPos call below then moves
    // it to the bank that was just assigned.
    if (text.Holder()) text.SetHolder(nullptr);
    text.itemsHolder = ActiveTrialItemsHolder();
    text.sentencePanelScript = sentencePanel;
    text.ResetPos();
    if (text.button) {
        // ResetPos has set the disabled alpha to 0.5, and that is kept. Only a tint, such as the
        // wrongColor that RemoveIncorrect leaves there, turns back to white.
        text.button->colors.disabled = Color(1, 1, 1, text.button->colors.disabled.a);
        if (text.button->targetGraphic) text.button->targetGraphic->SetEnabled(tappable);
        text.button->SetEnabled(tappable);
    }
    text.SetEnabled(tappable);
    word->sceneObject->transform->SetLocalEulerAngles(Vec3(0));
    word->sceneObject->name = item->name;
    // With the default padding, a word that measures 120 gets a card 120 + 48 = 168 wide.
    if (word->text) {
        word->text->color = tappable ? textColor : previewTextColor;
        // The card is as wide as its word, with room for the letters' overhang inside the label's own box.
        if (const Ref<LayoutElement> size = word->GetComponent<LayoutElement>())
            size->preferredWidth = word->text->Measure(HORIZONTAL).preferred + cardPadding;
    }
    return word;
}

Ref<BaseTrialObject> SentenceItemFactory::CreateItem(TrialItemPtr item) {
    if (!item || (item->itemType != ItemType::SELECTION && item->itemType != ItemType::DISTRACTOR)) {
        Log::Warning("Cannot create item from ItemType {}({})", item ? EnumName(item->itemType) : "none",
                     item ? item->name : "");
        return nullptr;
    }
    const Ref<SentenceTrialObject> word = MakeWord(item, true);
    // The word is made first, so that one that throws leaves no extra empty position in the row.
    if (item->itemType == ItemType::SELECTION) AddWordHolder();
    return word;
}

void SentenceItemFactory::AddWordHolder() {
    Ref<WordPosition> position;
    for (const Ref<WordPosition>& idle : wordHolders)
        if (idle && !idle->sceneObject->ActiveSelf()) {
            position = idle;
            break;
        }
    if (!position) {
        if (!wordHolderTemplate) throw InvalidOperationException("The sentence has no template for its positions");
        position = Clone(wordHolderTemplate->sceneObject, wordHoldersPool)->GetComponent<WordPosition>();
        // Positions stay in this list for good, so it grows only when all of them are active.
        wordHolders.push_back(position);
    }
    position->sceneObject->SetParent(sentencePanel->sentenceLayout->sceneObject, Keep::LocalPose);
    position->sceneObject->SetActive(true);
    if (position->sceneObject->ChildCount() > 0) position->sceneObject->Child(0)->SetActive(true);
    position->status = WordPositionStatus::Free;
}

void SentenceItemFactory::AddPreviewItem(TrialItemPtr item, int positionIndex) {
    const Ref<SceneObject> row = sentencePanel->sentenceLayout->sceneObject;
    // In a row of 4 the valid indexes are 0 to 3.
    if (positionIndex < 0 || positionIndex >= row->ChildCount())
        throw OutOfRangeException(fmt::format("The given word '{}' has no position {} in a sentence of {}", item->name,
                                              positionIndex, row->ChildCount()));
    const Ref<SentenceTrialObject> word = MakeWord(item, false);
    const Ref<WordPosition> position = row->Child(positionIndex)->GetComponent<WordPosition>();
    position->SetCurrentText(word);
    // Has to follow SetCurrentText, which sets Used. As Predetermined, the word is passed over by
    // RemoveAll.
    position->status = WordPositionStatus::Predetermined;
}

void SentenceItemFactory::ResetWordHolders() {
    for (const Ref<WordPosition>& position : wordHolders) {
        if (!position) continue;
        // Before the position is put away, since its word is a child of it and would be hidden
        // along with it.
        position->SetCurrentText(nullptr);
        position->sceneObject->SetActive(false);
        position->sceneObject->SetParent(wordHoldersPool, Keep::LocalPose);
    }
}

void SentenceItemFactory::SetItemsHoldersEnabled(bool value) {
    ActiveTrialItemsHolder()->SetActive(value);
}

}
