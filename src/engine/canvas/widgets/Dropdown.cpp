/*
 * Shows the chosen option in a caption and builds a temporary list of toggles when opened. Show
 * adds a blocker, clones the template list, fills in an item per option, lays it out and only then
 * places it. Picking an item, pressing Escape or clicking the blocker all end in Hide, which
 * removes both objects. `value` is the chosen index, and `shown` remembers what the caption
 * displays.
 */
#include "engine/canvas/widgets/Dropdown.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {
namespace {

constexpr int LIST_SORTING_ORDER = 30000;

// The object's own canvas overrides sorting, which lifts it out of its parent's drawing order.
void BringToFront(SceneObject& object, int sortingOrder) {
    const Ref<Canvas> canvas = object.GetOrAddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayer = SortingLayer::Top;
    canvas->sortingOrder = sortingOrder;
}

void ShowOption(const DropdownOption& option, Ref<Label> label, Ref<Image> image) {
    if (label) label->text = option.text;
    if (!image) return;
    image->sprite = option.image;
    // An option without a picture hides the icon's whole object rather than leaving an empty
    // image.
    image->sceneObject->SetActive(option.image != nullptr);
}

}

DropdownOption DropdownOption::FromData(const DataNode& node, const ReadContext& context) {
    // A plain value is taken as the text alone; a map may add an image.
    if (!node.IsMap()) return {node.AsString()};
    DropdownOption option{node["text"].AsString()};
    if (const DataNode* image = node.Find("image")) Codec::Read(option.image, *image, context);
    return option;
}

WENDRA_COMPONENT(Dropdown);

