/*
 * Implements the answers on a canvas, which take clicks through a widget's interactable flag. What
 * a trial may change, such as the background's colour and the label's automatic sizing, is noted
 * on creation and put back on reset, after the base class has deactivated the object.
 * TrialQuestionnaireObject adds a label and a picture that are filled whenever its item is set.
 */
#include "ingame/items/objects/UITrialObject.h"

#include "core/ResourceList.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/scene/Description.h"
#include "engine/text/CanvasLabel.h"

namespace WendraGame {

WENDRA_COMPONENT(UITrialObject);

void UITrialObject::Describe(Description<UITrialObject>& d) {
    d.Base<BaseTrialObject>();
    d.Field("itemImage", &UITrialObject::itemImage);
    d.Field("itemBackground", &UITrialObject::itemBackground);
    d.Field("selectable", &UITrialObject::selectable);
    d.Field("clearImageOnReset", &UITrialObject::clearImageOnReset);
    d.Field("keepObjectActive", &UITrialObject::keepObjectActive);
}

void UITrialObject::OnCreate() {
    if (!text) text = GetComponentInChildren<CanvasLabel>();
    if (!selectable) selectable = GetComponentInChildren<Selectable>();
    if (itemBackground) bgColor = itemBackground->color;
    // Remembered so that a reset turns automatic sizing back on only for labels that began with
    // it.
    usingAutoSize = text && text->autoSize;
}

void UITrialObject::Activate() {
    sceneObject->SetActive(true);
    if (selectable) selectable->interactable = true;
}

void UITrialObject::Disable() {
    // Touches only the widget, and leaves the object as visible as it was.
    if (selectable) selectable->interactable = false;
}

void UITrialObject::Deactivate() {
    if (selectable) selectable->interactable = false;
    // With keepObjectActive the base's version is skipped altogether, so the loaded sound also
    // stays until another item is set.
    if (!keepObjectActive) BaseTrialObject::Deactivate();
}

void UITrialObject::ResetTrialObject() {
    BaseTrialObject::ResetTrialObject();
    if (itemBackground) itemBackground->color = bgColor;
    if (itemImage && clearImageOnReset) itemImage->sprite = nullptr;
    if (text && usingAutoSize) text->autoSize = true;
}

WENDRA_COMPONENT(TrialQuestionnaireObject);

void TrialQuestionnaireObject::OnCreate() {
    UITrialObject::OnCreate();
    UpdateText();
    // The template's own picture, kept for items that name none.
    if (itemImage) defaultImage = itemImage->sprite;
}

void TrialQuestionnaireObject::UpdateText() {
    if (text) text->text = Item() ? Item()->RichText() : "";
}

void TrialQuestionnaireObject::SetItem(TrialItemPtr item) {
    // Copied first, because the item is moved away on the next line.
    const std::string image = item ? item->image : "";
    UITrialObject::SetItem(std::move(item));
    UpdateText();
    if (!itemImage) return;

    const bool hidden = image == "-";
    itemImage->sceneObject->SetActive(!hidden);
    // A hidden picture keeps its old sprite, which is not seen: the next item either hides it
    // again or replaces it.
    if (!hidden) itemImage->sprite = image.empty() ? defaultImage : ResourceList::Instance().GetSprite(image);
}

}
