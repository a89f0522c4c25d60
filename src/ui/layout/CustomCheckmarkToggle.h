#pragma once

#include "engine/canvas/widgets/Toggle.h"

namespace WendraGame {

/// A toggle whose mark is an image with a picture for on, one for off, and one for "some of them". A state without
/// a picture shows no mark.
class CustomCheckmarkToggle : public Toggle {
public:
    static void Describe(Description<CustomCheckmarkToggle>& d);

    bool ShowMixedValue() const { return showMixedValue; }
    void SetShowMixedValue(bool value);

    std::shared_ptr<Sprite> selectedCheckmark;
    std::shared_ptr<Sprite> deselectedCheckmark;
    std::shared_ptr<Sprite> mixedCheckmark;
    Color selectedCheckmarkColor;
    Color deselectedCheckmarkColor;
    Color mixedCheckmarkColor;

private:
    void ShowMark(float seconds) override { ChooseCheckmark(IsOn()); }
    void ChooseCheckmark(bool selected);

    bool showMixedValue = false;
};

}