void Dropdown::Describe(Description<Dropdown>& d) {
    d.Base<Selectable>();
    d.Field("options", &Dropdown::options);
    d.Field("value", &Dropdown::value);
    d.Field("captionText", &Dropdown::captionText);
    d.Field("captionImage", &Dropdown::captionImage);
    d.Field("list", &Dropdown::list);
    d.Field("onValueChanged", &Dropdown::onValueChanged);
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnLateUpdate() {
    Selectable::OnLateUpdate();
    const DropdownOption chosen = Chosen();
    // Compares every frame, so the caption also follows code that writes `value` or `options`
    // directly.
    if (chosen.text != shown.text || chosen.image != shown.image) RefreshShownValue();
    if (IsOpen() && Input::GetKeyDown(KeyCode::Escape)) Hide();
}

DropdownOption Dropdown::Chosen() const {
    // Clamped here as well, because `value` can be set without going through SetValue; no options
    // gives a blank one.
    return options.empty() ? DropdownOption{} : options[Math::Clamp(value, 0, std::ssize(options) - 1)];
}

void Dropdown::SetValue(int index) {
    const int before = value;
    SetValueWithoutNotify(index);
    // Compared after clamping: with three options and 2 chosen, SetValue(9) raises nothing.
    if (value != before) onValueChanged.Raise(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = options.empty() ? 0 : Math::Clamp(index, 0, std::ssize(options) - 1);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    SetValueWithoutNotify(0);
}

void Dropdown::RefreshShownValue() {
    shown = Chosen();
    ShowOption(shown, captionText, captionImage);
}

void Dropdown::OnSubmit() {
    if (IsUsable()) Show();
}

void Dropdown::Show() {
    // An empty list must not go further, since selecting an item below needs at least one toggle.
    if (IsOpen() || options.empty() || !IsActiveAndEnabled()) return;
    AddBlocker();
    openList = Clone(list->sceneObject, list->sceneObject->Parent());
    openList->name = "Open List";
    openList->SetActive(true);
    BringToFront(*openList, LIST_SORTING_ORDER);

    const Ref<Toggle> model = openList->GetComponentInChildren<Toggle>();
    const Ref<RectTransform> items = model->rectTransform->ParentRect();
    std::vector<Ref<Toggle>> toggles;
    for (int index = 0; index < std::ssize(options); ++index)
        toggles.push_back(AddItem(model, index));
    // The template item must outlast the loop that clones it, yet be gone before the rebuild, or
    // it would take up a slot among the options.
    DestroyNow(model->sceneObject);
    // Laid out now rather than before the next frame, because PlaceList reads the resulting
    // heights.
    Layout::Rebuild(openList);
    PlaceList(*openList->GetComponent<RectTransform>(), *items);
    toggles[Math::Clamp(value, 0, std::ssize(toggles) - 1)]->Select();
}

Ref<Toggle> Dropdown::AddItem(Ref<Toggle> model, int index) {
    const Ref<Toggle> item = Clone(model, model->sceneObject->Parent());
    item->sceneObject->name = fmt::format("Item {}", index);
    const Ref<SceneObject> icon = item->sceneObject->FindDescendant("Icon");
    ShowOption(options[index], item->GetComponentInChildren<Label>(), icon ? icon->GetComponent<Image>() : nullptr);
    // Set before the handler is added, so marking the current option does not count as a pick.
    item->SetIsOnWithoutNotify(index == value);
    // Any flip picks the item, even switching the current one off; the list then closes and
    // SetValue raises nothing, as the index is unchanged.
    item->onValueChanged.Add(this, [this, index] {
        Hide();
        SetValue(index);
    });
    return item;
}

/// Makes the list no longer than its items, and opens it upwards where there is more room that way.
void Dropdown::PlaceList(RectTransform& opened, const RectTransform& items) const {
    const Ref<RectTransform> view = items.ParentRect();
    // Cuts the unused part of the view: a list of 300 with a view of 280 and items of 100 loses
    // 180 and becomes 120. Longer items leave the height as it is.
    if (&items != &opened && view)
        opened.SetSize(VERTICAL, opened.Height() - std::max(view->Height() - items.Height(), 0.0f));

    const RectTransform& screen = *GetComponentInParent<Canvas>()->RootCanvas().rectTransform;
    const auto heightOf = [&](Vec3 point) { return screen.transform->InverseTransformPoint(point).y; };
    const bool leavesScreen = heightOf(opened.WorldCorners()[0]) < screen.LocalRect().y;
    // Opens upwards only if the list would pass the canvas's lower edge and the dropdown's centre
    // is not above the middle.
    if (!leavesScreen || heightOf(rectTransform->WorldCenter()) > screen.LocalRect().Center().y) return;
    // Mirrors the placement vertically: anchors at 0, pivot 1 and offset -4 become anchors at 1,
    // pivot 0 and offset 4. The position is read first, before anchors and pivot change.
    const Vec2 position = opened.AnchoredPosition();
    opened.SetAnchors({opened.AnchorMin().x, 1 - opened.AnchorMax().y},
                      {opened.AnchorMax().x, 1 - opened.AnchorMin().y});
    opened.SetPivot({opened.Pivot().x, 1 - opened.Pivot().y});
    opened.SetAnchoredPosition({position.x, -position.y});
}

/// An invisible button over the whole canvas, under the list, so that a click elsewhere only closes it.
void Dropdown::AddBlocker() {
    blocker = SceneObject::Create("Dropdown Blocker", GetComponentInParent<Canvas>()->RootCanvas().sceneObject);
    blocker->layer = sceneObject->layer;
    // Keeps a layout group on the root canvas from giving the blocker a slot.
    blocker->AddComponent<LayoutElement>()->ignoreLayout = true;
    blocker->AddComponent<Graphic>();
    // One step below the list, so the items stay clickable while the blocker covers the rest.
    BringToFront(*blocker, LIST_SORTING_ORDER - 1);
    const Ref<Button> button = blocker->AddComponent<Button>();
    button->navigable = false;
    button->onClick.Add(this, &Dropdown::Hide);
}

void Dropdown::Hide() {
    if (!IsOpen()) return;
    // Both fields are emptied before the objects are deactivated, so code that this triggers no
    // longer finds them here.
    for (const Ref<SceneObject>& part : {std::exchange(openList, {}), std::exchange(blocker, {})}) {
        if (part) part->SetActive(false);
        Destroy(part);
    }
    // Selection returns to the dropdown only if it is still active, which matters as OnDisable
    // also calls Hide.
    if (IsActiveAndEnabled()) Select();
}

}
