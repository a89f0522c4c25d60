#pragma once

#include "engine/base/Color.h"
#include "ingame/items/objects/BaseTrialObject.h"

namespace WendraGame {

class Image;
class Selectable;
struct Sprite;

/// An answer on a canvas, clicked through its own widget. Every one of its parts is optional.
class UITrialObject : public BaseTrialObject {
public:
    static void Describe(Description<UITrialObject>& d);

    void ResetTrialObject() override;

    Ref<Image> itemImage;
    Ref<Image> itemBackground;
    /// The first widget on or below the object unless another is named.
    Ref<Selectable> selectable;
    /// The background's own colour, which a reset restores.
    Color bgColor;
    bool clearImageOnReset = true;
    /// Stays on show in the pool.
    bool keepObjectActive = false;

protected:
    void OnCreate() override;
    void Activate() override;
    void Disable() override;
    void Deactivate() override;

private:
    bool usingAutoSize = false;
};

/// A canvas answer that fills itself from its item. An item without a picture shows the template's, and one whose
/// picture is "-" shows none.
class TrialQuestionnaireObject : public UITrialObject {
public:
    void SetItem(TrialItemPtr item) override;

protected:
    void OnCreate() override;

private:
    void UpdateText();

    std::shared_ptr<Sprite> defaultImage;
};

}
