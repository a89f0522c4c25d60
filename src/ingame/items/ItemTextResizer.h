#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"

namespace WendraGame {

/// Gives the labels of a trial one font size, so that size never gives an answer away.
namespace ItemTextResizer {

/// The size is the largest, within the widest label's own limits, at which that one fits its rectangle.
void NormalizeRichTextSize(const std::vector<Ref<Label>>& texts, bool applyWeight);
/// The share of that size that leaves texts of so many letters some air.
float GetFontWeight(int maxLetters);

/// The least share of the screen's height that an answer's capitals take, with a little to spare over the 6 % that a
/// beginning reader needs.
inline constexpr float READABLE_CAPITAL_SHARE = 0.062f;
/// The font size, in the label's own units where it stands now, at which its capitals take READABLE_CAPITAL_SHARE of
/// the screen's height.
float ReadableFontSize(const Label& label);
/// The widest of the labels' texts at their font sizes, without wrapping, in their own units.
float WidestText(const std::vector<Ref<Label>>& texts);

/// For the first label on or below each component's object, with weighting.
template <class T>
void NormalizeTextSize(const std::vector<Ref<T>>& items) {
    std::vector<Ref<Label>> labels;
    for (const Ref<T>& item : items)
        if (const Ref<Label> label = item->template GetComponentInChildren<Label>(Inactive::Include))
            labels.push_back(label);
    NormalizeRichTextSize(labels, true);
}

}

/// A measuring aid for developers: sizes every label of the scene, and logs how long that took.
class RichTextResize : public Component {
public:
    static void Describe(Description<RichTextResize>& d);

    void Resize();
};

}
