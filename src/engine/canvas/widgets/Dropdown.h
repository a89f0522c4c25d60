#pragma once

#include "engine/canvas/widgets/Selectable.h"

namespace WendraGame {

class Image;
class Label;
class Toggle;

/// In a file: a text, or `{text, image}`.
struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;

    static DropdownOption FromData(const DataNode& node, const ReadContext& context);
};

/// A choice of one option from a list that opens over everything else.
class Dropdown : public Selectable, public ClickHandler {
public:
    std::vector<DropdownOption> options;
    /// These show the chosen option, and are rewritten whenever that changes.
    Ref<Label> captionText;
    Ref<Image> captionImage;
    /// An inactive child that is copied to open the list. Its one Toggle is copied for each option, whose text goes to
    /// the first label in it and whose picture to the image named "Icon".
    Ref<RectTransform> list;
    /// Raised at once by a change, also one made from code.
    Event<int> onValueChanged;

    static void Describe(Description<Dropdown>& d);

    /// The index of the chosen option.
    int Value() const { return value; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    /// Removes the options and chooses index 0, without an event.
    void ClearOptions();
    void RefreshShownValue();

    bool IsOpen() const { return static_cast<bool>(openList); }
    void Show();
    void Hide();

    void OnPointerClick(PointerEvent& event) override { OnSubmit(); }
    void OnSubmit() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    DropdownOption Chosen() const;
    Ref<Toggle> AddItem(Ref<Toggle> model, int index);
    void PlaceList(RectTransform& opened, const RectTransform& items) const;
    void AddBlocker();

    int value = 0;
    DropdownOption shown;
    Ref<SceneObject> openList;
    Ref<SceneObject> blocker;
};

}
